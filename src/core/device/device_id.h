#pragma once
// One stable id per installation, "uuid:" + a random UUID v4, kept in the secure store.

#include "core/async/single_flight.h"

#include <QString>

#include <optional>

namespace orva::core {

class SecureStore;

class DeviceIdService {
public:
    // The channel through which a mobile build asks the platform for its own id; never
    // called on this platform, which has no platform id.
    static inline const QString platformChannel = QStringLiteral("zq.orvastudy/device");

    explicit DeviceIdService(SecureStore& store)
        : m_store(store) {}

    // The installation's id: the stored one when well formed (and not a "web:" id), else a
    // new "uuid:" id that is stored (a failed store keeps it for this run). Resolved once;
    // concurrent callers share one resolution, and a failed one is tried again next call.
    QCoro::Task<QString> resolve();
    std::optional<QString> current() const { return m_id; }

private:
    QCoro::Task<QString> resolveOnce();

    SecureStore& m_store;
    std::optional<QString> m_id;
    SingleFlight<QString> m_resolving;
};

} // namespace orva::core
