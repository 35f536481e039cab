// The six brand palettes, the washes and the per-brand token sets with their interpolation.
#include "brand_guard.h"

#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_tokens.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orva::ui {
namespace {

using core::AppBrand;

// The table as the brand settings document it: one row per field, brands in enum order.
struct PaletteRow {
    // Used only in the failure message, to name the palette field that differs.
    const char* field;
    // A pointer to member, so that one loop can read a different field of the palette for each row
    // with `.*`.
    QColor BrandPalette::*member;
    // The column is the numeric value of the brand's enumerator: teal, the last one, reads the
    // sixth value. A change to the enum's order needs the same change in every row. The values are
    // 0xRRGGBB with no alpha.
    std::array<QRgb, 6> values;
};

const PaletteRow paletteTable[] = {
    {"brand", &BrandPalette::brand, {0x4F8FD3, 0x6B9A52, 0x9670D2, 0x2F6BE6, 0xB9802A, 0x2A968D}},
    {"brand600",
     &BrandPalette::brand600,
     {0x74A9DE, 0x8DBE72, 0xB195DE, 0x6E92F2, 0xD1A35A, 0x5DB4AC}},
    {"brandPale",
     &BrandPalette::brandPale,
     {0xB8D8F6, 0xA9D48F, 0xDAC6F3, 0xC7D2FB, 0xF0D8A8, 0xB3E2DD}},
    {"brand200",
     &BrandPalette::brand200,
     {0xE0EEFB, 0xD7EAC8, 0xF0E7FB, 0xE5EAFE, 0xFAEED6, 0xDDF2F0}},
    {"brand100",
     &BrandPalette::brand100,
     {0xEEF6FD, 0xE8F3DF, 0xF7F2FD, 0xF1F4FF, 0xFDF6E8, 0xEDF8F7}},
    {"brand50",
     &BrandPalette::brand50,
     {0xF7FBFE, 0xF2F8EE, 0xFBF9FE, 0xF8F9FF, 0xFEFBF4, 0xF6FCFB}},
    {"ink", &BrandPalette::ink, {0x1E2A38, 0x1D271B, 0x231D30, 0x161F3B, 0x2A2114, 0x152E2B}},
    {"primary",
     &BrandPalette::primary,
     {0x4278B1, 0x4C7D36, 0x7B55BF, 0x2558D6, 0x8F5F12, 0x1D746C}},
    {"primaryDark",
     &BrandPalette::primaryDark,
     {0x3B6B9E, 0x44702F, 0x6E4AAE, 0x2250C4, 0x7F5410, 0x1B6961}},
    {"primaryLight",
     &BrandPalette::primaryLight,
     {0x8EBEEB, 0xA9D48F, 0xC9B2F0, 0xA3B8F8, 0xEFC27E, 0x86D3CA}},
    {"navy", &BrandPalette::navy, {0x335D89, 0x2F5E1F, 0x583A8E, 0x1C3592, 0x5E4009, 0x14524C}},
    {"navyDeep",
     &BrandPalette::navyDeep,
     {0x2F567F, 0x295219, 0x4F3480, 0x182E80, 0x523808, 0x104842}},
    {"accent", &BrandPalette::accent, {0x2E93B5, 0x2E8C86, 0xB062B5, 0x1497D4, 0xB4532A, 0x3A78B5}},
    {"accentPale",
     &BrandPalette::accentPale,
     {0xE2F3F8, 0xDCEFED, 0xF6E8F6, 0xE0F2FB, 0xF8E7DF, 0xE3EEF8}},
    {"accentLight",
     &BrandPalette::accentLight,
     {0x6CC3DE, 0x6CC7BF, 0xDDA2E0, 0x5CC2EE, 0xE9A07F, 0x8DBDEB}},
    {"textSecondary",
     &BrandPalette::textSecondary,
     {0x4B5A6B, 0x4B5846, 0x544B66, 0x46516E, 0x594C38, 0x425758}},
    {"textTertiary",
     &BrandPalette::textTertiary,
     {0x5A6878, 0x5A6653, 0x655C77, 0x535E7B, 0x685B46, 0x516566}},
    {"textMuted",
     &BrandPalette::textMuted,
     {0x77889B, 0x7E8A77, 0x857C97, 0x73809E, 0x887B66, 0x718385}},
    {"divider",
     &BrandPalette::divider,
     {0xDCEAF7, 0xDDEBD2, 0xEAE1F6, 0xDDE3FA, 0xF2E6CF, 0xD7EEEB}},
    {"disabled",
     &BrandPalette::disabled,
     {0xB9CCE0, 0xBFD3B1, 0xD0C4E3, 0xB9C4EA, 0xDCCCAD, 0xB3D6D2}},
    {"accent200",
     &BrandPalette::accent200,
     {0xC3E3F1, 0xC4E3DF, 0xEDD3EE, 0xC2E6F7, 0xF4D9C8, 0xCFE2F3}},
    {"primarySoft",
     &BrandPalette::primarySoft,
     {0xC9DEF4, 0xCFE5C0, 0xE4D6F7, 0xCDD6FB, 0xF4E1BC, 0xC8EAE5}},
    {"backgroundDark",
     &BrandPalette::backgroundDark,
     {0x07101F, 0x0A140A, 0x10081E, 0x060A22, 0x130C03, 0x03100E}},
    {"surfaceDark",
     &BrandPalette::surfaceDark,
     {0x0F1B30, 0x121F12, 0x1C112E, 0x0E1433, 0x1F1609, 0x0A1C1A}},
    {"surfaceAltDark",
     &BrandPalette::surfaceAltDark,
     {0x16263F, 0x1A2B19, 0x25183D, 0x151D45, 0x2A1E0D, 0x112A27}},
    {"dividerDark",
     &BrandPalette::dividerDark,
     {0x243247, 0x263524, 0x312645, 0x222A4C, 0x3A2C17, 0x1E3835}},
    {"primarySoftDark",
     &BrandPalette::primarySoftDark,
     {0x16304F, 0x1E3A1A, 0x28194C, 0x162457, 0x382609, 0x0E3430}},
    {"sheetBorderDark",
     &BrandPalette::sheetBorderDark,
     {0x2C4A6E, 0x33522D, 0x412F6B, 0x2A3B78, 0x5A4220, 0x23514B}},
    {"sheetRuleDark",
     &BrandPalette::sheetRuleDark,
     {0x6CA8E0, 0x8CC46E, 0x8A72DA, 0x6E8FF0, 0xD9A24E, 0x5CC0B5}},
    {"formulaBorderDark",
     &BrandPalette::formulaBorderDark,
     {0x2A4A6E, 0x335030, 0x3F2D6B, 0x283A78, 0x574020, 0x214F49}},
};

// Indexed by brand, then by section, as start and end colours. Within a brand all four gradients
// end in the same colour, its surfaceAltDark from the table above, so a change there has to be
// made here as well.
const std::pair<QRgb, QRgb> darkSectionGradients[6][4] = {
    {{0x1E3A66, 0x16263F}, {0x123E5C, 0x16263F}, {0x14424A, 0x16263F}, {0x173F57, 0x16263F}},
    {{0x1F3A1C, 0x1A2B19}, {0x173A33, 0x1A2B19}, {0x1D3A26, 0x1A2B19}, {0x22402A, 0x1A2B19}},
    {{0x36245E, 0x25183D}, {0x40214F, 0x25183D}, {0x2F2350, 0x25183D}, {0x3A2758, 0x25183D}},
    {{0x1C2B6E, 0x151D45}, {0x0E3064, 0x151D45}, {0x103A50, 0x151D45}, {0x14335E, 0x151D45}},
    {{0x4A3410, 0x2A1E0D}, {0x4A2A18, 0x2A1E0D}, {0x3E3014, 0x2A1E0D}, {0x463316, 0x2A1E0D}},
    {{0x164A44, 0x112A27}, {0x173F57, 0x112A27}, {0x14424A, 0x112A27}, {0x1A4640, 0x112A27}},
};

// Reads each palette through AppPalette::of, which takes the brand as an argument, so the current
// brand is neither used nor changed.
TEST(BrandPaletteTest, EveryBrandMatchesTheTable) {
    for (const PaletteRow& row : paletteTable) {
        for (AppBrand brand : core::appBrands) {
            const auto i = static_cast<std::size_t>(brand);
            // fromRgb makes the expected colour opaque whatever the top byte holds, and QColor's
            // comparison includes alpha. A palette field that was not fully opaque would therefore
            // fail even with the right red, green and blue.
            EXPECT_EQ(AppPalette::of(brand).*row.member, QColor::fromRgb(row.values[i]))
                << row.field << " of " << core::memberName(brand).toStdString();
        }
    }
    for (AppBrand brand : core::appBrands) {
        const auto& list = AppPalette::of(brand).sectionGradientsDark;
        const auto& want = darkSectionGradients[static_cast<std::size_t>(brand)];
        // An ASSERT, because the loop below indexes entries 0 to 3 and must not run on a shorter
        // list.
        ASSERT_EQ(list.size(), 4);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(list[k].start, QColor::fromRgb(want[k].first));
            EXPECT_EQ(list[k].end, QColor::fromRgb(want[k].second));
        }
    }
}

