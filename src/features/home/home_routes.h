#pragma once
// Fills the credits route with its page.

namespace orva::ui {
class RouteScreens;
}

namespace orva::features {

void installHomeRoutes(ui::RouteScreens& routes);

} // namespace orva::features
