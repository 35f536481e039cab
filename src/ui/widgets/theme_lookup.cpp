/*
 * Resolves a widget's theme afresh at each call, from a property on its window, then a
 * process-wide pointer, then a light theme built on first need.
 */
#include "ui/widgets/theme_lookup.h"

#include "models/font_settings.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/theme_host.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace orva::ui {

namespace {
constexpr const char* kWindowHostProperty = "orva.themeHost";
QPointer<ThemeHost> g_applicationHost;
} // namespace

void setApplicationThemeHost(ThemeHost* host) {
    g_applicationHost = host;
}

void setWindowThemeHost(QWidget* window, ThemeHost* host) {
    window->setProperty(kWindowHostProperty, QVariant::fromValue<QObject*>(host));
}

const AppTheme& themeOf(const QWidget* widget) {
    if (widget) {
        const QVariant v = widget->window()->property(kWindowHostProperty);
        // An unset property or a null host casts to null and falls through to the application's
        // host.
        if (auto* host = qobject_cast<ThemeHost*>(v.value<QObject*>()))
            return host->theme();
    }
    if (g_applicationHost)
        return g_applicationHost->theme();
    // Rebuilt when the brand changed since (the token sets are cached per brand).
    static std::optional<AppTheme> fallback;
    // Comparing token addresses detects a brand change; the new theme is assigned into the same
    // static object.
    if (!fallback || fallback->tokens != &AppTokens::light())
        fallback = AppTheme::light(models::FontSettings{});
    return *fallback;
}

} // namespace orva::ui
