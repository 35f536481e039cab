#pragma once
// Brand gradients and bands, light-only shadows, the card surface and translucent washes, read
// from the current palette on every call.

#include "ui/theme/decoration.h"

#include <utility>

namespace orva::ui {

struct AppTheme;
struct AppTokens;

struct AppGradients {
    // brand100 to brand200, top-start to bottom-end: behind page headers and heroes.
    static GradientOptions brandBand(Qt::LayoutDirection dir);
    // brand to brand600, start to end: the splash progress rail.
    static GradientOptions splashRail(Qt::LayoutDirection dir);
    // (primary, brand): start and end of a school-year card.
    static std::pair<QColor, QColor> yearColors();
    // Entry |n| mod length of the tokens' section gradients, start to end.
    static GradientOptions sectionBar(int n, const AppTokens& tokens, Qt::LayoutDirection dir);
};

struct AppShadows {
    static ShadowList of(Brightness brightness, const QList<BoxShadow>& shadows);
    static QList<BoxShadow> card();
    // Deeper and wider than a card's: the floating bottom bar.
    static QList<BoxShadow> navBar();
    // The list in light, none at all in dark.
    static ShadowList of(const AppTheme& theme, const QList<BoxShadow>& shadows = card());
};

struct AppBands {
    static BoxDecoration hero(const AppTheme& theme, Qt::LayoutDirection dir);
    static BoxDecoration bar(const AppTheme& theme, Qt::LayoutDirection dir);
    // Palette colours, not the hairline token that cards use.
    static QColor hairline(const AppTheme& theme);
};

struct AppSurfaces {
    // The colour with its alpha replaced (not scaled): 0.22 in dark, 0.12 in light.
    static QColor wash(Brightness brightness, const QColor& color);
    static BoxDecoration card(const AppTheme& theme, bool elevated = true);
};

} // namespace orva::ui
