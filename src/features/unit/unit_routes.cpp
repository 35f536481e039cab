#include "features/unit/unit_routes.h"

#include "features/unit/unit_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installUnitRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::Unit>([](ui::ScreenContext& context, qint64 unitId,
                                       const std::optional<QString>& title,
                                       const std::optional<QString>& subtitle) -> QWidget* {
        return new unit::UnitScreen(context, unitId, title, subtitle);
    });
}

} // namespace orva::features
