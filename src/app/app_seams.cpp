/*
 * Keeps dependencies on the feature modules in one place, so that a caller such as AuthGate gets
 * the shell and the onboarding page as plain QWidget pointers without including their headers. The
 * two factories build a new widget at each call and leave placing it to the caller.
 * installFeatureScreens() instead fills the registry that the screen context carries.
 */
#include "app/app_seams.h"

#include "features/about/about_routes.h"
#include "features/auth/auth_routes.h"
#include "features/curriculum/curriculum_routes.h"
#include "features/documents/document_routes.h"
#include "features/exams/exam_routes.h"
#include "features/exercises/exercise_routes.h"
#include "features/home/home_routes.h"
#include "features/lab/lab_routes.h"
#include "features/lesson/lesson_routes.h"
#include "features/notifications/notifications_routes.h"
#include "features/onboarding/onboarding_routes.h"
#include "features/onboarding/onboarding_year_screen.h"
#include "features/planner/planner_routes.h"
#include "features/profile/profile_routes.h"
#include "features/quiz/quiz_routes.h"
#include "features/reviews/reviews_routes.h"
#include "features/search/search_routes.h"
#include "features/settings/settings_routes.h"
#include "features/shell/physics_shell.h"
#include "features/subjects/subjects_routes.h"
#include "features/summary/summary_routes.h"
#include "features/unit/unit_routes.h"
#include "ui/navigation/external_links.h"
#include "ui/screen/screen_context.h"

namespace orva::app {

// AuthGate passes a null parent and hands the result to its SessionScope.
QWidget* makeShell(ui::ScreenContext& context, QWidget* parent) {
    return new features::shell::PhysicsShell(context, parent);
}

// The mode is fixed here, so the caller need not know that the onboarding screen has modes.
QWidget* makeOnboarding(ui::ScreenContext& context, QWidget* parent) {
    return new features::onboarding::OnboardingYearScreen(
        context, features::onboarding::OnboardingMode::firstRun, parent);
}

void installFeatureScreens(ui::ScreenContext& context) {
    // A reference to the context's own registry: screens installed into a copy would be lost on
    // return.
    ui::RouteScreens& routes = context.routes;
    features::installAuthRoutes(routes);
    features::installOnboardingRoutes(routes);
    features::installProfileRoutes(routes);
    features::installAboutRoutes(routes);
    features::installSettingsRoutes(routes);
    features::installCurriculumRoutes(routes);
    // Alone in this list, the lab's installer receives the whole context and can reach more than
    // the registry.
    features::lab::installLabRoutes(context);
    features::installSummaryRoutes(routes);
    features::installLessonRoutes(routes);
    features::installExerciseRoutes(routes);
    features::installExamRoutes(routes);
    features::installDocumentRoutes(routes);
    features::installUnitRoutes(routes);
    features::quiz::installQuizRoutes(routes);
    features::installHomeRoutes(routes);
    features::installSearchRoutes(routes);
    features::installNotificationsRoutes(routes);
    features::installSubjectsRoutes(routes);
    features::installPlannerRoutes(routes);
    features::installReviewsRoutes(routes);
}

// The subject is passed as plain text, for example with its spaces, because the encoding happens
// in ui::mailtoUri; encoding it beforehand would do so twice.
QUrl supportMailto(const QString& email, const QString& subject) {
    return ui::mailtoUri(email, subject);
}

} // namespace orva::app
