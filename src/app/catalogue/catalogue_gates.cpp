/*
 * Appends pictures of the screens that stand in front of the app: splash, maintenance, required
 * update and session error. They need no pupil or provider data, so each entry has an empty setup
 * and only a function that makes the widget.
 */
#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "app/auth_gate.h"
#include "app/gate_screens.h"
#include "app/splash_screen.h"
#include "core/network/api_exception.h"

namespace orva::app {

void addGateScreens(QList<CatalogueScreen>& out) {
    const QSize gate(400, 800);
    // The outer lambda captures by reference because it is used only within this function. The
    // stored one outlives the call, so it takes its own copy of make.
    const auto add = [&](const char* name, std::function<QWidget*(CatalogueGraph&)> make) {
        out << CatalogueScreen{QStringLiteral("gates"),
                               QString::fromUtf8(name),
                               gate,
                               {},
                               [make](CatalogueGraph& g, QWidget& w) { fillWindow(w, make(g)); }};
    };
    add("SplashScreen", [](CatalogueGraph&) { return new SplashScreen; });
    add("MaintenanceScreen · no message",
        [](CatalogueGraph& g) { return new MaintenanceScreen(g.context(), std::nullopt); });
    add("UpdateRequiredScreen · store", [](CatalogueGraph& g) {
        return new UpdateRequiredScreen(g.context(),
                                        {QStringLiteral("1.0.3"), QStringLiteral("1.1.0"),
                                         QStringLiteral("https://apps.microsoft.com/detail/orva"),
                                         QStringLiteral("support@orva.dz")});
    });
    // Same versions and contact as the entry above, but without a store link.
    add("UpdateRequiredScreen · no store", [](CatalogueGraph& g) {
        return new UpdateRequiredScreen(g.context(),
                                        {QStringLiteral("1.0.3"), QStringLiteral("1.1.0"),
                                         std::nullopt, QStringLiteral("support@orva.dz")});
    });
    // The error is wrapped as an exception pointer, and the callback does nothing, so the screen
    // can be shown without a session behind it.
    add("SessionErrorScreen · offline", [](CatalogueGraph&) {
        return new SessionErrorScreen(
            std::make_exception_ptr(core::ApiException(core::ApiErrorCode::network)), [] {});
    });
}

} // namespace orva::app
