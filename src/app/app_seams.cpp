#include "app/app_seams.h"

#include "features/auth/auth_routes.h"
#include "features/settings/settings_routes.h"
#include "ui/navigation/placeholder_page.h"

namespace orva::app {

QWidget* makeShell(ui::ScreenContext&, QWidget* parent) {
    auto* page = new ui::PlaceholderPage(QStringLiteral("PhysicsShell"),
                                         QStringLiteral("PhysicsShell"), parent);
    page->setObjectName(QStringLiteral("PhysicsShell"));
    return page;
}

QWidget* makeOnboarding(ui::ScreenContext&, QWidget* parent) {
    auto* page =
        new ui::PlaceholderPage(QStringLiteral("OnboardingYearScreen"),
                                QStringLiteral("OnboardingYearScreen — first run"), parent);
    page->setObjectName(QStringLiteral("OnboardingYearScreen"));
    return page;
}

void installFeatureScreens() {
    features::installAuthRoutes();
    features::installSettingsRoutes();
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
