/*
 * Keeps the session's token and user, and the device id, in the secure backend, and moves plain
 * copies over from the legacy store when it finds them. The token is also cached: setToken changes
 * it and advances a generation, by which a slow read notices that its answer is outdated. Failures
 * of the backend are mostly met by wiping it or by going on without the value; writeToken alone
 * reports a lasting one as an exception. Backend calls go through secureWhileAlive, which ends the
 * caller if the store has been destroyed meanwhile.
 */
#include "core/storage/secure_store.h"

#include "core/async/cancel_scope.h"
#include "core/json/json_parse.h"

#include "core/json/json_coercion.h"
#include "core/storage/local_store.h"
#include "core/storage/secure_key_value.h"

namespace orva::core {

namespace {

// Waits for a call of the backend. The platform may answer after the store has gone (its
// owner ended meanwhile): then the caller ends there, touching nothing of the store.
template <class T>
QCoro::Task<T> secureWhileAlive(std::shared_ptr<bool> alive, QCoro::Task<T> call) {
    // Held back until the alive flag has been checked: a handler in the caller would go on using
    // the store's members. The flag is a shared copy, so it can be read after the store is gone.
    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(call);
            value.emplace(true);
        } else {
            value.emplace(co_await std::move(call));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        throw CancelledError(); // whether it answered or failed
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*value);
}

} // namespace

SecureStore::SecureStore(SecureKeyValue& backend, LocalStore* legacy)
    : m_backend(backend)
    , m_legacy(legacy) {}

SecureStore::~SecureStore() {
    *m_alive = false;
}

void SecureStore::setToken(std::optional<QString> token) {
    m_token = std::move(token);
    // Also set for an empty token: "no token" is then a known answer, and readToken does not ask
    // the backend again.
    m_tokenLoaded = true;
    m_tokenGeneration.advance();
}

QCoro::Task<> SecureStore::safeDeleteAll() {
    try {
        co_await secureWhileAlive(m_alive, m_backend.deleteAll());
    } catch (const SecurePlatformException&) {
    }
}

QCoro::Task<> SecureStore::safeDelete(QString key) {
    // co_await is not allowed inside a catch block, so the handler only sets a flag and the
    // fallback runs after it. The fallback removes the other entries too, not just this key.
    bool failed = false;
    try {
        co_await secureWhileAlive(m_alive, m_backend.deleteKey(key));
    } catch (const SecurePlatformException&) {
        failed = true;
    }
    if (failed)
        co_await safeDeleteAll();
}

QCoro::Task<> SecureStore::safeWrite(QString token) {
    try {
        co_await secureWhileAlive(m_alive, m_backend.write(tokenKey, token));
    } catch (const SecurePlatformException&) {
    }
}

QCoro::Task<> SecureStore::removeLegacy(QString key) {
    if (m_legacy)
        co_await m_legacy->remove(key);
}

QCoro::Task<std::optional<QString>> SecureStore::readToken() {
    if (m_tokenLoaded)
        co_return std::optional<QString>(m_token); // a copy: QCoro moves from lvalues
    const auto readOnce = [this] { return readTokenOnce(); };
    co_return co_await m_tokenRead.run(readOnce);
}

QCoro::Task<std::optional<QString>> SecureStore::readTokenOnce() {
    const Generation::Token started = m_tokenGeneration.current();
    std::optional<QString> stored;
    bool unreadable = false;
    try {
        stored = co_await secureWhileAlive(m_alive, m_backend.read(tokenKey));
    } catch (const SecurePlatformException&) {
        unreadable = true;
    }
    if (unreadable)
        co_await safeDeleteAll();
    // An empty stored token counts as none, which lets a legacy copy take its place.
    if (stored && stored->isEmpty())
        stored.reset();
    if (!m_tokenGeneration.isCurrent(started)) {
        // The token was written or cleared meanwhile; that value stands, and so does the
        // storage it wrote.
        co_return std::optional<QString>(m_token); // a copy: QCoro moves from lvalues
    }
    const std::optional<QString> plain =
        m_legacy ? m_legacy->getString(legacyTokenKey) : std::nullopt;
    // The backend's token wins: a plain one is moved in only when none was stored. In both cases
    // the plain copy is removed afterwards.
    if (!stored && plain && !plain->isEmpty()) {
        stored = plain;
        co_await safeWrite(*plain);
    }
    if (plain)
        co_await removeLegacy(legacyTokenKey);
    // Checked again because the awaits above gave setToken another chance to run; a newer token
    // must not be overwritten by the one read here.
    if (m_tokenGeneration.isCurrent(started)) {
        m_token = stored;
        m_tokenLoaded = true;
    }
    co_return std::optional<QString>(m_token); // a copy: QCoro moves from lvalues
}

