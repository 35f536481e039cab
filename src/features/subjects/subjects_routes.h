#pragma once
// Fills the subject switcher's entry, which the home header opens.

namespace orva::ui {
class RouteScreens;
}

namespace orva::features {

void installSubjectsRoutes(ui::RouteScreens& routes);

} // namespace orva::features
