#pragma once
// Brand gradients, light-only shadows and translucent washes, read from the current palette
// on every call.

#include "ui/theme/decoration.h"

#include <utility>

namespace orva::ui {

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
};

struct AppSurfaces {
    // The colour with its alpha replaced (not scaled): 0.22 in dark, 0.12 in light.
    static QColor wash(Brightness brightness, const QColor& color);
};

} // namespace orva::ui
