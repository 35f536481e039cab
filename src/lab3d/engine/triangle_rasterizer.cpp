#include "lab3d/engine/triangle_rasterizer.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace orva::lab3d {

namespace {

constexpr qint64 kOne = qint64(1) << TriangleRasterizer::subpixelBits;
constexpr qint64 kHalf = kOne / 2;

struct Target {
    quint32* bits;
    qsizetype stride;   // in pixels
    int x0, y0, x1, y1; // clip, x1/y1 exclusive
};

// x × a / 255 on the four bytes of x, rounded (the usual two-channels-at-a-time form).
inline quint32 byteMul(quint32 x, quint32 a) {
    quint32 t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    quint32 u = ((x >> 8) & 0xff00ffu) * a;
    u = u + ((u >> 8) & 0xff00ffu) + 0x800080u;
    u &= 0xff00ff00u;
    return t | u;
}

inline quint32 over(quint32 src, quint32 dst) {
    return src + byteMul(dst, 255u - (src >> 24));
}

inline quint32 premultiply(quint32 c) {
    const quint32 a = c >> 24;
    if (a == 255) {
        return c;
    }
    return (byteMul(c | 0xff000000u, a) & 0x00ffffffu) | (a << 24);
}

inline qint64 snap(double v) {
    const double s = v * double(kOne);
    return static_cast<qint64>(s >= 0 ? s + 0.5 : s - 0.5);
}

// ⌈num / den⌉ and ⌊num / den⌋ for num ≥ 0, den > 0: estimated with a floating-point division
// (an integer one per row was a large share of the time) and corrected exactly.
inline qint64 ceilDiv(qint64 num, qint64 den) {
    auto k = static_cast<qint64>(double(num) / double(den));
    while (k * den < num) {
        ++k;
    }
    while (k > 0 && (k - 1) * den >= num) {
        --k;
    }
    return k;
}

inline qint64 floorDiv(qint64 num, qint64 den) {
    auto k = static_cast<qint64>(double(num) / double(den));
    while (k > 0 && k * den > num) {
        --k;
    }
    while ((k + 1) * den <= num) {
        ++k;
    }
    return k;
}

inline qint32 clampFixedByte(qint64 v) {
    return static_cast<qint32>(std::clamp<qint64>(v, 0, 255 * 65536 + 65535));
}

void rasterSnapped(const Target& t, const qint64* xs, const qint64* ys, const quint32* colors) {
    qint64 X[3] = {xs[0], xs[1], xs[2]};
    qint64 Y[3] = {ys[0], ys[1], ys[2]};
    quint32 C[3] = {colors[0], colors[1], colors[2]};
    qint64 area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) {
        return;
    }
    if (area < 0) {
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        std::swap(C[1], C[2]);
        area = -area;
    }

    const qint64 minX = std::min({X[0], X[1], X[2]});
    const qint64 maxX = std::max({X[0], X[1], X[2]});
    const qint64 minY = std::min({Y[0], Y[1], Y[2]});
    const qint64 maxY = std::max({Y[0], Y[1], Y[2]});
    // Pixel p is a candidate when its centre p·one + half lies within [min, max].
    auto firstPixel = [](qint64 lo) {
        const qint64 v = lo - kHalf;
        return v >= 0 ? (v + kOne - 1) / kOne : -((-v) / kOne);
    };
    auto lastPixel = [](qint64 hi) {
        const qint64 v = hi - kHalf;
        return v >= 0 ? v / kOne : -((-v + kOne - 1) / kOne);
    };
    const qint64 px0 = std::max<qint64>(firstPixel(minX), t.x0);
    const qint64 px1 = std::min<qint64>(lastPixel(maxX), t.x1 - 1);
    const qint64 py0 = std::max<qint64>(firstPixel(minY), t.y0);
    const qint64 py1 = std::min<qint64>(lastPixel(maxY), t.y1 - 1);
    if (px0 > px1 || py0 > py1) {
        return;
    }

