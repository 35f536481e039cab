/*
 * Supplies the values at the root of the graph: clock, version, an outbox over the local store,
 * and a local store that must come from an override.
 */
#include "providers/core_providers.h"

#include "core/storage/local_store.h"
#include "core/time/clock.h"
#include "data/outbox.h"

#include <stdexcept>

namespace orva::providers {

const state::Provider<std::shared_ptr<core::LocalStore>>
    localStoreProvider([](state::Ref&) -> std::shared_ptr<core::LocalStore> {
        throw std::logic_error("localStoreProvider is overridden in main() and in tests");
    });

// A bare pointer to one process-wide instance: whoever receives it neither owns nor deletes it.
const state::Provider<core::TimeSource*> clockProvider([](state::Ref&) -> core::TimeSource* {
    return &core::SystemClock::instance();
});

const state::Provider<QString> appVersionProvider([](state::Ref&) {
    return QStringLiteral("1.0.3");
});

const state::Provider<std::shared_ptr<data::Outbox>> outboxProvider([](state::Ref& ref) {
    return std::make_shared<data::Outbox>(*ref.watch(localStoreProvider));
});

} // namespace orva::providers
