// The session value: derived counts, the current question, locking and copyWith.
#include "features/quiz/controllers/quiz_session_state.h"

#include "quiz_test_support.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::features::quiz;
using orva::test::choice;
using orva::test::question;

namespace {

// Starts a session on a paper holding just these questions. The `true` handed to initial() is what
// the last test reads back as instantFeedback.
QuizSessionState stateOf(QList<models::QuizQuestion> questions) {
    QuizPaper paper;
    paper.questions = std::move(questions);
    return QuizSessionState::initial(paper, true);
}

TEST(QuizSessionStateTest, AnEmptyPaperIsLastWithoutACurrentQuestion) {
    const QuizSessionState s = stateOf({});
    EXPECT_EQ(s.count(), 0);
    EXPECT_TRUE(s.isLast());
    EXPECT_FALSE(s.current());
    EXPECT_FALSE(s.paper.isPlayable());

    // This paper does have a question, so the refusal alone, not emptiness, has to make it
    // unplayable.
    QuizSessionState refused = stateOf({question(1)});
    refused.paper.unavailable = QuizUnavailable::dailyDone;
    EXPECT_FALSE(refused.paper.isPlayable());
}

TEST(QuizSessionStateTest, OnlyAnswersThatCountAreAnswered) {
    QuizSessionState s = stateOf({question(1), question(2), question(3)});
    s.answers.insert(1, choice("a"));
    s.answers.insert(2, choice("z")); // names no option: present but not answered
    // Question 1 counts, question 2 holds a key its options lack, and question 3 has no entry: one
    // answered, two unanswered. answerOf() still hands back the stored "z", so presence and
    // counting are separate things.
    EXPECT_EQ(s.answeredCount(), 1);
    EXPECT_EQ(s.unansweredCount(), 2);
    EXPECT_EQ(s.answerOf(2), choice("z"));
    EXPECT_FALSE(s.answerOf(3));

    s.index = 1;
    EXPECT_EQ(s.current()->id, 2);
    EXPECT_FALSE(s.isLast());
    // With three questions the valid indexes are 0 to 2. One past the end and one before the start
    // must both give an empty current question instead of an out-of-range read.
    s.index = 3;
    EXPECT_FALSE(s.current());
    s.index = -1;
    EXPECT_FALSE(s.current());
}

TEST(QuizSessionStateTest, SessionFlagsLockEveryQuestionOthersOnlyTheirOwn) {
    const QuizSessionState base = stateOf({question(1), question(2)});
    EXPECT_FALSE(base.isLocked(1));
    EXPECT_FALSE(base.isLocked(99)); // not in the paper, no session flag

    struct Case {
        const char* what;
        QuizSessionState state;
    };
    models::QuizAttemptResult result;
    // Each case sets one field on a copy of the same base, so a failure names the flag behind it.
    // The result is default-built: its presence locks, whatever it holds. Id 99 then shows that
    // these locks ignore which question is asked about.
    const Case sessionWide[] = {
        {"expired", base.copyWith({.expired = true})},
        {"submitting", base.copyWith({.submitting = true})},
        {"result", base.copyWith({.result = result})},
    };
    for (const Case& c : sessionWide) {
        EXPECT_TRUE(c.state.isLocked(1)) << c.what;
        EXPECT_TRUE(c.state.isLocked(99)) << c.what;
    }

    const QuizSessionState checking = base.copyWith({.checking = QSet<qint64>{1}});
    const QuizSessionState corrected = base.copyWith(
        {.corrections = QMap<qint64, models::QuestionVerdict>{{2, orva::test::verdict(2, true)}}});
    EXPECT_TRUE(checking.isLocked(1));
    EXPECT_FALSE(checking.isLocked(2));
    EXPECT_TRUE(corrected.isLocked(2));
    EXPECT_FALSE(corrected.isLocked(1));
}

TEST(QuizSessionStateTest, CopyWithKeepsAPresentResultAndRefusal) {
    models::QuizAttemptResult result;
    result.id = 41;
    const QuizSessionState done =
        stateOf({question(1)})
            .copyWith(
                {.refusal = core::ApiException(core::ApiErrorCode::forbidden), .result = result});
    // Neither result nor refusal is named here, so a field left out must mean "keep", while
    // `submitting = false` is a value really passed. If omission cleared fields, a later timer
    // update would wipe the finished attempt.
    const QuizSessionState next = done.copyWith({.elapsedSeconds = 5, .submitting = false});
    ASSERT_TRUE(next.result);
    EXPECT_EQ(next.result->id, 41);
    ASSERT_TRUE(next.refusal);
    EXPECT_EQ(next.refusal->code(), core::ApiErrorCode::forbidden);
    EXPECT_EQ(next.elapsedSeconds, 5);
    EXPECT_TRUE(next.instantFeedback);
    EXPECT_EQ(next.count(), 1);
}

} // namespace
