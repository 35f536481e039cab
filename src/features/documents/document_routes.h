#pragma once
// Fills the document routes with their screens.

namespace orva::ui {
class RouteScreens;
}

namespace orva::features {

void installDocumentRoutes(ui::RouteScreens& routes);

} // namespace orva::features
