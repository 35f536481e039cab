/*
 * Draws strokes in two stages: segments are first merged into a byte mask of coverage, then the
 * mask is blended onto the canvas in one colour. A successful begin must come first; after it, any
 * number of addSegment calls followed by fill makes one stroke, and this can repeat on the same
 * canvas. The mask, the column range per row and the list of touched rows are shared by all steps.
 * Between strokes the mask is all zero and the ranges are empty, which lets the buffers be reused
 * without clearing them.
 */
#include "lab3d/engine/stroke_rasterizer.h"

#include "lab3d/engine/argb.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace orva::lab3d {

namespace {

using argb::byteMul;
using argb::premultiply;

} // namespace

bool StrokeRasterizer::begin(QImage& canvas, const QRect& clip) {
    // Must run before m_clip changes, because the old clip's width and left edge locate the mask
    // cells to be cleared.
    discard(); // a stroke left unfilled
    // Stays null if begin fails, which turns addSegment and fill into no-ops.
    m_bits = nullptr;
    if (canvas.isNull() || canvas.format() != QImage::Format_ARGB32_Premultiplied) {
        return false;
    }
    const QRect r = clip.intersected(canvas.rect());
    if (r.isEmpty()) {
        return false;
    }
    // This raw pointer is kept for later fills, so the image must stay alive and keep its pixel
    // buffer until the last of them.
    m_bits = reinterpret_cast<quint32*>(canvas.bits());
    m_stride = canvas.bytesPerLine() / 4;
    m_clip = r;
    const size_t pixels = size_t(r.width()) * size_t(r.height());
    // The mask only grows. A smaller clip uses the front of it with its own width as the row
    // pitch, which works because every cell is zero at this point.
    if (m_cover.size() < pixels) {
        m_cover.assign(pixels, 0);
    }
    if (m_lo.size() < size_t(r.height())) {
        m_lo.assign(size_t(r.height()), 1);
        m_hi.assign(size_t(r.height()), 0);
    }
    return true;
}

QRectF StrokeRasterizer::reach(double half) const {
    // Coverage ends at half + 0.5, so the margin leaves a further 1.5 pixels of slack: a half
    // width of 3 reaches 3.5 pixels and gets a margin of 5.
    const double m = half + 2;
    return QRectF(m_clip).adjusted(-m, -m, m, m);
}

// Narrows [t0, t1] one axis at a time. From (0, 0) to (10, 0) with a box of x 2..6 and y -1..1,
// the x axis gives 0.2..0.6 and the y axis changes nothing. On false, t0 and t1 are left at
// intermediate values.
bool StrokeRasterizer::clipToBox(QPointF a, QPointF b, double x0, double y0, double x1, double y1,
                                 double& t0, double& t1) {
    // Liang–Barsky against the four sides.
    t0 = 0;
    t1 = 1;
    const double d[2] = {b.x() - a.x(), b.y() - a.y()};
    const double lo[2] = {x0 - a.x(), y0 - a.y()};
    const double hi[2] = {x1 - a.x(), y1 - a.y()};
    for (int k = 0; k < 2; ++k) {
        // No movement along this axis: division is impossible, and the segment is either between
        // the two sides for its whole length or outside.
        if (d[k] == 0) {
            if (lo[k] > 0 || hi[k] < 0) {
                return false;
            }
            continue;
        }
        double u = lo[k] / d[k];
        double v = hi[k] / d[k];
        if (u > v) {
            std::swap(u, v);
        }
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (!(t0 <= t1)) {
            return false;
        }
    }
    return true;
}

