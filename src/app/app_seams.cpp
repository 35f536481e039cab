#include "app/app_seams.h"

#include "features/auth/auth_routes.h"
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
    features::installSettingsRoutes();
    features::installShellRoutes();
}

QUrl supportMailto(const QString& email, const QString& subject) {
    QUrl uri;
    uri.setScheme(QStringLiteral("mailto"));
    uri.setPath(email);
    // Percent-encoded here, so that "&", "=" or "#" in a translation cannot add fields.
    uri.setQuery(QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject)),
                 QUrl::StrictMode);
    return uri;
}

} // namespace orva::app
