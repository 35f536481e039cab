#pragma once
// Fills the exam routes with their screens.

namespace orva::ui {
class RouteScreens;
}

namespace orva::features {

void installExamRoutes(ui::RouteScreens& routes);

} // namespace orva::features
