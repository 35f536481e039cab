/*
 * Gives one demo call a lazily filled view of the pupil's stored data. The record accessors pair a
 * slot with a store kind and hand both to a shared reader, which asks the store only while the
 * slot is empty. Favourite keys are a second layer, built from the cached favourites, while the
 * user record bypasses the slots and is fetched at each use.
 */
#include "data/demo/demo_context.h"

#include "core/json/json_coercion.h"
#include "core/util/local_day.h"
#include "data/demo/demo_store.h"

namespace orva::data {

// The seed, store and accounts are kept as references, so they must outlive the context.
DemoContext::DemoContext(const DemoSeed& seed, DemoStore& store, DemoAccounts& accounts,
                         QDateTime now, qint64 userId, QString locale)
    : seed(seed)
    , store(store)
    , accounts(accounts)
    , now(now.toUTC())
    , userId(userId)
    , locale(std::move(locale)) {}

// Const accessors can fill the slot because the slots are mutable. The returned reference points
// into the slot, so it must not be used after the context is gone.
const Json& DemoContext::readMap(std::optional<Json>& slot, const char* kind) const {
    if (!slot)
        slot = store.readMap(DemoStore::userKey(QString::fromLatin1(kind), userId));
    return *slot;
}

const QList<Json>& DemoContext::readList(std::optional<QList<Json>>& slot, const char* kind) const {
    if (!slot)
        slot = store.readList(DemoStore::userKey(QString::fromLatin1(kind), userId));
    return *slot;
}

const Json& DemoContext::progress() const {
    return readMap(m_progress, "progress");
}
const Json& DemoContext::exerciseStatus() const {
    return readMap(m_exerciseStatus, "exercise_status");
}
const QList<Json>& DemoContext::favorites() const {
    return readList(m_favorites, "favorites");
}
const QList<Json>& DemoContext::attempts() const {
    return readList(m_attempts, "attempts");
}
const Json& DemoContext::questionStats() const {
    return readMap(m_questionStats, "question_stats");
}
const Json& DemoContext::flashcardStates() const {
    return readMap(m_flashcardStates, "flashcards");
}
const QList<Json>& DemoContext::labRuns() const {
    return readList(m_labRuns, "lab_runs");
}
const Json& DemoContext::notificationReads() const {
    return readMap(m_notificationReads, "notifications_read");
}

const QStringList& DemoContext::activityDays() const {
    if (!m_activityDays)
        m_activityDays =
            store.readStrings(DemoStore::userKey(QStringLiteral("activity_days"), userId));
    return *m_activityDays;
}

const QSet<QString>& DemoContext::favoriteKeys() const {
    if (!m_favoriteKeys) {
        QSet<QString> keys;
        for (const Json& entry : favorites()) {
            const auto type = core::asString(core::field(entry, "type")).value_or(QString());
            const auto id = core::asInt(core::field(entry, "id"));
            // An entry of type "quiz" with id 7 becomes "quiz:7". One without a readable id ends
            // in "null", which isFavorite can't match because it always builds a number.
            keys.insert(type + u':' + (id ? QString::number(*id) : QStringLiteral("null")));
        }
        m_favoriteKeys = std::move(keys);
    }
    return *m_favoriteKeys;
}

std::optional<Json> DemoContext::user() const {
    return store.user(userId);
}

std::optional<qint64> DemoContext::userYearId() const {
    const auto record = user();
    // Empty both when there is no user record and when the record yields no integer year.
    return record ? core::asInt(core::field(*record, "school_year_id")) : std::nullopt;
}

QString DemoContext::today() const {
    return core::LocalTime::localDateOf(now);
}

bool DemoContext::isFavorite(const QString& type, qint64 id) const {
    return favoriteKeys().contains(type + u':' + QString::number(id));
}

} // namespace orva::data
