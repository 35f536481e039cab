#pragma once
// The last known reachability of the service, and the outbox replay when it comes back.

#include "core/time/clock.h"
#include "state/notifier_provider.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

namespace orva::core {
class Debouncer;
}

namespace orva::providers {

struct NetworkState {
    bool online = true;
    std::optional<QDateTime> changedAt; // none in the initial state
    bool operator==(const NetworkState&) const = default;
};

class NetworkStatusNotifier : public state::Notifier<NetworkState> {
public:
    // A new state (stamped with the clock) only when `online` differs from the current one.
    void report(bool online);

protected:
    NetworkState build(state::Ref& ref) override;

private:
    core::Clock* m_clock = nullptr;
};

extern const state::NotifierProvider<NetworkStatusNotifier> networkStatusProvider;

// The network callback of the HTTP backend: reports reachability to `networkStatusProvider`
// and, on each return to online, runs `flushOutbox` once the network has stayed up for the
// debouncer's delay (each new return restarts the wait). `container` and `debouncer` must
// outlive the callback's use.
std::function<void(bool online)> networkCallback(state::ProviderContainer& container,
                                                 std::shared_ptr<core::Debouncer> debouncer,
                                                 std::function<void()> flushOutbox);

inline constexpr core::Millis outboxFlushDelay{2000};

} // namespace orva::providers
