/*
 * Registers UnitScreen with the route table as the screen for the Unit route.
 */
#include "features/unit/unit_routes.h"

#include "features/unit/unit_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installUnitRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::Unit, unit::UnitScreen>();
}

} // namespace orva::features
