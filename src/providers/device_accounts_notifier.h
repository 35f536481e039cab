#pragma once
// The accounts that signed in on this computer, newest first, for the sign-in screen.

#include "core/device/device_accounts.h"
#include "state/notifier_provider.h"

#include <QList>

namespace orva::models {
struct AppUser;
} // namespace orva::models

namespace orva::providers {

class DeviceAccountsNotifier : public state::Notifier<QList<core::DeviceAccount>> {
public:
    // Remembers the user as the newest account. Failures of the store are ignored.
    QCoro::Task<void> record(models::AppUser user, bool google);
    QCoro::Task<void> remove(QString email);
    // The remembered account of the user takes the user's name of now. Failures are ignored.
    QCoro::Task<void> rename(models::AppUser user);

protected:
    QList<core::DeviceAccount> build(state::Ref& ref) override;
};

extern const state::NotifierProvider<DeviceAccountsNotifier> deviceAccountsProvider;

} // namespace orva::providers
