#pragma once
// The colours of one generated cover for the theme and brand in effect; compared by value so
// that an equal palette rebuilt on a theme pass does not repaint.

#include <QColor>

namespace orva::ui {

struct CoverPalette {
    QColor groundStart;
    QColor groundEnd;
    QColor motifInk; // every motif stroke and fill; the painter scales its alpha
    QColor tileFill;
    QColor tileBorder;
    QColor glyphInk;
    QColor softWash;
    double intensity = 0; // alpha of the optics spectrum

    bool operator==(const CoverPalette&) const = default;

    // The fainter variant of large hero covers: motif alpha and intensity at 0.45.
    CoverPalette withMotifScaled() const;
};

size_t qHash(const CoverPalette& palette, size_t seed = 0);

} // namespace orva::ui
