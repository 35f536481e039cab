// An exercise is reached as a pupil reaches it: from the lesson's exercises a card opens the
// exercise's page, and back again, by mouse, by keys alone and by a screen reader's actions.

#include "app_fixture.h"

#include "features/exercises/exercise_screen.h"
#include "features/exercises/lesson_exercises_screen.h"
#include "features/shell/physics_shell.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"
#include "ui/theme/app_motion.h"
#include "ui/widgets/modal_route.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

using ui::AppTab;

// Drives a started app from one lesson's exercise list to an exercise and back. The fixture
// answers the service calls with a single exercise, id 8 of lesson 5, before the app starts, then
// keeps the shell it finds in the widget tree. The tests open the list with openList and act
// through tap, key or pressNode, which settle the app before returning so that the next check sees
// the result. The page accessors ask the home tab's navigator afresh on each call, so their answer
// changes as pages are pushed and popped.
struct ExerciseReach {
    AppHarness h;
    features::shell::PhysicsShell* shell = nullptr;
    // Declared after the harness and so destroyed before it: the navigation tracked here goes
    // first, the app it runs in afterwards.
    core::Lifetime tasks;

    ExerciseReach() {
        ui::AppMotion::setPlatformReduced(true); // pages come and go at once
        models::ExerciseListItem row;
        row.id = 8;
        row.lessonId = 5;
        row.number = 1;
        row.title = QStringLiteral("Charging a capacitor");
        h.api->answer(QStringLiteral("lessonExercises"), QList<models::ExerciseListItem>{row});
        models::ExerciseDetail exercise;
        // Assigns the list part through the base reference, so the detail carries the same id,
        // lesson, number and title as the row and only its own fields are left to fill.
        static_cast<models::ExerciseListItem&>(exercise) = row;
        exercise.questions = {QStringLiteral("Find the time constant.")};
        h.api->answer(QStringLiteral("exercise"), exercise);
        h.seedSession(onboardedPupil());
        h.start();
        h.pastSplash();
        h.drawFrame();
        shell = h.root->findChild<features::shell::PhysicsShell*>();
    }
    // The setting is static and would otherwise carry over into later tests of the same process.
    // This body runs before the members are destroyed, so the harness still exists when the value
    // changes.
    ~ExerciseReach() { ui::AppMotion::setPlatformReduced(false); }

    ui::PageNavigator* home() const { return shell->tabNavigator(AppTab::home); }
    // constLast needs a non-empty list, so this relies on the navigator holding at least its root
    // page.
    QString top() const { return home()->routeNames().constLast(); }

    // The lesson's exercises, opened as the lesson's exercises tab opens them.
    void openList() {
        ASSERT_NE(shell, nullptr);
        QWidget* from = home()->topPage();
        tasks.track(
            [&] {
                return ui::AppNav::open(*from,
                                        ui::Routes::lessonExercises(5, QStringLiteral("Ohm")));
            },
            [](const QVariant&) {});
        settle();
        ASSERT_EQ(top(), QStringLiteral("lesson-exercises"));
    }
    // Clicks the deepest child under the widget's centre, or the widget itself if no child lies
    // there, with the point mapped into the target's own coordinates. For a 100 by 40 card the
    // centre is (49, 19); a direct child placed at (10, 10) is clicked at (39, 9).
    void tap(QWidget* w) {
        const QPoint at = w->rect().center();
        QWidget* target = w->childAt(at);
        QTest::mouseClick(target ? target : w, Qt::LeftButton, {},
                          target ? target->mapFrom(w, at) : at);
        settle();
    }
    // The key goes to the focused widget, then to the active window, then to the root, so the
    // first Tab has a receiver even when nothing holds the focus yet.
    void key(Qt::Key k) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow() ? QApplication::activeWindow() : h.root.get();
        QTest::keyClick(target, k);
        settle();
    }
    void settle() {
        h.settle();
        h.drawFrame();
        h.advance(std::chrono::milliseconds(500));
    }
    // The number in the name is the id of the row answered in the constructor. Only the top page
    // is searched, so a card on a covered list is not found.
    QWidget* card() const {
        return home()->topPage()->findChild<QWidget*>(QStringLiteral("exercise-8"));
    }
    // Null when the top page is of another type, which is how the tests tell whether the exercise
    // really opened.
    features::exercises::ExerciseScreen* exercisePage() const {
        return dynamic_cast<features::exercises::ExerciseScreen*>(home()->topPage());
    }
};

