// Every route a pupil can be sent to opens its screen, and every tab of the shell its root: no
// page of the signed-in app is the "coming soon" placeholder.

#include "app_fixture.h"

#include "features/shell/physics_shell.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/placeholder_page.h"
#include "ui/navigation/routes.h"
#include "ui/theme/app_motion.h"

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

using ui::Routes;

// Pushes a list of named routes one after another on the root navigator of a signed-in app, then
// visits the shell's tabs, and checks that no placeholder page comes up. The fixture starts the
// app once per test with motion reduced and fake media, and each route is popped before the next
// is pushed. The list is written by hand, so a new route is covered only once it is added there.
struct NamedRoute {
    const char* builder;
    ui::AppPage page;
};

// Builds the pages anew on each call, with sample arguments where a route needs them. The test
// moves the pages out, so a list serves for one pass only.
QList<NamedRoute> everyRoute() {
    // Held in memory, so the route needs no file on disk.
    const core::PdfSource pdf(core::MemoryPdfSource{QByteArray("%PDF-1.4"), "a.pdf"});
    return {
        {"years", Routes::years()},
        {"units", Routes::units(3, QStringLiteral("2AS"))},
        {"unit", Routes::unit(12)},
        {"search", Routes::search()},
        {"credits", Routes::credits()},
        {"lesson", Routes::lesson(40)},
        {"lessonPage", Routes::lessonPage(40, QStringLiteral("Ohm"))},
        {"summary", Routes::summary(ui::SummaryById{5})},
        {"exercise", Routes::exercise(41)},
        {"lessonExercises", Routes::lessonExercises(40)},
        {"exams", Routes::exams()},
        {"examSeries", Routes::examSeries(9, QStringLiteral("Series"))},
        {"examPdf", Routes::examPdf(5, QStringLiteral("Bac"), true, ui::ExamPdfTab::solution)},
        {"pdf", Routes::pdf(pdf, QStringLiteral("Doc"))},
        {"quizList", Routes::quizList(40, QStringLiteral("QCM"))},
        {"quizIntro", Routes::quizIntro(11)},
        {"quizPlayer", Routes::quizPlayer(models::QuizLaunch{models::QuizSource::quiz, 11})},
        {"quizReview", Routes::quizReview(30)},
        {"quizHistory", Routes::quizHistory()},
        {"quizSettings", Routes::quizSettings()},
        {"dailyChallenge", Routes::dailyChallenge()},
        {"mistakes", Routes::mistakes()},
        {"virtualLab", Routes::virtualLab()},
        {"experiment", Routes::experiment(QStringLiteral("rc-circuit"))},
        {"experimentFullscreen", Routes::experimentFullscreen(QStringLiteral("rc-circuit"))},
        {"planner", Routes::planner()},
        {"reviews", Routes::reviews()},
        {"mindMap", Routes::mindMap(5)},
        {"flashcards", Routes::flashcards()},
        {"registration", Routes::registration()},
        {"forgotPassword", Routes::forgotPassword()},
        {"resetPassword", Routes::resetPassword(QStringLiteral("a@b.co"))},
        {"onboarding", Routes::onboarding()},
        {"profile", Routes::profile()},
        {"about", Routes::about()},
        {"settings", Routes::settings()},
        {"fontSettings", Routes::fontSettings()},
        {"brandSettings", Routes::brandSettings()},
    };
}

// Both settings in SetUp come before the start, so the app is built with them. The reduced motion
// flag belongs to the process and not to the harness, which is why TearDown puts it back for the
// tests that follow.
class EveryRoute : public ::testing::Test {
protected:
    AppHarness h;

    void SetUp() override {
        ui::AppMotion::setPlatformReduced(true); // pages come and go at once
        h.extraOverrides << providers::fakeMediaProvider.overrideWithValue(true);
        h.seedSession(onboardedPupil());
        h.start();
        h.pastSplash();
        h.drawFrame();
    }
    void TearDown() override { ui::AppMotion::setPlatformReduced(false); }

    // Draws a frame so a new page gets laid out, then moves time on by half a second for work that
    // waits on a timer.
    void settle() {
        h.drawFrame();
        h.advance(std::chrono::milliseconds(500));
    }
};

TEST_F(EveryRoute, OpensItsScreen) {
    ui::PageNavigator* root = h.navigator();
    ASSERT_NE(root, nullptr);
    // The loop keeps the returned list alive until it ends, so taking its entries by reference and
    // moving from them is sound.
    for (NamedRoute& route : everyRoute()) {
        SCOPED_TRACE(route.builder);
        const int depth = root->depth();
        // Copied before the push, because the page is moved into the navigator and its name can't
        // be read from it afterwards.
        const QString name = route.page.name;
        root->push(std::move(route.page));
        settle();
        // Stops the test if the push added no page, as the pop below would then take away a page
        // that was there before.
        ASSERT_EQ(root->depth(), depth + 1);
        EXPECT_EQ(root->routeNames().constLast(), name);
        EXPECT_EQ(qobject_cast<ui::PlaceholderPage*>(root->topPage()), nullptr)
            << route.builder << " opens the placeholder";
        // Brings the navigator back to its starting depth, so each route opens over the same page.
        root->pop();
        settle();
    }
}

TEST_F(EveryRoute, EveryTabShowsItsRoot) {
    auto* shell = h.root->findChild<features::shell::PhysicsShell*>();
    ASSERT_NE(shell, nullptr);
    for (ui::AppTab tab : {ui::AppTab::home, ui::AppTab::library, ui::AppTab::more}) {
        shell->select(static_cast<int>(tab)); // a tab is built when first shown
        settle();
        ui::PageNavigator* navigator = shell->tabNavigator(tab);
        ASSERT_NE(navigator, nullptr);
        // Checked apart from the cast below, which also gives null when there is no page at all
        // and would let an empty tab pass.
        ASSERT_NE(navigator->topPage(), nullptr);
        EXPECT_EQ(qobject_cast<ui::PlaceholderPage*>(navigator->topPage()), nullptr)
            << ui::name(tab).toStdString();
    }
}

} // namespace
} // namespace orva::test::app
