/*
 * Ties each quiz route type to the screen class opened for it, so that code holding the route
 * table needs neither the screens' headers nor their constructors.
 */
#include "features/quiz/quiz_routes.h"

#include "features/quiz/daily_challenge_screen.h"
#include "features/quiz/mistakes_screen.h"
#include "features/quiz/quiz_history_screen.h"
#include "features/quiz/quiz_intro_screen.h"
#include "features/quiz/quiz_list_screen.h"
#include "features/quiz/quiz_player_screen.h"
#include "features/quiz/quiz_review_screen.h"
#include "features/quiz/quiz_settings_screen.h"
#include "ui/navigation/route_screens.h"
#include "ui/screen/screen_context.h"

namespace orva::features::quiz {

// Both halves of a pair are template arguments, so a screen type that doesn't exist stops the
// build, while a route with no line here still compiles.
void installQuizRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::QuizPlayer, QuizPlayerScreen>();
    routes.install<ui::route::QuizList, QuizListScreen>();
    routes.install<ui::route::QuizHistory, QuizHistoryScreen>();
    routes.install<ui::route::QuizSettings, QuizSettingsScreen>();
    routes.install<ui::route::DailyChallenge, DailyChallengeScreen>();
    routes.install<ui::route::Mistakes, MistakesScreen>();
    routes.install<ui::route::QuizIntro, QuizIntroScreen>();
    routes.install<ui::route::QuizReview, QuizReviewScreen>();
}

} // namespace orva::features::quiz
