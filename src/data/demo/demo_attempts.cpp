// Papers graded, recognised when sent twice, stored with the question statistics, and read
// back as the service's attempt results.
#include "data/demo/demo_attempts.h"

#include "data/demo/demo_frame.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_seed.h"
#include "models/model_json.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace orva::data {

using namespace demo_json;
using namespace core::read;

namespace {

// Grades papers, stores them as attempt records per user and turns the records back into result
// JSON. A submission runs gradeAll, then save with a conflict callback, and then recordStats if
// save stored a new record. The record keeps the graded entries and the canonical text of the
// paper, by which duplicate recognises a repeat within the time window. attemptJson and
// summaryJson both read a record through attemptJsonOf. The attempts and the question statistics
// are separate store entries, each read and written back whole.
constexpr qint64 kRepeatWindowSeconds = 60;

// Object keys sorted by UTF-16 code units, recursively; lists keep their order.
Json sortedKeys(const Json& value) {
    if (value.is_array()) {
        Json list = Json::array();
        for (const Json& item : value)
            list.push_back(sortedKeys(item));
        return list;
    }
    if (!value.is_object())
        return value;
    QList<std::pair<QString, const Json*>> entries;
    for (auto it = value.begin(); it != value.end(); ++it)
        entries.append({QString::fromStdString(it.key()), &it.value()});
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    Json map = Json::object();
    for (const auto& [key, item] : entries)
        map[core::toStdString(key)] = sortedKeys(*item);
    return map;
}

// A record without a source counts as a quiz attempt.
QString sourceOf(const Json& record) {
    return asString(field(record, "source")).value_or(QStringLiteral("quiz"));
}

// Builds the head of the attempt first and adds the graded answers only when withResults is set
// and the policy allows it; review also adds the questions themselves. For a quiz attempt, title
// and policy come from the seeded quiz, with the stored copies as fallback.
Json attemptJsonOf(const DemoResources& resources, const Json& record, bool review,
                   bool withResults) {
    const DemoSeed& seed = resources.context().seed;
    const QString source = sourceOf(record);
    const bool fromQuiz = source == u"quiz";
    const auto quizId = asInt(field(record, "quiz_id"));
    const SeedQuiz* quiz = fromQuiz && quizId ? seed.quiz(*quizId) : nullptr;
    QString policy = QStringLiteral("after_submit");
    // If the quiz is not found and the record has no policy either, the result is never, so the
    // answers stay hidden. Practice attempts keep after_submit.
    if (fromQuiz)
        policy = quiz ? quiz->revealPolicy
                      : asString(field(record, "reveal_policy")).value_or(QStringLiteral("never"));
    QString title;
    if (!fromQuiz)
        title = resources.virtualTitle(source);
    else
        title = quiz ? quiz->title : asString(field(record, "title")).value_or(QString());

    // Missing or mistyped numbers fall back to defaults, and passed is true only for a stored JSON
    // true. Mode and the two times are handed on as they are stored.
    Json json{
        {"id", asInt(field(record, "id")).value_or(0)},
        {"quiz_id", intOrNull(quizId)},
        {"source", text(source)},
        {"mode", field(record, "mode")},
        {"title", text(title)},
        {"reveal_policy", text(policy)},
        {"started_at", field(record, "started_at")},
        {"submitted_at", field(record, "submitted_at")},
        {"duration_seconds", asInt(field(record, "duration_seconds")).value_or(0)},
        {"score", asDouble(field(record, "score")).value_or(0.0)},
        {"max_score", asDouble(field(record, "max_score")).value_or(0.0)},
        {"percent", asDouble(field(record, "percent")).value_or(0.0)},
        {"pass_percent", asInt(field(record, "pass_percent")).value_or(50)},
        {"passed", field(record, "passed") == Json(true)},
        {"questions_count", asInt(field(record, "questions_count")).value_or(0)},
        {"answered_count", asInt(field(record, "answered_count")).value_or(0)},
    };
    // Under this policy the number of correct answers is left out too, not just the results.
    if (policy == u"never" || !withResults)
        return json;

    Json results = Json::array();
    Json questions = Json::array();
    qint64 correct = 0;
    for (const Json& entry : asMapList(field(record, "answers"))) {
        const auto questionId = asInt(field(entry, "question_id"));
        const SeedQuestion* question = questionId ? seed.question(*questionId) : nullptr;
        // A question no longer in the seed is skipped, so results can be shorter than the stored
        // questions_count.
        if (!question)
            continue;
        // Practice mixes questions from several quizzes, so the policy of each question's own quiz
        // is checked here.
        if (!fromQuiz) {
            const SeedQuiz* owner = seed.quiz(question->quizId);
            if (owner && owner->revealPolicy == u"never")
                continue;
        }
        Json verdict = resources.resultJson(*question, entry, true);
        // Counted again from the verdicts, not read from the record, so the number agrees with the
        // results listed. The verdict must be read before it is moved on the next line.
        correct += verdict["correct"] == Json(true);
        results.push_back(std::move(verdict));
        // Pushed in step with results, so the same index in both lists means the same question.
        if (review)
            questions.push_back(resources.questionJson(*question, QString(), false));
    }
    json["correct_count"] = correct;
    json["results"] = std::move(results);
    if (review)
        json["questions"] = std::move(questions);
    return json;
}

} // namespace

