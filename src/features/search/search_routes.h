#pragma once
// Fills the search route with its screen.

namespace orva::ui {
class RouteScreens;
}

namespace orva::features {

void installSearchRoutes(ui::RouteScreens& routes);

} // namespace orva::features
