// The pupil's attempt history by page, and one attempt for its review.
#include "core/json/json_coercion.h"
#include "data/demo/demo_attempts.h"
#include "data/demo/demo_frame.h"

#include <algorithm>
#include <limits>

namespace orva::data {

using namespace core::read;

namespace {

// Also fixes the page arithmetic below: 41 attempts make three pages, the last holding one.
constexpr qsizetype kAttemptsPerPage = 20;

Task<Paginated<QuizAttemptSummary>> attemptHistoryBody(DemoFrame& frame, qint64 page,
                                                       std::optional<qint64> quizId,
                                                       std::optional<QString> source) {
    // Must stay alive and unchanged until the items are built, because kept stores pointers to the
    // records inside context.attempts().
    const DemoContext context = frame.context();
    const DemoResources resources = frame.resources(context);
    QList<std::pair<QString, const Json*>> kept;
    for (const Json& record : context.attempts()) {
        // A record without a quiz_id compares as empty and so never matches a requested quiz.
        if (quizId && asInt(field(record, "quiz_id")) != quizId)
            continue;
        // A record without a source counts as "quiz", so asking for "quiz" also returns those.
        if (source && asString(field(record, "source")).value_or(QStringLiteral("quiz")) != *source)
            continue;
        kept.append({asString(field(record, "submitted_at")).value_or(QString()), &record});
    }
    // isoUtc texts: their text order is their time order; a record without one comes last.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });

    const qsizetype total = kept.size();
    // Pages 0 and -3 both become 1. The upper bound keeps the conversion to int below exact, and
    // the start offset is still computed in 64 bits.
    const qint64 current = std::clamp<qint64>(page, 1, std::numeric_limits<int>::max());
    Paginated<QuizAttemptSummary> result;
    result.meta.page = int(current);
    result.meta.perPage = int(kAttemptsPerPage);
    result.meta.total = int(total);
    // Rounds up: 40 attempts give 59 / 20 = 2 and 41 give 60 / 20 = 3. An empty history still
    // reports one page.
    result.meta.lastPage = total == 0 ? 1 : int((total + kAttemptsPerPage - 1) / kAttemptsPerPage);
    // Page 3 of 41 attempts starts at index 40 and yields one item. A page past the end yields no
    // items, while meta.page keeps the page asked for.
    const qint64 start = (current - 1) * kAttemptsPerPage;
    for (qint64 i = start; i < total && i < start + kAttemptsPerPage; ++i)
        result.items.append(
            QuizAttemptSummary::fromJson(DemoAttempts::summaryJson(resources, *kept.at(i).second)));
    co_return result;
}

// Searches the attempts of the current context only, so an id outside that list ends as not found.
Task<QuizAttemptResult> attemptReviewBody(DemoFrame& frame, qint64 id) {
    const DemoContext context = frame.context();
    for (const Json& record : context.attempts()) {
        if (asInt(field(record, "id")) == id)
            co_return QuizAttemptResult::fromJson(
                DemoAttempts::attemptJson(frame.resources(context), record, true));
    }
    // Relies on notFound never returning, since the coroutine has no co_return after this point.
    DemoFrame::notFound();
}

} // namespace

Task<Paginated<QuizAttemptSummary>> DemoPhysicsApi::quizAttempts(qint64 page,
                                                                 std::optional<qint64> quizId,
                                                                 std::optional<QString> source) {
    return m_frame->run(true, &attemptHistoryBody, page, quizId, std::move(source));
}

Task<QuizAttemptResult> DemoPhysicsApi::quizAttempt(qint64 id) {
    return m_frame->run(true, &attemptReviewBody, id);
}

} // namespace orva::data
