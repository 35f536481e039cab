/*
 * Registers SearchScreen as the screen of the Search route in the given route table.
 */
#include "features/search/search_routes.h"

#include "features/search/search_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installSearchRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::Search, search::SearchScreen>();
}

} // namespace orva::features
