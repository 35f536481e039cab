#include "lab3d/engine/triangle_setup.h"

#include "lab3d/engine/raster_spans.h"

namespace orva::lab3d::raster {

namespace {

// The steps of rasterSnapped. They run once per triangle (set-up) or once per row and span; they
// are forced inline so that the split costs nothing in the inner loop.
#define ORVA_RASTER_STEP [[gnu::always_inline]] inline

// A triangle in snapped coordinates, wound so that its doubled area is positive.
struct SnappedTriangle {
    qint64 X[3];
    qint64 Y[3];
    quint32 C[3];
    qint64 area;
};

// False for a triangle without area.
ORVA_RASTER_STEP bool orient(const qint64* xs, const qint64* ys, const quint32* colors,
                             SnappedTriangle& tri) {
    qint64* X = tri.X;
    qint64* Y = tri.Y;
    quint32* C = tri.C;
    for (int i = 0; i < 3; ++i) {
        X[i] = xs[i];
        Y[i] = ys[i];
        C[i] = colors[i];
    }
    tri.area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (tri.area == 0) {
        return false;
    }
    if (tri.area < 0) {
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        std::swap(C[1], C[2]);
        tri.area = -tri.area;
    }
    return true;
}

// False when no pixel of the box lies in the clip.
ORVA_RASTER_STEP bool pixelBox(const SnappedTriangle& tri, const Target& t, PixelBox& box) {
    const qint64 minX = std::min({tri.X[0], tri.X[1], tri.X[2]});
    const qint64 maxX = std::max({tri.X[0], tri.X[1], tri.X[2]});
    const qint64 minY = std::min({tri.Y[0], tri.Y[1], tri.Y[2]});
    const qint64 maxY = std::max({tri.Y[0], tri.Y[1], tri.Y[2]});
    // Pixel p is a candidate when its centre p·one + half lies within [min, max].
    auto firstPixel = [](qint64 lo) {
        const qint64 v = lo - kHalf;
        return v >= 0 ? (v + kOne - 1) / kOne : -((-v) / kOne);
    };
    auto lastPixel = [](qint64 hi) {
        const qint64 v = hi - kHalf;
        return v >= 0 ? v / kOne : -((-v + kOne - 1) / kOne);
    };
    box.px0 = std::max<qint64>(firstPixel(minX), t.x0);
    box.px1 = std::min<qint64>(lastPixel(maxX), t.x1 - 1);
    box.py0 = std::max<qint64>(firstPixel(minY), t.y0);
    box.py1 = std::min<qint64>(lastPixel(maxY), t.y1 - 1);
    return box.px0 <= box.px1 && box.py0 <= box.py1;
}

// Edge i runs from vertex i+1 to vertex i+2 and is positive on the side of vertex i. `bias` is 1
// where a centre exactly on the edge is outside (not a top or left edge).
ORVA_RASTER_STEP void setupEdges(const SnappedTriangle& tri, const PixelBox& box, EdgeSetup& edges,
                                 qint64* bias) {
    const qint64 cx = box.px0 * kOne + kHalf;
    const qint64 cy = box.py0 * kOne + kHalf;
    for (int i = 0; i < 3; ++i) {
        const int a = (i + 1) % 3;
        const int b = (i + 2) % 3;
        const qint64 dx = tri.X[b] - tri.X[a];
        const qint64 dy = tri.Y[b] - tri.Y[a];
        edges.e[i] = dx * (cy - tri.Y[a]) - dy * (cx - tri.X[a]);
        edges.stepX[i] = -dy * kOne;
        edges.stepY[i] = dx * kOne;
        const qint64 s = edges.stepX[i];
        edges.inv[i] = s != 0 ? 1.0 / double(s < 0 ? -s : s) : 0;
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        bias[i] = topLeft ? 0 : 1;
    }
}

ORVA_RASTER_STEP void setupPlanes(const quint32* P, const EdgeSetup& edges, qint64 area,
                                  ColorPlanes& planes) {
    const double toFixed = 65536.0 / double(area);
    for (int c = 0; c < 4; ++c) {
        const int shift = 24 - 8 * c; // a, r, g, b
        double v = 0;
        double gx = 0;
        double gy = 0;
        for (int i = 0; i < 3; ++i) {
            const double ch = double((P[i] >> shift) & 0xffu);
            v += ch * double(edges.e[i]);
            gx += ch * double(edges.stepX[i]);
            gy += ch * double(edges.stepY[i]);
        }
        planes.rowValue[c] = static_cast<qint64>(floorFast(v * toFixed + 32768.0));
        planes.gradX[c] = static_cast<qint64>(floorFast(gx * toFixed + 0.5));
        planes.gradY[c] = static_cast<qint64>(floorFast(gy * toFixed + 0.5));
        // Only spans of one pixel can see steeper slopes, and they never step.
        planes.stepPixel[c] =
            static_cast<qint32>(std::clamp<qint64>(planes.gradX[c], -(1 << 30), 1 << 30));
    }
}

// The pixels [lo, hi] of each row (offsets from the box's first column) inside all three edges.
// An edge with stepX > 0 bounds the span on the left, at ⌈−e / stepX⌉, one with stepX < 0 on
// the right, at ⌊e / −stepX⌋; both bounds are stepped row by row as quotient and remainder, so
// a row costs a few additions and no division. A horizontal edge excludes whole rows.
class SpanWalk {
public:
    // From the edges at the first row to draw.
    ORVA_RASTER_STEP explicit SpanWalk(const EdgeSetup& edges) {
        for (int i = 0; i < 3; ++i) {
            const qint64 s = edges.stepX[i];
            Bound& b = m_bound[i];
            m_side[i] = s > 0 ? Side::left : s < 0 ? Side::right : Side::none;
            if (s == 0) {
                m_e[i] = edges.e[i];
                m_stepY[i] = edges.stepY[i];
                continue;
            }
            // Left: the numerator −e falls by stepY a row; right: e rises by it.
            const qint64 den = s > 0 ? s : -s;
            const qint64 num = s > 0 ? -edges.e[i] : edges.e[i];
            const qint64 step = s > 0 ? -edges.stepY[i] : edges.stepY[i];
            b.den = den;
            b.valueStep = floorDiv(step, den, edges.inv[i]);
            b.remStep = step - b.valueStep * den;
            if (s > 0) {
                // ⌈num / den⌉ = −⌊−num / den⌋, kept as bound·den − rem = num.
                b.value = -floorDiv(-num, den, edges.inv[i]);
                b.rem = b.value * den - num;
            } else {
                // ⌊num / den⌋, kept as bound·den + rem = num.
                b.value = floorDiv(num, den, edges.inv[i]);
                b.rem = num - b.value * den;
            }
        }
    }

