/*
 * Composes the brand's gradients, shadows, bands and card boxes as plain decoration values for
 * painters to use. Colours come from the current palette, the theme or its tokens, and brightness
 * decides between variants: light gets gradients and shadows where dark gets flat fills and no
 * shadows. The hero band is built on top of the bar, so a change to the bar's fill reaches both.
 */
#include "ui/theme/app_surfaces.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"

#include <cstdlib>

namespace orva::ui {

GradientOptions AppGradients::brandBand(Qt::LayoutDirection dir) {
    const BrandPalette& p = AppPalette::current();
    return diagonalGradient(p.brand100, p.brand200, dir);
}

GradientOptions AppGradients::splashRail(Qt::LayoutDirection dir) {
    const BrandPalette& p = AppPalette::current();
    return horizontalGradient(p.brand, p.brand600, dir);
}

std::pair<QColor, QColor> AppGradients::yearColors() {
    const BrandPalette& p = AppPalette::current();
    return {p.primary, p.brand};
}

GradientOptions AppGradients::sectionBar(int n, const AppTokens& tokens, Qt::LayoutDirection dir) {
    const auto& list = tokens.sectionGradients;
    if (list.isEmpty())
        return horizontalGradient(Qt::transparent, Qt::transparent, dir);
    // Widened to long long before taking the absolute value, because the lowest int has no
    // positive counterpart in int. With four gradients, n = -5 picks entry 1.
    const ColorPair& pair =
        list[static_cast<qsizetype>(std::llabs(static_cast<long long>(n)) % list.size())];
    return horizontalGradient(pair.start, pair.end, dir);
}

// Dark yields nullopt rather than an empty list, so even a caller's own shadows are dropped there.
ShadowList AppShadows::of(Brightness brightness, const QList<BoxShadow>& shadows) {
    if (brightness == Brightness::dark)
        return std::nullopt;
    return shadows;
}

QList<BoxShadow> AppShadows::card() {
    // The alpha byte comes first: 0x0A is 10 of 255, about 4 %.
    return {BoxShadow{QColor::fromRgba(0x0A1E2A38), QPointF(0, 2), 6, 0}};
}

QList<BoxShadow> AppShadows::navBar() {
    return {BoxShadow{QColor::fromRgba(0x141E2A38), QPointF(0, 4), 14, 0}};
}

ShadowList AppShadows::of(const AppTheme& theme, const QList<BoxShadow>& shadows) {
    return AppShadows::of(theme.brightness, shadows);
}

QColor AppBands::hairline(const AppTheme& theme) {
    const BrandPalette& p = AppPalette::current();
    return theme.isDark() ? p.dividerDark : p.brandPale;
}

BoxDecoration AppBands::bar(const AppTheme& theme, Qt::LayoutDirection dir) {
    BoxDecoration d;
    if (theme.isDark())
        d.color = AppPalette::current().surfaceAltDark;
    else
        d.gradient = AppGradients::brandBand(dir);
    // Only the bottom edge is set, so the bar is ruled off from the content below it.
    BoxBorder border;
    border.bottom = BorderSide{hairline(theme), 1};
    d.border = border;
    return d;
}

BoxDecoration AppBands::hero(const AppTheme& theme, Qt::LayoutDirection dir) {
    BoxDecoration d = bar(theme, dir);
    // Replaces the bar's bottom-only border with one on all four sides; the fill stays as bar()
    // chose it.
    d.border = BoxBorder::all({hairline(theme), 1});
    d.radius = 24;
    return d;
}

QColor AppSurfaces::wash(Brightness brightness, const QColor& color) {
    QColor c = color;
    c.setAlphaF(brightness == Brightness::dark ? 0.22f : 0.12f);
    return c;
}

BoxDecoration AppSurfaces::card(const AppTheme& theme, bool elevated) {
    BoxDecoration d;
    d.color = theme.scheme.surface;
    d.radius = 16;
    d.border = BoxBorder::all({theme.tokens->hairline, 1});
    // With no list passed, the overload falls back to AppShadows::card(), and still gives none in
    // dark.
    if (elevated)
        d.shadows = AppShadows::of(theme);
    return d;
}

} // namespace orva::ui
