/*
 * Builds a window in which a page under test lies on top of an empty login page. The script and
 * the launcher go into the graph as provider overrides, then the auth routes are installed, and
 * after that the navigator is shown and the page pushed. A test steers the session through the
 * script, reads opened links from the launcher, and looks at the outcome through top() and
 * snack().
 */
#pragma once
// One of the registration and password-reset pages pushed over a stand-in sign-in page, in a
// window of its own, with the scripted session notifier and a recording URL launcher.

#include "scripted_auth_notifier.h"
#include "sign_in_fixture.h"

#include "features/auth/auth_routes.h"
#include "ui/navigation/external_url_opener.h"
#include "ui/navigation/page_navigator.h"
#include "ui/widgets/snack_bar_host.h"

#include <memory>

namespace orva::test::signin {

struct AuthFlowHarness {
    // The script and launcher must stay declared before the graph, whose initialiser uses them.
    std::shared_ptr<AuthScript> script = std::make_shared<AuthScript>();
    std::shared_ptr<RecordingUrlLauncher> launcher = std::make_shared<RecordingUrlLauncher>();
    SignInGraph graph;
    // Declared last and so destroyed first, while the graph's context it was built on still
    // exists.
    std::unique_ptr<ui::PageNavigator> navigator;

    explicit AuthFlowHarness(ui::AppPage page,
                             std::optional<models::AppConfigData> config = signInConfig(true, true))
        : graph(std::move(config), false,
                {providers::authProvider.overrideWith(
                     [script = script] { return std::make_unique<ScriptedAuthNotifier>(script); }),
                 ui::urlLauncherProvider.overrideWithValue(
                     std::shared_ptr<platform::UrlLauncher>(launcher))}) {
        features::installAuthRoutes(graph.context->routes);
        navigator = std::make_unique<ui::PageNavigator>(
            *graph.context, nullptr,
            ui::AppPage{QStringLiteral("login"), [](ui::ScreenContext&) { return new QWidget; }});
        navigator->resize(420, 1400);
        navigator->show();
        navigator->activateWindow();
        open(std::move(page));
    }
    void open(ui::AppPage page) {
        navigator->push(std::move(page));
        graph.settle();
    }
    // Null when the page on top is of another type.
    template <class S> S* top() const { return qobject_cast<S*>(navigator->topPage()); }
    // Empty also when no snack bar host exists yet.
    QString snack() const {
        auto* host = ui::SnackBarHost::existing(navigator.get());
        return host ? host->currentText() : QString();
    }
};

} // namespace orva::test::signin
