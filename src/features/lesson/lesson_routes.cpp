#include "features/lesson/lesson_routes.h"

#include "features/lesson/lesson_page_screen.h"
#include "features/lesson/lesson_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installLessonRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::Lesson, lesson::LessonScreen>();
    routes.install<ui::route::LessonPage, lesson::LessonPageScreen>();
}

} // namespace orva::features
