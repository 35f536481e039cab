#pragma once
// What the home tab shows, folded from the provider graph: one value for the screen and one
// for its school-year section, each rebuilt when anything it watches changes.

#include "models/app_config_data.h"
#include "models/curriculum.h"
#include "models/home.h"
#include "models/subject.h"
#include "models/user.h"
#include "state/async_value.h"
#include "state/provider.h"

#include <QList>

#include <optional>

namespace orva::features::home {

struct HomeView {
    state::AsyncValue<models::HomeData> home = state::AsyncValue<models::HomeData>::loading();
    qint64 unread = 0; // 0 while loading or failed
    std::optional<models::AppConfigData> config;
    QString firstName;
    bool hasYear = false; // the pupil's school year is set
    std::optional<qint64> myYearId;
    std::optional<models::Subject> subject;

    // On while the configuration is not available.
    bool searchEnabled() const;
    // The configured items while the ticker's flag is on.
    QList<models::NewsItem> news() const;
    bool homeLoading() const;
    // No data at all, and an error.
    bool homeFailed() const;
    bool needsYear() const;
    bool labOffered() const;
};

extern const state::Provider<HomeView> homeViewProvider;

struct HomeYearsView {
    state::AsyncValue<QList<models::SchoolYear>> years =
        state::AsyncValue<QList<models::SchoolYear>>::loading();
    std::optional<models::AppUser> user;
    // Completed over total lessons of the library; none without a year or library data.
    std::optional<double> progress;
    // The fresher record of the pupil's year, once its detail has arrived.
    std::optional<models::SchoolYear> detail;
};

extern const state::Provider<HomeYearsView> homeYearsViewProvider;

} // namespace orva::features::home