double DemoAttempts::roundTo(double x, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::floor(x * scale + 0.5 + 1e-9) / scale;
}

// The points are computed from the unrounded score: two thirds of 4 points store a fraction of
// 0.6667 and 2.67 points. The 0.9999 bound lets a score that falls just short of 1 through
// rounding count as correct.
Json DemoAttempts::entryOf(qint64 questionId, const Json& answer, double score, qint64 points) {
    return Json{
        {"question_id", questionId},
        {"answer", answer},
        {"score_fraction", roundTo(score, 4)},
        {"points_earned", roundTo(double(points) * score, 2)},
        {"correct", score >= 0.9999},
    };
}

// Writes the paper as text with sorted keys, so the order of keys inside an answer makes no
// difference. The order of the answers does: the same answers sent in another order are a
// different paper. A missing answer is written as null.
QString DemoAttempts::canonical(const QList<models::SubmittedAnswer>& answers) {
    Json list = Json::array();
    for (const models::SubmittedAnswer& answer : answers)
        list.push_back(Json{{"question_id", answer.questionId},
                            {"answer", answer.answer ? answer.answer->toJson() : Json()}});
    return QString::fromStdString(sortedKeys(list).dump());
}

// Looks from the newest record back and returns the first one within the window that passes the
// caller's test and has the same canonical text.
std::optional<Json> DemoAttempts::duplicate(const QList<Json>& attempts, const QDateTime& now,
                                            const std::function<bool(const Json&)>& test,
                                            const QString& canonical) {
    for (auto it = attempts.crbegin(); it != attempts.crend(); ++it) {
        const Json& record = *it;
        const auto at = utcDate(field(record, "submitted_at"));
        // A record 60 seconds old still counts and one of 61 does not; a record without a readable
        // time is passed over. The search goes on after an old record, so it does not depend on
        // the list being in time order.
        if (!at || at->secsTo(now) > kRepeatWindowSeconds)
            continue;
        if (test(record) && asString(field(record, "canonical")) == canonical)
            return record;
    }
    return std::nullopt;
}

// Returns one graded entry per question of the paper, answered or not. For questions 1, 2, 3 with
// answers to 3, 1, 3, the order is 3, 1, 2, or 1, 2, 3 with keepSelectionOrder; either way the
// last answer to 3 is graded.
QList<DemoGradedAnswer> DemoAttempts::gradeAll(const DemoResources& resources,
                                               const QList<const SeedQuestion*>& questions,
                                               const QList<models::SubmittedAnswer>& answers,
                                               bool keepSelectionOrder) {
    QHash<qint64, const SeedQuestion*> byId;
    for (const SeedQuestion* question : questions)
        byId.insert(question->id, question);
    // The later answer to a question stands, at the place of the first.
    QHash<qint64, const models::SubmittedAnswer*> kept;
    QList<qint64> order;
    for (const models::SubmittedAnswer& answer : answers) {
        // Answers to questions outside the paper are ignored.
        if (!byId.contains(answer.questionId))
            continue;
        // Must run before the insert below, which makes every id look already seen.
        if (!kept.contains(answer.questionId) && !keepSelectionOrder)
            order.append(answer.questionId);
        kept.insert(answer.questionId, &answer);
    }
    for (const SeedQuestion* question : questions)
        if (keepSelectionOrder || !kept.contains(question->id))
            order.append(question->id);

    QList<DemoGradedAnswer> graded;
    graded.reserve(order.size());
    for (const qint64 id : std::as_const(order)) {
        const SeedQuestion& question = *byId.value(id);
        // Null for an unanswered question, which is then graded without an answer so that its
        // points still enter the maximum score.
        const models::SubmittedAnswer* submitted = kept.value(id);
        DemoResources::Graded result =
            resources.grade(question, submitted ? submitted->answer : std::nullopt);
        // Type and points are added to the entry because it is stored as it stands, and save sums
        // the maximum score from the points.
        result.entry["type"] = text(question.type);
        result.entry["points"] = question.points;
        graded.append({result.answered, submitted && submitted->checked, std::move(result.entry)});
    }
    return graded;
}

