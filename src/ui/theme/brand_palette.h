#pragma once
// The colour set of each brand and the palette in effect. Palettes are constants; the brand
// in effect is core::AppPalette's, so every getter here reads it at the moment of the call.

#include "core/theme/app_brand.h"

#include <QColor>
#include <QList>

namespace orva::ui {

// A two-colour gradient, start to end.
struct ColorPair {
    QColor start;
    QColor end;
    bool operator==(const ColorPair&) const = default;
};

struct BrandPalette {
    QColor brand, brand600, brandPale, brand200, brand100, brand50;
    QColor ink, primary, primaryDark, primaryLight, navy, navyDeep;
    QColor accent, accentPale, accentLight;
    QColor textSecondary, textTertiary, textMuted, divider, disabled;
    QColor accent200, primarySoft;
    QColor backgroundDark, surfaceDark, surfaceAltDark, dividerDark, primarySoftDark;
    QColor sheetBorderDark, sheetRuleDark, formulaBorderDark;
    QList<ColorPair> sectionGradientsDark; // four entries

    bool operator==(const BrandPalette&) const = default;
};

class AppPalette {
public:
    static const BrandPalette& of(core::AppBrand brand);
    // The palette of core::AppPalette's current brand.
    static const BrandPalette& current();
};

// One getter per palette colour, each reading the current palette; nothing is cached.
struct AppColors {
    static QColor brand() { return AppPalette::current().brand; }
    static QColor brand600() { return AppPalette::current().brand600; }
    static QColor brandPale() { return AppPalette::current().brandPale; }
    static QColor brand200() { return AppPalette::current().brand200; }
    static QColor brand100() { return AppPalette::current().brand100; }
    static QColor brand50() { return AppPalette::current().brand50; }
    static QColor ink() { return AppPalette::current().ink; }
    static QColor primary() { return AppPalette::current().primary; }
    static QColor primaryDark() { return AppPalette::current().primaryDark; }
    static QColor primaryLight() { return AppPalette::current().primaryLight; }
    static QColor navy() { return AppPalette::current().navy; }
    static QColor navyDeep() { return AppPalette::current().navyDeep; }
    static QColor accent() { return AppPalette::current().accent; }
    static QColor textSecondary() { return AppPalette::current().textSecondary; }
    static QColor textTertiary() { return AppPalette::current().textTertiary; }
    static QColor textMuted() { return AppPalette::current().textMuted; }
    static QColor divider() { return AppPalette::current().divider; }
    static QColor disabled() { return AppPalette::current().disabled; }
    static QColor backgroundDark() { return AppPalette::current().backgroundDark; }
    static QColor surfaceDark() { return AppPalette::current().surfaceDark; }
    static QColor surfaceAltDark() { return AppPalette::current().surfaceAltDark; }
    static QColor dividerDark() { return AppPalette::current().dividerDark; }
    static QColor primarySoftDark() { return AppPalette::current().primarySoftDark; }
};

} // namespace orva::ui
