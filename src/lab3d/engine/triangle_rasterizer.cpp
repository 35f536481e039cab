/*
 * Draws vertex-coloured triangles into a premultiplied image, sending each down one of three
 * routes: skipped, clipped to the guard square first, or snapped straight to integers. render()
 * bins the triangles by band of rows, sets them up in a first parallel run and paints the bands in
 * a second, which reads those bins and set-ups. Both live in the instance and are overwritten by
 * the next frame, so one instance can render only one image at a time. draw() and drawTriangle()
 * use the same routing on the calling thread, with the whole clip as one band.
 */
#include "lab3d/engine/triangle_rasterizer.h"

#include "lab3d/engine/raster_band_pool.h"
#include "lab3d/engine/raster_spans.h"
#include "lab3d/engine/triangle_setup.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace orva::lab3d {

namespace raster {
namespace {

// Colours stay premultiplied and in doubles while clipping, so a cut edge gets a linear blend and
// is not rounded to bytes until packClip().
struct ClipVertex {
    double x, y;
    double c[4]; // premultiplied a, r, g, b
};

quint32 packClip(const ClipVertex& v) {
    auto byte = [](double d) { return quint32(std::clamp(std::floor(d + 0.5), 0.0, 255.0)); };
    const quint32 a = byte(v.c[0]);
    // Capping at alpha keeps the word valid as premultiplied when rounding would lift a channel
    // above it.
    return (a << 24) | (std::min(byte(v.c[1]), a) << 16) | (std::min(byte(v.c[2]), a) << 8) |
           std::min(byte(v.c[3]), a);
}

// Straight ARGB of a premultiplied word (the snapped path premultiplies again).
quint32 unpremultiply(quint32 p) {
    const quint32 a = p >> 24;
    if (a == 255 || a == 0) {
        return a == 0 ? 0 : p;
    }
    auto ch = [&](int shift) {
        const quint32 v = (p >> shift) & 0xffu;
        return std::min<quint32>(255, (v * 255 + a / 2) / a);
    };
    return (a << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// Clips a triangle of huge coordinates to the guard square, then draws the fan.
void drawGuarded(const Target& t, Rows rows, const double* x, const double* y,
                 const quint32* argb) {
    // Each of the four planes can add at most one vertex to a convex polygon, so a triangle ends
    // with 7 at most and 8 slots suffice.
    ClipVertex bufA[8];
    ClipVertex bufB[8];
    int n = 3;
    for (int i = 0; i < 3; ++i) {
        const quint32 p = premultiply(argb[i]);
        bufA[i] = {
            x[i],
            y[i],
            {double(p >> 24), double((p >> 16) & 255), double((p >> 8) & 255), double(p & 255)}};
    }
    ClipVertex* in = bufA;
    ClipVertex* out = bufB;
    const double g = TriangleRasterizer::guardBand;
    for (int plane = 0; plane < 4 && n > 0; ++plane) {
        auto dist = [&](const ClipVertex& v) {
            switch (plane) {
            case 0:
                return v.x + g;
            case 1:
                return g - v.x;
            case 2:
                return v.y + g;
            default:
                return g - v.y;
            }
        };
        int m = 0;
        for (int j = 0; j < n; ++j) {
            const ClipVertex& a = in[j];
            const ClipVertex& b = in[(j + 1) % n];
            const double da = dist(a);
            const double db = dist(b);
            if (da >= 0) {
                out[m++] = a;
            }
            if ((da >= 0) != (db >= 0)) {
                // The signs differ here, so the divisor is not zero. On plane 1, with a 100 inside
                // and b 300 outside, s = 100 / 400 = 0.25 and the new x lands on g.
                const double s = da / (da - db);
                ClipVertex v{a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, {}};
                for (int c = 0; c < 4; ++c) {
                    v.c[c] = a.c[c] + (b.c[c] - a.c[c]) * s;
                }
                out[m++] = v;
            }
        }
        std::swap(in, out);
        n = m;
    }
    if (n < 3) {
        return;
    }
    qint64 X[8];
    qint64 Y[8];
    quint32 C[8];
    for (int i = 0; i < n; ++i) {
        X[i] = snap(in[i].x);
        Y[i] = snap(in[i].y);
        C[i] = unpremultiply(packClip(in[i]));
    }
    // Fan around vertex 0: five corners give (0,1,2), (0,2,3) and (0,3,4). Neighbours share
    // identical snapped points, so the top-left rule leaves neither gaps nor double blending along
    // their common edge.
    for (int j = 1; j + 1 < n; ++j) {
        const qint64 tx[3] = {X[0], X[j], X[j + 1]};
        const qint64 ty[3] = {Y[0], Y[j], Y[j + 1]};
        const quint32 tc[3] = {C[0], C[j], C[j + 1]};
        rasterSnapped(t, rows, tx, ty, tc);
    }
}

// How a triangle in device pixels is drawn: not at all (not finite, or wholly outside the
// clip), clipped to the guard square first, or snapped directly.
enum class Route { skip, guarded, snapped };

Route routeOf(const Target& t, const double* x, const double* y) {
    const double g = TriangleRasterizer::guardBand;
    bool inGuard = true;
    for (int i = 0; i < 3; ++i) {
        // Checked first, as comparisons with NaN are false and could let such a triangle slip past
        // the clip test below.
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) {
            return Route::skip;
        }
        inGuard = inGuard && std::abs(x[i]) <= g && std::abs(y[i]) <= g;
    }
    if (std::max({x[0], x[1], x[2]}) < t.x0 || std::min({x[0], x[1], x[2]}) > t.x1 ||
        std::max({y[0], y[1], y[2]}) < t.y0 || std::min({y[0], y[1], y[2]}) > t.y1) {
        return Route::skip;
    }
    return inGuard ? Route::snapped : Route::guarded;
}

void drawOne(const Target& t, Rows rows, const double* x, const double* y, const quint32* argb) {
    switch (routeOf(t, x, y)) {
    case Route::skip:
        return;
    case Route::guarded:
        drawGuarded(t, rows, x, y, argb);
        return;
    case Route::snapped:
        break;
    }
    // Within the guard band a coordinate is at most 2^28 in units of 1/256 pixel, so a product of
    // two differences stays within 2^58 and fits qint64.
    const qint64 X[3] = {snap(x[0]), snap(x[1]), snap(x[2])};
    const qint64 Y[3] = {snap(y[0]), snap(y[1]), snap(y[2])};
    rasterSnapped(t, rows, X, Y, argb);
}

// Triangle v / 3 of the list in device pixels.
struct Listed {
    double x[3];
    double y[3];

    // Multiplies in float before widening, just as render() does when binning, so the rows binned
    // and the rows drawn come from the same values.
    Listed(const float* xy, int v, float scale)
        : x{double(xy[2 * v] * scale), double(xy[2 * v + 2] * scale), double(xy[2 * v + 4] * scale)}
        , y{double(xy[2 * v + 1] * scale), double(xy[2 * v + 3] * scale),
            double(xy[2 * v + 5] * scale)} {}
};

inline void drawListed(const Target& t, Rows rows, const float* xy, const quint32* argb, int v,
                       float scale) {
    const Listed l(xy, v, scale);
    drawOne(t, rows, l.x, l.y, argb + v);
}

void prepareListed(const Target& t, const float* xy, const quint32* argb, int v, float scale,
                   Prepared& pr) {
    const Listed l(xy, v, scale);
    switch (routeOf(t, l.x, l.y)) {
    case Route::skip:
        pr.kind = Prepared::nothing;
        return;
    case Route::guarded:
        // Only the kind is recorded: clipping may yield several triangles, so each band runs
        // drawListed() on the source vertices instead.
        pr.kind = Prepared::guarded;
        return;
    case Route::snapped:
        break;
    }
    const qint64 X[3] = {snap(l.x[0]), snap(l.x[1]), snap(l.x[2])};
    const qint64 Y[3] = {snap(l.y[0]), snap(l.y[1]), snap(l.y[2])};
    prepareSnapped(t, X, Y, argb + v, pr);
}

bool makeTarget(QImage& image, const QRect& clip, Target& t) {
    if (image.format() != QImage::Format_ARGB32_Premultiplied || image.isNull()) {
        return false;
    }
    const QRect r = clip.intersected(image.rect());
    if (r.isEmpty()) {
        return false;
    }
    // bits() detaches a shared QImage, so the pointer is taken once, before any band is drawn
    // through it.
    t.bits = reinterpret_cast<quint32*>(image.bits());
    t.stride = image.bytesPerLine() / 4;
    t.x0 = r.left();
    t.y0 = r.top();
    // QRect's right and bottom are inclusive while the target's bounds are half-open: a clip 100
    // pixels wide from 0 gives x1 = 100.
    t.x1 = r.right() + 1;
    t.y1 = r.bottom() + 1;
#ifdef ORVA_RASTER_AVX2
    t.wide = hasAvx2() && wideAllowed.load(std::memory_order_relaxed);
#endif
    return true;
}

} // namespace
} // namespace raster

struct TriangleRasterizer::Prepared : raster::Prepared {};

struct TriangleRasterizer::Pool : raster::BandPool {
    using BandPool::BandPool;
};

TriangleRasterizer::TriangleRasterizer(int threads)
    : m_threads(std::max(threads, 1)) {}

// Defined here because destroying the Pool and the Prepared elements needs their complete types.
TriangleRasterizer::~TriangleRasterizer() = default;

int TriangleRasterizer::defaultThreads() {
    // hardware_concurrency() may return 0 when the number is unknown; the clamp makes that 1.
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

int TriangleRasterizer::threads() const {
    return m_threads;
}

void TriangleRasterizer::render(QImage& image, const float* xy, const quint32* argb,
                                int vertexCount, const QRect& clip, float scale,
                                const RowHook* beforeRows, const RowHook* atPrefix,
                                int prefixTriangles) {
    raster::Target t{};
    if ((vertexCount < 3 && !beforeRows && !atPrefix) || !raster::makeTarget(image, clip, t)) {
        return;
    }
    const int triangles = std::max(vertexCount, 0) / 3;
    const int bands = (t.y1 - t.y0 + bandRows - 1) / bandRows;
    if (int(m_range.size()) < 2 * triangles) {
        m_range.resize(size_t(2) * size_t(triangles));
    }
    m_binStart.assign(size_t(bands) + 1, 0);

    // Bin: the bands each triangle's rows may touch (one row of margin either side), counted,
    // then filled in list order so that every band draws its triangles in the same order.
    for (int i = 0; i < triangles; ++i) {
        const float* p = xy + 6 * i;
        const double y0 = double(p[1] * scale), y1 = double(p[3] * scale),
                     y2 = double(p[5] * scale);
        // -1 marks a triangle that goes into no band: its rows miss the clip or a y is not finite.
        // A non-finite x is caught later by routeOf().
        int first = -1, last = -1;
        if (std::isfinite(y0) && std::isfinite(y1) && std::isfinite(y2)) {
            const double lo = std::floor(std::min({y0, y1, y2})) - 1;
            const double hi = std::ceil(std::max({y0, y1, y2})) + 1;
            if (hi >= t.y0 && lo < t.y1) {
                // The clamp happens in double, as casting a huge value to int is undefined. In a
                // clip of rows 0 to 99, y from 30.2 to 63.5 widens to 29..65 and reaches bands 0
                // to 2.
                first = (std::max(int(std::max(lo, double(t.y0))), t.y0) - t.y0) / bandRows;
                last = (std::min(int(std::min(hi, double(t.y1 - 1))), t.y1 - 1) - t.y0) / bandRows;
                for (int b = first; b <= last; ++b) {
                    // Counted one slot ahead, so the running sum below leaves each band's start in
                    // its own slot: counts 3, 1, 2 become 0, 3, 4, 6.
                    ++m_binStart[size_t(b) + 1];
                }
            }
        }
        m_range[2 * size_t(i)] = first;
        m_range[2 * size_t(i) + 1] = last;
    }
    for (int b = 0; b < bands; ++b) {
        m_binStart[size_t(b) + 1] += m_binStart[size_t(b)];
    }
    if (m_bins.size() < size_t(m_binStart[size_t(bands)])) {
        m_bins.resize(size_t(m_binStart[size_t(bands)]));
    }
    // Fill pointers: m_binStart[b] advances while filling, then is restored.
    for (int i = 0; i < triangles; ++i) {
        for (int b = m_range[2 * size_t(i)]; b >= 0 && b <= m_range[2 * size_t(i) + 1]; ++b) {
            m_bins[size_t(m_binStart[size_t(b)]++)] = i;
        }
    }
    // Each band's slot now holds the start of the next band (3, 4, 6, 6 in that example), so
    // moving the values up by one restores the starts. Going downwards reads each value before it
    // is overwritten.
    for (int b = bands; b > 0; --b) {
        m_binStart[size_t(b)] = m_binStart[size_t(b) - 1];
    }
    m_binStart[0] = 0;

    if (!m_pool) {
        m_pool = std::make_unique<Pool>(m_threads - 1); // started on the first frame
    }
    // Grows only; entries left from an earlier frame do not matter, since the set-up run writes
    // the kind of each entry in use.
    if (m_prepared.size() < size_t(triangles)) {
        m_prepared.resize(size_t(triangles));
    }
    struct Context {
        const raster::Target* target;
        TriangleRasterizer* self;
        const float* xy;
        const quint32* argb;
        float scale;
        const RowHook* beforeRows;
        const RowHook* atPrefix;
        int prefix;
        int triangles;
    } context{&t, this, xy, argb, scale, beforeRows, atPrefix, prefixTriangles, triangles};
    // Set up every triangle that reaches a band once, in chunks shared by the threads.
    constexpr int chunk = 128;
    // Rounds up: 300 triangles make 3 chunks, the last with 44. Each index writes only its own
    // entries of m_prepared, so the chunks need no lock.
    m_pool->run((triangles + chunk - 1) / chunk,
                [](void* c, int index) {
                    const auto& ctx = *static_cast<const Context*>(c);
                    const int end = std::min(ctx.triangles, (index + 1) * chunk);
                    for (int i = index * chunk; i < end; ++i) {
                        Prepared& pr = ctx.self->m_prepared[size_t(i)];
                        if (ctx.self->m_range[2 * size_t(i)] < 0) {
                            pr.kind = Prepared::nothing;
                        } else {
                            raster::prepareListed(*ctx.target, ctx.xy, ctx.argb, 3 * i, ctx.scale,
                                                  pr);
                        }
                    }
                },
                &context);
    // Must follow the set-up run, whose entries any band may read. Bands can share triangles but
    // not rows, so their triangles never write the same pixel.
    m_pool->run(
        bands,
        [](void* c, int band) {
            const auto& ctx = *static_cast<const Context*>(c);
            const raster::Target& tg = *ctx.target;
            const raster::Rows rows{tg.y0 + band * bandRows,
                                    std::min(tg.y1, tg.y0 + (band + 1) * bandRows)};
            if (ctx.beforeRows) {
                ctx.beforeRows->run(ctx.beforeRows->context, rows.lo, rows.hi);
            }
            const int* bins = ctx.self->m_bins.data();
            const int from = ctx.self->m_binStart[size_t(band)];
            const int to = ctx.self->m_binStart[size_t(band) + 1];
            const Prepared* prepared = ctx.self->m_prepared.data();
            const auto drawBins = [&](int k, int end) {
                for (; k < end; ++k) {
                    const Prepared& pr = prepared[bins[k]];
                    if (pr.kind == Prepared::guarded) {
                        raster::drawListed(tg, rows, ctx.xy, ctx.argb, 3 * bins[k], ctx.scale);
                    } else if (pr.kind != Prepared::nothing) {
                        raster::rasterPrepared(tg, rows, pr);
                    }
                }
            };
            if (!ctx.atPrefix) {
                drawBins(from, to);
                return;
            }
            // Bins are in list order: the prefix is a run at the start of the band's bins.
            const int split = int(std::lower_bound(bins + from, bins + to, ctx.prefix) - bins);
            drawBins(from, split);
            ctx.atPrefix->run(ctx.atPrefix->context, rows.lo, rows.hi);
            drawBins(split, to);
        },
        &context);
}

void TriangleRasterizer::draw(QImage& image, const float* xy, const quint32* argb, int vertexCount,
                              const QRect& clip, float scale) {
    raster::Target t{};
    if (vertexCount < 3 || !raster::makeTarget(image, clip, t)) {
        return;
    }
    // Stops at the last complete triangle: 7 vertices draw two and ignore the seventh.
    for (int v = 0; v + 2 < vertexCount; v += 3) {
        raster::drawListed(t, {t.y0, t.y1}, xy, argb, v, scale);
    }
}

void TriangleRasterizer::allowWideSpans(bool allowed) {
#ifdef ORVA_RASTER_AVX2
    // Shared by all instances; makeTarget() reads it, so it takes effect with the next image
    // drawn.
    raster::wideAllowed.store(allowed, std::memory_order_relaxed);
#else
    Q_UNUSED(allowed);
#endif
}

void TriangleRasterizer::drawTriangle(QImage& image, const QRect& clip, const double* x,
                                      const double* y, const quint32* argb) {
    raster::Target t{};
    if (raster::makeTarget(image, clip, t)) {
        raster::drawOne(t, {t.y0, t.y1}, x, y, argb);
    }
}

} // namespace orva::lab3d
