/*
 * Keeps the list of accounts known on this computer in step with its persisted form. The state
 * starts from what the store reads, and each change goes through a short-lived DeviceAccountsStore
 * over the local store, whose returned list replaces the state whole. When a change fails, the
 * error goes to the debug log and the list stays as it was.
 */
#include "providers/device_accounts_notifier.h"

#include "core/storage/local_store.h"
#include "core/time/clock.h"
#include "models/user.h"
#include "providers/core_providers.h"

#include <QDebug>

namespace orva::providers {

const state::NotifierProvider<DeviceAccountsNotifier> deviceAccountsProvider;

QList<core::DeviceAccount> DeviceAccountsNotifier::build(state::Ref& ref) {
    try {
        return core::DeviceAccountsStore(*ref.read(localStoreProvider)).read();
    } catch (const state::ProviderDisposedError&) {
        // Disposal of the provider is not a read failure, so it is passed on rather than turned
        // into an empty list.
        throw;
    } catch (const std::exception& e) {
        qDebug() << "[auth] device accounts unreadable:" << e.what();
        // An unreadable store counts as one without accounts, so the provider still has a value.
        return {};
    }
}

QCoro::Task<void> DeviceAccountsNotifier::record(models::AppUser user, bool google) {
    // The notifier must outlive the co_await below, since the state is set on it after the write.
    const auto self = retain();
    try {
        const auto store = ref().read(localStoreProvider);
        const core::DeviceAccount account{user.email, user.name, google,
                                          ref().read(clockProvider)->now().toUTC()};
        core::DeviceAccountsStore accounts(*store);
        auto list = co_await accounts.record(account);
        setState(std::move(list));
    } catch (const std::exception& e) {
        qDebug() << "[auth] device account not recorded:" << e.what();
    }
}

QCoro::Task<void> DeviceAccountsNotifier::remove(QString email) {
    const auto self = retain();
    try {
        const auto store = ref().read(localStoreProvider);
        core::DeviceAccountsStore accounts(*store);
        auto list = co_await accounts.remove(email);
        setState(std::move(list));
    } catch (const std::exception& e) {
        qDebug() << "[auth] device account not removed:" << e.what();
    }
}

QCoro::Task<void> DeviceAccountsNotifier::rename(models::AppUser user) {
    const auto self = retain();
    try {
        const auto store = ref().read(localStoreProvider);
        core::DeviceAccountsStore accounts(*store);
        auto list = co_await accounts.rename(user.email, user.name);
        setState(std::move(list));
    } catch (const std::exception& e) {
        qDebug() << "[auth] device account not renamed:" << e.what();
    }
}

} // namespace orva::providers