    // Edge i runs from vertex i+1 to vertex i+2 and is positive on the side of vertex i.
    qint64 e[3];
    qint64 stepX[3];
    qint64 stepY[3];
    qint64 bias[3];
    const qint64 cx = px0 * kOne + kHalf;
    const qint64 cy = py0 * kOne + kHalf;
    for (int i = 0; i < 3; ++i) {
        const int a = (i + 1) % 3;
        const int b = (i + 2) % 3;
        const qint64 dx = X[b] - X[a];
        const qint64 dy = Y[b] - Y[a];
        e[i] = dx * (cy - Y[a]) - dy * (cx - X[a]);
        stepX[i] = -dy * kOne;
        stepY[i] = dx * kOne;
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        bias[i] = topLeft ? 0 : 1;
    }

    const quint32 P[3] = {premultiply(C[0]), premultiply(C[1]), premultiply(C[2])};
    const bool flat = P[0] == P[1] && P[1] == P[2];
    if (flat && (P[0] >> 24) == 0) {
        return;
    }
    const bool opaque = (P[0] >> 24) == 255 && (P[1] >> 24) == 255 && (P[2] >> 24) == 255;

    // Smooth paths: each channel as a plane in 16.16 fixed point (value at the first pixel of
    // the box, steps per pixel in x and y), with half a level added so that >> 16 rounds.
    qint64 rowValue[4] = {0, 0, 0, 0};
    qint64 gradX[4] = {0, 0, 0, 0};
    qint64 gradY[4] = {0, 0, 0, 0};
    qint32 stepPixel[4] = {0, 0, 0, 0};
    if (!flat) {
        const double toFixed = 65536.0 / double(area);
        for (int c = 0; c < 4; ++c) {
            const int shift = 24 - 8 * c; // a, r, g, b
            double v = 0;
            double gx = 0;
            double gy = 0;
            for (int i = 0; i < 3; ++i) {
                const double ch = double((P[i] >> shift) & 0xffu);
                v += ch * double(e[i]);
                gx += ch * double(stepX[i]);
                gy += ch * double(stepY[i]);
            }
            rowValue[c] = static_cast<qint64>(std::floor(v * toFixed + 32768.0));
            gradX[c] = static_cast<qint64>(std::floor(gx * toFixed + 0.5));
            gradY[c] = static_cast<qint64>(std::floor(gy * toFixed + 0.5));
            // Only spans of one pixel can see steeper slopes, and they never step.
            stepPixel[c] = static_cast<qint32>(std::clamp<qint64>(gradX[c], -(1 << 30), 1 << 30));
        }
    }

    const qint64 spanMax = px1 - px0;
    for (qint64 py = py0; py <= py1; ++py) {
        qint64 lo = 0;
        qint64 hi = spanMax;
        bool empty = false;
        for (int i = 0; i < 3 && !empty; ++i) {
            const qint64 ev = e[i] - bias[i];
            const qint64 s = stepX[i];
            if (s > 0) {
                if (ev < 0) {
                    lo = std::max(lo, ceilDiv(-ev, s));
                }
            } else if (s < 0) {
                if (ev < 0) {
                    empty = true;
                } else if (ev + hi * s < 0) {
                    hi = std::min(hi, floorDiv(ev, -s));
                }
            } else if (ev < 0) {
                empty = true;
            }
        }
        if (!empty && lo <= hi) {
            quint32* row = t.bits + py * t.stride + px0;
            quint32* p = row + lo;
            quint32* end = row + hi + 1;
            if (flat) {
                const quint32 src = P[0];
                if ((src >> 24) == 255) {
                    std::fill(p, end, src);
                } else {
                    const quint32 inv = 255u - (src >> 24);
                    for (; p != end; ++p) {
                        *p = src + byteMul(*p, inv);
                    }
                }
            } else {
                qint32 v[4];
                for (int c = 0; c < 4; ++c) {
                    v[c] = clampFixedByte(rowValue[c] + lo * gradX[c]);
                }
                if (opaque) {
                    qint32 r = v[1], g = v[2], b = v[3];
                    const qint32 dr = stepPixel[1], dg = stepPixel[2], db = stepPixel[3];
                    for (; p != end; ++p) {
                        *p = 0xff000000u | (quint32(std::clamp(r >> 16, 0, 255)) << 16) |
                             (quint32(std::clamp(g >> 16, 0, 255)) << 8) |
                             quint32(std::clamp(b >> 16, 0, 255));
                        r += dr;
                        g += dg;
                        b += db;
                    }
                } else {
                    qint32 a = v[0], r = v[1], g = v[2], b = v[3];
                    const qint32 da = stepPixel[0], dr = stepPixel[1], dg = stepPixel[2],
                                 db = stepPixel[3];
                    for (; p != end; ++p) {
                        const int ab = std::clamp(a >> 16, 0, 255);
                        const quint32 src = (quint32(ab) << 24) |
                                            (quint32(std::clamp(r >> 16, 0, ab)) << 16) |
                                            (quint32(std::clamp(g >> 16, 0, ab)) << 8) |
                                            quint32(std::clamp(b >> 16, 0, ab));
                        *p = over(src, *p);
                        a += da;
                        r += dr;
                        g += dg;
                        b += db;
                    }
                }
            }
        }
        for (int i = 0; i < 3; ++i) {
            e[i] += stepY[i];
        }
        if (!flat) {
            for (int c = 0; c < 4; ++c) {
                rowValue[c] += gradY[c];
            }
        }
    }
}

