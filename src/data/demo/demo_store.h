#pragma once
// The demo backend's persistence: every piece of demo state lives in the preference store
// under keys that begin "demo.". No cache: each read goes to the store and each write replaces
// the whole value.

#include "core/json/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace orva::core {
class LocalStore;
}

namespace orva::data {

class DemoStore {
public:
    static inline const QString prefix = QStringLiteral("demo.");
    static inline const QString usersKey = QStringLiteral("demo.users");
    static inline const QString sessionKey = QStringLiteral("demo.session");
    static inline const QString sequenceKey = QStringLiteral("demo.sequence");
    static inline const QString fingerprintKey = QStringLiteral("demo.content_fingerprint");
    static inline const QString googleSeenKey = QStringLiteral("demo.google_seen");

    // The kinds of per-user records, in the order an account's records are removed.
    static const QStringList& perUserKinds();
    // "demo.<kind>.<userId>"
    static QString userKey(const QString& kind, qint64 userId);
    // "demo.subjects.<userId>": the subjects the pupil chose.
    static QString subjectsKey(qint64 userId);

    explicit DemoStore(core::LocalStore& store)
        : m_store(&store) {}

    core::LocalStore& localStore() const { return *m_store; }

    // Lenient readers: a missing, empty, unparsable or wrongly shaped value reads as empty;
    // list items of the wrong type are dropped.
    QList<Json> readList(const QString& key) const;
    Json readMap(const QString& key) const; // always an object
    QStringList readStrings(const QString& key) const;
    QCoro::Task<> write(QString key, Json value);

    // 1, 2, 3, ... per sequence name.
    QCoro::Task<qint64> nextId(QString name);

    QList<Json> users() const;
    std::optional<Json> user(qint64 id) const;
    // Trimmed and case-blind; a blank address finds the first record without one.
    std::optional<Json> userByEmail(const QString& email) const;
    // Replaces the record of the same id (or appends it); it always ends up last.
    QCoro::Task<> saveUser(Json record);
    // Removes the account, its per-user records, its subject choice and its session.
    QCoro::Task<> deleteUser(qint64 id);

    std::optional<qint64> sessionUserId() const;
    // None signs out.
    QCoro::Task<> setSession(std::optional<qint64> id);

    std::optional<QString> fingerprint() const;
    QCoro::Task<> setFingerprint(QString text);

    bool googleSeen() const;
    QCoro::Task<> setGoogleSeen();

    // Every demo key.
    QCoro::Task<> wipeAll();
    // The per-user records of every user; accounts, session, sequences and flags stay.
    QCoro::Task<> wipeUserData();

private:
    core::LocalStore* m_store;
};

} // namespace orva::data
