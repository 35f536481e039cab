/*
 * Pairs three route types with their screen classes through template arguments on the caller's
 * registry; no state is kept here, so a further route needs its own install line.
 */
#include "features/reviews/reviews_routes.h"

#include "features/reviews/flashcards_screen.h"
#include "features/reviews/mind_map_screen.h"
#include "features/reviews/reviews_hub_screen.h"
#include "ui/navigation/route_screens.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installReviewsRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::Reviews, reviews::ReviewsHubScreen>();
    routes.install<ui::route::Flashcards, reviews::FlashcardsScreen>();
    routes.install<ui::route::MindMap, reviews::MindMapScreen>();
}

} // namespace orva::features
