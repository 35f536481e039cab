// The quiz introduction, result and review are reachable from the running app: the
// introduction opened on the home tab starts the player, a finished paper hands over to the
// result, and the result opens the review of the answers just given.

#include "app_fixture.h"

#include "features/quiz/quiz_intro_screen.h"
#include "features/quiz/quiz_player_screen.h"
#include "features/quiz/quiz_result_screen.h"
#include "features/quiz/quiz_review_screen.h"
#include "features/quiz/views/question_view.h"
#include "features/quiz/widgets/quiz_bottom_bar.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/section_header.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/routes.h"

#include <QTest>

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

// Plays one quiz through the whole app against canned answers: two single-choice questions go out
// as the quiz, and a prepared result comes back when the paper is handed in. The introduction
// opens in the home tab's own navigator, while the player, the result and the review are looked
// for in the app's navigator. Each stage has to be on top before the test presses the button that
// leads to the next, so the steps can't be reordered. Question ids 1 and 2 tie the quiz to its
// result.
models::QuizQuestion playReachQuestion(qint64 id) {
    return models::QuizQuestion::fromJson(
        Json::parse(QStringLiteral(R"({"id":%1,"type":"single_choice","points":1,"stem":"?",
            "payload":{"items":[{"key":"a","role":"option","text":"A"},
                                {"key":"b","role":"option","text":"B"}]}})")
                        .arg(id)
                        .toStdString()));
}

// The mark is canned, not worked out from the answers. The test picks "a" both times, yet question
// 1 counts as correct and question 2 as wrong, which gives 1 of 2 points, 50 percent, just
// reaching the pass mark of 50.
models::QuizAttemptResult playReachResult() {
    return models::QuizAttemptResult::fromJson(Json::parse(R"({
        "id": 77, "quiz_id": 9, "title": "Q", "score": 1, "max_score": 2, "percent": 50,
        "passed": true, "duration_seconds": 40, "pass_percent": 50, "questions_count": 2,
        "correct_count": 1,
        "results": [
            {"question_id": 1, "type": "single_choice", "correct": true, "score_fraction": 1,
             "points_earned": 1, "points": 1, "answer": {"selected": ["a"]}},
            {"question_id": 2, "type": "single_choice", "correct": false, "score_fraction": 0,
             "points_earned": 0, "points": 1, "answer": {"selected": ["a"]}}]})"));
}

TEST(QuizPlayReach, FromTheHomeTabThroughTheIntroductionToTheResultAndItsReview) {
    AppHarness h;
    models::Quiz quiz;
    quiz.id = 9;
    quiz.title = QStringLiteral("Q");
    quiz.questions = {playReachQuestion(1), playReachQuestion(2)};
    // The count is a field of its own beside the list, so it is set by hand to agree with the two
    // questions.
    quiz.questionsCount = 2;
    h.api->answer(QStringLiteral("quiz"), quiz);
    h.api->answer(QStringLiteral("submitQuiz"), playReachResult());
    h.seedSession(onboardedPupil());
    h.start();
    h.pastSplash();
    ASSERT_NE(h.authScreen(), nullptr);

    auto opened =
        launch(ui::openInTab(h.app()->context(), ui::AppTab::home, ui::Routes::quizIntro(9)));
    h.settle();
    h.drawFrame();
    h.advance(std::chrono::milliseconds(1000));
    // The route was opened inside the home tab, so this tab's navigator has to be asked;
    // h.navigator() is the one that later holds the player.
    ui::PageNavigator* home = ui::tabNavigatorKey(ui::AppTab::home).navigator();
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->routeNames().constLast(), QStringLiteral("quiz-intro"));
    // Runs the event loop for up to 3000 ms until the page change is over, so that the start
    // button is not clicked in the middle of it.
    EXPECT_TRUE(QTest::qWaitFor([home] { return !home->isTransitioning(); }, 3000));
    h.settle();
    auto* intro = dynamic_cast<features::quiz::QuizIntroScreen*>(home->topPage());
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(intro->startBar(), nullptr);

    intro->startBar()->button()->click();
    h.settle();
    h.drawFrame();
    ASSERT_EQ(h.navigator()->routeNames().constLast(), QStringLiteral("quiz-player"));
    auto* player = dynamic_cast<features::quiz::QuizPlayerScreen*>(h.navigator()->topPage());
    ASSERT_NE(player, nullptr);
    for (int i = 0; i < 2; ++i) {
        // Stands in for tapping option "a". The question view is fetched again on each pass,
        // because the click below moves the player on to another question.
        player->questionView()->args().change(models::ChoiceAnswer{{QStringLiteral("a")}});
        h.settle();
        player->bottomBar()->primaryButton()->click(); // next, then finish
        h.settle();
    }
    h.drawFrame();
    h.advance(std::chrono::milliseconds(1000));
    ASSERT_EQ(h.navigator()->routeNames().constLast(), QStringLiteral("quiz-result"));
    auto* result = dynamic_cast<features::quiz::QuizResultScreen*>(h.navigator()->topPage());
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->reviewButton(), nullptr);

    result->reviewButton()->click();
    h.settle();
    h.drawFrame();
    ASSERT_EQ(h.navigator()->routeNames().constLast(), QStringLiteral("quiz-review"));
    auto* review = dynamic_cast<features::quiz::QuizReviewScreen*>(h.navigator()->topPage());
    ASSERT_NE(review, nullptr);
    // One item for each entry in the canned results, the right answer as well as the wrong one.
    EXPECT_EQ(review->items().size(), 2);
    // The review must be built from the result already in hand; a call here would mean that the
    // attempt was fetched again.
    EXPECT_EQ(h.calls(QStringLiteral("quizAttempt")), 0);
}

} // namespace
} // namespace orva::test::app
