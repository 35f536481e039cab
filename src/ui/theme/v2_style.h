#pragma once
// Stateless colour and surface functions of the second component kit: what a component
// derives from one hue, the brand bands, the card surface and its light-only shadow.

#include "ui/theme/decoration.h"

namespace orva::ui {

struct AppHue;
struct AppTheme;

struct AppHueInk {
    // "blue": the brand-ink token; dark: the dark colour; light: the light colour 32 % to black.
    static QColor ink(const AppHue& hue, const AppTheme& theme);
    // The light colour (in both themes) at lightAlpha or darkAlpha.
    static QColor tint(const AppHue& hue, const AppTheme& theme, qreal lightAlpha = 0.08,
                       qreal darkAlpha = 0.16);
    static QColor brandMark(const AppHue& hue, const AppTheme& theme);
    static QColor brandWash(const AppHue& hue, const AppTheme& theme);
};

struct V2Shadows {
    static QList<BoxShadow> card();
    // Deeper and wider than a card's: the floating bottom bar.
    static QList<BoxShadow> navBar();
    // The list in light, none at all in dark.
    static ShadowList of(const AppTheme& theme, const QList<BoxShadow>& shadows = card());
};

struct V2Bands {
    static BoxDecoration hero(const AppTheme& theme, Qt::LayoutDirection dir);
    static BoxDecoration bar(const AppTheme& theme, Qt::LayoutDirection dir);
    // Palette colours, not the hairline token that cards use.
    static QColor hairline(const AppTheme& theme);
};

struct V2Surfaces {
    static BoxDecoration card(const AppTheme& theme, bool elevated = true);
};

} // namespace orva::ui
