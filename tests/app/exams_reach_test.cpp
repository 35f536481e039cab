// The exam papers are reached as a pupil reaches them: from the home tab's exams tile to the
// exams screen, from there into a series and back, and a paper row opens the paper's page; by
// mouse and by keys alone.

#include "app_fixture.h"

#include "features/exams/exam_lists.h"
#include "features/exams/exam_series_screen.h"
#include "features/exams/exams_screen.h"
#include "features/home/home_screen.h"
#include "features/shell/physics_shell.h"
#include "models/exam.h"
#include "ui/cards/intro_list.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/breadcrumb_header.h"
#include "ui/navigation/page_navigator.h"
#include "ui/theme/app_motion.h"

#include <QTest>

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

using ui::AppTab;

// Walks from the home tab to an exam series and to a paper, once with the mouse and once with
// keys, in a running app with canned replies. The paper built here is used twice: as a row of its
// own in the exams list and as the one paper inside the series. ExamsReach starts the app and
// holds the helpers for tapping, tabbing and finding rows. The exams list and the series open in
// the home tab's navigator, while the paper's page opens on the root navigator above the shell, so
// the tests look at the top of both.
models::Exam reachPaper() {
    models::Exam e;
    e.id = 61;
    e.title = QStringLiteral("Term test one");
    e.type = models::ExamType::test;
    e.hasSolution = true;
    return e;
}

// Everything is set up in the constructor, replies before the start. Ids 60 and 61 come back in
// the tests as the object names "exam-series-60" and "exam-row-61". The destructor undoes the
// reduced motion, which is shared by the whole process.
struct ExamsReach {
    AppHarness h;
    features::shell::PhysicsShell* shell = nullptr;

    ExamsReach() {
        ui::AppMotion::setPlatformReduced(true); // pages come and go at once
        models::ExamSeriesEntry folder;
        folder.id = 60;
        folder.title = QStringLiteral("First term");
        folder.examsCount = 1;
        h.api->answer(QStringLiteral("exams"),
                      QList<models::ExamListEntry>{folder, models::ExamEntry{reachPaper()}});
        models::ExamSeries series;
        series.id = 60;
        series.title = QStringLiteral("First term");
        series.exams = {reachPaper()};
        series.examsCount = 1;
        h.api->answer(QStringLiteral("examSeries"), series);
        h.seedSession(onboardedPupil());
        h.start();
        h.pastSplash();
        h.drawFrame();
        // Null if the app did not reach the shell; home() and the helpers built on it go through
        // this pointer.
        shell = h.root->findChild<features::shell::PhysicsShell*>();
    }
    ~ExamsReach() { ui::AppMotion::setPlatformReduced(false); }

    ui::PageNavigator* home() const { return shell->tabNavigator(AppTab::home); }
    QString top() const { return home()->routeNames().constLast(); }
    ui::PageNavigator* root() const { return ui::rootNavigatorKey().navigator(); }
    QString rootTop() const { return root() ? root()->routeNames().constLast() : QString(); }
    // Null when the top page is of another type, so one comparison checks both the type and the
    // instance.
    template <class T> T* topAs() const { return dynamic_cast<T*>(home()->topPage()); }

    void settle() {
        h.settle();
        h.drawFrame();
        h.advance(std::chrono::milliseconds(500));
    }
    // As the pointer does: to the widget on top at that point.
    void tap(QWidget* w) {
        // A failed assertion here leaves only tap, not the test that called it. The test then
        // fails at its next check of the page on top.
        ASSERT_NE(w, nullptr);
        const QPoint at = w->rect().center();
        // The click goes to the child that covers the centre, so something laid over the card
        // would receive it instead. Without a child there, the widget itself is clicked.
        QWidget* target = w->childAt(at);
        QTest::mouseClick(target ? target : w, Qt::LeftButton, {},
                          target ? target->mapFrom(w, at) : at);
        settle();
    }
    void key(Qt::Key k) {
        // The target is looked up for each key, since the key before may have moved the focus or
        // closed the page that had it.
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow() ? QApplication::activeWindow() : h.root.get();
        QTest::keyClick(target, k);
        settle();
    }
    // Tabs until the focused widget, or one it lies in, matches.
    QWidget* tabTo(const std::function<bool(QWidget*)>& match, int limit = 80) {
        // Tab is pressed before the first look, so a match that already has the focus is passed
        // over and found only if the focus comes round again. The limit ends the search when the
        // focus goes in circles without a match.
        for (int i = 0; i < limit; ++i) {
            key(Qt::Key_Tab);
            // Goes up from the focused widget, so focus on a part inside a row counts as reaching
            // the row. The matching ancestor is returned, not the focused widget.
            for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
                if (match(w))
                    return w;
        }
        return nullptr;
    }
    QWidget* tabToObject(const QString& name) {
        return tabTo([name](QWidget* w) { return w->objectName() == name; });
    }
    // The card of a row of the tests tab.
    QWidget* row(const QString& name) const {
        // The name may belong to the card itself or to a wrapper around it; for a wrapper the card
        // inside is returned. The result is null when the exams screen is not on top or has no
        // such row, and tap reports that.
        auto* screen = topAs<features::exams::ExamsScreen>();
        QWidget* found = screen ? screen->findChild<QWidget*>(name) : nullptr;
        if (!found || qobject_cast<ui::SoftCard*>(found))
            return found;
        return found->findChild<ui::SoftCard*>();
    }
};

