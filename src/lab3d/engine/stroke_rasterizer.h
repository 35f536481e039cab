#pragma once
// Antialiased thick lines for the renderer's overlay strokes, drawn straight into the frame.
// The segments of one stroke are gathered into a coverage mask, taking the larger coverage where
// they overlap (so joins and crossings are covered once, as a painter's stroked path is), and the
// mask is composited source-over in one colour. A pixel's coverage is estimated from the distance
// of its centre to the segment: full within half the width less half a pixel, falling linearly to
// none half a pixel beyond it. Only the touched pixels are visited, and nothing is allocated once
// the mask has grown to the frame. (For pens of one pixel or less the painter switches to its
// cosmetic lines, which spread a little less ink; the lab's overlay strokes are all wider.)
#include <QPointF>
#include <QRect>
#include <QtGlobal>

#include <vector>

class QImage;

namespace orva::lab3d {

class StrokeRasterizer {
public:
    // Starts strokes on a premultiplied ARGB32 canvas, limited to clip (device pixels); false
    // (and nothing drawn until the next begin) for another format or an empty clip.
    bool begin(QImage& canvas, const QRect& clip);
    // Adds a segment (device pixels) of half width `half`: with round ends a half disc caps each
    // end (round joins come free), without them the segment stops square at its end points.
    void addSegment(QPointF a, QPointF b, double half, bool roundEnds);
    // Composites the gathered coverage in `argb` (straight alpha) and clears it for the next one.
    void fill(quint32 argb);

    // The part [t0, t1] of the segment a → b within the box; false when none lies within.
    static bool clipToBox(QPointF a, QPointF b, double x0, double y0, double x1, double y1,
                          double& t0, double& t1);
    // The area a stroke of half width `half` can touch: the clip widened by it.
    QRectF reach(double half) const;

private:
    void discard();

    quint32* m_bits = nullptr;
    qsizetype m_stride = 0; // in pixels
    QRect m_clip;
    std::vector<quint8> m_cover; // clip-sized, zero outside a stroke in progress
    std::vector<int> m_lo;       // per clip row: first and last touched column
    std::vector<int> m_hi;       // (lo > hi: untouched)
    std::vector<int> m_rows;     // touched rows of the stroke in progress
};

} // namespace orva::lab3d
