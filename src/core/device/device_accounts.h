#pragma once
// The accounts that signed in on this computer, newest first, for the sign-in screen.

#include "core/json/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace orva::core {

class LocalStore;

struct DeviceAccount {
    QString email; // trimmed, lower case, contains "@"
    QString name;  // trimmed; may be empty
    bool google = false;
    std::optional<QDateTime> lastUsedAt; // UTC

    // None when the e-mail is missing, empty or has no "@".
    static std::optional<DeviceAccount> tryParse(const Json& map);
    Json toJson() const;
    // The name, else the e-mail's part before "@", else the e-mail.
    QString displayName() const;

    bool operator==(const DeviceAccount&) const = default;
};

// Kept under "auth.device_accounts": at most 5, no two with one e-mail. Nothing is cached.
class DeviceAccountsStore {
public:
    static constexpr int maxAccounts = 5;
    static inline const QString storeKey = QStringLiteral("auth.device_accounts");

    explicit DeviceAccountsStore(LocalStore& store)
        : m_store(store) {}

    QList<DeviceAccount> read() const;
    // Puts the account first (replacing one with the same e-mail) and keeps the newest 5.
    QCoro::Task<QList<DeviceAccount>> record(DeviceAccount account);
    QCoro::Task<QList<DeviceAccount>> remove(QString email);
    // Gives the account of `email` its new name, in its place; writes only on a change.
    QCoro::Task<QList<DeviceAccount>> rename(QString email, QString name);

private:
    QCoro::Task<> store(QList<DeviceAccount> accounts);

    LocalStore& m_store;
};

} // namespace orva::core
