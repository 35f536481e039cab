// A lesson is reached as a pupil reaches it: from the unit's lessons a row opens the reader,
// whose pages move on to the end panel; its materials open the lesson's page and a document in
// the PDF viewer; and back again, by mouse and by keys alone.

#include "app_fixture.h"

#include "features/documents/pdf_viewer_screen.h"
#include "features/lesson/lesson_page_screen.h"
#include "features/lesson/lesson_screen.h"
#include "features/shell/physics_shell.h"
#include "features/unit/unit_sections.h"
#include "providers/backend_providers.h"
#include "ui/cards/pager_bars.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"
#include "ui/theme/app_motion.h"

#include <QTest>

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

using ui::AppTab;

// The ids tie the fixture together: lesson 40 of unit 7 matches the row and the unit answered
// below, and document 41 is what the tests look for as "lesson.document.41". The two sections
// become reader pages 0 and 1, so the end panel counts as page 2.
models::LessonDetail readerLesson() {
    models::LessonDetail l;
    l.id = 40;
    l.unitId = 7;
    l.unit = models::UnitRef{7, QStringLiteral("Electricity")};
    l.title = QStringLiteral("Ohm's law");
    l.htmlUrl = QStringLiteral("https://example.org/lessons/40.html");
    models::LessonDocument laws;
    laws.id = 41;
    laws.kind = QStringLiteral("laws");
    laws.title = QStringLiteral("The laws");
    l.documents = {laws};
    for (const char* title : {"Voltage", "Resistance"}) {
        models::LessonSection s;
        s.title = QString::fromLatin1(title);
        s.blocks = {models::ParagraphBlock{QStringLiteral("Text")}};
        l.sections << s;
    }
    return l;
}

// Runs the app as far as the shell and drives it by mouse or key. Pages live in two navigators:
// the reader opens in the home tab's, while the lesson's page and the PDF viewer open in the root
// one above it. Members are destroyed in reverse order, so `tasks` ends before the harness its
// work belongs to.
struct LessonReach {
    AppHarness h;
    features::shell::PhysicsShell* shell = nullptr;
    core::Lifetime tasks;

    // The answers, the override and the session are all in place before start(), so that whatever
    // the app asks for while starting already finds them.
    LessonReach() {
        ui::AppMotion::setPlatformReduced(true); // pages come and go at once
        models::UnitDetail unit;
        unit.id = 7;
        unit.schoolYearId = 3;
        unit.number = 1;
        unit.title = QStringLiteral("Electricity");
        unit.counts.lessons = 1;
        h.api->answer(QStringLiteral("unit"), unit);
        models::LessonListItem row;
        row.id = 40;
        row.unitId = 7;
        row.number = 1;
        row.title = QStringLiteral("Ohm's law");
        // A single row makes lesson 40 the last of its unit, and the mouse test relies on this:
        // from the end panel, next has no further lesson to open and closes the reader.
        h.api->answer(QStringLiteral("unitLessons"), QList<models::LessonListItem>{row});
        h.api->answer(QStringLiteral("lesson"), readerLesson());
        h.api->answer(QStringLiteral("lessonDocument"),
                      core::PdfSource(core::MemoryPdfSource{QByteArray("%PDF-1.4"), "laws.pdf"}));
        h.extraOverrides << providers::fakeMediaProvider.overrideWithValue(true);
        h.seedSession(onboardedPupil());
        h.start();
        h.pastSplash();
        h.drawFrame();
        // Found only after the splash has gone and a frame is drawn. It stays null if the app did
        // not reach the shell, which openLessons() checks before its first use.
        shell = h.root->findChild<features::shell::PhysicsShell*>();
    }
    // The reduced-motion flag is static and outlives this object, so it is put back for the tests
    // that run later in the same process.
    ~LessonReach() { ui::AppMotion::setPlatformReduced(false); }

    // Needs a non-null shell, as do top(), topAs() and named(), which go through it.
    ui::PageNavigator* home() const { return shell->tabNavigator(AppTab::home); }
    QString top() const { return home()->routeNames().constLast(); }
    // Null when the top page is of another type. The tests compare the result with the reader they
    // first got, which shows that the very same page is back and not a new one.
    template <class T> T* topAs() const { return dynamic_cast<T*>(home()->topPage()); }
    ui::PageNavigator* root() const { return ui::rootNavigatorKey().navigator(); }
    // An empty string stands for a root navigator that is not there, so a comparison fails with a
    // readable message instead of a crash.
    QString rootTop() const { return root() ? root()->routeNames().constLast() : QString(); }

