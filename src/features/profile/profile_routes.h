#pragma once
// Fills the profile route with its screen.

namespace orva::ui {
class RouteScreens;
}

namespace orva::features {

void installProfileRoutes(ui::RouteScreens& routes);

} // namespace orva::features