// The first line expects the first column's brand colour before any brand is set, so it depends on
// the fixture starting from that brand. The calls after the switch must give teal's values without
// anything being rebuilt.
TEST_F(BrandGuard, CurrentPaletteAndColorsFollowTheBrandAtEachCall) {
    EXPECT_EQ(AppColors::brand(), QColor(0x4F8FD3));
    core::AppPalette::setCurrentBrand(AppBrand::teal);
    EXPECT_EQ(AppColors::brand(), QColor(0x2A968D));
    EXPECT_EQ(AppColors::primarySoftDark(), QColor(0x0E3430));
    // Compares addresses: current() refers to the one palette object of the brand and doesn't
    // return a copy.
    EXPECT_EQ(&AppPalette::current(), &AppPalette::of(AppBrand::teal));
}

TEST(AppSurfacesTest, WashReplacesAlphaInsteadOfScalingIt) {
    const QColor opaque(0x2F6BE6);
    const QColor light = AppSurfaces::wash(Brightness::light, opaque);
    // The tolerance leaves room for alpha kept in 8 bits: 0.12 * 255 = 30.6 rounds to 31, which
    // reads back as about 0.1216.
    EXPECT_NEAR(light.alphaF(), 0.12, 0.003);
    // rgb() reports the colour as opaque, so this compares red, green and blue and ignores the new
    // alpha.
    EXPECT_EQ(light.rgb(), opaque.rgb());
    EXPECT_NEAR(AppSurfaces::wash(Brightness::dark, opaque).alphaF(), 0.22, 0.003);
    // A half-transparent colour gets 0.12 too, not 0.06.
    QColor half = opaque;
    half.setAlphaF(0.5f);
    EXPECT_NEAR(AppSurfaces::wash(Brightness::light, half).alphaF(), 0.12, 0.003);
}

