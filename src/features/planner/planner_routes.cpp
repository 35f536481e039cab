/*
 * Installs PlannerScreen for the planner route in the table passed in, so navigation there opens
 * this screen.
 */
#include "features/planner/planner_routes.h"

#include "features/planner/planner_screen.h"
#include "ui/navigation/route_screens.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installPlannerRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::Planner, planner::PlannerScreen>();
}

} // namespace orva::features
