#pragma once
// Fills the reviews hub, flashcards and mind-map routes with their screens.

namespace orva::ui {
class RouteScreens;
}

namespace orva::features {

void installReviewsRoutes(ui::RouteScreens& routes);

} // namespace orva::features
