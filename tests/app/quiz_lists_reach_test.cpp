// The quiz list pages are reachable from the running app: quiz settings from the More tab's
// tile, the others opened on the home tab.

#include "app_fixture.h"

#include "features/quiz/daily_challenge_screen.h"
#include "features/quiz/mistakes_screen.h"
#include "features/quiz/quiz_history_screen.h"
#include "features/quiz/quiz_list_screen.h"
#include "features/quiz/quiz_settings_screen.h"
#include "features/shell/physics_shell.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/nav_state.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"
#include "ui/pictures/menu_tile.h"

#include <QTest>

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

using ui::AppTab;

// Goes through two tabs of one running app. Motion is not reduced here, so each change of page is
// waited out before the navigator is asked what it shows.
TEST(QuizListsReach, FromTheShellToEachQuizListPage) {
    AppHarness h;
    h.seedSession(onboardedPupil());
    h.start();
    h.pastSplash();
    ASSERT_NE(h.authScreen(), nullptr);
    auto* shell = h.authScreen()->findChild<features::shell::PhysicsShell*>();
    ASSERT_NE(shell, nullptr);

    // Quiz settings: the More tab's tile.
    h.container().notifierHandle(ui::tabIndexProvider)->set(static_cast<int>(AppTab::more));
    h.settle();
    h.drawFrame();
    ui::PageNavigator* more = shell->tabNavigator(AppTab::more);
    auto* tile = more->topPage()->findChild<ui::MenuTile*>(QStringLiteral("more.quiz_settings"));
    ASSERT_NE(tile, nullptr);
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    h.settle();
    // Transitions take real time, so the event loop runs until this one is over, for three seconds
    // at most.
    EXPECT_TRUE(QTest::qWaitFor([more] { return !more->isTransitioning(); }, 3000));
    EXPECT_EQ(more->routeNames().constLast(), QStringLiteral("quiz-settings"));
    EXPECT_NE(dynamic_cast<features::quiz::QuizSettingsScreen*>(more->topPage()), nullptr);

    // The others on the home tab.
    h.container().notifierHandle(ui::tabIndexProvider)->set(static_cast<int>(AppTab::home));
    h.settle();
    ui::PageNavigator* home = shell->tabNavigator(AppTab::home);
    // One page to open, the route name it must have on the stack, and a check of its widget's
    // type. Both are checked because a right name could still come with the wrong screen.
    struct Case {
        ui::AppPage page;
        const char* route;
        std::function<bool(QWidget*)> is;
    };
    const Case cases[] = {
        {ui::Routes::quizList(5, QStringLiteral("Lesson")), "quiz-list",
         [](QWidget* w) { return dynamic_cast<features::quiz::QuizListScreen*>(w) != nullptr; }},
        {ui::Routes::quizHistory(), "quiz-history",
         [](QWidget* w) { return dynamic_cast<features::quiz::QuizHistoryScreen*>(w) != nullptr; }},
        {ui::Routes::dailyChallenge(), "daily",
         [](QWidget* w) {
             return dynamic_cast<features::quiz::DailyChallengeScreen*>(w) != nullptr;
         }},
        {ui::Routes::mistakes(), "mistakes",
         [](QWidget* w) { return dynamic_cast<features::quiz::MistakesScreen*>(w) != nullptr; }},
    };
    for (const Case& c : cases) {
        // The starting page is asked for anew on each pass. The previous pass has popped its page,
        // so each case opens from the same place. The launched task is held in `opened` until the
        // pass ends, after the page has been closed again.
        auto opened = launch(ui::AppNav::open(*home->topPage(), c.page));
        h.settle();
        EXPECT_TRUE(QTest::qWaitFor([home] { return !home->isTransitioning(); }, 3000));
        h.drawFrame();
        EXPECT_EQ(home->routeNames().constLast(), QString::fromLatin1(c.route));
        EXPECT_TRUE(c.is(home->topPage())) << c.route;
        home->pop();
        h.settle();
        // The way back is waited out too, so that the next page is not opened in the middle of a
        // transition.
        EXPECT_TRUE(QTest::qWaitFor([home] { return !home->isTransitioning(); }, 3000));
    }
}

} // namespace
} // namespace orva::test::app