TEST(ExamsReach, FromTheHomeTileToASeriesAndAPaperAndBackByMouse) {
    ExamsReach r;
    ASSERT_NE(r.shell, nullptr);
    auto* homeScreen = r.home()->findChild<features::home::HomeScreen*>();
    ASSERT_NE(homeScreen, nullptr);
    r.tap(homeScreen->findChild<QWidget*>(QStringLiteral("home.exams")));
    ASSERT_EQ(r.top(), QStringLiteral("exams"));
    auto* exams = r.topAs<features::exams::ExamsScreen>();
    ASSERT_NE(exams, nullptr);
    // The screen has to open on the signed-in pupil's year, as the tile click names none.
    EXPECT_EQ(exams->schoolYear(), 3);

    r.tap(r.row(QStringLiteral("exam-series-60")));
    ASSERT_EQ(r.top(), QStringLiteral("exam-series"));
    auto* series = r.topAs<features::exams::ExamSeriesScreen>();
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->body()->items().size(), 1);
    r.tap(series->header()->backButton());
    // Compares pointers: going back has to show the very screen left behind, not a new one.
    ASSERT_EQ(r.topAs<features::exams::ExamsScreen>(), exams);

    r.tap(r.row(QStringLiteral("exam-row-61")));
    EXPECT_EQ(r.rootTop(), QStringLiteral("exam-pdf"));
    // The paper lies on the root navigator, so it is popped there; the home tab below still has
    // the exams screen on top.
    r.root()->pop();
    r.settle();
    EXPECT_EQ(r.topAs<features::exams::ExamsScreen>(), exams);
}

TEST(ExamsReach, TheSameWayByKeysAlone) {
    ExamsReach r;
    // Tab moves the focus only within an active window, so the walk waits for that before the
    // first key.
    QApplication::setActiveWindow(r.h.root.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(r.h.root.get()));
    ASSERT_NE(r.tabToObject(QStringLiteral("home.exams")), nullptr);
    r.key(Qt::Key_Return);
    ASSERT_EQ(r.top(), QStringLiteral("exams"));
    auto* exams = r.topAs<features::exams::ExamsScreen>();
    ASSERT_NE(exams, nullptr);

    ASSERT_NE(r.tabToObject(QStringLiteral("exam-series-60")), nullptr);
    r.key(Qt::Key_Return);
    ASSERT_EQ(r.top(), QStringLiteral("exam-series"));
    r.key(Qt::Key_Escape);
    ASSERT_EQ(r.topAs<features::exams::ExamsScreen>(), exams);

    // Asks for the row's type as well as its name, so focus has to reach the exam item itself or
    // something inside it.
    ASSERT_NE(r.tabTo([](QWidget* w) {
        return qobject_cast<features::exams::ExamItem*>(w) &&
               w->objectName() == QStringLiteral("exam-row-61");
    }),
              nullptr);
    r.key(Qt::Key_Return);
    EXPECT_EQ(r.rootTop(), QStringLiteral("exam-pdf"));
    // With the paper's page on the root navigator, Escape has to close that page alone and leave
    // the exams screen in the home tab.
    r.key(Qt::Key_Escape);
    EXPECT_EQ(r.topAs<features::exams::ExamsScreen>(), exams);
}

} // namespace
} // namespace orva::test::app
