/*
 * Binds the subject switcher route to a handler that opens the sheet from the calling widget and
 * completes on its closing.
 */
#include "features/subjects/subjects_routes.h"

#include "features/subjects/subject_switcher.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installSubjectsRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::SubjectSwitcher>([](ui::ScreenContext& context, QWidget* from) {
        return subjects::showSubjectSwitcher(from, context);
    });
}

} // namespace orva::features