    // The unit's lessons, opened as the hub's lessons card opens them.
    void openLessons() {
        ASSERT_NE(shell, nullptr);
        features::unit::openUnitSection(*home()->topPage(), tasks,
                                        features::unit::UnitSection::lessons, 7,
                                        QStringLiteral("Electricity"));
        settle();
    }
    // QTest delivers a click straight to the widget it is given, without looking for a child under
    // the point. The child at the centre is therefore found first and the point mapped into its
    // coordinates, so that the click lands where a real one would.
    void tap(QWidget* w) {
        const QPoint at = w->rect().center();
        QWidget* target = w->childAt(at);
        QTest::mouseClick(target ? target : w, Qt::LeftButton, {},
                          target ? target->mapFrom(w, at) : at);
        settle();
    }
    // A key goes to the focused widget, as from a real keyboard. With no focus it falls back to
    // the active window, then to the harness's root.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow() ? QApplication::activeWindow() : h.root.get();
        QTest::keyClick(target, k, mods);
        settle();
    }
    void settle() {
        h.settle();
        h.drawFrame();
        h.advance(std::chrono::milliseconds(500));
    }
    // The visible, focusable widget of the top page whose name holds `text`.
    QWidget* named(const QString& text) const {
        // The match is on part of the accessible name, so a row that adds a number or a state to
        // its title is still found. The Tab focus test passes over plain labels with the same
        // text. The first match in child order wins.
        for (QWidget* w : home()->topPage()->findChildren<QWidget*>())
            if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus) &&
                w->accessibleName().contains(text))
                return w;
        return nullptr;
    }
    // Tabs until the focused widget, or one it lies in, matches.
    QWidget* tabTo(const std::function<bool(QWidget*)>& match, int limit = 80) {
        // Tab is pressed before the first check, so a widget that already has the focus is matched
        // only if the focus comes round to it again.
        for (int i = 0; i < limit; ++i) {
            key(Qt::Key_Tab);
            // The result may be an ancestor of the focused widget: a named card matches while a
            // part inside it holds the focus. The key that follows still goes to the focused part.
            for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
                if (match(w))
                    return w;
        }
        return nullptr;
    }
    QWidget* tabToName(const QString& text) {
        return tabTo([text](QWidget* w) { return w->accessibleName().contains(text); });
    }
    QWidget* tabToObject(const QString& name) {
        return tabTo([name](QWidget* w) { return w->objectName() == name; });
    }
};

TEST(LessonReach, FromTheUnitsLessonsThroughTheReaderToItsEndAndBackByMouse) {
    LessonReach r;
    r.openLessons();
    QWidget* row = r.named(QStringLiteral("Ohm's law"));
    ASSERT_NE(row, nullptr) << r.top().toStdString();
    r.tap(row);
    auto* reader = r.topAs<features::lesson::LessonScreen>();
    ASSERT_NE(reader, nullptr) << r.top().toStdString();
    EXPECT_TRUE(reader->holdsNavBar());
    ASSERT_NE(reader->pagerBar(), nullptr);

    // The lesson's page, then back.
    QWidget* pageCard = reader->findChild<QWidget*>(QStringLiteral("lesson.page"));
    ASSERT_NE(pageCard, nullptr);
    r.tap(pageCard);
    EXPECT_EQ(r.rootTop(), QStringLiteral("lesson-page"));
    // Only the root navigator is popped; the home tab's stack was not touched, so the reader must
    // be on top of it as before.
    r.root()->pop();
    r.settle();
    EXPECT_EQ(r.topAs<features::lesson::LessonScreen>(), reader);

    // A document in the PDF viewer, then back.
    QWidget* document = reader->findChild<QWidget*>(QStringLiteral("lesson.document.41"));
    ASSERT_NE(document, nullptr);
    r.tap(document);
    EXPECT_EQ(r.rootTop(), QStringLiteral("pdf"));
    EXPECT_NE(dynamic_cast<features::documents::PdfViewerScreen*>(r.root()->topPage()), nullptr);
    r.root()->pop();
    r.settle();
    EXPECT_EQ(r.topAs<features::lesson::LessonScreen>(), reader);

    // The pager bar is one widget that draws its own buttons, so the click aims at the box its
    // state gives for next. The state is read anew on each call because the bar may change between
    // pages.
    const auto next = [&] {
        const ui::StepPagerState s = reader->pagerBar()->state();
        QTest::mouseClick(reader->pagerBar(), Qt::LeftButton, {}, s.next.box.center().toPoint());
        r.settle();
    };
    next();
    EXPECT_EQ(reader->page(), 1);
    next(); // finish
    EXPECT_TRUE(reader->endShown());
    EXPECT_EQ(reader->page(), 2);
    next(); // the unit's last lesson: closes the reader
    EXPECT_EQ(r.top(), QStringLiteral("unit-lessons")) << r.top().toStdString();
}

TEST(LessonReach, TheSameWayByKeysAlone) {
    LessonReach r;
    // QApplication::focusWidget() is null unless a window of the app is active, and each key press
    // here is steered by it.
    QApplication::setActiveWindow(r.h.root.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(r.h.root.get()));
    r.openLessons();
    ASSERT_NE(r.tabToName(QStringLiteral("Ohm's law")), nullptr);
    r.key(Qt::Key_Return);
    auto* reader = r.topAs<features::lesson::LessonScreen>();
    ASSERT_NE(reader, nullptr) << r.top().toStdString();
    EXPECT_EQ(QApplication::activeWindow(), r.h.root.get());

    ASSERT_NE(r.tabToObject(QStringLiteral("lesson.page")), nullptr);
    r.key(Qt::Key_Return);
    EXPECT_EQ(r.rootTop(), QStringLiteral("lesson-page"));
    r.key(Qt::Key_Escape);
    EXPECT_EQ(r.topAs<features::lesson::LessonScreen>(), reader);

    ASSERT_NE(r.tabToObject(QStringLiteral("lesson.document.41")), nullptr);
    r.key(Qt::Key_Return);
    EXPECT_EQ(r.rootTop(), QStringLiteral("pdf"));
    r.key(Qt::Key_Escape);
    EXPECT_EQ(r.topAs<features::lesson::LessonScreen>(), reader);

    // The label comes from the translations, so the search holds whatever language the app runs
    // in.
    const QString nextLabel = l10n::Tr::tr(u"common.next");
    ASSERT_NE(r.tabToName(nextLabel), nullptr);
    r.key(Qt::Key_Space);
    EXPECT_EQ(reader->page(), 1);
    // Pressed on page 1: a single Escape leaves the reader altogether and does not step back to
    // page 0.
    r.key(Qt::Key_Escape); // the reader
    EXPECT_EQ(r.top(), QStringLiteral("unit-lessons")) << r.top().toStdString();
}

} // namespace
} // namespace orva::test::app
