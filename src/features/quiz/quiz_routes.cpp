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

namespace orva::features {

void installQuizRoutes(ui::RouteScreens& routes) {
    routes.install<ui::route::QuizPlayer>(
        [](ui::ScreenContext& context, const models::QuizLaunch& launch) -> QWidget* {
            return new QuizPlayerScreen(context, launch);
        });
    routes.install<ui::route::QuizList>(
        [](ui::ScreenContext& context, qint64 lessonId, const QString& title) -> QWidget* {
            return new QuizListScreen(context, lessonId, title);
        });
    routes.install<ui::route::QuizHistory>(
        [](ui::ScreenContext& context, std::optional<qint64> quizId) -> QWidget* {
            return new QuizHistoryScreen(context, quizId);
        });
    routes.install<ui::route::QuizSettings>(
        [](ui::ScreenContext& context) -> QWidget* { return new QuizSettingsScreen(context); });
    routes.install<ui::route::DailyChallenge>(
        [](ui::ScreenContext& context) -> QWidget* { return new DailyChallengeScreen(context); });
    routes.install<ui::route::Mistakes>(
        [](ui::ScreenContext& context) -> QWidget* { return new MistakesScreen(context); });
    routes.install<ui::route::QuizIntro>([](ui::ScreenContext& context, qint64 quizId) -> QWidget* {
        return new QuizIntroScreen(context, quizId);
    });
    routes.install<ui::route::QuizReview>(
        [](ui::ScreenContext& context, qint64 attemptId) -> QWidget* {
            return new QuizReviewScreen(context, attemptId);
        });
}

} // namespace orva::features
