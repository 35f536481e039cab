// The quiz player is reachable from the running app: opened over the shell from the home tab,
// played to the end, and replaced by the result.

#include "app_fixture.h"

#include "features/quiz/quiz_player_screen.h"
#include "features/quiz/views/question_view.h"
#include "features/quiz/widgets/quiz_bottom_bar.h"
#include "ui/kit/kit_button.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

// Opens the player directly, without the introduction, answers a two-question paper and checks
// what is left on the navigation stack. The harness serves the quiz and an empty result, since
// only the hand-over matters here and not the marks. The answers have to be registered and the
// session seeded before the app starts.
models::QuizQuestion reachQuestion(qint64 id) {
    return models::QuizQuestion::fromJson(
        Json::parse(QStringLiteral(R"({"id":%1,"type":"single_choice","points":1,"stem":"?",
            "payload":{"items":[{"key":"a","role":"option","text":"A"},
                                {"key":"b","role":"option","text":"B"}]}})")
                        .arg(id)
                        .toStdString()));
}

TEST(QuizPlayerReach, FromTheHomeTabThroughAPaperToTheResult) {
    AppHarness h;
    models::Quiz quiz;
    quiz.id = 9;
    quiz.questions = {reachQuestion(1), reachQuestion(2)};
    h.api->answer(QStringLiteral("quiz"), quiz);
    h.api->answer(QStringLiteral("submitQuiz"), models::QuizAttemptResult{});
    h.seedSession(onboardedPupil());
    h.start();
    h.pastSplash();
    ASSERT_NE(h.authScreen(), nullptr);

    // The id matches the canned quiz above. This local also hides the launch() helper, which is
    // why the call below spells out its namespace.
    const models::QuizLaunch launch{models::QuizSource::quiz, 9, models::QuizModeArg::exam,
                                    std::nullopt};
    auto opened =
        orva::test::launch(ui::AppNav::open(*h.authScreen(), ui::Routes::quizPlayer(launch)));
    h.settle();
    h.drawFrame();
    ASSERT_EQ(h.navigator()->routeNames().constLast(), QStringLiteral("quiz-player"));
    auto* player = dynamic_cast<features::quiz::QuizPlayerScreen*>(h.navigator()->topPage());
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->questionView(), nullptr);

    for (int i = 0; i < 2; ++i) {
        // Answers the question now on screen; on the second pass that is question 2.
        player->questionView()->args().change(models::ChoiceAnswer{{QStringLiteral("a")}});
        h.settle();
        player->bottomBar()->primaryButton()->click(); // next, then finish
        h.settle();
    }
    h.drawFrame();
    // The same button is clicked twice, but only the second click may hand in the paper.
    EXPECT_EQ(h.calls(QStringLiteral("submitQuiz")), 1);
    EXPECT_EQ(h.navigator()->routeNames().constLast(), QStringLiteral("quiz-result"));
    // The result must take the player's place. Were it merely pushed on top, the last route would
    // still be right, but going back would return to a finished paper.
    EXPECT_FALSE(h.navigator()->routeNames().contains(QStringLiteral("quiz-player")));
}

} // namespace
} // namespace orva::test::app
