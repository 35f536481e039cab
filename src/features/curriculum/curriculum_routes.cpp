#include "features/curriculum/curriculum_routes.h"

#include "features/curriculum/school_years_screen.h"
#include "features/curriculum/units_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installCurriculumRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::Years>([](ui::ScreenContext& context) -> QWidget* {
        return new curriculum::SchoolYearsScreen(context);
    });
    routes.install<ui::route::Units>([](ui::ScreenContext& context, qint64 yearId,
                                        const std::optional<QString>& title) -> QWidget* {
        return new curriculum::UnitsScreen(context, yearId, title);
    });
}

} // namespace orva::features
