#pragma once
// Fills the summary route with its screen.

namespace orva::ui {
class RouteScreens;
}

namespace orva::features {

void installSummaryRoutes(ui::RouteScreens& routes);

} // namespace orva::features
