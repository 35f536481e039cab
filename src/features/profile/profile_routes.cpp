/*
 * Registers ProfileScreen as the screen for the Profile route in the caller's set of routes.
 */
#include "features/profile/profile_routes.h"

#include "features/profile/profile_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installProfileRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::Profile, profile::ProfileScreen>();
}

} // namespace orva::features
