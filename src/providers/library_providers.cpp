/*
 * Loads the library with one request per load. The subject's id is watched but not passed to the
 * request: it is there so that a new subject loads again.
 */
#include "providers/library_providers.h"

#include "data/physics_api.h"
#include "providers/backend_providers.h"
#include "providers/session_providers.h"
#include "providers/subject_providers.h"

namespace orva::providers {

const state::FutureProvider<models::LibraryData>
    libraryProvider([](state::Ref& ref) -> QCoro::Task<models::LibraryData> {
        requireSession(ref);
        watchProfileYear(ref);
        ref.watch(activeSubjectIdProvider);
        const auto api = ref.watch(physicsApiProvider);
        co_return co_await api->library();
    });

} // namespace orva::providers