TEST(ExerciseReach, FromTheLessonsExercisesToTheExerciseAndBackByMouse) {
    ExerciseReach r;
    r.openList();
    ASSERT_NE(r.card(), nullptr);
    r.tap(r.card());
    ASSERT_NE(r.exercisePage(), nullptr) << r.top().toStdString();
    EXPECT_EQ(r.top(), QStringLiteral("exercise"));
    ASSERT_EQ(r.exercisePage()->questionCards().size(), 1);
    // filter matches by substring, so this counts the recorded loads of exercise 8: opening the
    // page must ask for it exactly once.
    EXPECT_EQ(r.h.api->calls.filter(QStringLiteral("exercise(8)")).size(), 1);

    QWidget* back = r.exercisePage()->header()->backButton();
    ASSERT_NE(back, nullptr);
    r.tap(back);
    EXPECT_EQ(r.top(), QStringLiteral("lesson-exercises"));
}

TEST(ExerciseReach, TheSameWayByKeysAlone) {
    ExerciseReach r;
    // Qt reports a focus widget only for an active window, so the window is activated and awaited
    // before any key is sent.
    QApplication::setActiveWindow(r.h.root.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(r.h.root.get()));
    r.openList();
    QWidget* card = nullptr;
    // The limit of 80 Tabs ends the search when the card cannot be reached; the assertion below
    // then reports it.
    for (int i = 0; i < 80 && !card; ++i) {
        r.key(Qt::Key_Tab);
        // The focus may sit on a child inside the card, so the parents are climbed until one bears
        // the card's name.
        for (QWidget* w = QApplication::focusWidget(); w && !card; w = w->parentWidget())
            if (w->objectName() == u"exercise-8")
                card = w;
    }
    ASSERT_NE(card, nullptr);
    r.key(Qt::Key_Return);
    ASSERT_NE(r.exercisePage(), nullptr) << r.top().toStdString();

    // The page's reveal button takes the keys too.
    QWidget* reveal = nullptr;
    for (int i = 0; i < 80 && !reveal; ++i) {
        r.key(Qt::Key_Tab);
        for (QWidget* w = QApplication::focusWidget(); w && !reveal; w = w->parentWidget())
            if (w->objectName() == u"exercise-reveal-button")
                reveal = w;
    }
    EXPECT_NE(reveal, nullptr);

    // Sent to whatever holds the focus at the end of the search, so leaving the page must work
    // from inside its content.
    r.key(Qt::Key_Escape);
    EXPECT_EQ(r.top(), QStringLiteral("lesson-exercises"));
}

// Pressed through its node, as a screen reader presses it.
void pressNode(ExerciseReach& r, QWidget* w) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->actionInterface(), nullptr) << w->metaObject()->className();
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // A plain button's press is an animated click: it clicks once it is let up.
    if (QPointer<QAbstractButton> b = qobject_cast<QAbstractButton*>(w)) {
        // The guarded pointer turns null if the press deletes the button along with its page or
        // dialog, and that ends the wait as well.
        EXPECT_TRUE(QTest::qWaitFor([b] { return !b || !b->isDown(); }));
    }
    r.settle();
}