TEST(AppShadowsTest, LightKeepsTheListDarkHasNone) {
    const QList<BoxShadow> list{{QColor(0, 0, 0, 20), QPointF(0, 4), 12, 0}};
    // The result is an optional: in light it holds the list unchanged, in dark it is empty, which
    // is not the same as holding an empty list.
    EXPECT_EQ(AppShadows::of(Brightness::light, list), list);
    EXPECT_FALSE(AppShadows::of(Brightness::dark, list).has_value());
}

TEST_F(BrandGuard, GradientsFollowDirectionAndBrand) {
    core::AppPalette::setCurrentBrand(AppBrand::physics);
    // The points lie in a unit square, (0, 0) being the top left and (1, 1) the bottom right. RTL
    // swaps x between 0 and 1 and keeps y, so the diagonal still runs downwards but starts at the
    // top right. The colours stay in their order, brand100 to brand200.
    const GradientOptions ltr = AppGradients::brandBand(Qt::LeftToRight);
    EXPECT_EQ(ltr.begin, QPointF(0, 0));
    EXPECT_EQ(ltr.end, QPointF(1, 1));
    EXPECT_EQ(ltr.startColor, QColor(0xF1F4FF));
    EXPECT_EQ(ltr.endColor, QColor(0xE5EAFE));
    const GradientOptions rtl = AppGradients::brandBand(Qt::RightToLeft);
    EXPECT_EQ(rtl.begin, QPointF(1, 0));
    EXPECT_EQ(rtl.end, QPointF(0, 1));
    // The rail is horizontal, as y stays at 0.5, and starts at the right edge in RTL. It runs from
    // brand to brand600.
    const GradientOptions rail = AppGradients::splashRail(Qt::RightToLeft);
    EXPECT_EQ(rail.begin, QPointF(1, 0.5));
    EXPECT_EQ(rail.startColor, QColor(0x2F6BE6));
    EXPECT_EQ(rail.endColor, QColor(0x6E92F2));
    // The pair is primary first, then brand, in the physics column of the table.
    EXPECT_EQ(AppGradients::yearColors(), std::pair(QColor(0x2558D6), QColor(0x2F6BE6)));
}

