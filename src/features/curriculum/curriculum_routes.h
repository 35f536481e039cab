#pragma once
// Fills the school-years and units routes with their screens.

namespace orva::ui {
class RouteScreens;
}

namespace orva::features {

void installCurriculumRoutes(ui::RouteScreens& routes);

} // namespace orva::features
