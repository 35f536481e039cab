/*
 * Derives inks, tints, shadows and the decorations of bands and cards from a hue and a theme. For
 * ink, mark and wash the blue hue is replaced by brand colours, while other hues keep their own.
 * Some colours come from the theme and some from the palette in effect at the call, so a result
 * should be fetched again after a brand change.
 */
#include "ui/theme/v2_style.h"

#include "ui/theme/app_hues.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"

namespace orva::ui {

namespace {

bool isBlue(const AppHue& hue) {
    // Matched by name: renaming the hue would cut it off from the brand colours.
    return hue.name == u"blue";
}

} // namespace

QColor AppHueInk::ink(const AppHue& hue, const AppTheme& theme) {
    if (isBlue(hue))
        return theme.tokens->brandInk;
    if (theme.isDark())
        return hue.dark();
    const QColor l = hue.light();
    // Moves a channel 32 % of the way to its target, so 200 darkens to 136 while an alpha of 255
    // stays put.
    const auto toward = [](int c, int target) { return qRound(c + (target - c) * 0.32); };
    return QColor(toward(l.red(), 0), toward(l.green(), 0), toward(l.blue(), 0),
                  toward(l.alpha(), 255));
}

QColor AppHueInk::tint(const AppHue& hue, const AppTheme& theme, qreal lightAlpha,
                       qreal darkAlpha) {
    // Starts from the light colour in both brightnesses, and the given alpha replaces the hue's
    // own. Blue is not swapped for the brand here.
    QColor c = hue.light();
    c.setAlphaF(static_cast<float>(theme.isDark() ? darkAlpha : lightAlpha));
    return c;
}

QColor AppHueInk::brandMark(const AppHue& hue, const AppTheme& theme) {
    if (isBlue(hue)) {
        const BrandPalette& p = AppPalette::current();
        return theme.isDark() ? p.primaryLight : p.brand;
    }
    return hue.mark(theme.brightness);
}

QColor AppHueInk::brandWash(const AppHue& hue, const AppTheme& theme) {
    return isBlue(hue) ? theme.tokens->brandSoft : hue.wash(theme.brightness);
}

QList<BoxShadow> V2Shadows::card() {
    // fromRgba() keeps the leading byte as alpha, here 10 of 255 or about 4 %; fromRgb() would
    // make the shadow opaque.
    return {BoxShadow{QColor::fromRgba(0x0A1E2A38), QPointF(0, 2), 6, 0}};
}

QList<BoxShadow> V2Shadows::navBar() {
    return {BoxShadow{QColor::fromRgba(0x141E2A38), QPointF(0, 4), 14, 0}};
}

ShadowList V2Shadows::of(const AppTheme& theme, const QList<BoxShadow>& shadows) {
    return AppShadows::of(theme.brightness, shadows);
}

QColor V2Bands::hairline(const AppTheme& theme) {
    const BrandPalette& p = AppPalette::current();
    return theme.isDark() ? p.dividerDark : p.brandPale;
}

BoxDecoration V2Bands::bar(const AppTheme& theme, Qt::LayoutDirection dir) {
    BoxDecoration d;
    if (theme.isDark())
        d.color = AppPalette::current().surfaceAltDark;
    else
        d.gradient = AppGradients::brandBand(dir);
    BoxBorder border;
    border.bottom = BorderSide{hairline(theme), 1};
    d.border = border;
    return d;
}

BoxDecoration V2Bands::hero(const AppTheme& theme, Qt::LayoutDirection dir) {
    BoxDecoration d = bar(theme, dir);
    // Four equal sides make paintBoxDecoration() stroke a rounded outline; the bottom line alone
    // would be a straight strip that ignores the radius.
    d.border = BoxBorder::all({hairline(theme), 1});
    d.radius = 24;
    return d;
}

BoxDecoration V2Surfaces::card(const AppTheme& theme, bool elevated) {
    BoxDecoration d;
    d.color = theme.scheme.surface;
    d.radius = 16;
    d.border = BoxBorder::all({theme.tokens->hairline, 1});
    if (elevated)
        d.shadows = V2Shadows::of(theme);
    return d;
}

} // namespace orva::ui
