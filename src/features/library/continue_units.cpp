/*
 * Reads the year for the pupil's year and stream, once the library overview has settled. The
 * overview is awaited for its order and not for its value: watching its future makes each reload
 * of it run this read again. The result is then paired with the pupil, so the tab has a single
 * thing to follow.
 */
#include "features/library/continue_units.h"

#include "data/physics_api.h"
#include "models/user.h"
#include "providers/backend_providers.h"
#include "providers/library_providers.h"
#include "providers/session_providers.h"
#include "providers/subject_providers.h"
#include "state/provider.h"

#include <chrono>
#include <utility>

namespace orva::features::library {

namespace {

using YearPair = std::pair<std::optional<qint64>, std::optional<qint64>>;

// Only the year and stream: other profile changes do not read the year again.
const state::Provider<YearPair> profileYearPairProvider([](state::Ref& ref) {
    // Signed out, both halves are none, the same as for a pupil without a year or stream.
    const auto user = ref.watch(providers::currentUserProvider);
    return user ? YearPair{user->schoolYearId, user->streamId} : YearPair{};
});

} // namespace

const state::FutureProvider<std::optional<models::YearDetail>>
    continueUnitsProvider(state::autoDispose,
                          [](state::Ref& ref) -> QCoro::Task<std::optional<models::YearDetail>> {
                              providers::requireSession(ref);
                              ref.cacheFor(std::chrono::seconds(300));
                              const auto [year, stream] = ref.watch(profileYearPairProvider);
                              const auto api = ref.watch(providers::physicsApiProvider);
                              // The value is not needed, but a change of subject must read the
                              // year again.
                              ref.watch(providers::activeSubjectIdProvider);
                              // Returning before the overview is watched means its reloads do not
                              // run this again for a pupil without a year.
                              if (!year)
                                  co_return std::nullopt;
                              auto overview = ref.watch(providers::libraryProvider.future());
                              try {
                                  co_await std::move(overview);
                              } catch (...) {
                                  // The overview's failure shows on its own; the year is read all
                                  // the same.
                              }
                              // Outside the try: a failure here becomes the provider's error,
                              // which the tab shows in the units section.
                              co_return co_await api->year(*year, stream);
                          });

const state::Provider<ContinueYear> continueYearProvider(state::autoDispose, [](state::Ref& ref) {
    return ContinueYear{ref.watch(providers::currentUserProvider),
                        ref.watch(continueUnitsProvider)};
});

} // namespace orva::features::library