TEST_F(BrandGuard, TokenSetsAreCachedPerBrand) {
    core::AppPalette::setCurrentBrand(AppBrand::green);
    // Keeps the address, not a copy. The checks below rely on green's set staying where it is
    // while the sets of another brand are built.
    const AppTokens* first = &AppTokens::light();
    EXPECT_EQ(&AppTokens::light(), first);
    EXPECT_EQ(first->brandInk, QColor(0x44702F));
    core::AppPalette::setCurrentBrand(AppBrand::amber);
    EXPECT_NE(&AppTokens::light(), first);
    // The value is checked beside the address: both brandInk colours are the primaryDark of their
    // brand, so a new object filled from the old palette would fail.
    EXPECT_EQ(AppTokens::light().brandInk, QColor(0x7F5410));
    // Light and dark are separate objects for the same brand.
    EXPECT_NE(&AppTokens::dark(), &AppTokens::light());
    core::AppPalette::setCurrentBrand(AppBrand::green);
    EXPECT_EQ(&AppTokens::light(), first); // switching back reuses the set
}

TEST_F(BrandGuard, TokenColumnsReadTheRightPaletteFields) {
    // Set before the three references are taken, since current(), light() and dark() each pick
    // their object by the current brand.
    core::AppPalette::setCurrentBrand(AppBrand::violet);
    const BrandPalette& p = AppPalette::current();
    const AppTokens& l = AppTokens::light();
    const AppTokens& d = AppTokens::dark();
    // Actual token first, expected colour second. Most tokens come from a palette field, often a
    // different one for light and dark: brandInk is primaryDark in light and primaryLight in dark.
    // The washes are written 0xAARRGGBB through fromRgba, which keeps the alpha: 0x1F is 31/255,
    // about 0.12, and 0x38 is 56/255, about 0.22. The dark danger wash is made from the light
    // theme's red, not from the paler dark one.
    const std::pair<QColor, QColor> cases[] = {
        {l.textMuted, p.textMuted},
        {l.textTertiary, p.textTertiary},
        {l.brandInk, p.primaryDark},
        {l.brandSoft, p.brand200},
        {l.softFill, p.brand100},
        {l.hairline, p.divider},
        {l.sheetFill, p.brand50},
        {l.sheetBorder, p.brandPale},
        {l.sheetAccent, p.primaryDark},
        {l.sheetRule, p.brand},
        {l.sectionInk, p.ink},
        {l.formulaBorder, p.brandPale},
        {d.brandInk, p.primaryLight},
        {d.brandSoft, p.primarySoftDark},
        {d.softFill, p.surfaceAltDark},
        {d.hairline, p.dividerDark},
        {d.sheetFill, p.surfaceAltDark},
        {d.sheetBorder, p.sheetBorderDark},
        {d.sheetAccent, p.primaryLight},
        {d.sheetRule, p.sheetRuleDark},
        {d.formulaBorder, p.formulaBorderDark},
        {d.sectionInk, QColor(0xE6EDF8)},
        {l.successWash, QColor::fromRgba(0x1F16A34A)},
        {d.dangerWash, QColor::fromRgba(0x38DC2626)},
        {l.danger, QColor(0xDC2626)},
        {d.danger, QColor(0xF87171)},
        {l.danger, dangerRed()},
        {l.success, QColor(0x16A34A)},
        {d.success, QColor(0x16A34A)},
        {l.onBrand, QColor(0xFFFFFF)},
        {d.onBrand, QColor(0xFFFFFF)},
    };
    // The pairs carry no label, so the message gives the index, counted from 0 at the top of the
    // list.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
    // The order counts, not just the set of pairs: sectionBar picks an entry by its index. The
    // light list is put together from palette fields, while the dark one is the palette's own
    // list.
    const QList<ColorPair> lightBars{{p.brandPale, p.brand200},
                                     {p.accent200, p.accentPale},
                                     {p.brandPale, p.brand100},
                                     {p.primarySoft, p.brand200}};
    EXPECT_EQ(l.sectionGradients, lightBars);
    EXPECT_EQ(d.sectionGradients, p.sectionGradientsDark);
}

TEST_F(BrandGuard, DarkMutedAndTertiaryAreOneGreyForEveryBrand) {
    for (AppBrand brand : core::appBrands) {
        // dark() follows the current brand, so the brand has to be switched on each pass;
        // otherwise the loop would look at one token set again and again.
        core::AppPalette::setCurrentBrand(brand);
        EXPECT_EQ(AppTokens::dark().textMuted, QColor(0x7D8DA8));
        EXPECT_EQ(AppTokens::dark().textTertiary, QColor(0x7D8DA8));
    }
}

