/*
 * Ties the About route to AboutScreen in the route table it is handed.
 */
#include "features/about/about_routes.h"

#include "features/about/about_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installAboutRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::About, about::AboutScreen>();
}

} // namespace orva::features
