#pragma once
// Fills the exercise routes with their screens.

namespace orva::ui {
class RouteScreens;
}

namespace orva::features {

void installExerciseRoutes(ui::RouteScreens& routes);

} // namespace orva::features
