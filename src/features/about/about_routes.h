#pragma once
// Fills the about route with its screen.

namespace orva::ui {
class RouteScreens;
}

namespace orva::features {

void installAboutRoutes(ui::RouteScreens& routes);

} // namespace orva::features
