#pragma once
// Paints a cover's ground and motif, and keeps the result as an image so that a cover is drawn
// again only when its size, pixel ratio, palette, motif, seed or direction changes.

#include "ui/pictures/cover_art.h"
#include "ui/pictures/cover_palette.h"

#include <QImage>
#include <QSize>

#include <optional>

class QPainter;
class QSizeF;

namespace orva::ui {

struct CoverPainter {
    CoverPalette palette;
    CoverMotif motif = CoverMotif::none;
    int seed = 0;
    bool mirrored = false; // right to left: ground and motif mirrored, not the tile

    // Nothing for an empty size; no motif when the shorter side is under 24.
    void paint(QPainter& painter, const QSizeF& size) const;
    bool shouldRepaint(const CoverPainter& previous) const;
    bool operator==(const CoverPainter&) const = default;
};

// One cover's painted layer, remade only when what it shows changes.
class CoverLayer {
public:
    // The layer for `size` logical pixels at `dpr`.
    const QImage& image(const CoverPainter& painter, const QSize& size, qreal dpr);
    // How many times the layer was painted (for tests and the benchmark).
    int paints() const { return m_paints; }

private:
    std::optional<CoverPainter> m_painter;
    QSize m_size;
    qreal m_dpr = 0;
    QImage m_image;
    int m_paints = 0;
};

} // namespace orva::ui
