#pragma once
// The whole visual theme for one brightness and one font choice, as one immutable value:
// named colours, the colour-scheme roles, the text styles, the control looks and the token
// set. Built from the current palette; nothing is cached but the token set.

#include "ui/theme/decoration.h"
#include "ui/theme/theme_controls.h"

#include <memory>

namespace orva::models {
struct FontSettings;
}

class QPalette;

namespace orva::ui {

struct AppTokens;

struct ThemeColors {
    QColor page, surface, raised, text, secondaryText, muted, tertiaryText, line, link, selection,
        soft, onSelection, error;
};

// The roles a Material 3 scheme has that components read; every one is set from the palette
// (Qt has no tonal generator, and each role read is an override anyway).
struct ColorScheme {
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary;
    QColor surface, onSurface, onSurfaceVariant;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
        surfaceContainerHighest;
    QColor outline, outlineVariant, error, onError, surfaceTint;
};

struct TextTheme {
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;
};

inline const QString symbolFontFamily = QStringLiteral("Orva Symbols");

struct AppTheme {
    Brightness brightness = Brightness::light;
    QString bodyFamily, headingFamily;
    ThemeColors colors;
    ColorScheme scheme;
    TextTheme text;
    ControlLooks controls;
    const AppTokens* tokens = nullptr; // the cached set of the brand; never null once built
    std::shared_ptr<const AppTokens> blendedTokens; // what `tokens` points to in a blend

    bool isDark() const { return brightness == Brightness::dark; }

    static AppTheme light(const models::FontSettings& fonts);
    static AppTheme dark(const models::FontSettings& fonts);
    static AppTheme build(Brightness brightness, const models::FontSettings& fonts);
    // The frame of a theme change at t: colours and tokens interpolate, everything else
    // (families, text styles, control looks) is taken whole from `to` from t = 0.5 on.
    static AppTheme lerp(const AppTheme& from, const AppTheme& to, double t);

    // The application palette for the standard widgets.
    QPalette toPalette() const;
    // The body family with the symbol fallback.
    TextStyle baseStyle() const;
};

} // namespace orva::ui
