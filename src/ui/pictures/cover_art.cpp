/*
 * Describes an item's generated cover as a value and derives its colours and icon. CoverArt::unit
 * looks the category up in one table, which supplies both the motif and the hue to fall back on,
 * and hashes the three texts to the seed that later drives the motif's random draws. Brightness
 * and brand enter only in paletteOf, so the art from unit can be kept while the theme changes.
 */
#include "ui/pictures/cover_art.h"

#include "ui/pictures/cover_palette.h"
#include "ui/theme/app_tokens.h"

#include <array>

namespace orva::ui {

namespace {

struct CoverDomain {
    const char16_t* category;
    const char16_t* hue;
    CoverMotif motif;
};

constexpr std::array<CoverDomain, 7> coverDomains{{
    {u"chemistry", u"sky", CoverMotif::chemistry},
    {u"mechanics", u"green", CoverMotif::mechanics},
    {u"electricity", u"red", CoverMotif::electricity},
    {u"optics", u"indigo", CoverMotif::optics},
    {u"nuclear", u"violet", CoverMotif::nuclear},
    {u"heat", u"orange", CoverMotif::heat},
    {u"waves", u"teal", CoverMotif::waves},
}};

// The match is exact and case-sensitive; a missing or unknown category gives nullptr, which
// callers turn into the blue hue and no motif.
const CoverDomain* coverDomainOf(const std::optional<QString>& category) {
    if (!category)
        return nullptr;
    for (const CoverDomain& d : coverDomains)
        if (*category == QStringView(d.category))
            return &d;
    return nullptr;
}

QColor coverWithAlpha(QColor c, double alpha) {
    c.setAlphaF(alpha);
    return c;
}

// Each channel, alpha included, 35 % of the way to opaque white.
QColor coverTowardWhite(const QColor& c) {
    // A channel of 0.2 becomes 0.2 + 0.8 * 0.35 = 0.48, and 1 stays 1.
    const auto up = [](float x) { return x + (1 - x) * 0.35f; };
    return QColor::fromRgbF(up(c.redF()), up(c.greenF()), up(c.blueF()), up(c.alphaF()));
}

} // namespace

QString coverMotifText(CoverMotif motif) {
    static const char* const names[] = {"none",        "mechanics", "chemistry",
                                        "electricity", "optics",    "nuclear",
                                        "heat",        "waves",     "constellation"};
    // The enumerator's value is the index, so the names must stay in the order of CoverMotif and a
    // new motif needs its name here.
    return QStringLiteral("CoverMotif.") + QLatin1String(names[static_cast<int>(motif)]);
}

CoverArt CoverArt::unit(const std::optional<QString>& hueName,
                        const std::optional<QString>& category,
                        const std::optional<QString>& glyph) {
    const CoverDomain* domain = coverDomainOf(category);
    const AppHue* fallback =
        AppHues::byName(domain ? QStringView(domain->hue) : QStringView(u"blue"));
    CoverArt art;
    art.hue = AppHues::resolve(hueName, fallback ? *fallback : AppHue{});
    art.motif = motifFor(category);
    // The seed takes the hue name as given, not the resolved hue. The trailing nullopt still adds
    // a separator step, so dropping it or reordering the texts would change the drawings.
    art.seed = seedOf({category, hueName, glyph, std::nullopt});
    art.glyph = glyph;
    return art;
}

int CoverArt::seedOf(const QList<std::optional<QString>>& texts) {
    quint32 h = 17;
    for (const auto& text : texts) {
        // A missing text hashes like an empty one: a list holding just one gives 17 * 31 + 7 =
        // 534. The multiplication may wrap at 32 bits, which is harmless because only the low 30
        // are kept.
        if (text)
            for (QChar c : *text)
                h = (h * 31u + c.unicode()) & 0x3FFFFFFFu;
        h = (h * 31u + 7u) & 0x3FFFFFFFu;
    }
    return static_cast<int>(h);
}

CoverMotif CoverArt::motifFor(const std::optional<QString>& category) {
    const CoverDomain* domain = coverDomainOf(category);
    return domain ? domain->motif : CoverMotif::none;
}

CoverPalette CoverArt::paletteOf(const CoverArt& art, Brightness brightness) {
    const BrandPalette& p = AppPalette::current();
    const QColor base = art.colors ? art.colors->start : p.brand;
    // Both returns fill CoverPalette by position, so they depend on its field order.
    if (brightness == Brightness::light)
        return {p.brand100,  p.brand200, coverWithAlpha(base, 0.22), lightSurface(),
                p.brandPale, base,       coverWithAlpha(base, 0.12), 0.28};
    const QColor lifted = coverTowardWhite(base);
    return {p.surfaceAltDark,
            lerpColor(p.surfaceAltDark, p.primarySoftDark, 0.6),
            coverWithAlpha(lifted, 0.16),
            p.surfaceDark,
            p.dividerDark,
            lifted,
            coverWithAlpha(lifted, 0.12),
            0.3};
}

MaterialIcon CoverArt::iconFor(QStringView glyph) {
    // Aliases are resolved first, so the table needs canonical names only.
    const QString name = AppIcons::canonical(glyph);
    static const std::array<std::pair<const char16_t*, const char*>, 7> icons{{
        {u"car", "directions_car_filled"},
        {u"flask", "science"},
        {u"thermometer", "thermostat"},
        {u"bolt", "bolt"},
        {u"gear_constellation", "settings_suggest"},
        {u"satellite", "satellite"},
        {u"cap", "school"},
    }};
    for (const auto& [g, icon] : icons)
        if (name == QStringView(g))
            return {QString::fromLatin1(icon), IconStyle::rounded};
    return AppIcons::material(name);
}

} // namespace orva::ui