TEST_F(BrandGuard, LerpInterpolatesColoursAndSwitchesGradientsAtHalf) {
    // The build functions take their palette as an argument, so the two ends can differ in brand
    // and in brightness at once, whatever brand is current.
    const AppTokens a = AppTokens::buildLight(AppPalette::of(AppBrand::blue));
    const AppTokens b = AppTokens::buildDark(AppPalette::of(AppBrand::amber));
    // At both ends the result must equal the whole set exactly, with no rounding left over in a
    // channel.
    EXPECT_EQ(a.lerp(&b, 0.0), a);
    EXPECT_EQ(a.lerp(&b, 1.0), b);
    // Without a far set the near one comes back unchanged, even at 0.7, where the gradients would
    // otherwise already have switched.
    EXPECT_EQ(a.lerp(nullptr, 0.7), a);
    // The gradient list isn't blended: below 0.5 it is the near set's, from 0.5 on the far set's.
    // A NaN is not below 0.5, as any comparison with it is false, so it gives the far list.
    EXPECT_EQ(a.lerp(&b, 0.49).sectionGradients, a.sectionGradients);
    EXPECT_EQ(a.lerp(&b, 0.5).sectionGradients, b.sectionGradients);
    EXPECT_EQ(a.lerp(&b, std::nan("")).sectionGradients, b.sectionGradients);
    // Per channel, alpha included: the washes go from 0x1F to 0x38.
    const AppTokens mid = a.lerp(&b, 0.5);
    // The added 1 makes the integer division round a half up: (31 + 56 + 1) / 2 = 44, for a true
    // middle of 43.5.
    EXPECT_EQ(mid.successWash.alpha(), (0x1F + 0x38 + 1) / 2);
    // Red adds up to an even 468, so the extra 1 is cut off and 234 remains. Green and blue add up
    // to 151 and round up from 75.5 to 76.
    EXPECT_EQ(mid.danger,
              QColor((0xDC + 0xF8 + 1) / 2, (0x26 + 0x71 + 1) / 2, (0x26 + 0x71 + 1) / 2));
}

TEST_F(BrandGuard, SuccessAndOnBrandTakePartInLerpAndEquality) {
    // Both are one colour in either brightness, so give the far set other values.
    const AppTokens a = AppTokens::buildLight(AppPalette::of(AppBrand::blue));
    // A copy with two fields changed, so the inequality below can come only from `success` and
    // `onBrand`. If the comparison left both of them out, the sets would count as equal.
    AppTokens b = a;
    b.success = QColor(Qt::black);
    b.onBrand = QColor(0x204060);
    EXPECT_NE(a, b);
    const AppTokens end = a.lerp(&b, 1.0);
    EXPECT_EQ(end.success, b.success);
    EXPECT_EQ(end.onBrand, b.onBrand);
    const AppTokens mid = a.lerp(&b, 0.5);
    // Halfway to black, with halves rounded up: 22 gives 11, 163 gives 82 and 74 gives 37.
    EXPECT_EQ(mid.success, QColor((0x16 + 1) / 2, (0xA3 + 1) / 2, (0x4A + 1) / 2));
    // Each channel of white meets a different value, so swapped channels would show: 255 with 32,
    // 64 and 96 gives 144, 160 and 176.
    EXPECT_EQ(mid.onBrand,
              QColor((0xFF + 0x20 + 1) / 2, (0xFF + 0x40 + 1) / 2, (0xFF + 0x60 + 1) / 2));
}

TEST_F(BrandGuard, SectionBarPicksTheAbsoluteNumberModuloFour) {
    const AppTokens& t = AppTokens::light();
    // The sign goes before the remainder is taken: -5 becomes 5 and picks entry 1. In C++ -5 % 4
    // is -1, which would index before the start of the list. The numbers 4 and 7 check the wrap
    // past the last entry.
    const struct {
        int n;
        int entry;
    } cases[] = {{0, 0}, {1, 1}, {4, 0}, {-5, 1}, {7, 3}, {-2, 2}};
    for (const auto& c : cases) {
        // The expected colours are read from the same token set that is passed in, so the test
        // holds for whichever brand is current.
        const GradientOptions g = AppGradients::sectionBar(c.n, t, Qt::LeftToRight);
        EXPECT_EQ(g.startColor, t.sectionGradients[c.entry].start) << c.n;
        EXPECT_EQ(g.endColor, t.sectionGradients[c.entry].end) << c.n;
    }
    // A section bar runs level at mid height, so RTL only swaps its two ends: it starts at the
    // right edge and stops at the left.
    const GradientOptions rtl = AppGradients::sectionBar(1, t, Qt::RightToLeft);
    EXPECT_EQ(rtl.begin, QPointF(1, 0.5));
    EXPECT_EQ(rtl.end, QPointF(0, 0.5));
}

} // namespace
} // namespace orva::ui
