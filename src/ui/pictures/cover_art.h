#pragma once
// The generated cover of an item without a picture of its own: a two-colour ground, a faint
// motif of its domain drawn from a seed, and a tile with its glyph.

#include "ui/theme/app_hues.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/brand_palette.h"

#include <QList>
#include <QString>

#include <optional>

namespace orva::ui {

struct CoverPalette;

// Index order is part of the cover's identity.
enum class CoverMotif {
    none,
    mechanics,
    chemistry,
    electricity,
    optics,
    nuclear,
    heat,
    waves,
    constellation
};
enum class CoverTone { soft };

// "CoverMotif.optics".
QString coverMotifText(CoverMotif motif);

struct CoverArt {
    AppHue hue;                      // for the views around the art; the painting does not read it
    std::optional<ColorPair> colors; // start: the palette's base colour
    std::optional<QString> glyph;    // none: "flask"
    CoverMotif motif = CoverMotif::none;
    CoverTone tone = CoverTone::soft;
    int seed = 0; // 0 .. 2^30 - 1

    bool operator==(const CoverArt&) const = default;

    static CoverArt unit(const std::optional<QString>& hueName,
                         const std::optional<QString>& category,
                         const std::optional<QString>& glyph);
    static int seedOf(const QList<std::optional<QString>>& texts);
    static CoverMotif motifFor(const std::optional<QString>& category);
    static CoverPalette paletteOf(const CoverArt& art, Brightness brightness);
    // The icon of a glyph that has no drawing of its own.
    static MaterialIcon iconFor(QStringView glyph);
};

} // namespace orva::ui
