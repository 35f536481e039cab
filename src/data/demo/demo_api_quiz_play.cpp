// A quiz paper served, its answers checked one by one, the paper submitted and graded.
#include "core/json/json_coercion.h"
#include "data/demo/demo_attempts.h"
#include "data/demo/demo_daily.h"
#include "data/demo/demo_frame.h"
#include "data/demo/demo_seed.h"

#include <algorithm>

namespace orva::data {

using namespace core::read;

namespace {

// Serves a quiz paper, gives verdicts on single answers and grades the submitted paper. The bodies
// resolve their quiz through quizOr404, which relies on notFound() not returning because it
// dereferences the pointer right after. The two check bodies apply different rules on what may be
// revealed and then share checkOne, which grades the answer, counts it in the statistics and
// returns the verdict. submitQuizBody grades the whole paper, saves it and updates the statistics,
// leaving out answers already flagged as checked.
const SeedQuiz& quizOr404(const DemoFrame& frame, qint64 id) {
    const SeedQuiz* quiz = frame.seed().quiz(id);
    if (!quiz)
        DemoFrame::notFound();
    return *quiz;
}

// Only builds the exception; the two check bodies throw it themselves.
core::ApiException notRevealedYet() {
    return DemoFrame::forbidden(QStringLiteral("لا تُكشف الإجابات في هذا الاختبار قبل التسليم."));
}

Task<Quiz> quizPaperBody(DemoFrame& frame, qint64 id) {
    const DemoContext context = frame.context();
    const SeedQuiz& quiz = quizOr404(frame, id);
    co_return Quiz::fromJson(frame.resources(context).quizJson(quiz));
}

// The verdict of one answer given during the session, counted in the statistics at once.
Task<QuestionVerdict> checkOne(DemoFrame& frame, const DemoContext& context,
                               const SeedQuestion& question, const QuizAnswer& answer) {
    // An empty answer is refused before grading, so it never reaches the statistics. The error
    // names answer.value for a numeric answer and answer for the other kinds.
    if (!answer.isAnswered()) {
        if (std::holds_alternative<models::NumericAnswer>(answer))
            throw DemoFrame::field(QStringLiteral("answer.value"),
                                   QStringLiteral("صيغة العدد غير صحيحة."));
        throw DemoFrame::field(QStringLiteral("answer"), QStringLiteral("صيغة الإجابة غير صالحة."));
    }
    const DemoResources resources = frame.resources(context);
    const DemoResources::Graded graded = resources.grade(question, answer);
    const Json verdict = resources.resultJson(question, graded);
    // The second value is the checked flag. It must be false here, because recordStats skips
    // checked answers; when the paper is submitted later, the flag sent with the answer keeps it
    // from being counted again.
    const QList<DemoGradedAnswer> counted{{graded.answered, false, graded.entry}};
    co_await DemoAttempts::recordStats(frame, context, counted);
    co_await frame.touch(context);
    co_return QuestionVerdict::fromJson(verdict);
}

Task<QuestionVerdict> checkQuizAnswerBody(DemoFrame& frame, qint64 quizId, qint64 questionId,
                                          QuizAnswer answer) {
    const DemoContext context = frame.context();
    const SeedQuiz& quiz = quizOr404(frame, quizId);
    // Any policy but immediate refuses the check, since the verdict would reveal the result before
    // the paper is handed in.
    if (quiz.revealPolicy != u"immediate")
        throw notRevealedYet();
    // Searches only this quiz's questions, so a question that exists in another quiz is reported
    // as an error on question_id, not as a missing page.
    const auto found =
        std::find_if(quiz.questions.begin(), quiz.questions.end(),
                     [questionId](const SeedQuestion& q) { return q.id == questionId; });
    if (found == quiz.questions.end())
        throw DemoFrame::field(QStringLiteral("question_id"),
                               QStringLiteral("هذا السؤال لا ينتمي إلى هذا الاختبار."));
    co_return co_await checkOne(frame, context, *found, answer);
}

Task<QuestionVerdict> checkQuestionBody(DemoFrame& frame, qint64 questionId, QuizAnswer answer) {
    const DemoContext context = frame.context();
    const SeedQuestion* question = frame.seed().question(questionId);
    if (!question)
        DemoFrame::notFound();
    // The caller names no quiz here, so the reveal policy is taken from the quiz the question
    // belongs to.
    const SeedQuiz& quiz = quizOr404(frame, question->quizId);
    // A question of the mistakes set is checked whatever its quiz reveals.
    if (!DemoDaily::isMistake(context, *question) && quiz.revealPolicy != u"immediate")
        throw notRevealedYet();
    co_return co_await checkOne(frame, context, *question, answer);
}

Task<QuizAttemptResult> submitQuizBody(DemoFrame& frame, qint64 quizId, QuizSubmission submission) {
    const DemoContext context = frame.context();
    const SeedQuiz& quiz = quizOr404(frame, quizId);
    const DemoResources resources = frame.resources(context);
    const QString canonical = DemoAttempts::canonical(submission.answers);
    // Both the quiz id and the source must match, so practice attempts are never taken for a
    // repeat of this quiz.
    const auto sameQuiz = [quizId](const Json& record) {
        return asInt(field(record, "quiz_id")) == quizId &&
               asString(field(record, "source")) == QStringLiteral("quiz");
    };
    // A repeat is recognised against the stored attempts read just before the new one would
    // be appended (see DemoAttempts::save), which also catches a repeat still on its way.
    QList<const SeedQuestion*> questions;
    // The pointers refer to the questions held by the seed's quiz, not to copies.
    for (const SeedQuestion& question : quiz.questions)
        questions.append(&question);
    // Without the selection order, the answered questions come first as they were sent and the
    // rest follow in quiz order. For questions 1, 2, 3 with answers to 3 and 1, the attempt lists
    // 3, 1, 2.
    QList<DemoGradedAnswer> graded =
        DemoAttempts::gradeAll(resources, questions, submission.answers);

    // An exam with a limit of 600 seconds can store at most 660. Other modes, and exams without a
    // limit, are capped at 86400 seconds, one day.
    const qint64 limit = submission.mode == QuizMode::exam && quiz.timeLimitSeconds
                             ? *quiz.timeLimitSeconds + 60
                             : 86400;
    DemoAttemptFields fields;
    fields.quizId = quiz.id;
    fields.source = QStringLiteral("quiz");
    fields.mode = models::wire(submission.mode);
    // Title and reveal policy are copied into the record, where attemptJsonOf falls back on them
    // if the quiz is not found in the seed.
    fields.title = quiz.title;
    fields.revealPolicy = quiz.revealPolicy;
    fields.passPercent = quiz.passPercent;
    fields.durationSeconds = std::clamp<qint64>(submission.durationSeconds, 0, limit);
    const QDateTime now = context.now;
    // Named, not a temporary of the awaited call: GCC 12 destroys such temporaries twice.
    DemoAttempts::Conflict repeatedSubmission = [now, sameQuiz,
                                                 canonical](const QList<Json>& attempts) {
        return DemoAttempts::duplicate(attempts, now, sameQuiz, canonical);
    };
    // graded is copied, not moved, because the statistics below need its entries after save has
    // emptied its own list.
    const DemoAttempts::Saved saved = co_await DemoAttempts::save(
        frame, context, std::move(fields), graded, canonical, std::move(repeatedSubmission));
    // For a repeat, saved.record is the earlier attempt, and neither the statistics nor the touch
    // are run again.
    if (saved.stored) {
        co_await DemoAttempts::recordStats(frame, context, graded);
        co_await frame.touch(context);
    }
    co_return QuizAttemptResult::fromJson(DemoAttempts::attemptJson(resources, saved.record));
}

} // namespace

Task<Quiz> DemoPhysicsApi::quiz(qint64 id) {
    return m_frame->run(true, &quizPaperBody, id);
}

Task<QuestionVerdict> DemoPhysicsApi::checkQuizAnswer(qint64 quizId, qint64 questionId,
                                                      QuizAnswer answer) {
    return m_frame->run(true, &checkQuizAnswerBody, quizId, questionId, std::move(answer));
}

Task<QuestionVerdict> DemoPhysicsApi::checkQuestion(qint64 questionId, QuizAnswer answer) {
    return m_frame->run(true, &checkQuestionBody, questionId, std::move(answer));
}

Task<QuizAttemptResult> DemoPhysicsApi::submitQuiz(qint64 id, QuizSubmission submission) {
    return m_frame->run(true, &submitQuizBody, id, std::move(submission));
}

} // namespace orva::data
