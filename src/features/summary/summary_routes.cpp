/*
 * Ties the route type Summary to SummaryScreen at compile time, through one templated install
 * call.
 */
#include "features/summary/summary_routes.h"

#include "features/summary/summary_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installSummaryRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::Summary, summary::SummaryScreen>();
}

} // namespace orva::features
