// The daily challenge's seeded draw with difficulty quotas, the mistakes order, and the reads
// of the pupil's attempts and statistics behind them.
#include "data/demo/demo_daily.h"

#include "core/util/crc32.h"
#include "core/util/local_day.h"
#include "core/util/seeded_random.h"
#include "data/demo/demo_context.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_resources.h"
#include "data/demo/demo_seed.h"

#include <algorithm>

namespace orva::data {

using namespace demo_json;
using namespace core::read;

namespace {

constexpr qint64 kDaySeconds = 86400;
constexpr int kRecentDays = 7;

// Sort rank of the final order; any text other than easy or hard ranks in the middle.
int difficultyRank(const QString& difficulty) {
    return difficulty == u"easy" ? 0 : difficulty == u"hard" ? 2 : 1;
}

} // namespace

QString DemoDaily::diff(const PoolEntry& entry) {
    if (entry.difficulty == u"easy" || entry.difficulty == u"hard")
        return entry.difficulty;
    return QStringLiteral("medium");
}

// Deterministic draw: the same date, pupil, size, pool and recent ids give the same list. It fills
// a quota per difficulty from the fresh questions, tops up from what is left, then orders the
// result. A pool smaller than the clamped size gives a shorter list.
QList<qint64> DemoDaily::pick(const QString& date, qint64 size, const QList<PoolEntry>& pool,
                              const QSet<qint64>& recentIds, qint64 userId) {
    const qint64 n = std::clamp<qint64>(size, 1, 20);
    QList<PoolEntry> sorted = pool;
    // The shuffles depend on input order, so sorting by id keeps the draw independent of the order
    // in which the pool was gathered.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PoolEntry& a, const PoolEntry& b) { return a.id < b.id; });
    QList<PoolEntry> fresh, recent;
    for (const PoolEntry& entry : std::as_const(sorted))
        (recentIds.contains(entry.id) ? recent : fresh).append(entry);

    // A fifth is hard, rounded down, and easy takes the odd one of the rest. For 5 that gives 1
    // hard, 2 easy and 2 medium; for 3 it gives 0 hard, 2 easy and 1 medium.
    const qint64 hard = n / 5;
    const qint64 easy = (n - hard + 1) / 2;
    const qint64 medium = n - hard - easy;
    // One generator serves every shuffle below, so reordering the quotas or adding a shuffle
    // changes the picks of every day.
    core::XorShift32 random(core::crc32(QStringLiteral("daily:%1:%2").arg(userId).arg(date)));

    QList<PoolEntry> selection, leftovers;
    const std::pair<const char*, qint64> quotas[] = {
        {"easy", easy}, {"medium", medium}, {"hard", hard}};
    for (const auto& [difficulty, quota] : quotas) {
        QList<PoolEntry> ofDifficulty;
        for (const PoolEntry& entry : std::as_const(fresh))
            if (diff(entry) == QLatin1String(difficulty))
                ofDifficulty.append(entry);
        const QList<PoolEntry> shuffled = core::seededShuffle(ofDifficulty, random);
        // A difficulty with too few questions gives all it has; the top-up below makes good the
        // shortage with other difficulties.
        const qsizetype taken = std::min<qsizetype>(quota, shuffled.size());
        selection.append(shuffled.mid(0, taken));
        leftovers.append(shuffled.mid(taken));
    }
    // Order matters: unused fresh questions go first, and recent ones come in only while places
    // remain.
    for (QList<PoolEntry>* rest : {&leftovers, &recent}) {
        if (selection.size() >= n)
            break;
        const QList<PoolEntry> shuffled = core::seededShuffle(*rest, random);
        selection.append(shuffled.mid(0, n - selection.size()));
    }

    // The pointers lead into selection, which must not change from here on. The draw position
    // breaks ties, since std::sort alone would not keep the drawn order within a difficulty.
    QList<std::pair<qsizetype, const PoolEntry*>> numbered;
    for (qsizetype i = 0; i < selection.size(); ++i)
        numbered.append({i, &selection.at(i)});
    std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) {
        return std::pair(difficultyRank(diff(*a.second)), a.first) <
               std::pair(difficultyRank(diff(*b.second)), b.first);
    });
    QList<qint64> ids;
    for (const auto& [index, entry] : std::as_const(numbered))
        ids.append(entry->id);
    return ids;
}

std::pair<QList<qint64>, qint64> DemoDaily::mistakes(QList<MistakeEntry> entries, qint64 limit) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const MistakeEntry& a, const MistakeEntry& b) {
                         // Answers given at the same moment fall back to the higher question id,
                         // so the order doesn't depend on the input.
                         if (a.lastAnsweredAt != b.lastAnsweredAt)
                             return a.lastAnsweredAt > b.lastAnsweredAt;
                         return a.questionId > b.questionId;
                     });
    const qsizetype count = std::min<qsizetype>(std::clamp<qint64>(limit, 1, 30), entries.size());
    QList<qint64> ids;
    for (qsizetype i = 0; i < count; ++i)
        ids.append(entries.at(i).questionId);
    // The second value counts every entry, not just those returned: 45 entries with a limit of 100
    // give 30 ids and 45.
    return {ids, entries.size()};
}