QCoro::Task<DemoAttempts::Saved> DemoAttempts::save(DemoFrame& frame, const DemoContext& context,
                                                    DemoAttemptFields fields,
                                                    QList<DemoGradedAnswer> graded,
                                                    QString canonical, Conflict conflict) {
    QString sequence = QStringLiteral("attempts");
    // Drawn before the attempts are read because it waits. If the paper turns out to be a repeat,
    // this id goes unused.
    const qint64 id = co_await frame.store().nextId(std::move(sequence));

    // From the fresh read to the write there is no wait, so a paper sent twice while the first
    // one was still on its way is recognised here.
    const QString key = DemoStore::userKey(QStringLiteral("attempts"), context.userId);
    QList<Json> attempts = frame.store().readList(key);
    // An empty callback skips the check. The callback may also throw, as the daily one does for a
    // different paper, and then nothing has been written.
    if (conflict) {
        if (std::optional<Json> existing = conflict(attempts))
            co_return Saved{std::move(*existing), false};
    }

    double earned = 0, maxScore = 0;
    qint64 answered = 0, correct = 0;
    Json entries = Json::array();
    // Each entry is read before it is moved into the record, after which graded holds only emptied
    // entries.
    for (DemoGradedAnswer& answer : graded) {
        earned += asDouble(field(answer.entry, "points_earned")).value_or(0.0);
        maxScore += double(asInt(field(answer.entry, "points")).value_or(0));
        answered += answer.answered;
        correct += field(answer.entry, "correct") == Json(true);
        entries.push_back(std::move(answer.entry));
    }
    const double score = roundTo(earned, 2);
    // Taken from the rounded score: 2.67 of 4 points give 66.75. A paper worth no points gets 0
    // instead of a division by zero.
    const double percent = maxScore > 0 ? roundTo(score * 100 / maxScore, 2) : 0.0;
    // The submission time is that of the context, and the start is reckoned back from it by the
    // already clamped duration, so the three values always agree.
    Json record{
        {"id", id},
        {"quiz_id", intOrNull(fields.quizId)},
        {"source", text(fields.source)},
        {"mode", text(fields.mode)},
        {"title", text(fields.title)},
        {"reveal_policy", text(fields.revealPolicy)},
        {"started_at", text(models::isoUtc(context.now.addSecs(-fields.durationSeconds)))},
        {"submitted_at", text(models::isoUtc(context.now))},
        {"duration_seconds", fields.durationSeconds},
        {"score", score},
        {"max_score", maxScore},
        {"percent", percent},
        {"pass_percent", fields.passPercent},
        {"passed", percent >= double(fields.passPercent)},
        {"questions_count", graded.size()},
        {"answered_count", answered},
        {"correct_count", correct},
        {"challenge_date", textOrNull(fields.challengeDate)},
        {"answers", std::move(entries)},
        {"canonical", text(canonical)},
    };
    // Appended as a copy because the record itself is returned to the caller.
    attempts.append(record);
    Json list = Json::array();
    for (Json& attempt : attempts)
        list.push_back(std::move(attempt));
    co_await frame.store().write(key, std::move(list));
    co_return Saved{std::move(record), true};
}

// Adds the answers to the user's per-question counters, loading the map once and writing it once
// after the loop.
QCoro::Task<> DemoAttempts::recordStats(DemoFrame& frame, const DemoContext& context,
                                        const QList<DemoGradedAnswer>& graded) {
    const QString key = DemoStore::userKey(QStringLiteral("question_stats"), context.userId);
    Json stats = frame.store().readMap(key);
    // Keeps the store untouched when no answer counted, for example when all were checked during
    // the session.
    bool changed = false;
    const std::string now = core::toStdString(models::isoUtc(context.now));
    for (const DemoGradedAnswer& answer : graded) {
        // Answers checked during the session were counted at the check.
        if (!answer.answered || answer.checked)
            continue;
        const auto questionId = asInt(field(answer.entry, "question_id"));
        if (!questionId)
            continue;
        const std::string id = std::to_string(*questionId);
        Json record = asMap(field(stats, id));
        const bool correct = field(answer.entry, "correct") == Json(true);
        // A wrong answer after 3 attempts with 2 correct leaves 4 attempts, 2 correct and
        // last_correct false.
        record["attempts"] = integer(record, "attempts") + 1;
        record["correct_count"] = integer(record, "correct_count") + (correct ? 1 : 0);
        record["last_correct"] = correct;
        record["last_answered_at"] = now;
        stats[id] = std::move(record);
        changed = true;
    }
    if (changed)
        co_await frame.store().write(key, std::move(stats));
}

Json DemoAttempts::attemptJson(const DemoResources& resources, const Json& record, bool review) {
    return attemptJsonOf(resources, record, review, true);
}

// Goes through the full builder without results, so a summary follows the same title and default
// rules as the attempt page.
Json DemoAttempts::summaryJson(const DemoResources& resources, const Json& record) {
    const Json full = attemptJsonOf(resources, record, false, false);
    Json summary = Json::object();
    // at() throws for a missing key, so each name listed here must be one that attemptJsonOf sets
    // before its early return.
    for (const char* key : {"id", "quiz_id", "source", "mode", "title", "score", "max_score",
                            "percent", "passed", "duration_seconds", "submitted_at"})
        summary[key] = full.at(key);
    return summary;
}

} // namespace orva::data
