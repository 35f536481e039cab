/*
 * Finds the account the session points to, and makes and checks the password digests kept in user
 * records. Records are JSON objects read from the store; the helpers that change one work on a
 * copy, so nothing is kept until a caller saves the result. Digest work goes to the injected
 * digests object when there is one and is otherwise computed in place. The plain-text migration
 * builds a complete new user list and stores it with a single write.
 */
#include "data/demo/demo_auth.h"

#include "core/json/json_coercion.h"
#include "core/network/api_exception.h"
#include "core/time/clock.h"
#include "data/demo/demo_store.h"

#include <algorithm>

namespace orva::data {

namespace {

QString emailOf(const Json& record) {
    return core::read::text(record, "email");
}

} // namespace

DemoAccounts::DemoAccounts(DemoStore& store, const core::Clock& clock, DemoAccountSettings settings,
                           DemoDigests* digests)
    : m_store(&store)
    , m_clock(&clock)
    , m_settings(std::move(settings))
    , m_digests(digests) {}

QDateTime DemoAccounts::now() const {
    return m_clock->now().toUTC();
}

QCoro::Task<> DemoAccounts::hashLegacyPasswords() {
    const QList<Json> records = m_store->users();
    const auto hasPlaintext = [](const Json& record) { return record.contains("password"); };
    if (std::none_of(records.cbegin(), records.cend(), hasPlaintext))
        co_return;
    Json migrated = Json::array();
    for (const Json& record : records) {
        if (!hasPlaintext(record)) {
            migrated.push_back(record);
        } else if (const auto password = core::asString(core::field(record, "password"))) {
            migrated.push_back(withPassword(record, *password));
        } else {
            // A "password" that is not text cannot be digested. With a null digest
            // passwordMatches() answers false for this record, whatever is typed.
            Json copy = withoutPlaintext(record);
            copy["password_hash"] = nullptr;
            migrated.push_back(std::move(copy));
        }
    }
    co_await m_store->write(DemoStore::usersKey, std::move(migrated));
}

Json DemoAccounts::current() const {
    const auto id = m_store->sessionUserId();
    auto record = id ? m_store->user(*id) : std::nullopt;
    if (!record)
        throw core::ApiException(core::ApiErrorCode::unauthenticated, {.status = 401});
    return std::move(*record);
}

qint64 DemoAccounts::currentId() const {
    return core::read::integer(current(), "id");
}

Json DemoAccounts::withPassword(const Json& record, const QString& password) const {
    // The plain text goes first, so a record never leaves here with both forms. Setting
    // has_password as well puts an account that began without a password under the password checks
    // from now on.
    Json copy = withoutPlaintext(record);
    copy["password_hash"] = m_digests ? m_digests->digest(password)
                                      : demoPasswordDigest(password, m_settings.passwords);
    copy["has_password"] = true;
    return copy;
}

Json DemoAccounts::withoutPlaintext(const Json& record) {
    Json copy = core::asMap(record);
    copy.erase("password");
    return copy;
}

bool DemoAccounts::passwordMatches(const Json& record,
                                   const std::optional<QString>& password) const {
    if (!password)
        return false;
    const auto stored = core::asString(core::field(record, "password_hash"));
    if (!stored)
        return false;
    // Either way the record's address is handed over along with the stored digest and the typed
    // password.
    if (m_digests)
        return m_digests->matches({*stored, emailOf(record), *password});
    return demoPasswordMatches(*stored, emailOf(record), *password, m_settings.passwords);
}

bool demo_auth_detail::hasPassword(const Json& record) {
    return core::asBool(core::field(record, "has_password"), true);
}

} // namespace orva::data