bool DemoDaily::isMistake(const DemoContext& context, const SeedQuestion& question) {
    const Json& stats = field(context.questionStats(), std::to_string(question.id));
    // Only a stored boolean false makes a mistake, so a question whose last answer was right drops
    // out again.
    if (field(stats, "last_correct") != Json(false))
        return false;
    const SeedQuiz* quiz = context.seed.quiz(question.quizId);
    // Quizzes that never reveal their answers are left out, as in the pool; a question whose quiz
    // isn't in the seed still counts.
    return !quiz || quiz->revealPolicy != u"never";
}

QList<DemoDaily::PoolEntry> DemoDaily::pool(const DemoSeed& seed, qint64 yearId) {
    QList<PoolEntry> entries;
    for (const SeedQuiz& quiz : seed.quizzes()) {
        if (quiz.schoolYearId != yearId || quiz.revealPolicy == u"never")
            continue;
        for (const SeedQuestion& question : quiz.questions)
            entries.append({question.difficulty, question.id});
    }
    return entries;
}

// Collects the questions of the pupil's daily attempts over the seven days before the date, then
// draws from the year's pool with those held back.
QList<qint64> DemoDaily::ids(const DemoContext& context, qint64 yearId, const QString& date) {
    const QDateTime start = core::LocalTime::dayRangeUtc(date).first;
    QSet<QString> recentDays;
    // Starts at 1, so the date itself is left out: for the 10th the days are the 3rd to the 9th.
    // Counting the day's own attempt would change its draw once it had been answered.
    for (int k = 1; k <= kRecentDays; ++k)
        recentDays.insert(core::LocalTime::localDateOf(start.addSecs(-k * kDaySeconds)));
    QSet<qint64> recentIds;
    for (const Json& attempt : context.attempts()) {
        if (asString(field(attempt, "source")) != QStringLiteral("daily"))
            continue;
        const auto day = asString(field(attempt, "challenge_date"));
        if (!day || !recentDays.contains(*day))
            continue;
        const Json& answers = field(attempt, "answers");
        if (!answers.is_array())
            continue;
        for (const Json& answer : answers)
            if (answer.is_object())
                if (const auto id = asInt(field(answer, "question_id")))
                    recentIds.insert(*id);
    }
    // Falls back to 5 questions when the setting can't be read as an integer.
    const qint64 size = asInt(field(context.seed.settings(), "daily_challenge_size")).value_or(5);
    return pick(date, size, pool(context.seed, yearId), recentIds, context.userId);
}

std::optional<Json> DemoDaily::attemptOf(const QList<Json>& attempts, const QString& date) {
    for (const Json& attempt : attempts)
        if (asString(field(attempt, "source")) == QStringLiteral("daily") &&
            asString(field(attempt, "challenge_date")) == date)
            return attempt;
    return std::nullopt;
}

// A pupil without a year gets "no_year" with a count of 0. Otherwise a daily attempt for today
// decides between "done" and "available".
Json DemoDaily::state(const DemoResources& resources, const std::optional<QList<qint64>>& ids) {
    const DemoContext& context = resources.context();
    const QString today = context.today();
    const auto yearId = context.userYearId();
    QString status = QStringLiteral("no_year");
    qint64 count = 0;
    Json result = nullptr;
    if (yearId) {
        if (const auto done = attemptOf(context.attempts(), today)) {
            status = QStringLiteral("done");
            // The count comes from the stored attempt, not from a new draw, so it describes what
            // the pupil actually answered.
            count = asInt(field(*done, "questions_count")).value_or(0);
            result = Json{
                {"attempt_id", asInt(field(*done, "id")).value_or(0)},
                {"score", asDouble(field(*done, "score")).value_or(0.0)},
                {"max_score", asDouble(field(*done, "max_score")).value_or(0.0)},
                {"percent", asDouble(field(*done, "percent")).value_or(0.0)},
                {"passed", field(*done, "passed") == Json(true)},
            };
        } else {
            status = QStringLiteral("available");
            // An empty pool still reports "available", with a count of 0 and therefore no time
            // limit.
            count = ids ? ids->size() : DemoDaily::ids(context, *yearId, today).size();
        }
    }
    // The time limit is a minute per question, so 5 questions give 300 seconds.
    return Json{
        {"date", text(today)},
        {"status", text(status)},
        {"questions_count", count},
        {"time_limit_seconds", count != 0 ? Json(count * 60) : Json(nullptr)},
        {"result", std::move(result)},
    };
}

// Reads neither attempts nor the pool; only the pupil's year affects the status.
Json DemoDaily::placeholder(const DemoContext& context) {
    return Json{
        {"date", text(context.today())},
        {"status", context.userYearId() ? "available" : "no_year"},
        {"questions_count", 0},
        {"time_limit_seconds", nullptr},
        {"result", nullptr},
    };
}

} // namespace orva::data
