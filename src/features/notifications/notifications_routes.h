#pragma once
// Fills the notifications sheet's entry, which the home bell and the More tab open.

namespace orva::ui {
class RouteScreens;
}

namespace orva::features {

void installNotificationsRoutes(ui::RouteScreens& routes);

} // namespace orva::features
