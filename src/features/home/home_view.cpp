/*
 * Folds the provider graph into the two values the home tab is drawn from, and answers the
 * questions the screen asks of the first. A provider body runs again when something it watched
 * changes, so what it watches is part of its behaviour. The years fold watches in stages: the
 * library only for a user with a year, and that year's detail only once the year is found in the
 * list.
 */
#include "features/home/home_view.h"

#include "models/library.h"
#include "providers/app_config_providers.h"
#include "providers/curriculum_providers.h"
#include "providers/home_providers.h"
#include "providers/library_providers.h"
#include "providers/notifications_notifier.h"
#include "providers/session_providers.h"
#include "providers/subject_providers.h"
#include "state/provider_container.h"

namespace orva::features::home {

bool HomeView::searchEnabled() const {
    return !config || config->features.search;
}

QList<models::NewsItem> HomeView::news() const {
    if (!config || !config->features.newsTicker)
        return {};
    return config->news;
}

bool HomeView::homeLoading() const {
    return !home.hasValue() && !home.hasError();
}

bool HomeView::homeFailed() const {
    return !home.hasValue() && home.hasError();
}

// Either source can ask for a year: a user record without one, or a daily challenge reporting
// noYear although the record has one. Home data that has not arrived does not count as a missing
// year.
bool HomeView::needsYear() const {
    if (!hasYear)
        return true;
    const models::HomeData* data = home.valueOrNull();
    return data && data->dailyChallenge.status == models::DailyStatus::noYear;
}

// Only a known subject without a lab withdraws the offer; with no active subject it stands.
bool HomeView::labOffered() const {
    return !subject || subject->hasLab;
}

const state::Provider<HomeView> homeViewProvider(state::autoDispose, [](state::Ref& ref) {
    HomeView v;
    v.home = ref.watch(providers::homeProvider);
    const auto unread = ref.watch(providers::unreadCountProvider);
    v.unread = unread.valueOrNull() ? *unread.valueOrNull() : 0;
    const auto config = ref.watch(providers::appConfigProvider);
    if (const auto* value = config.valueOrNull())
        v.config = *value;
    const auto user = ref.watch(providers::currentUserProvider);
    v.firstName = user ? user->firstName() : QString();
    v.hasYear = user && user->schoolYearId.has_value();
    v.myYearId = ref.watch(providers::myYearIdProvider);
    v.subject = ref.watch(providers::activeSubjectProvider);
    return v;
});

const state::Provider<HomeYearsView> homeYearsViewProvider(state::autoDispose, [](state::Ref& ref) {
    HomeYearsView v;
    v.years = ref.watch(providers::yearsProvider);
    v.user = ref.watch(providers::currentUserProvider);
    const std::optional<qint64> yearId = v.user ? v.user->schoolYearId : std::nullopt;
    if (yearId) {
        const auto library = ref.watch(providers::libraryProvider);
        if (const models::LibraryData* data = library.valueOrNull()) {
            const auto& stats = data->stats;
            // A library without lessons gives 0.0 rather than none, which also avoids dividing by
            // zero. With 3 of 12 lessons completed the value is 0.25.
            v.progress = stats.lessonsTotal > 0
                             ? double(stats.lessonsCompleted) / double(stats.lessonsTotal)
                             : 0.0;
        }
        const QList<models::SchoolYear>* years = v.years.valueOrNull();
        const bool listed = years && std::any_of(years->begin(), years->end(),
                                                 [&](const auto& y) { return y.id == *yearId; });
        // outcomeOf asks for a choice of year when the id is not in the list, so a detail watched
        // for it would go unused.
        if (listed) {
            const auto detail = ref.watch(providers::yearProvider({std::nullopt, *yearId}));
            if (const models::YearDetail* d = detail.valueOrNull())
                v.detail = d->year;
        }
    }
    return v;
});

} // namespace orva::features::home
