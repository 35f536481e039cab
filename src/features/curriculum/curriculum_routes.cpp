/*
 * Ties two route types to the screen classes that serve them, writing into the caller's table and
 * keeping no state here.
 */
#include "features/curriculum/curriculum_routes.h"

#include "features/curriculum/school_years_screen.h"
#include "features/curriculum/units_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installCurriculumRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::Years, curriculum::SchoolYearsScreen>();
    routes.install<ui::route::Units, curriculum::UnitsScreen>();
}

} // namespace orva::features