QCoro::Task<> SecureStore::writeToken(QString token) {
    // Set before the first await, so readToken gives the new token while the backend is still
    // writing.
    setToken(token);
    bool failed = false;
    try {
        co_await secureWhileAlive(m_alive, m_backend.write(tokenKey, token));
    } catch (const SecurePlatformException&) {
        failed = true;
    }
    if (!failed)
        co_return;
    // A failed write is tried once more on a wiped storage. If the second write fails too, its
    // exception reaches the caller, while the token stays cached for this run.
    co_await safeDeleteAll();
    co_await secureWhileAlive(m_alive, m_backend.write(tokenKey, token));
}

QCoro::Task<std::optional<Json>> SecureStore::readUserJson() {
    std::optional<QString> text;
    bool unreadable = false;
    try {
        text = co_await secureWhileAlive(m_alive, m_backend.read(userKey));
    } catch (const SecurePlatformException&) {
        unreadable = true;
    }
    if (unreadable) {
        co_await safeDeleteAll();
        const std::optional<QString> plainToken =
            m_legacy ? m_legacy->getString(legacyTokenKey) : std::nullopt;
        // The wipe took the token too, unless a plain copy still waits to be moved in.
        if (!plainToken || plainToken->isEmpty())
            setToken(std::nullopt);
    }
    // Also reached after a wipe, so a plain copy of the user can still be moved in.
    if (!text || text->isEmpty()) {
        const std::optional<QString> plainUser =
            m_legacy ? m_legacy->getString(legacyUserKey) : std::nullopt;
        if (plainUser && !plainUser->isEmpty()) {
            text = plainUser;
            try {
                co_await secureWhileAlive(m_alive, m_backend.write(userKey, *plainUser));
            } catch (const SecurePlatformException&) {
            }
            co_await removeLegacy(legacyUserKey);
        }
    }
    if (!text || text->isEmpty())
        co_return std::nullopt;
    Json value = parseJson(toStdString(*text));
    // Text that does not parse would fail at each start, so it is deleted in both places. Valid
    // JSON that is no object gives nullopt below but stays stored.
    if (value.is_discarded()) {
        co_await safeDelete(userKey);
        co_await removeLegacy(legacyUserKey);
        co_return std::nullopt;
    }
    if (!value.is_object())
        co_return std::nullopt;
    co_return value;
}

QCoro::Task<> SecureStore::writeUserJson(Json map) {
    // Invalid UTF-8 is replaced, since the default handler would throw. A backend failure is
    // swallowed, so completion does not prove that the user was stored.
    const std::string text = map.dump(-1, ' ', false, Json::error_handler_t::replace);
    try {
        co_await secureWhileAlive(m_alive, m_backend.write(userKey, toQString(text)));
    } catch (const SecurePlatformException&) {
    }
}

QCoro::Task<> SecureStore::clearSession() {
    // The cached token goes first, so no reader gets it during the slower deletions. The plain
    // copies must go as well, or the next read would move them back into the backend.
    setToken(std::nullopt);
    co_await removeLegacy(legacyTokenKey);
    co_await removeLegacy(legacyUserKey);
    co_await safeDelete(tokenKey);
    co_await safeDelete(userKey);
}

QCoro::Task<std::optional<QString>> SecureStore::readDeviceId() {
    std::optional<QString> id;
    try {
        id = co_await secureWhileAlive(m_alive, m_backend.read(deviceIdKey));
    } catch (const SecurePlatformException&) {
        // Unlike the token and the user, an unreadable id does not wipe the storage; a missing, an
        // empty and an unreadable id look the same to the caller.
        co_return std::nullopt;
    }
    if (id && id->isEmpty())
        co_return std::nullopt;
    co_return id;
}

QCoro::Task<bool> SecureStore::writeDeviceId(QString id) {
    try {
        co_await secureWhileAlive(m_alive, m_backend.write(deviceIdKey, id));
    } catch (const SecurePlatformException&) {
        co_return false;
    }
    co_return true;
}

// Returns true if this call cleared the session. Secrets in a platform service can outlast the
// preferences file, so a missing flag means that whatever is stored came from before.
QCoro::Task<bool> clearSessionOnFirstStart(SecureStore& secure, LocalStore& preferences) {
    static const QString installedKey = QStringLiteral("app.installed");
    if (preferences.getBool(installedKey).value_or(false))
        co_return false;
    co_await secure.clearSession();
    // Set after the clearing: if the run ends in between, the next start clears again.
    co_await preferences.setBool(installedKey, true);
    co_return true;
}

} // namespace orva::core
