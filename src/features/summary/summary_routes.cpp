#include "features/summary/summary_routes.h"

#include "features/summary/summary_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installSummaryRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::Summary>(
        [](ui::ScreenContext& context, const ui::SummaryRef& ref) -> QWidget* {
            return new summary::SummaryScreen(context, ref);
        });
}

} // namespace orva::features
