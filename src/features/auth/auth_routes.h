#pragma once
// Puts the registration and password-reset screens behind their routes. The app calls it at
// start; tests call it before opening one of these routes.

namespace orva::ui {
class RouteScreens;
}

namespace orva::features {

void installAuthRoutes(ui::RouteScreens& routes);

} // namespace orva::features
