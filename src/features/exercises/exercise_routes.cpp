/*
 * Ties the route of a lesson's exercises and the route of a single exercise to their screen
 * classes in the route table.
 */
#include "features/exercises/exercise_routes.h"

#include "features/exercises/exercise_screen.h"
#include "features/exercises/lesson_exercises_screen.h"
#include "ui/screen/screen_context.h"

namespace orva::features {

void installExerciseRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::LessonExercises, exercises::LessonExercisesScreen>();
    routes.install<ui::route::Exercise, exercises::ExerciseScreen>();
}

} // namespace orva::features
