/*
 * Assigns the factories for two routes; each call makes a new screen and passes it no parent, so
 * the caller has to place it.
 */
#include "features/more/account_routes.h"

#include "features/about/about_screen.h"
#include "features/profile/profile_screen.h"
#include "ui/navigation/route_screens.h"

namespace orva::features {

void installAccountRoutes() {
    ui::RouteScreens::profile = [](ui::ScreenContext& context) -> QWidget* {
        return new profile::ProfileScreen(context);
    };
    ui::RouteScreens::about = [](ui::ScreenContext& context) -> QWidget* {
        return new about::AboutScreen(context);
    };
}

} // namespace orva::features
