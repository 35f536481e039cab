#pragma once

namespace orva::ui {
class RouteScreens;
}

namespace orva::features {

// The unit hub behind `Routes::unit`.
void installUnitRoutes(ui::RouteScreens& routes);

} // namespace orva::features
