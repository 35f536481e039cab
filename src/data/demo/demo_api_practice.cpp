// The daily challenge and the mistakes practice: served, submitted and stored as attempts.
#include "core/json/json_coercion.h"
#include "core/util/local_day.h"
#include "data/demo/demo_attempts.h"
#include "data/demo/demo_daily.h"
#include "data/demo/demo_frame.h"
#include "data/demo/demo_seed.h"

#include <QHash>

#include <algorithm>

namespace orva::data {

using namespace core::read;

namespace {

// Builds the daily challenge and the mistakes practice, and stores their submissions as attempts.
// The two serving bodies pick seeded questions and render them with a seed text made from the user
// and the day. submitPracticeBody sends a submission to submitDaily or submitMistakes, which
// validate and grade it and then meet in storePractice. A conflict callback goes along to the
// save, so a paper sent twice gets the stored attempt back; statistics are updated only when a new
// attempt was stored.
constexpr qint64 kMistakesCap = 30;

// Joins kind, user id and local day, for example "daily:7:" followed by the day. The text stays
// the same all day, so each request of that day passes the same seed to questionJson.
QString practiceSeedText(const char* kind, const DemoContext& context) {
    return QStringLiteral("%1:%2:%3")
        .arg(QLatin1String(kind))
        .arg(context.userId)
        .arg(context.today());
}

Task<DailyChallenge> dailyChallengeBody(DemoFrame& frame) {
    const DemoContext context = frame.context();
    const auto yearId = context.userYearId();
    // The other subject gets a placeholder without reading any attempts. Its questions are an
    // empty list when the user has a year, and null when no year is chosen.
    if (frame.otherSubject()) {
        Json json = DemoDaily::placeholder(context);
        json["questions"] = yearId ? Json::array() : Json(nullptr);
        co_return DailyChallenge::fromJson(json);
    }
    const DemoResources resources = frame.resources(context);
    Json json;
    // Questions are served only to a user with a year and no attempt for today yet. In the other
    // cases the questions are null, which keeps a finished challenge apart from an empty one.
    if (yearId && !DemoDaily::attemptOf(context.attempts(), context.today())) {
        const QList<qint64> ids = DemoDaily::ids(context, *yearId, context.today());
        json = DemoDaily::state(resources, ids);
        const QString seedText = practiceSeedText("daily", context);
        Json questions = Json::array();
        // An id with no seeded question is skipped, so the list can be shorter than ids.
        for (const qint64 id : ids)
            if (const SeedQuestion* question = frame.seed().question(id))
                questions.push_back(resources.questionJson(*question, seedText, true, true));
        json["questions"] = std::move(questions);
    } else {
        json = DemoDaily::state(resources);
        json["questions"] = nullptr;
    }
    co_return DailyChallenge::fromJson(json);
}

// Walks the user's question statistics, keeps those that isMistake accepts and that match the
// optional unit, and lets DemoDaily::mistakes choose among the collected pairs of last answer time
// and question id.
Task<MistakesSet> mistakesBody(DemoFrame& frame, std::optional<qint64> unitId, qint64 limit) {
    const DemoContext context = frame.context();
    // These defaults are the whole answer for the other subject, where the limit is echoed back as
    // it was asked. Further down the title, the limit, the counts and the questions are replaced.
    Json json{
        {"source", "mistakes"},
        {"title", "أخطائي"},
        {"reveal_policy", "immediate"},
        {"unit_id", unitId ? Json(*unitId) : Json(nullptr)},
        {"limit", limit},
        {"total_count", 0},
        {"questions_count", 0},
        {"questions", Json::array()},
    };
    if (frame.otherSubject())
        co_return MistakesSet::fromJson(json);

    const DemoSeed& seed = frame.seed();
    QList<DemoDaily::MistakeEntry> entries;
    const Json& stats = context.questionStats();
    for (auto it = stats.begin(); it != stats.end(); ++it) {
        // The statistics are keyed by question id as text. A key that is not a whole number
        // becomes -1 and is skipped when the lookup finds no such question.
        const qint64 id = core::readWholeNumber(QString::fromStdString(it.key())).value_or(-1);
        const SeedQuestion* question = seed.question(id);
        if (!question || !DemoDaily::isMistake(context, *question))
            continue;
        if (unitId) {
            // A quiz of the unit itself, or of one of its lessons.
            const SeedQuiz* quiz = seed.quiz(question->quizId);
            const SeedLesson* lesson =
                quiz && quiz->lessonId ? seed.lesson(*quiz->lessonId) : nullptr;
            // With a unit filter, a question whose quiz is missing from the seed matches neither
            // test and is left out.
            if (!(quiz && quiz->unitId == *unitId) && !(lesson && lesson->unitId == *unitId))
                continue;
        }
        // A record without a readable time is kept and dated 1970 instead of being dropped.
        const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
        entries.append({utcDate(field(it.value(), "last_answered_at")).value_or(epoch), id});
    }
    // A limit of 0 becomes 1 and a limit of 100 becomes 30.
    const qint64 clamped = std::clamp<qint64>(limit, 1, kMistakesCap);
    const auto [ids, total] = DemoDaily::mistakes(entries, clamped);

    const DemoResources resources = frame.resources(context);
    const QString seedText = practiceSeedText("mistakes", context);
    Json questions = Json::array();
    // The lookup is dereferenced unchecked: the ids are expected to come from entries, whose
    // questions were all found above.
    for (const qint64 id : ids)
        questions.push_back(resources.questionJson(*seed.question(id), seedText, true, true));
    json["title"] = core::toStdString(resources.virtualTitle(QStringLiteral("mistakes")));
    json["limit"] = clamped;
    json["total_count"] = total;
    // The size has to be read before the list is moved away below. It counts the questions served,
    // while total_count is the total that DemoDaily::mistakes returned beside the ids.
    json["questions_count"] = questions.size();
    json["questions"] = std::move(questions);
    co_return MistakesSet::fromJson(json);
}

// Stores a practice attempt unless the fresh attempts name one to answer, and reads it back
// through a new context that sees it.
Task<QuizAttemptResult> storePractice(DemoFrame& frame, const DemoContext& context,
                                      DemoAttemptFields fields, QList<DemoGradedAnswer> graded,
                                      QString canonical, DemoAttempts::Conflict conflict) {
    // graded is passed as a copy because save moves the entries out of its own list and
    // recordStats still needs them.
    const DemoAttempts::Saved saved = co_await DemoAttempts::save(
        frame, context, std::move(fields), graded, std::move(canonical), std::move(conflict));
    // When the conflict callback named an earlier attempt, its answers were already handled with
    // that attempt, so counting them here would double them.
    if (saved.stored) {
        co_await DemoAttempts::recordStats(frame, context, graded);
        co_await frame.touch(context);
    }
    const DemoContext after = frame.context();
    co_return QuizAttemptResult::fromJson(
        DemoAttempts::attemptJson(frame.resources(after), saved.record));
}

DemoAttemptFields practiceFields(const DemoResources& resources, const QString& source,
                                 qint64 durationSeconds, qint64 maxSeconds) {
    DemoAttemptFields fields;
    fields.source = source;
    fields.mode = QStringLiteral("practice");
    fields.title = resources.virtualTitle(source);
    fields.revealPolicy = QStringLiteral("after_submit");
    fields.passPercent = 50;
    // A negative duration is stored as 0 and one above the caller's maximum is cut to it.
    fields.durationSeconds = std::clamp<qint64>(durationSeconds, 0, maxSeconds);
    return fields;
}

Task<QuizAttemptResult> submitDaily(DemoFrame& frame, const DemoContext& context,
                                    const PracticeSubmission& submission) {
    const QString today = context.today();
    // Yesterday's date is accepted too, so a paper opened before midnight can still be handed in
    // after it.
    const QString yesterday = core::LocalTime::localDateOf(context.now.addSecs(-86400));
    const QString date = submission.date.value_or(today);
    if (date != today && date != yesterday)
        throw DemoFrame::field(QStringLiteral("date"), QStringLiteral("تاريخ التحدي غير صالح."));
    const auto yearId = context.userYearId();
    if (!yearId)
        throw DemoFrame::forbidden(
            QStringLiteral("اختر سنتك الدراسية أولًا للمشاركة في التحدي اليومي."));
    const QString canonical = DemoAttempts::canonical(submission.answers);
    // The day's attempt: the same paper answers it again, another one is refused.
    const auto sameDay = [date, canonical](const QList<Json>& attempts) -> std::optional<Json> {
        const std::optional<Json> done = DemoDaily::attemptOf(attempts, date);
        // A stored attempt without a canonical text also differs from the new one, so it counts as
        // another paper and is refused.
        if (done && asString(field(*done, "canonical")) != canonical)
            throw DemoFrame::forbidden(QStringLiteral("لقد أنجزت تحدي اليوم. عُد غدًا لتحدٍّ جديد."));
        return done;
    };
    const DemoResources resources = frame.resources(context);
    // A repeat is answered here without grading. The same lambda goes on to the save, because
    // another submission may be stored while this one waits for its attempt id.
    if (const auto done = sameDay(context.attempts()))
        co_return QuizAttemptResult::fromJson(DemoAttempts::attemptJson(resources, *done));

    QList<const SeedQuestion*> questions;
    // The set is worked out again for the submitted date, not for today, so a late paper is graded
    // against the questions of its own day.
    for (const qint64 id : DemoDaily::ids(context, *yearId, date))
        if (const SeedQuestion* question = frame.seed().question(id))
            questions.append(question);
    if (questions.isEmpty())
        throw DemoFrame::forbidden(QStringLiteral("لا توجد أسئلة متاحة اليوم."));

    // Keeping the selection order puts the whole daily set into the attempt: unanswered questions
    // stay in it and count towards the maximum score.
    QList<DemoGradedAnswer> graded =
        DemoAttempts::gradeAll(resources, questions, submission.answers, true);
    // Five questions allow 60 * 5 + 60 = 360 seconds, so a reported 1000 is stored as 360.
    DemoAttemptFields fields = practiceFields(
        resources, QStringLiteral("daily"), submission.durationSeconds, 60 * questions.size() + 60);
    fields.challengeDate = date;
    // A named variable for the same GCC 12 reason as in submitMistakes.
    DemoAttempts::Conflict sameDayConflict = sameDay;
    co_return co_await storePractice(frame, context, std::move(fields), std::move(graded),
                                     canonical, std::move(sameDayConflict));
}

// Here the submitted answers define the paper: the questions are collected from them, not from a
// set worked out again as in submitDaily.
Task<QuizAttemptResult> submitMistakes(DemoFrame& frame, const DemoContext& context,
                                       const PracticeSubmission& submission) {
    const DemoSeed& seed = frame.seed();
    const Json& stats = context.questionStats();
    QList<const SeedQuestion*> questions;
    QSet<qint64> taken;
    for (const models::SubmittedAnswer& answer : submission.answers) {
        const SeedQuestion* question = seed.question(answer.questionId);
        // Only questions answered before; they need not be mistakes any more.
        if (!question || taken.contains(question->id) ||
            !stats.contains(std::to_string(question->id)))
            continue;
        const SeedQuiz* quiz = seed.quiz(question->quizId);
        // attemptJsonOf leaves questions of such quizzes out of practice results, so they are not
        // graded here either.
        if (quiz && quiz->revealPolicy == u"never")
            continue;
        // A question sent twice appears once, at its first place, while gradeAll takes the later
        // answer. Answers to 5, 8, 5 give the questions 5, 8, with the last answer to 5 graded.
        taken.insert(question->id);
        questions.append(question);
    }
    if (questions.isEmpty())
        throw DemoFrame::field(QStringLiteral("answers"),
                               QStringLiteral("لا توجد أسئلة صالحة للتصحيح."));
    // Covers all submitted answers, including those skipped above, so two papers that differ only
    // in a skipped answer are not repeats of each other.
    const QString canonical = DemoAttempts::canonical(submission.answers);
    // Limits the search for repeats to mistakes attempts; a daily or quiz attempt with the same
    // answers does not count.
    const auto sameKind = [](const Json& record) {
        return asString(field(record, "source")) == QStringLiteral("mistakes");
    };
    const DemoResources resources = frame.resources(context);
    // A repeat is recognised when the attempt would be appended (see DemoAttempts::save).
    QList<DemoGradedAnswer> graded =
        DemoAttempts::gradeAll(resources, questions, submission.answers, true);
    const QDateTime now = context.now;
    // Named, not temporaries of the awaited call: GCC 12 destroys such temporaries twice.
    DemoAttemptFields fields =
        practiceFields(resources, QStringLiteral("mistakes"), submission.durationSeconds, 86400);
    DemoAttempts::Conflict repeatedSubmission = [now, sameKind,
                                                 canonical](const QList<Json>& attempts) {
        return DemoAttempts::duplicate(attempts, now, sameKind, canonical);
    };
    co_return co_await storePractice(frame, context, std::move(fields), std::move(graded),
                                     canonical, std::move(repeatedSubmission));
}

// The submission is taken by value and the context is a local, so both live in this coroutine
// while the helpers use them by reference. The helpers must therefore be awaited here, not
// returned as bare tasks.
Task<QuizAttemptResult> submitPracticeBody(DemoFrame& frame, PracticeSubmission submission) {
    const DemoContext context = frame.context();
    // Any source other than mistakes is handled as the daily challenge.
    if (submission.source == PracticeSource::mistakes)
        co_return co_await submitMistakes(frame, context, submission);
    co_return co_await submitDaily(frame, context, submission);
}

} // namespace

Task<DailyChallenge> DemoPhysicsApi::dailyChallenge() {
    return m_frame->run(true, &dailyChallengeBody);
}

Task<MistakesSet> DemoPhysicsApi::mistakes(std::optional<qint64> unitId, qint64 limit) {
    return m_frame->run(true, &mistakesBody, unitId, limit);
}

Task<QuizAttemptResult> DemoPhysicsApi::submitPractice(PracticeSubmission submission) {
    return m_frame->run(true, &submitPracticeBody, std::move(submission));
}

} // namespace orva::data
