/*
 * Keeps accounts as one JSON array, per-user records under one key for each kind and user, and the
 * session, id counters, content fingerprint and a flag under keys of their own. Changing the
 * accounts or a counter means reading the whole value, altering a copy and writing that back. No
 * coroutine is suspended between such a read and the start of its write, and that should stay so,
 * or another change could slip in and be overwritten.
 */
#include "data/demo/demo_store.h"

#include "core/json/json_coercion.h"
#include "core/storage/local_store.h"
#include "models/model_json.h"

namespace orva::data {

namespace {

bool hasId(const Json& record, qint64 id) {
    return core::asInt(core::field(record, "id")) == id;
}

QList<Json> withoutId(const QList<Json>& records, qint64 id) {
    QList<Json> kept;
    kept.reserve(records.size());
    for (const Json& record : records)
        if (!hasId(record, id))
            kept.append(record);
    return kept;
}

// Starting from an explicit array makes an empty list get stored as [] and not as null.
Json toArray(const QList<Json>& items) {
    Json array = Json::array();
    for (const Json& item : items)
        array.push_back(item);
    return array;
}

} // namespace

// deleteUser builds its keys from this list and wipeUserData matches keys against it, so a kind
// left out survives both. A kind must not contain a dot, because wipeUserData splits keys at dots.
const QStringList& DemoStore::perUserKinds() {
    static const QStringList kinds{
        QStringLiteral("progress"),       QStringLiteral("exercise_status"),
        QStringLiteral("favorites"),      QStringLiteral("attempts"),
        QStringLiteral("question_stats"), QStringLiteral("flashcards"),
        QStringLiteral("lab_runs"),       QStringLiteral("notifications_read"),
        QStringLiteral("activity_days"),
    };
    return kinds;
}

QString DemoStore::userKey(const QString& kind, qint64 userId) {
    return prefix + kind + u'.' + QString::number(userId);
}

// "subjects" is not among perUserKinds, so wipeUserData keeps the choice and deleteUser has to
// remove it separately.
QString DemoStore::subjectsKey(qint64 userId) {
    return userKey(QStringLiteral("subjects"), userId);
}

QList<Json> DemoStore::readList(const QString& key) const {
    std::optional<Json> stored = m_store->getJson(key);
    QList<Json> records;
    if (!stored || !stored->is_array())
        return records;
    // Moved out of the parsed value: the lists of attempts grow long.
    records.reserve(qsizetype(stored->size()));
    for (Json& item : *stored)
        if (item.is_object())
            records.append(std::move(item));
    return records;
}

Json DemoStore::readMap(const QString& key) const {
    const auto stored = m_store->getJson(key);
    return stored ? core::asMap(*stored) : Json::object();
}

QStringList DemoStore::readStrings(const QString& key) const {
    const auto stored = m_store->getJson(key);
    return stored ? core::stringList(*stored) : QStringList{};
}

QCoro::Task<> DemoStore::write(QString key, Json value) {
    co_await m_store->setJson(std::move(key), std::move(value));
}

// With {"attempts": 4} stored, asking for "attempts" writes and returns 5 and leaves the other
// counters alone. Deleting records never lowers a counter; wipeAll removes them all, so numbering
// then starts again at 1.
QCoro::Task<qint64> DemoStore::nextId(QString name) {
    Json sequences = readMap(sequenceKey);
    const std::string entry = core::toStdString(name);
    const qint64 next = core::read::integer(sequences, entry.c_str()) + 1;
    sequences[entry] = next;
    co_await m_store->setJson(sequenceKey, std::move(sequences));
    co_return next;
}

QList<Json> DemoStore::users() const {
    return readList(usersKey);
}

std::optional<Json> DemoStore::user(qint64 id) const {
    for (const Json& record : users())
        if (hasId(record, id))
            return record;
    return std::nullopt;
}

std::optional<Json> DemoStore::userByEmail(const QString& email) const {
    const QString wanted = email.trimmed().toLower();
    for (const Json& record : users())
        if (core::read::text(record, "email").toLower() == wanted)
            return record;
    return std::nullopt;
}

// The given record replaces the stored one whole: fields it lacks are lost, not merged.
QCoro::Task<> DemoStore::saveUser(Json record) {
    const auto id = core::asInt(core::field(record, "id"));
    QList<Json> records;
    for (const Json& stored : users())
        if (core::asInt(core::field(stored, "id")) != id)
            records.append(stored);
    records.append(std::move(record));
    co_await m_store->setJson(usersKey, toArray(records));
}

// The account goes first, so an interruption leaves stray records without an owner and not an
// account stripped of its records. An unknown id is no error; its keys are removed all the same.
QCoro::Task<> DemoStore::deleteUser(qint64 id) {
    const Json kept = toArray(withoutId(users(), id));
    co_await m_store->setJson(usersKey, kept);
    for (const QString& kind : perUserKinds())
        co_await m_store->remove(userKey(kind, id));
    // A later account never reuses the id, but the choice is the pupil's and goes with them.
    co_await m_store->remove(subjectsKey(id));
    if (sessionUserId() == id)
        co_await m_store->remove(sessionKey);
}

// The id is not checked against the accounts, so user() may find nothing for it.
std::optional<qint64> DemoStore::sessionUserId() const {
    return m_store->getInt(sessionKey);
}

QCoro::Task<> DemoStore::setSession(std::optional<qint64> id) {
    if (id)
        co_await m_store->setInt(sessionKey, *id);
    else
        co_await m_store->remove(sessionKey);
}

std::optional<QString> DemoStore::fingerprint() const {
    return m_store->getString(fingerprintKey);
}

QCoro::Task<> DemoStore::setFingerprint(QString text) {
    co_await m_store->setString(fingerprintKey, std::move(text));
}

bool DemoStore::googleSeen() const {
    return m_store->getBool(googleSeenKey).value_or(false);
}

QCoro::Task<> DemoStore::setGoogleSeen() {
    co_await m_store->setBool(googleSeenKey, true);
}

QCoro::Task<> DemoStore::wipeAll() {
    // The list is taken once, so a key first written while the removals are awaited is not in it.
    const QStringList keys = m_store->keysWithPrefix(prefix);
    for (const QString& key : keys)
        co_await m_store->remove(key);
}

QCoro::Task<> DemoStore::wipeUserData() {
    const QStringList keys = m_store->keysWithPrefix(prefix);
    for (const QString& key : keys) {
        // "demo.attempts.7" splits into demo, attempts and 7 and is removed. "demo.users" has only
        // two parts, and "demo.subjects.7" has three but no listed kind, so both stay.
        const QStringList parts = key.split(u'.');
        if (parts.size() >= 3 && perUserKinds().contains(parts[1]))
            co_await m_store->remove(key);
    }
}

} // namespace orva::data
