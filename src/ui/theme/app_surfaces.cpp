#include "ui/theme/app_surfaces.h"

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
    const ColorPair& pair =
        list[static_cast<qsizetype>(std::llabs(static_cast<long long>(n)) % list.size())];
    return horizontalGradient(pair.start, pair.end, dir);
}

ShadowList AppShadows::of(Brightness brightness, const QList<BoxShadow>& shadows) {
    if (brightness == Brightness::dark)
        return std::nullopt;
    return shadows;
}

QColor AppSurfaces::wash(Brightness brightness, const QColor& color) {
    QColor c = color;
    c.setAlphaF(brightness == Brightness::dark ? 0.22f : 0.12f);
    return c;
}

} // namespace orva::ui
