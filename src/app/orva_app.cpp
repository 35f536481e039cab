#include "app/orva_app.h"

#include "app/app_seams.h"
#include "app/splash_screen.h"
#include "app/startup_gate.h"
#include "core/usage/usage_tracker.h"
#include "l10n/tr.h"
#include "models/font_settings.h"
#include "providers/saved_documents_providers.h"
#include "providers/settings_providers.h"
#include "providers/usage_providers.h"
#include "state/follow.h"
#include "ui/navigation/page_navigator.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/system_bars.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QVBoxLayout>

namespace orva::app {

namespace {
// Qt 6.4 tells no system colour scheme: "system" follows the light theme.
ui::Brightness brightnessFor(providers::ThemeMode mode) {
    return mode == providers::ThemeMode::dark ? ui::Brightness::dark : ui::Brightness::light;
}
} // namespace

OrvaApp::OrvaApp(state::ProviderContainer& container, core::PostFrameScheduler& frames,
                 QWidget* parent)
    : QWidget(parent)
    , m_theme(std::make_unique<ui::ThemeHost>())
    , m_context{container, frames} {
    setObjectName(QStringLiteral("OrvaApp"));
    setWindowTitle(title);
    installFeatureScreens(m_context.routes);
    ui::setApplicationThemeHost(m_theme.get());
    m_theme->installAsRefreshHook();

    // In the order the root watches them; the first values apply at once, later changes of
    // the theme animate.
    state::follow(m_lifetime, container, providers::fontSettingsProvider,
                  [this](const models::FontSettings& fonts) { m_theme->setFonts(fonts); });
    state::follow(m_lifetime, container, providers::brandProvider, [](core::AppBrand) {});
    state::follow(m_lifetime, container, providers::localeProvider,
                  [this](const QLocale& locale) { applyLocale(locale); });
    state::follow(
        m_lifetime, container, providers::themeModeProvider,
        [this](providers::ThemeMode mode) { m_theme->setBrightness(brightnessFor(mode)); });
    state::follow(m_lifetime, container, providers::reduceMotionProvider,
                  [this](bool reduced) { applyMotion(reduced); });
    state::follow(m_lifetime, container, providers::usageTrackerProvider,
                  [](const std::shared_ptr<core::UsageTracker>&) {});
    // Its outcome changes nothing here; watching it runs it once and holds it.
    state::follow(m_lifetime, container, providers::offlineStartupProvider,
                  [](const state::AsyncValue<state::Done>&) {});
    m_theme->restyle();
    m_theme->setAnimated(true);

    m_navigator = new ui::PageNavigator(
        m_context, &ui::rootNavigatorKey(),
        ui::AppPage{QStringLiteral("startup"),
                    [](ui::ScreenContext& c) -> QWidget* { return new StartupGate(c); }});
    m_bars = new ui::SystemBarsScope(m_theme->theme(), m_navigator, this);
    connect(m_theme.get(), &ui::ThemeHost::themeChanged, this,
            [this] { m_bars->setTheme(m_theme->theme()); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bars);
}

OrvaApp::~OrvaApp() {
    // The screens go first, while the theme they read still exists; work that outlived its
    // page ends before them.
    m_context.appLifetime.end();
    m_lifetime.end();
    delete m_bars;
    ui::setApplicationThemeHost(nullptr);
}

void OrvaApp::applyLocale(const QLocale& locale) {
    const QString code = providers::languageCode(locale);
    l10n::Tr::setLanguage(code);
    QLocale::setDefault(locale);
    const Qt::LayoutDirection direction = code == u"ar" ? Qt::RightToLeft : Qt::LeftToRight;
    setLayoutDirection(direction);
    // Dialogs and sheets over the window follow too.
    QGuiApplication::setLayoutDirection(direction);
    ui::broadcastLanguageChange();
}

void OrvaApp::applyMotion(bool reduced) {
    // The notifier has set the pupil's flag already; the platform's joins it here.
    m_animationsDisabled = reduced || ui::AppMotion::reducedOf();
    const auto rails = findChildren<SplashRail*>();
    for (SplashRail* rail : rails)
        rail->refreshMotion();
}

} // namespace orva::app
