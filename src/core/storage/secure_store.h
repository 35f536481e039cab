#pragma once
// The three secrets of an installation: the session token, the signed-in user and the
// device id. The token is cached for the run after one shared read.

#include "core/async/generation.h"
#include "core/async/single_flight.h"
#include "core/json/json.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orva::core {

class LocalStore;
class SecureKeyValue;

class SecureStore {
public:
    static inline const QString tokenKey = QStringLiteral("orva.token");
    static inline const QString userKey = QStringLiteral("orva.user");
    static inline const QString deviceIdKey = QStringLiteral("orva.device_id");
    // Plain copies left in the preference store by earlier releases: read once, then removed.
    static inline const QString legacyTokenKey = QStringLiteral("auth.token");
    static inline const QString legacyUserKey = QStringLiteral("auth.user");
    static QStringList keys() { return {tokenKey, userKey, deviceIdKey}; }

    // `legacy` may be null. Both must outlive the store.
    SecureStore(SecureKeyValue& backend, LocalStore* legacy);
    ~SecureStore();

    // The token, or none. Read from the storage once per run; concurrent first calls share it.
    QCoro::Task<std::optional<QString>> readToken();
    // A platform failure wipes the storage and retries once; a second failure is thrown.
    QCoro::Task<> writeToken(QString token);
    // The user as a JSON map, or none.
    QCoro::Task<std::optional<Json>> readUserJson();
    QCoro::Task<> writeUserJson(Json map);
    QCoro::Task<> clearSession();
    QCoro::Task<std::optional<QString>> readDeviceId();
    // False when the storage refused it.
    QCoro::Task<bool> writeDeviceId(QString id);

private:
    QCoro::Task<std::optional<QString>> readTokenOnce();
    QCoro::Task<> safeDeleteAll();
    QCoro::Task<> safeDelete(QString key);
    QCoro::Task<> safeWrite(QString token);
    QCoro::Task<> removeLegacy(QString key);
    void setToken(std::optional<QString> token);

    // False once the store is gone: a platform call answering after that ends its caller.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    SecureKeyValue& m_backend;
    LocalStore* m_legacy;
    std::optional<QString> m_token;
    bool m_tokenLoaded = false;
    SingleFlight<std::optional<QString>> m_tokenRead;
    // Raised whenever the token is set directly, so that a read in flight does not bring
    // back the value it found before.
    Generation m_tokenGeneration;
};

// The first start after an installation forgets any session a former installation left in
// the secure storage, then marks the installation; to run before anything reads the token.
// True when it cleared.
QCoro::Task<bool> clearSessionOnFirstStart(SecureStore& secure, LocalStore& preferences);

} // namespace orva::core
