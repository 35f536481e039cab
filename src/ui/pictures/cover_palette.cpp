/*
 * Derives the fainter palette variant and a hash that covers each field compared by equality.
 */
#include "ui/pictures/cover_palette.h"

#include <QHashFunctions>

#include <algorithm>

namespace orva::ui {

CoverPalette CoverPalette::withMotifScaled() const {
    CoverPalette scaled = *this;
    // An ink alpha of 0.22 becomes 0.099; ground, tile and glyph colours stay as they are.
    scaled.motifInk.setAlphaF(std::clamp(motifInk.alphaF() * 0.45, 0.0, 1.0));
    scaled.intensity = std::clamp(intensity * 0.45, 0.0, 1.0);
    return scaled;
}

size_t qHash(const CoverPalette& p, size_t seed) {
    return qHashMulti(seed, p.groundStart.rgba(), p.groundEnd.rgba(), p.motifInk.rgba(),
                      p.tileFill.rgba(), p.tileBorder.rgba(), p.glyphInk.rgba(), p.softWash.rgba(),
                      p.intensity);
}

} // namespace orva::ui
