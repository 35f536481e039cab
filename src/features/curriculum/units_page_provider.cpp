#include "features/curriculum/units_page_provider.h"

#include "models/user.h"
#include "providers/session_providers.h"

namespace orva::features::curriculum {

namespace {

// The stream the year is read with: the pupil's, when the year is the pupil's own. Equal values
// stop here, so a rename of the pupil does not read the year again.
const state::ProviderFamily<std::optional<qint64>, qint64>
    yearStreamProvider(state::autoDispose, [](state::Ref& ref, const qint64& yearId) {
        const auto user = ref.watch(providers::currentUserProvider);
        if (user && user->schoolYearId == yearId)
            return user->streamId;
        return std::optional<qint64>();
    });

} // namespace

const state::ProviderFamily<UnitsPage, qint64>
    unitsPageProvider(state::autoDispose, [](state::Ref& ref, const qint64& yearId) {
        UnitsPage page;
        page.key = providers::YearKey{ref.watch(yearStreamProvider(yearId)), yearId};
        page.year = ref.watch(providers::yearProvider(page.key));
        if (!page.year.hasValue()) {
            const auto years = ref.watch(providers::yearsProvider);
            if (const auto* list = years.valueOrNull())
                page.years = *list;
        }
        return page;
    });

} // namespace orva::features::curriculum
