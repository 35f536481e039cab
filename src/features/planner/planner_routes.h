#pragma once
// Fills the planner route with its screen.

namespace orva::ui {
class RouteScreens;
}

namespace orva::features {

void installPlannerRoutes(ui::RouteScreens& routes);

} // namespace orva::features
