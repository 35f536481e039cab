#pragma once
// The quiz screens the app opens by route.

namespace orva::ui {
class RouteScreens;
}

namespace orva::features::quiz {

void installQuizRoutes(ui::RouteScreens& routes);

} // namespace orva::features::quiz
