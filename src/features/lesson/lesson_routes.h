#pragma once
// Fills the lesson routes with their screens.

namespace orva::ui {
class RouteScreens;
}

namespace orva::features {

void installLessonRoutes(ui::RouteScreens& routes);

} // namespace orva::features
