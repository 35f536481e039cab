/*
 * Supplies the extra colours that the named theme colours do not cover, as one set per brand and
 * brightness. The light and dark accessors go through a shared cache that builds a set on first
 * use and then keeps handing out the same object. Blending never touches a cached set: lerp()
 * returns a new value, with lerpColor() doing the arithmetic for each colour.
 */
#include "ui/theme/app_tokens.h"

#include "core/theme/app_palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace orva::ui {

namespace {

QColor argb(QRgb v) {
    return QColor::fromRgba(v);
}
QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}
QColor onBrandWhite() {
    return QColor::fromRgb(0xFFFFFF);
}
// Sets are never replaced once built, so the returned reference stays valid for callers that keep
// its address, as AppTheme does. The key is brand and brightness only: different palette values
// under the same brand would not cause a rebuild.
const AppTokens& cached(bool darkSet) {
    // One slot per brand. The index is not range-checked, so a seventh brand needs a larger array.
    static std::array<std::unique_ptr<const AppTokens>, 6> lights, darks;
    auto& slot =
        (darkSet ? darks : lights)[static_cast<std::size_t>(core::AppPalette::currentBrand())];
    if (!slot) {
        const BrandPalette& p = AppPalette::current();
        slot = std::make_unique<const AppTokens>(darkSet ? AppTokens::buildDark(p)
                                                         : AppTokens::buildLight(p));
    }
    return *slot;
}

} // namespace

// Blends red, green, blue and alpha independently, without weighting by alpha. NaN gives the
// target colour, as rounding it to an integer would have no meaning.
QColor lerpColor(const QColor& a, const QColor& b, double t) {
    if (std::isnan(t))
        return b;
    const auto ch = [t](int x, int y) {
        // Half of 0 to 255 is 127.5 and rounds to 128. The clamp matters when t lies outside 0 to
        // 1: t = 1.2 would give 306, held at 255.
        return std::clamp(static_cast<int>(std::lround(x + (y - x) * t)), 0, 255);
    };
    return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()),
                  ch(a.alpha(), b.alpha()));
}

// Positional in the field order of AppTokens, the order lerp() also follows; nearly all fields are
// colours, so a misplaced entry compiles unnoticed. The washes carry alpha 0x1F, 31 of 255 or
// about 0.12, the light strength of AppSurfaces::wash().
AppTokens AppTokens::buildLight(const BrandPalette& p) {
    return {p.textMuted,
            p.textTertiary,
            p.primaryDark,
            p.brand200,
            p.brand100,
            p.divider,
            withAlpha(successGreen(), 0x1F),
            withAlpha(dangerRed(), 0x1F),
            argb(0x1FF59E0B),
            QColor::fromRgb(0xEEF3FA),
            QColor::fromRgb(0xD5DEEA),
            QColor::fromRgb(0xFFF6E5),
            QColor::fromRgb(0x8A5A00),
            QColor::fromRgb(0xDCF5E7),
            QColor::fromRgb(0x167A44),
            QColor::fromRgb(0xFEF1D9),
            QColor::fromRgb(0xA14A06),
            QColor::fromRgb(0xFDE6E8),
            QColor::fromRgb(0xC0292F),
            p.brand50,
            p.brandPale,
            p.primaryDark,
            p.brand,
            {{p.brandPale, p.brand200},
             {p.accent200, p.accentPale},
             {p.brandPale, p.brand100},
             {p.primarySoft, p.brand200}},
            p.ink,
            p.brandPale,
            dangerRed(),
            successGreen(),
            onBrandWhite(),
            warningAmber()};
}

// Same order as buildLight(). The washes are stronger here, 0x38 or 56 of 255, about 0.22, and
// danger is a lighter red than the dangerRed() behind its wash.
AppTokens AppTokens::buildDark(const BrandPalette& p) {
    return {QColor::fromRgb(0x7D8DA8),
            QColor::fromRgb(0x7D8DA8),
            p.primaryLight,
            p.primarySoftDark,
            p.surfaceAltDark,
            p.dividerDark,
            withAlpha(successGreen(), 0x38),
            withAlpha(dangerRed(), 0x38),
            argb(0x38F59E0B),
            QColor::fromRgb(0x0F1D36),
            QColor::fromRgb(0x060D1C),
            QColor::fromRgb(0x3A2E14),
            QColor::fromRgb(0xFCD34D),
            QColor::fromRgb(0x14352A),
            QColor::fromRgb(0x6EE7A0),
            QColor::fromRgb(0x3A2A1C),
            QColor::fromRgb(0xFDBA74),
            QColor::fromRgb(0x3D1F25),
            QColor::fromRgb(0xFCA5A5),
            p.surfaceAltDark,
            p.sheetBorderDark,
            p.primaryLight,
            p.sheetRuleDark,
            p.sectionGradientsDark,
            QColor::fromRgb(0xE6EDF8),
            p.formulaBorderDark,
            QColor::fromRgb(0xF87171),
            successGreen(),
            onBrandWhite(),
            warningAmber()};
}

const AppTokens& AppTokens::light() {
    return cached(false);
}

const AppTokens& AppTokens::dark() {
    return cached(true);
}

AppTokens AppTokens::lerp(const AppTokens* other, double t) const {
    // With nothing to blend towards, the result is a plain copy of this set, whatever t is.
    if (!other)
        return *this;
    const AppTokens& o = *other;
    const auto m = [t](const QColor& a, const QColor& b) { return lerpColor(a, b, t); };
    // The gradients are a list, so they switch whole instead of blending entry by entry. The
    // switch falls at 0.5, as in AppTheme::lerp(), and NaN takes the other set, in line with
    // lerpColor().
    const bool takeOther = std::isnan(t) || t >= 0.5;
    return {m(textMuted, o.textMuted),     m(textTertiary, o.textTertiary),
            m(brandInk, o.brandInk),       m(brandSoft, o.brandSoft),
            m(softFill, o.softFill),       m(hairline, o.hairline),
            m(successWash, o.successWash), m(dangerWash, o.dangerWash),
            m(warningWash, o.warningWash), m(stageTop, o.stageTop),
            m(stageBottom, o.stageBottom), m(noticeBg, o.noticeBg),
            m(noticeInk, o.noticeInk),     m(positiveBg, o.positiveBg),
            m(positiveInk, o.positiveInk), m(cautionBg, o.cautionBg),
            m(cautionInk, o.cautionInk),   m(negativeBg, o.negativeBg),
            m(negativeInk, o.negativeInk), m(sheetFill, o.sheetFill),
            m(sheetBorder, o.sheetBorder), m(sheetAccent, o.sheetAccent),
            m(sheetRule, o.sheetRule),     takeOther ? o.sectionGradients : sectionGradients,
            m(sectionInk, o.sectionInk),   m(formulaBorder, o.formulaBorder),
            m(danger, o.danger),           m(success, o.success),
            m(onBrand, o.onBrand),         m(warning, o.warning)};
}

} // namespace orva::ui
