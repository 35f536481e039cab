// What a quiz or practice submission makes stale.
#include "providers/curriculum_providers.h"
#include "providers/exam_providers.h"
#include "providers/quiz_providers.h"
#include "study_data_fixture.h"

using namespace orva;
using namespace orva::providers;
using namespace orva::test;

namespace {

// Each kept provider logs a backend call when it reloads, so comparing the whole list checks three
// things at once: what reloads, what does not, and the order.
TEST_F(StudyDataTest, QuizSubmitInvalidatesExactlyItsTargetsInOrder) {
    struct Case {
        bool daily;
        std::optional<qint64> unitId;
        QStringList expected;
    };
    const QList<Case> cases = {
        {false,
         5,
         {
             "quizzes(none,none,5)",
             "quizAttempts(1,none,none)",
             "unitQuizzes(5)",
             "home()",
             "library()",
             "reviews()",
             "mistakes(none,10)",
         }},
        {true,
         std::nullopt,
         {
             "quizzes(none,none,5)",
             "quizAttempts(1,none,none)",
             "home()",
             "library()",
             "reviews()",
             "mistakes(none,10)",
             "dailyChallenge()",
         }},
    };
    signIn(1, 2, 3);
    data::QuizzesFilter ofUnit;
    ofUnit.unitId = 5;
    data::ExamsFilter examsOfUnit;
    examsOfUnit.unitId = 5;
    keep(quizzesProvider(ofUnit));
    keep(quizAttemptsProvider({1, std::nullopt}));
    keep(unitQuizzesProvider(5));
    // Unit 6 is the control: only the quizzes of the submitted unit 5 may reload, so
    // "unitQuizzes(6)" must never appear.
    keep(unitQuizzesProvider(6));
    keep(homeProvider);
    keep(libraryProvider);
    keep(reviewsProvider(std::nullopt));
    keep(mistakesProvider(std::nullopt));
    keep(dailyChallengeProvider);
    // Kept as they are: the paper, a past result, exams and the unit itself.
    keep(quizProvider(11));
    keep(quizAttemptProvider(12));
    keep(examsProvider(examsOfUnit));
    keep(examProvider(4));
    keep(unitProvider(5));
    // Both rounds use the same kept providers. Without a unit id, as in the daily round, the list
    // for unit 5 is left alone, while the quiz list filtered by unit 5 still reloads; the daily
    // challenge is added last.
    for (const auto& c : cases) {
        // Drops the calls of the first loads, or those of the previous round, before the
        // submission is simulated.
        takeCalls();
        invalidateAfterQuizSubmit(container, c.daily, c.unitId);
        EXPECT_EQ(takeCalls(), c.expected) << "daily " << c.daily;
    }
}

} // namespace
