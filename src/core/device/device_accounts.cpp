/*
 * Keeps the remembered sign-in accounts as one JSON array in the local store. Each change reads
 * the array afresh through read(), edits the list in memory, writes the whole list back through
 * store() and returns it. Parsing, recording, removing and renaming bring e-mails to one normal
 * form, so they agree on which account is meant.
 */
#include "core/device/device_accounts.h"

#include "core/json/json_coercion.h"
#include "core/storage/local_store.h"

#include <QSet>

namespace orva::core {

namespace {

QString normalEmail(const QString& email) {
    return email.trimmed().toLower();
}

QString isoUtcMillis(const QDateTime& instant) {
    // The quoted Z is literal text and converts nothing, so the instant has to be in UTC before it
    // is formatted.
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

} // namespace

std::optional<DeviceAccount> DeviceAccount::tryParse(const Json& map) {
    const QString email = normalEmail(read::text(map, "email"));
    if (email.isEmpty() || !email.contains(QLatin1Char('@')))
        return std::nullopt;
    DeviceAccount account;
    account.email = email;
    account.name = read::text(map, "name").trimmed();
    account.google = asBool(field(map, "google"));
    const Json& lastUsed = field(map, "last_used_at");
    // Anything but a readable date text leaves lastUsedAt empty; the account itself is still
    // accepted.
    if (lastUsed.is_string()) {
        if (auto instant = parseIsoDate(toQString(lastUsed.get_ref<const std::string&>())))
            account.lastUsedAt = instant->toUTC();
    }
    return account;
}

Json DeviceAccount::toJson() const {
    Json json = {{"email", email}, {"name", name}, {"google", google}};
    // Without a time the key is left out rather than written as null.
    if (lastUsedAt)
        json["last_used_at"] = isoUtcMillis(*lastUsedAt);
    return json;
}

QString DeviceAccount::displayName() const {
    if (!name.isEmpty())
        return name;
    // "sara@host" gives "sara". "@host" passes tryParse but has nothing before the "@", so the
    // whole e-mail is shown.
    const QString local = email.section(QLatin1Char('@'), 0, 0);
    return local.isEmpty() ? email : local;
}

QList<DeviceAccount> DeviceAccountsStore::read() const {
    QList<DeviceAccount> accounts;
    const std::optional<Json> stored = m_store.getJson(storeKey);
    if (!stored || !stored->is_array())
        return accounts;
    QSet<QString> seen;
    for (const Json& item : *stored) {
        // The limit counts accepted accounts, so malformed and repeated entries take up no place.
        if (accounts.size() >= maxAccounts)
            break;
        if (!item.is_object())
            continue;
        std::optional<DeviceAccount> account = DeviceAccount::tryParse(item);
        // The first entry of an e-mail wins, which is the newest one, since record() puts the
        // latest account in front.
        if (!account || seen.contains(account->email))
            continue;
        seen.insert(account->email);
        accounts.append(std::move(*account));
    }
    return accounts;
}

QCoro::Task<QList<DeviceAccount>> DeviceAccountsStore::record(DeviceAccount account) {
    const QList<DeviceAccount> stored = read();
    account.email = normalEmail(account.email);
    // Without an e-mail there is no key to store under, so the list is returned as it was and
    // nothing is written.
    if (account.email.isEmpty())
        co_return stored;
    account.name = account.name.trimmed();
    if (account.lastUsedAt)
        account.lastUsedAt = account.lastUsedAt->toUTC();
    // With a, b, c, d, e stored, recording c gives c, a, b, d, e; recording f gives f, a, b, c, d
    // and drops e, the oldest.
    QList<DeviceAccount> accounts{account};
    for (const DeviceAccount& other : stored) {
        if (accounts.size() >= maxAccounts)
            break;
        if (other.email != account.email)
            accounts.append(other);
    }
    co_await store(accounts);
    co_return accounts;
}

// The e-mail is taken by value, so the coroutine holds its own copy however long it is suspended.
QCoro::Task<QList<DeviceAccount>> DeviceAccountsStore::remove(QString email) {
    const QString normal = normalEmail(email);
    QList<DeviceAccount> accounts = read();
    const qsizetype dropped =
        accounts.removeIf([&](const DeviceAccount& account) { return account.email == normal; });
    // An e-mail that matches no account costs no write.
    if (dropped > 0)
        co_await store(accounts);
    co_return accounts;
}

QCoro::Task<QList<DeviceAccount>> DeviceAccountsStore::rename(QString email, QString name) {
    const QString normal = normalEmail(email);
    const QString trimmed = name.trimmed();
    QList<DeviceAccount> accounts = read();
    bool changed = false;
    for (DeviceAccount& account : accounts) {
        // The new name is compared after trimming, so a difference in outer spaces alone is no
        // change. Position and lastUsedAt stay as they are.
        if (account.email == normal && account.name != trimmed) {
            account.name = trimmed;
            changed = true;
        }
    }
    if (changed)
        co_await store(accounts);
    co_return accounts;
}

QCoro::Task<> DeviceAccountsStore::store(QList<DeviceAccount> accounts) {
    Json list = Json::array();
    for (const DeviceAccount& account : accounts)
        list.push_back(account.toJson());
    co_await m_store.setJson(storeKey, std::move(list));
}

} // namespace orva::core
