/*
 * Registers a screen class for each of two route types, so that opening such a route shows its
 * screen.
 */
#include "features/exams/exam_routes.h"

#include "features/exams/exam_series_screen.h"
#include "features/exams/exams_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installExamRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::Exams, exams::ExamsScreen>();
    routes.install<ui::route::ExamSeries, exams::ExamSeriesScreen>();
}

} // namespace orva::features