    ORVA_RASTER_STEP bool span(qint64 spanMax, qint64& lo, qint64& hi) const {
        lo = 0;
        hi = spanMax;
        for (int i = 0; i < 3; ++i) {
            switch (m_side[i]) {
            case Side::left:
                lo = std::max(lo, m_bound[i].value);
                break;
            case Side::right:
                hi = std::min(hi, m_bound[i].value);
                break;
            case Side::none:
                if (m_e[i] < 0) {
                    return false;
                }
                break;
            }
        }
        return lo <= hi;
    }

    ORVA_RASTER_STEP void next() {
        for (int i = 0; i < 3; ++i) {
            Bound& b = m_bound[i];
            switch (m_side[i]) {
            case Side::left: {
                // bound·den − rem = num; num grows by valueStep·den + remStep. Branch-free:
                // the borrow comes about as often as the slope's fraction says.
                const qint64 rem = b.rem - b.remStep;
                const qint64 borrow = rem >> 63; // −1 when negative
                b.rem = rem + (b.den & borrow);
                b.value += b.valueStep - borrow;
                break;
            }
            case Side::right: {
                // bound·den + rem = num; num grows by valueStep·den + remStep.
                const qint64 rem = b.rem + b.remStep;
                const qint64 carry = ~((rem - b.den) >> 63); // −1 when rem ≥ den
                b.rem = rem - (b.den & carry);
                b.value += b.valueStep - carry;
                break;
            }
            case Side::none:
                m_e[i] += m_stepY[i];
                break;
            }
        }
    }

private:
    enum class Side : quint8 { left, right, none };
    struct Bound {
        qint64 value = 0;
        qint64 rem = 0; // 0 ≤ rem < den
        qint64 den = 1;
        qint64 valueStep = 0;
        qint64 remStep = 0; // 0 ≤ remStep < den
    };
    Side m_side[3];
    Bound m_bound[3];
    qint64 m_e[3] = {};
    qint64 m_stepY[3] = {};
};

ORVA_RASTER_STEP void fillFlat(quint32* p, quint32* end, quint32 src, bool wide) {
    if ((src >> 24) == 255) {
#ifdef ORVA_RASTER_SSE2
        // GCC 12 at -O2 fills one word a step.
        const __m128i s = _mm_set1_epi32(qint32(src));
        for (; end - p >= 4; p += 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), s);
        }
#endif
        std::fill(p, end, src);
    } else {
        spanFlatOver(p, end, src, wide);
    }
}

