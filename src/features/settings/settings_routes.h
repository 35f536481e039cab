#pragma once
// Fills the settings, brand and font routes with their screens.

namespace orva::ui {
class RouteScreens;
}

namespace orva::features {

void installSettingsRoutes(ui::RouteScreens& routes);

} // namespace orva::features