void StrokeRasterizer::addSegment(QPointF a, QPointF b, double half, bool roundEnds) {
    // The negated comparison also turns away a NaN width. Infinite or NaN coordinates must not get
    // as far as the conversions to int below.
    if (!m_bits || !(half > 0) || !std::isfinite(a.x()) || !std::isfinite(a.y()) ||
        !std::isfinite(b.x()) || !std::isfinite(b.y())) {
        return;
    }
    // Cut far-away parts: what lies beyond the clip by more than the reach draws nothing, so the
    // cut ends (and their caps) stay out of sight.
    const QRectF box = reach(half);
    double t0 = 0;
    double t1 = 1;
    if (!clipToBox(a, b, box.left(), box.top(), box.right(), box.bottom(), t0, t1)) {
        return;
    }
    const QPointF d0 = b - a;
    const QPointF ca = a + d0 * t0;
    const QPointF cb = a + d0 * t1;
    // t0 remains exactly 0 and t1 exactly 1 unless a side cuts the segment, so comparing for
    // equality is reliable.
    const bool keepA = t0 == 0; // only real ends get flat-end coverage
    const bool keepB = t1 == 1;

    const double ax = ca.x(), ay = ca.y();
    const double dx = cb.x() - ax, dy = cb.y() - ay;
    const double len2 = dx * dx + dy * dy;
    const double len = std::sqrt(len2);
    if (!roundEnds && !(len > 0)) {
        return; // a square-ended segment without length covers nothing
    }
    // With round ends a segment without length is still drawn: a zero inverse makes along 0 for
    // each pixel, which leaves a disc around the point.
    const double inv2 = len2 > 0 ? 1 / len2 : 0;
    const double invLen = len > 0 ? 1 / len : 0;
    const double r = half + 0.5; // where coverage ends
    // Lines thinner than a pixel never reach full coverage: a half width of 0.3 peaks at 0.6,
    // stored as 153.
    const double full = std::min(1.0, 2 * half);
    const double minX = std::min(ax, cb.x()) - r, maxX = std::max(ax, cb.x()) + r;
    const double minY = std::min(ay, cb.y()) - r, maxY = std::max(ay, cb.y()) + r;
    const int rowFirst = std::max(m_clip.top(), int(std::floor(minY - 0.5)));
    const int rowLast = std::min(m_clip.bottom(), int(std::ceil(maxY - 0.5)));
    // Half the horizontal extent of the band around the line, for the rows' column ranges.
    const double across = std::abs(dy) > 1e-9 ? r * len / std::abs(dy) : 0;
    const double xPerRow = std::abs(dy) > 1e-9 ? dx / dy : 0;
    const int w = m_clip.width();
    for (int py = rowFirst; py <= rowLast; ++py) {
        const double cy = py + 0.5;
        double lo = minX;
        double hi = maxX;
        // For a slanted line, the columns shrink from the bounding box to the band around the line
        // at this row. With dx 3, dy 4 and r 2, the band reaches 2.5 pixels to each side of xc.
        // Nearly horizontal lines have across 0 and keep the box.
        if (across > 0) {
            const double xc = ax + (cy - ay) * xPerRow;
            lo = std::max(lo, xc - across);
            hi = std::min(hi, xc + across);
        }
        const int colFirst = std::max(m_clip.left(), int(std::floor(lo - 0.5)));
        const int colLast = std::min(m_clip.right(), int(std::ceil(hi - 0.5)));
        if (colFirst > colLast) {
            continue;
        }
        const int row = py - m_clip.top();
        quint8* cover = m_cover.data() + size_t(row) * size_t(w);
        const int left = m_clip.left();
        int touchedLo = colLast + 1;
        int touchedHi = colFirst - 1;
        const double ry = cy - ay;
        for (int px = colFirst; px <= colLast; ++px) {
            const double rx = px + 0.5 - ax;
            const double along = (rx * dx + ry * dy) * inv2;
            double c;
            if (roundEnds) {
                // Clamping picks the nearest point of the segment, so beyond an end the distance
                // is measured to the end point, which shapes the half disc.
                const double t = std::clamp(along, 0.0, 1.0);
                const double ex = rx - t * dx, ey = ry - t * dy;
                c = r - std::sqrt(ex * ex + ey * ey);
            } else {
                // The cross product divided by the length is the distance from the infinite line;
                // the two end tests then limit it lengthwise. A pixel centre exactly on an end
                // gets at most 0.5.
                c = r - std::abs(rx * dy - ry * dx) * invLen;
                const double s = along * len; // pixels from the first end
                if (keepA) {
                    c = std::min(c, s + 0.5);
                }
                if (keepB) {
                    c = std::min(c, len - s + 0.5);
                }
            }
            if (c <= 0) {
                continue;
            }
            const auto v = quint8(std::min(c, full) * 255 + 0.5);
            if (v == 0) {
                continue;
            }
            cover[px - left] = std::max(cover[px - left], v);
            touchedLo = std::min(touchedLo, px);
            touchedHi = px;
        }
        if (touchedLo > touchedHi) {
            continue;
        }
        // An inverted range marks a row this stroke has not touched yet, so each row enters the
        // list once.
        if (m_lo[size_t(row)] > m_hi[size_t(row)]) {
            m_rows.push_back(row);
            m_lo[size_t(row)] = touchedLo;
            m_hi[size_t(row)] = touchedHi;
        } else {
            m_lo[size_t(row)] = std::min(m_lo[size_t(row)], touchedLo);
            m_hi[size_t(row)] = std::max(m_hi[size_t(row)], touchedHi);
        }
    }
}

void StrokeRasterizer::fill(quint32 argb) {
    if (!m_bits) {
        return;
    }
    const quint32 src = premultiply(argb);
    const int w = m_clip.width();
    const int left = m_clip.left();
    for (int row : m_rows) {
        quint8* cover = m_cover.data() + size_t(row) * size_t(w);
        quint32* dst = m_bits + qsizetype(row + m_clip.top()) * m_stride;
        for (int x = m_lo[size_t(row)]; x <= m_hi[size_t(row)]; ++x) {
            const quint32 c = cover[x - left];
            if (c == 0) {
                continue;
            }
            // Zeroing each cell as it is read restores the empty mask for the next stroke in the
            // same pass.
            cover[x - left] = 0;
            // Scaling the premultiplied colour scales its alpha too: opaque white at coverage 128
            // becomes 0x80808080, and the destination keeps a weight of 127.
            const quint32 s = c == 255 ? src : byteMul(src, c);
            dst[x] = s + byteMul(dst[x], 255u - (s >> 24));
        }
        m_lo[size_t(row)] = 1;
        m_hi[size_t(row)] = 0;
    }
    m_rows.clear();
}

// Clears only the touched column range of each listed row, so dropping a stroke costs no more than
// its extent, and nothing when no row is listed.
void StrokeRasterizer::discard() {
    const int w = m_clip.width();
    for (int row : m_rows) {
        quint8* cover = m_cover.data() + size_t(row) * size_t(w);
        std::fill(cover + (m_lo[size_t(row)] - m_clip.left()),
                  cover + (m_hi[size_t(row)] - m_clip.left()) + 1, quint8(0));
        m_lo[size_t(row)] = 1;
        m_hi[size_t(row)] = 0;
    }
    m_rows.clear();
}

} // namespace orva::lab3d
