#include "app/app_seams.h"

#include "features/about/external_links.h"
#include "features/auth/auth_routes.h"
#include "features/more/account_routes.h"
#include "features/onboarding/onboarding_year_screen.h"
#include "features/settings/settings_routes.h"
#include "features/shell/physics_shell.h"
#include "features/shell/shell_routes.h"

namespace orva::app {

QWidget* makeShell(ui::ScreenContext& context, QWidget* parent) {
    return new features::shell::PhysicsShell(context, parent);
}

QWidget* makeOnboarding(ui::ScreenContext& context, QWidget* parent) {
    return new features::onboarding::OnboardingYearScreen(
        context, features::onboarding::OnboardingMode::firstRun, parent);
}

void installFeatureScreens() {
    features::installAuthRoutes();
    features::installAccountRoutes();
    features::installSettingsRoutes();
    features::installShellRoutes();
}

QUrl supportMailto(const QString& email, const QString& subject) {
    return features::about::mailtoUri(email, subject);
}

} // namespace orva::app
