/*
 * Turns an unfinished play-through into JSON and back, and decides whether a stored one may still
 * be resumed. On the way out, write stamps the user on the draft and toJson adds the format
 * version; on the way in, fromJson drops what it cannot date or does not know the version of, and
 * read then compares attempts count, user and local day. A draft that fails a check is hidden, not
 * deleted, and is overwritten by the next write under the same key.
 */
#include "features/quiz/controllers/quiz_draft_store.h"

#include "core/json/json_coercion.h"
#include "core/storage/local_store.h"
#include "core/time/clock.h"
#include "core/util/local_day.h"
#include "models/model_json.h"
#include "providers/core_providers.h"
#include "providers/session_providers.h"

#include <algorithm>

namespace orva::features::quiz {

namespace {

constexpr qint64 formatVersion = 1;

// Milliseconds always, as "2025-01-09T07:05:00.120Z".
QString savedAtText(const QDateTime& instant) {
    // The quoted 'Z' is a literal that converts nothing, so toUTC must come first: 09:05 at +02:00
    // becomes 07:05Z. Without it the local time would be labelled as UTC.
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

// JSON object keys are strings, so id 42 is stored as "42"; readObjectsById turns it back into a
// number.
Json objectsById(const QMap<qint64, Json>& entries) {
    Json out = Json::object();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        out[core::toStdString(QString::number(it.key()))] = it.value();
    return out;
}

// Damage stays local: a bad entry is skipped and the rest survive. From {"7": {}, "8": 3} only
// question 7 is kept, because the value of 8 is not an object.
QMap<qint64, Json> readObjectsById(const Json& value) {
    QMap<qint64, Json> out;
    if (!value.is_object())
        return out;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const auto id = core::readWholeNumber(core::toQString(it.key()));
        if (id && it.value().is_object())
            out.insert(*id, models::jsonCopy(it.value()));
    }
    return out;
}

} // namespace

Json QuizDraft::toJson() const {
    // A QSet has no fixed order. Sorting gives equal drafts the same list, for example 3, 7, 12.
    QList<qint64> ids(checked.cbegin(), checked.cend());
    std::sort(ids.begin(), ids.end());
    Json checkedJson = Json::array();
    for (qint64 id : ids)
        checkedJson.push_back(id);

    Json out = Json::object();
    out["v"] = formatVersion;
    out["attempts_count"] = attemptsCount;
    out["index"] = index;
    out["elapsed_seconds"] = elapsedSeconds;
    out["answers"] = objectsById(answers);
    out["checked"] = std::move(checkedJson);
    out["corrections"] = objectsById(corrections);
    out["saved_at"] = savedAtText(savedAt);
    out["user_id"] = userId;
    return out;
}

std::optional<QuizDraft> QuizDraft::fromJson(const Json& value) {
    if (!value.is_object())
        return std::nullopt;
    // A draft of any other version is dropped whole, so raise formatVersion when the meaning of a
    // stored field changes.
    if (core::asInt(core::field(value, "v")) != formatVersion)
        return std::nullopt;
    // Required because read cannot tell which day a draft belongs to without it.
    const auto savedAt = core::utcDate(core::field(value, "saved_at"));
    if (!savedAt)
        return std::nullopt;
    QuizDraft d;
    d.savedAt = *savedAt;
    d.attemptsCount = core::read::integer(value, "attempts_count");
    // Not checked against a number of questions, which is unknown here; the session controller
    // clamps it when it restores the draft.
    d.index = core::read::integer(value, "index");
    d.elapsedSeconds = core::read::integer(value, "elapsed_seconds");
    d.answers = readObjectsById(core::field(value, "answers"));
    d.corrections = readObjectsById(core::field(value, "corrections"));
    for (qint64 id : models::intList(core::field(value, "checked")))
        d.checked.insert(id);
    d.userId = core::asInt(core::field(value, "user_id"));
    return d;
}

// The key names are a stored format: drafts already on a device are read back by them, so renaming
// one here alone loses that part of the verdict.
Json verdictToJson(const models::QuestionVerdict& verdict) {
    Json out = Json::object();
    out["question_id"] = verdict.questionId;
    out["type"] = models::wire(verdict.type);
    out["points"] = verdict.points;
    out["score_fraction"] = verdict.scoreFraction;
    out["points_earned"] = verdict.pointsEarned;
    out["correct"] = verdict.correct;
    out["answer"] = verdict.answer;
    // The "reveal" key is left out entirely when the verdict has none, so its absence carries
    // meaning.
    if (const auto& reveal = verdict.reveal) {
        Json feedback = Json::object();
        for (auto it = reveal->itemFeedback.constBegin(); it != reveal->itemFeedback.constEnd();
             ++it)
            feedback[core::toStdString(it.key())] = it.value();
        Json r = Json::object();
        r["key"] = reveal->key;
        r["marks"] = reveal->marks;
        r["item_feedback"] = std::move(feedback);
        r["explanation"] = reveal->explanation;
        out["reveal"] = std::move(r);
    }
    return out;
}

// Returns a copy, which stays valid when the list it came from is replaced.
std::optional<models::QuizQuestion> questionById(const QList<models::QuizQuestion>& questions,
                                                 qint64 id) {
    for (const models::QuizQuestion& q : questions)
        if (q.id == id)
            return q;
    return std::nullopt;
}

QuizDraftStore::QuizDraftStore(std::shared_ptr<core::LocalStore> store, Now now,
                               std::optional<qint64> userId)
    : m_store(std::move(store))
    , m_now(std::move(now))
    , m_userId(userId) {}

std::optional<QString> QuizDraftStore::keyFor(const models::QuizLaunch& launch,
                                              const std::optional<QString>& date) {
    switch (launch.source) {
    case models::QuizSource::quiz:
        return core::StoreKeys::quizDraft(launch.quizId.value_or(0));
    case models::QuizSource::daily:
        if (date)
            return core::StoreKeys::dailyDraft(*date);
        return std::nullopt;
    case models::QuizSource::mistakes:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QuizDraft> QuizDraftStore::read(const QString& key, qint64 attemptsCount) const {
    const std::optional<Json> stored = m_store->getJson(key);
    if (!stored)
        return std::nullopt;
    std::optional<QuizDraft> draft = QuizDraft::fromJson(*stored);
    // The user ids are compared as optionals: a draft saved with no user matches only a store with
    // no user, never a signed-in one.
    if (!draft || draft->attemptsCount != attemptsCount || draft->userId != m_userId)
        return std::nullopt;
    // Calendar days are compared, not hours passed: a draft saved at 23:50 is gone at 00:10, while
    // one saved at 00:10 can be resumed until midnight.
    if (core::LocalTime::localDateOf(draft->savedAt) != core::LocalTime::localDateOf(m_now()))
        return std::nullopt;
    return draft;
}

// Key and draft are taken by value because a coroutine may go on after the caller's own variables
// have ended.
QCoro::Task<> QuizDraftStore::write(QString key, QuizDraft draft) {
    draft.userId = m_userId;
    auto store = m_store; // the store outlives this call even if the provider rebuilds
    co_await store->setJson(std::move(key), draft.toJson());
}

QCoro::Task<> QuizDraftStore::remove(QString key) {
    auto store = m_store;
    co_await store->remove(std::move(key));
}

bool QuizDraftStore::hasQuizDraft(qint64 quizId, qint64 attemptsCount) const {
    return read(core::StoreKeys::quizDraft(quizId), attemptsCount).has_value();
}

const state::Provider<std::shared_ptr<QuizDraftStore>> quizDraftStoreProvider([](state::Ref& ref) {
    auto store = ref.watch(providers::localStoreProvider);
    core::TimeSource* clock = ref.watch(providers::clockProvider);
    const std::optional<qint64> userId = ref.watch(providers::sessionUserIdProvider);
    // The closure holds a plain pointer to the clock, so the clock has to outlive every store that
    // was built with it.
    return std::make_shared<QuizDraftStore>(
        std::move(store), [clock] { return clock->now(); }, userId);
});

} // namespace orva::features::quiz