ORVA_RASTER_STEP void fillSmooth(quint32* p, quint32* end, const Steps& steps,
                                 const qint64* rowValue, const qint64* gradX, qint64 lo,
                                 Blend blend) {
    qint32 v[4];
    for (int c = 0; c < 4; ++c) {
        v[c] = clampFixedByte(rowValue[c] + lo * gradX[c]);
    }
    switch (blend) {
    case Blend::opaque:
        spanSmoothOpaque(p, end, steps, v[1], v[2], v[3]);
        break;
    case Blend::over:
        spanSmoothOver(p, end, steps, v[0], v[1], v[2], v[3]);
        break;
    case Blend::overFixedAlpha:
        spanSmoothOverFixedAlpha(p, end, steps, v[0], v[1], v[2], v[3]);
        break;
    }
}

} // namespace

void prepareSnapped(const Target& t, const qint64* xs, const qint64* ys, const quint32* colors,
                    Prepared& pr) {
    pr.kind = Prepared::nothing;
    SnappedTriangle tri;
    if (!orient(xs, ys, colors, tri) || !pixelBox(tri, t, pr.box)) {
        return;
    }
    const quint32 P[3] = {premultiply(tri.C[0]), premultiply(tri.C[1]), premultiply(tri.C[2])};
    const bool flat = P[0] == P[1] && P[1] == P[2];
    if (flat && (P[0] >> 24) == 0) {
        return;
    }
    qint64 bias[3];
    setupEdges(tri, pr.box, pr.edges, bias);
    if (flat) {
        pr.kind = Prepared::flat;
        pr.color = P[0];
    } else {
        pr.kind = Prepared::smooth;
        setupPlanes(P, pr.edges, tri.area, pr.planes); // from the exact edge values
        const quint32 alpha = P[0] >> 24;
        if (alpha == 255 && (P[1] >> 24) == 255 && (P[2] >> 24) == 255) {
            pr.blend = Blend::opaque;
        } else if (pr.planes.gradX[0] == 0 && pr.planes.gradY[0] == 0) {
            // One alpha everywhere: the row values never step, so every pixel has the same.
            pr.blend = Blend::overFixedAlpha;
        } else {
            pr.blend = Blend::over;
        }
    }
    for (int i = 0; i < 3; ++i) {
        pr.edges.e[i] -= bias[i];
    }
}

void rasterPrepared(const Target& t, Rows rows, const Prepared& pr) {
    const qint64 rowFirst = std::max<qint64>(pr.box.py0, rows.lo);
    const qint64 rowLast = std::min<qint64>(pr.box.py1, rows.hi - 1);
    if (rowFirst > rowLast) {
        return;
    }
    // Integer steps to the first row: the same values as stepping row by row.
    const qint64 skip = rowFirst - pr.box.py0;
    EdgeSetup edges = pr.edges;
    for (int i = 0; i < 3; ++i) {
        edges.e[i] += skip * edges.stepY[i];
    }
    SpanWalk walk(edges);
    const qint64 spanMax = pr.box.px1 - pr.box.px0;
    quint32* rowStart = t.bits + rowFirst * t.stride + pr.box.px0;
    const auto nextRow = [&] {
        walk.next();
        rowStart += t.stride;
    };
    qint64 lo;
    qint64 hi;
    if (pr.kind == Prepared::flat) {
        for (qint64 py = rowFirst; py <= rowLast; ++py, nextRow()) {
            if (walk.span(spanMax, lo, hi)) {
                fillFlat(rowStart + lo, rowStart + hi + 1, pr.color, t.wide);
            }
        }
        return;
    }
    const ColorPlanes& planes = pr.planes;
    qint64 rowValue[4];
    for (int c = 0; c < 4; ++c) {
        rowValue[c] = planes.rowValue[c] + skip * planes.gradY[c];
    }
    Steps steps;
    steps.set(planes.stepPixel, t.wide);
    for (qint64 py = rowFirst; py <= rowLast; ++py, nextRow()) {
        if (walk.span(spanMax, lo, hi)) {
            fillSmooth(rowStart + lo, rowStart + hi + 1, steps, rowValue, planes.gradX, lo,
                       pr.blend);
        }
        for (int c = 0; c < 4; ++c) {
            rowValue[c] += planes.gradY[c];
        }
    }
}

#undef ORVA_RASTER_STEP

void rasterSnapped(const Target& t, Rows rows, const qint64* xs, const qint64* ys,
                   const quint32* colors) {
    Prepared pr;
    prepareSnapped(t, xs, ys, colors, pr);
    if (pr.kind != Prepared::nothing) {
        rasterPrepared(t, rows, pr);
    }
}

} // namespace orva::lab3d::raster
