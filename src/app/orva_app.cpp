#include "app/orva_app.h"

#include "app/app_seams.h"
#include "app/appearance_scope.h"
#include "app/splash_screen.h"
#include "app/startup_gate.h"
#include "core/usage/usage_tracker.h"
#include "providers/saved_documents_providers.h"
#include "providers/settings_providers.h"
#include "providers/usage_providers.h"
#include "state/follow.h"
#include "ui/navigation/back_keys.h"
#include "ui/navigation/page_navigator.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/system_bars.h"
#include "ui/theme/theme_host.h"

#include <QVBoxLayout>

namespace orva::app {

OrvaApp::OrvaApp(state::ProviderContainer& container, core::PostFrameScheduler& frames,
                 QWidget* parent)
    : QWidget(parent)
    , m_context{container, frames} {
    setObjectName(QStringLiteral("OrvaApp"));
    setWindowTitle(title);
    installFeatureScreens(m_context);
    m_appearance = std::make_unique<AppearanceScope>(container, this);
    m_appearance->setOnMotionChanged([this](bool reduced) { applyMotion(reduced); });
    applyMotion(container.read(providers::reduceMotionProvider));
    state::follow(m_lifetime, container, providers::usageTrackerProvider,
                  [](const std::shared_ptr<core::UsageTracker>&) {});
    // Its outcome changes nothing here; watching it runs it once and holds it.
    state::follow(m_lifetime, container, providers::offlineStartupProvider,
                  [](const state::AsyncValue<state::Done>&) {});

    m_navigator = new ui::PageNavigator(
        m_context, &ui::rootNavigatorKey(),
        ui::AppPage{QStringLiteral("startup"),
                    [](ui::ScreenContext& c) -> QWidget* { return new StartupGate(c); }});
    m_bars = new ui::SystemBarsScope(themeHost().theme(), m_navigator, this);
    connect(&themeHost(), &ui::ThemeHost::themeChanged, this,
            [this] { m_bars->setTheme(themeHost().theme()); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bars);
    // Alt+Left, the mouse's back button and Escape go back on whatever page is in front.
    ui::installBackKeys(this);
}

OrvaApp::~OrvaApp() {
    // The screens go first, while the theme they read still exists; work that outlived its
    // page ends before them.
    m_context.appLifetime.end();
    m_lifetime.end();
    delete m_bars;
    m_appearance.reset();
}

ui::ThemeHost& OrvaApp::themeHost() const {
    return m_appearance->themeHost();
}

void OrvaApp::applyMotion(bool reduced) {
    // The notifier has set the pupil's flag already; the platform's joins it here.
    m_animationsDisabled = reduced || ui::AppMotion::reducedOf();
    const auto rails = findChildren<SplashRail*>();
    for (SplashRail* rail : rails)
        rail->refreshMotion();
}

} // namespace orva::app
