/*
 * Follows the settings providers and carries their values into application-wide state: the theme
 * host, the translation language, the default locale and the layout direction. The constructor
 * publishes the theme host, then registers the follows, then restyles once. Animation is switched
 * on only after that, so the first look appears without a transition.
 */
#include "app/appearance_scope.h"

#include "l10n/tr.h"
#include "models/font_settings.h"
#include "providers/settings_providers.h"
#include "state/follow.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QGuiApplication>
#include <QLocale>
#include <QWidget>

namespace orva::app {

namespace {
// Qt 6.4 tells no system colour scheme: "system" follows the light theme.
ui::Brightness brightnessFor(providers::ThemeMode mode) {
    return mode == providers::ThemeMode::dark ? ui::Brightness::dark : ui::Brightness::light;
}
} // namespace

AppearanceScope::AppearanceScope(state::ProviderContainer& container, QWidget* root,
                                 QObject* parent)
    : QObject(parent)
    , m_theme(std::make_unique<ui::ThemeHost>())
    , m_root(root) {
    ui::setApplicationThemeHost(m_theme.get());
    m_theme->installAsRefreshHook();
    // In the order the root watches them; the first values apply at once, later changes of
    // the theme animate.
    state::follow(m_lifetime, container, providers::fontSettingsProvider,
                  [this](const models::FontSettings& fonts) { m_theme->setFonts(fonts); });
    // The value is not used, but following it keeps the brand among the providers this scope
    // watches.
    state::follow(m_lifetime, container, providers::brandProvider, [](core::AppBrand) {});
    state::follow(m_lifetime, container, providers::localeProvider,
                  [this](const QLocale& locale) { applyLocale(locale); });
    state::follow(
        m_lifetime, container, providers::themeModeProvider,
        [this](providers::ThemeMode mode) { m_theme->setBrightness(brightnessFor(mode)); });
    state::follow(m_lifetime, container, providers::reduceMotionProvider, [this](bool reduced) {
        // Empty until setOnMotionChanged() is called, which can happen only after construction, so
        // the first value is not reported to it.
        if (m_onMotion)
            m_onMotion(reduced);
    });
    m_theme->restyle();
    m_theme->setAnimated(true);
}

AppearanceScope::~AppearanceScope() {
    m_lifetime.end();
    // Withdrawn in the body, before the member m_theme is destroyed, so the application is not
    // left pointing at a freed host.
    ui::setApplicationThemeHost(nullptr);
}

void AppearanceScope::setOnMotionChanged(std::function<void(bool reduced)> onChanged) {
    m_onMotion = std::move(onChanged);
}

void AppearanceScope::applyLocale(const QLocale& locale) {
    const QString code = providers::languageCode(locale);
    l10n::Tr::setLanguage(code);
    QLocale::setDefault(locale);
    const Qt::LayoutDirection direction = code == u"ar" ? Qt::RightToLeft : Qt::LeftToRight;
    // A widget given a direction explicitly stops following the application's, so the root and the
    // application must be set together at each change.
    if (m_root)
        m_root->setLayoutDirection(direction);
    // Dialogs and sheets over the window follow too.
    QGuiApplication::setLayoutDirection(direction);
    // Comes last: widgets that read the language, locale or direction again on this event must
    // find the new values.
    ui::broadcastLanguageChange();
}

} // namespace orva::app