struct ClipVertex {
    double x, y;
    double c[4]; // premultiplied a, r, g, b
};

quint32 packClip(const ClipVertex& v) {
    auto byte = [](double d) { return quint32(std::clamp(std::floor(d + 0.5), 0.0, 255.0)); };
    const quint32 a = byte(v.c[0]);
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
void drawGuarded(const Target& t, const double* x, const double* y, const quint32* argb) {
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
    for (int j = 1; j + 1 < n; ++j) {
        const qint64 tx[3] = {X[0], X[j], X[j + 1]};
        const qint64 ty[3] = {Y[0], Y[j], Y[j + 1]};
        const quint32 tc[3] = {C[0], C[j], C[j + 1]};
        rasterSnapped(t, tx, ty, tc);
    }
}

void drawOne(const Target& t, const double* x, const double* y, const quint32* argb) {
    const double g = TriangleRasterizer::guardBand;
    bool inGuard = true;
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) {
            return;
        }
        inGuard = inGuard && std::abs(x[i]) <= g && std::abs(y[i]) <= g;
    }
    // Wholly outside the clip: nothing to do.
    if (std::max({x[0], x[1], x[2]}) < t.x0 || std::min({x[0], x[1], x[2]}) > t.x1 ||
        std::max({y[0], y[1], y[2]}) < t.y0 || std::min({y[0], y[1], y[2]}) > t.y1) {
        return;
    }
    if (!inGuard) {
        drawGuarded(t, x, y, argb);
        return;
    }
    const qint64 X[3] = {snap(x[0]), snap(x[1]), snap(x[2])};
    const qint64 Y[3] = {snap(y[0]), snap(y[1]), snap(y[2])};
    rasterSnapped(t, X, Y, argb);
}

bool makeTarget(QImage& image, const QRect& clip, Target& t) {
    if (image.format() != QImage::Format_ARGB32_Premultiplied || image.isNull()) {
        return false;
    }
    const QRect r = clip.intersected(image.rect());
    if (r.isEmpty()) {
        return false;
    }
    t.bits = reinterpret_cast<quint32*>(image.bits());
    t.stride = image.bytesPerLine() / 4;
    t.x0 = r.left();
    t.y0 = r.top();
    t.x1 = r.right() + 1;
    t.y1 = r.bottom() + 1;
    return true;
}

} // namespace

void TriangleRasterizer::draw(QImage& image, const float* xy, const quint32* argb, int vertexCount,
                              const QRect& clip, float scale) {
    Target t{};
    if (vertexCount < 3 || !makeTarget(image, clip, t)) {
        return;
    }
    for (int v = 0; v + 2 < vertexCount; v += 3) {
        const double x[3] = {double(xy[2 * v] * scale), double(xy[2 * v + 2] * scale),
                             double(xy[2 * v + 4] * scale)};
        const double y[3] = {double(xy[2 * v + 1] * scale), double(xy[2 * v + 3] * scale),
                             double(xy[2 * v + 5] * scale)};
        drawOne(t, x, y, argb + v);
    }
}

void TriangleRasterizer::drawTriangle(QImage& image, const QRect& clip, const double* x,
                                      const double* y, const quint32* argb) {
    Target t{};
    if (makeTarget(image, clip, t)) {
        drawOne(t, x, y, argb);
    }
}

} // namespace orva::lab3d
