/*
 * Registers CreditsScreen as the page for the Credits route in the given table.
 */
#include "features/home/home_routes.h"

#include "features/home/credits_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installHomeRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::Credits, home::CreditsScreen>();
}

} // namespace orva::features
