/*
 * Holds the last reported reachability and turns a change from offline to online into a delayed
 * outbox flush. A report equal to the current state changes nothing, so `changedAt` marks the last
 * switch.
 */
#include "providers/network_status_notifier.h"

#include "core/util/debouncer.h"
#include "providers/core_providers.h"

namespace orva::providers {

const state::NotifierProvider<NetworkStatusNotifier> networkStatusProvider;

NetworkState NetworkStatusNotifier::build(state::Ref& ref) {
    m_clock = ref.read(clockProvider);
    return {};
}

void NetworkStatusNotifier::report(bool online) {
    if (!mounted() || state().online == online)
        return;
    setState(NetworkState{online, m_clock->now()});
}

std::function<void(bool)> networkCallback(state::ProviderContainer& container,
                                          std::shared_ptr<core::Debouncer> debouncer,
                                          std::function<void()> flushOutbox) {
    return [&container, debouncer = std::move(debouncer),
            flush = std::move(flushOutbox)](bool online) {
        // Read before the report, which overwrites it. The state starts online, so a first report
        // of true starts no flush.
        const bool wasOnline = container.read(networkStatusProvider).online;
        container.notifierHandle(networkStatusProvider)->report(online);
        if (online && !wasOnline)
            debouncer->run(flush);
    };
}

} // namespace orva::providers