// A press through a reader leaves the focus where a tap leaves it: the confirmation that the
// reveal button asks closes back onto that button, and the list the card opened the exercise
// from comes back with the focus on that card, not on the page's first control.
TEST(ExerciseReach, AReadersPressesBringTheFocusBackToWhatOpened) {
    ExerciseReach r;
    QApplication::setActiveWindow(r.h.root.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(r.h.root.get()));
    r.openList();
    QWidget* card = r.card();
    ASSERT_NE(card, nullptr);
    pressNode(r, card);
    features::exercises::ExerciseScreen* page = r.exercisePage();
    ASSERT_NE(page, nullptr) << r.top().toStdString();

    auto* reveal = page->findChild<QWidget*>(QStringLiteral("exercise-reveal-button"));
    ASSERT_NE(reveal, nullptr);
    pressNode(r, reveal);
    const QList<ui::ModalRoute*> open = ui::ModalRoute::routesOf(r.h.root.get());
    ASSERT_EQ(open.size(), 1) << "no confirmation";
    QAbstractButton* cancel = nullptr;
    // Accepts the label either as the button's text or as its accessible name, so a button that
    // exposes only one of them is still found.
    for (auto* b : open.first()->content()->findChildren<QAbstractButton*>())
        if (b->text() == l10n::Tr::tr(u"exercises.solution.confirm_cancel") ||
            b->accessibleName() == l10n::Tr::tr(u"exercises.solution.confirm_cancel"))
            cancel = b;
    ASSERT_NE(cancel, nullptr);
    pressNode(r, cancel);
    EXPECT_TRUE(ui::ModalRoute::routesOf(r.h.root.get()).isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), reveal)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "nothing");

    r.tap(page->header()->backButton());
    ASSERT_EQ(r.top(), QStringLiteral("lesson-exercises"));
    // The card is looked up again instead of reusing the earlier pointer, so the check holds
    // whether the list was kept or rebuilt.
    EXPECT_EQ(QApplication::focusWidget(), r.card())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "nothing");
}

// From the page's back button Tab walks the whole exercise (its cards, its status, its bar)
// before it leaves the page for the bottom tabs.
TEST(ExerciseReach, TabWalksThePageBeforeTheBottomTabs) {
    ExerciseReach r;
    QApplication::setActiveWindow(r.h.root.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(r.h.root.get()));
    r.openList();
    r.tap(r.card());
    features::exercises::ExerciseScreen* page = r.exercisePage();
    ASSERT_NE(page, nullptr) << r.top().toStdString();
    QList<QWidget*> controls;
    // Keeps the controls Tab should stop at: the policy has the Tab bit, and the widget is enabled
    // and visible. One with a focus proxy hands its focus on and would never be the focus widget
    // itself, so it is left out.
    for (QWidget* w : page->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() &&
            !w->focusProxy())
            controls << w;
    QWidget* back = page->header()->backButton();
    ASSERT_TRUE(controls.contains(back));
    // With the back button alone the walk would succeed without proving anything.
    ASSERT_GT(controls.size(), 1);

    back->setFocus(Qt::TabFocusReason);
    QList<QWidget*> walked{back};
    for (int i = 0; i < 80; ++i) {
        r.key(Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // The walk ends when the focus is lost, leaves the page or returns to a control already
        // visited; the last case stops a closed Tab cycle.
        if (!now || !page->isAncestorOf(now) || walked.contains(now))
            break;
        walked << now;
    }
    // Only completeness is tested. The order walked is gathered for the failure message, where it
    // shows at which control the walk broke off.
    QStringList missed;
    for (QWidget* w : controls)
        if (!walked.contains(w))
            missed << w->metaObject()->className() + QStringLiteral(" \"%1\"").arg(w->objectName());
    QStringList order;
    for (QWidget* w : walked)
        order << w->metaObject()->className() + QStringLiteral(" \"%1\"").arg(w->objectName());
    EXPECT_TRUE(missed.isEmpty()) << missed.join(u", ").toStdString()
                                  << "\nwalked: " << order.join(u", ").toStdString();
}

} // namespace
} // namespace orva::test::app
