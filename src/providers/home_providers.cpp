/*
 * Loads the home screen and stamps the time of each successful load. Everything the load depends
 * on is watched before the request, and the stamp is written only after an answer, so a failure
 * keeps the earlier time.
 */
#include "providers/home_providers.h"

#include "core/time/clock.h"
#include "data/physics_api.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/session_providers.h"
#include "providers/subject_providers.h"

namespace orva::providers {

const state::StateProvider<std::optional<QDateTime>>
    homeLoadedAtProvider(std::optional<QDateTime>{});

const state::FutureProvider<models::HomeData>
    homeProvider([](state::Ref& ref) -> QCoro::Task<models::HomeData> {
        requireSession(ref);
        watchProfileYear(ref, /*withName=*/true);
        core::Clock* clock = ref.watch(clockProvider);
        ref.watch(activeSubjectIdProvider);
        const auto api = ref.watch(physicsApiProvider);
        models::HomeData home = co_await api->home();
        // The provider may be gone once the await returns.
        if (ref.mounted())
            ref.notifierHandle(homeLoadedAtProvider)->set(clock->now());
        co_return home;
    });

} // namespace orva::providers
