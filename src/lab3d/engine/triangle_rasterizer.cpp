#include "lab3d/engine/triangle_rasterizer.h"

#include "lab3d/engine/argb.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ORVA_RASTER_SSE2 1
#endif
#if defined(ORVA_RASTER_SSE2) && defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define ORVA_RASTER_AVX2 1
#endif

namespace orva::lab3d {

namespace {

constexpr qint64 kOne = qint64(1) << TriangleRasterizer::subpixelBits;
constexpr qint64 kHalf = kOne / 2;

struct Target {
    quint32* bits;
    qsizetype stride;   // in pixels
    int x0, y0, x1, y1; // clip, x1/y1 exclusive
    bool wide = false;  // the eight-pixel span loops may run here
};

// Rows [lo, hi) a call may write; the set-up always uses the whole clip.
struct Rows {
    int lo, hi;
};

using argb::byteMul;
using argb::premultiply;

inline quint32 over(quint32 src, quint32 dst) {
    return src + byteMul(dst, 255u - (src >> 24));
}

inline qint64 snap(double v) {
    const double s = v * double(kOne);
    return static_cast<qint64>(s >= 0 ? s + 0.5 : s - 0.5);
}

// std::floor without the library call (this runs per triangle and band); exact for the
// magnitudes here (|v| < 2^62).
inline double floorFast(double v) {
    const double t = double(static_cast<qint64>(v));
    return t > v ? t - 1 : t;
}

// ⌊num / den⌋ for den > 0, from the estimate num × (1 / den) corrected exactly in integers.
inline qint64 floorDiv(qint64 num, qint64 den, double inv) {
    auto k = static_cast<qint64>(floorFast(double(num) * inv));
    while (k * den > num) {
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

// Span loops. Each has a scalar form; on x86-64 an SSE2 form does four pixels per step with
// saturating packs in place of the clamps and the same byteMul rounding, so both give the same
// words.

#ifdef ORVA_RASTER_SSE2
// Four premultiplied words from four lanes of 16.16 channels (each clamped to 0..255); with
// `premultiplied` the colour channels are also limited to the alpha.
inline __m128i packLanes(__m128i a, __m128i r, __m128i g, __m128i b) {
    const __m128i br = _mm_packs_epi32(_mm_srai_epi32(b, 16), _mm_srai_epi32(r, 16));
    const __m128i ga = _mm_packs_epi32(_mm_srai_epi32(g, 16), _mm_srai_epi32(a, 16));
    return _mm_packus_epi16(br, ga); // b0-3 r0-3 g0-3 a0-3
}

inline __m128i limitToAlpha(__m128i planar) {
    return _mm_min_epu8(planar, _mm_shuffle_epi32(planar, 0xFF));
}

inline __m128i interleave(__m128i planar) {
    const __m128i t0 = _mm_unpacklo_epi8(planar, _mm_srli_si128(planar, 8));
    return _mm_unpacklo_epi16(t0, _mm_srli_si128(t0, 8)); // b g r a per pixel
}

// src + byteMul(dst, inv) for four pixels, with inv in 16-bit lanes (four per pixel) for the
// first two pixels and the last two.
inline __m128i overFourInv(__m128i src, __m128i dst, __m128i invLo, __m128i invHi) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi16(0x80);
    auto mul = [&](__m128i d, __m128i a) {
        const __m128i t = _mm_mullo_epi16(d, a);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), round), 8);
    };
    const __m128i lo = mul(_mm_unpacklo_epi8(dst, zero), invLo);
    const __m128i hi = mul(_mm_unpackhi_epi8(dst, zero), invHi);
    return _mm_add_epi8(src, _mm_packus_epi16(lo, hi));
}

// src + byteMul(dst, 255 − alpha(src)) for four pixels.
inline __m128i overFour(__m128i src, __m128i dst) {
    const __m128i inv = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(src, 24));
    const __m128i inv16 = _mm_packs_epi32(inv, inv);
    const __m128i pairs = _mm_unpacklo_epi16(inv16, inv16);
    return overFourInv(src, dst, _mm_unpacklo_epi32(pairs, pairs),
                       _mm_unpackhi_epi32(pairs, pairs));
}

// v, v + d, v + 2d, v + 3d, wrapping: lanes past a span's end may overflow and are dropped.
inline __m128i lanes(qint32 v, qint32 d) {
    const quint32 u = quint32(v), s = quint32(d);
    return _mm_setr_epi32(qint32(u), qint32(u + s), qint32(u + 2 * s), qint32(u + 3 * s));
}

inline __m128i times4(qint32 d) {
    return _mm_set1_epi32(qint32(quint32(d) * 4u));
}
#endif

// Per-pixel steps of the a, r, g, b channels, with their SIMD forms set up once per triangle
// and band.
struct Steps {
    qint32 d[4];
#ifdef ORVA_RASTER_SSE2
    __m128i lane[4]; // 0, d, 2d, 3d
    __m128i four[4]; // 4d
#endif
    bool wide = false; // the eight-pixel loops may run
#ifdef ORVA_RASTER_AVX2
    alignas(32) qint32 lane8[4][8]; // 0, d, …, 7d, for the eight-pixel loops
#endif
    void set(const qint32* steps, bool wideAllowed) {
        wide = wideAllowed;
        for (int c = 0; c < 4; ++c) {
            d[c] = steps[c];
#ifdef ORVA_RASTER_SSE2
            lane[c] = lanes(0, steps[c]);
            four[c] = times4(steps[c]);
#endif
#ifdef ORVA_RASTER_AVX2
            for (int k = 0; wide && k < 8; ++k) {
                lane8[c][k] = qint32(quint32(steps[c]) * quint32(k));
            }
#endif
        }
    }
};

#ifdef ORVA_RASTER_AVX2
// Eight-pixel forms of the span loops for processors with AVX2, chosen at run time.
// Each 128-bit half holds four pixels laid out exactly as in the SSE2 forms (the 256-bit packs
// and unpacks work within halves), so both give the same words.
#define ORVA_AVX2 __attribute__((target("avx2")))

std::atomic<bool> wideAllowed{true};

bool hasAvx2() {
    static const bool yes = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return yes;
}

ORVA_AVX2 inline __m256i packLanes8(__m256i a, __m256i r, __m256i g, __m256i b) {
    const __m256i br = _mm256_packs_epi32(_mm256_srai_epi32(b, 16), _mm256_srai_epi32(r, 16));
    const __m256i ga = _mm256_packs_epi32(_mm256_srai_epi32(g, 16), _mm256_srai_epi32(a, 16));
    return _mm256_packus_epi16(br, ga);
}

ORVA_AVX2 inline __m256i interleave8(__m256i planar) {
    const __m256i t0 = _mm256_unpacklo_epi8(planar, _mm256_srli_si256(planar, 8));
    return _mm256_unpacklo_epi16(t0, _mm256_srli_si256(t0, 8));
}

// Eight premultiplied words from lanes of 16.16 channels, the colours limited to the alpha.
ORVA_AVX2 inline __m256i sourceEight(__m256i a, __m256i r, __m256i g, __m256i b) {
    const __m256i planar = packLanes8(a, r, g, b);
    return interleave8(_mm256_min_epu8(planar, _mm256_shuffle_epi32(planar, 0xFF)));
}

ORVA_AVX2 inline __m256i byteMul8(__m256i d, __m256i a) {
    const __m256i t = _mm256_mullo_epi16(d, a);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(0x80)), 8);
}

ORVA_AVX2 inline __m256i overEightInv(__m256i src, __m256i dst, __m256i invLo, __m256i invHi) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = byteMul8(_mm256_unpacklo_epi8(dst, zero), invLo);
    const __m256i hi = byteMul8(_mm256_unpackhi_epi8(dst, zero), invHi);
    return _mm256_add_epi8(src, _mm256_packus_epi16(lo, hi));
}

ORVA_AVX2 inline __m256i overEight(__m256i src, __m256i dst) {
    const __m256i inv = _mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_srli_epi32(src, 24));
    const __m256i inv16 = _mm256_packs_epi32(inv, inv);
    const __m256i pairs = _mm256_unpacklo_epi16(inv16, inv16);
    return overEightInv(src, dst, _mm256_unpacklo_epi32(pairs, pairs),
                        _mm256_unpackhi_epi32(pairs, pairs));
}

ORVA_AVX2 inline __m256i lanesAt8(const Steps& st, int c, qint32 v, qsizetype k) {
    const __m256i lane = _mm256_load_si256(reinterpret_cast<const __m256i*>(st.lane8[c]));
    return _mm256_add_epi32(_mm256_set1_epi32(qint32(quint32(v) + quint32(st.d[c]) * quint32(k))),
                            lane);
}

ORVA_AVX2 inline __m256i load8(const quint32* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

ORVA_AVX2 inline void store8(quint32* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Spans of at least eight pixels; the last eight as one overlapping vector, as in the SSE2 forms.
ORVA_AVX2 void spanSmoothOver8(quint32* p, quint32* end, const Steps& st, qint32 a, qint32 r,
                               qint32 g, qint32 b) {
    const qsizetype lastAt = (end - p) - 8;
    quint32* last = end - 8;
    const __m256i lastSrc = sourceEight(lanesAt8(st, 0, a, lastAt), lanesAt8(st, 1, r, lastAt),
                                        lanesAt8(st, 2, g, lastAt), lanesAt8(st, 3, b, lastAt));
    const __m256i lastDst = load8(last);
    __m256i A = lanesAt8(st, 0, a, 0);
    __m256i R = lanesAt8(st, 1, r, 0);
    __m256i G = lanesAt8(st, 2, g, 0);
    __m256i B = lanesAt8(st, 3, b, 0);
    const __m256i A8 = _mm256_set1_epi32(qint32(quint32(st.d[0]) * 8u));
    const __m256i R8 = _mm256_set1_epi32(qint32(quint32(st.d[1]) * 8u));
    const __m256i G8 = _mm256_set1_epi32(qint32(quint32(st.d[2]) * 8u));
    const __m256i B8 = _mm256_set1_epi32(qint32(quint32(st.d[3]) * 8u));
    for (; p < last; p += 8) {
        store8(p, overEight(sourceEight(A, R, G, B), load8(p)));
        A = _mm256_add_epi32(A, A8);
        R = _mm256_add_epi32(R, R8);
        G = _mm256_add_epi32(G, G8);
        B = _mm256_add_epi32(B, B8);
    }
    store8(last, overEight(lastSrc, lastDst));
}

ORVA_AVX2 void spanSmoothOpaque8(quint32* p, quint32* end, const Steps& st, qint32 r, qint32 g,
                                 qint32 b) {
    const __m256i A = _mm256_set1_epi32(255 << 16);
    const qsizetype lastAt = (end - p) - 8;
    quint32* last = end - 8;
    const __m256i lastWords = interleave8(packLanes8(
        A, lanesAt8(st, 1, r, lastAt), lanesAt8(st, 2, g, lastAt), lanesAt8(st, 3, b, lastAt)));
    __m256i R = lanesAt8(st, 1, r, 0);
    __m256i G = lanesAt8(st, 2, g, 0);
    __m256i B = lanesAt8(st, 3, b, 0);
    const __m256i R8 = _mm256_set1_epi32(qint32(quint32(st.d[1]) * 8u));
    const __m256i G8 = _mm256_set1_epi32(qint32(quint32(st.d[2]) * 8u));
    const __m256i B8 = _mm256_set1_epi32(qint32(quint32(st.d[3]) * 8u));
    for (; p < last; p += 8) {
        store8(p, interleave8(packLanes8(A, R, G, B)));
        R = _mm256_add_epi32(R, R8);
        G = _mm256_add_epi32(G, G8);
        B = _mm256_add_epi32(B, B8);
    }
    store8(last, lastWords);
}

ORVA_AVX2 void spanFlatOver8(quint32* p, quint32* end, quint32 color) {
    const __m256i src = _mm256_set1_epi32(qint32(color));
    const __m256i inv = _mm256_set1_epi16(short(255 - (color >> 24)));
    quint32* last = end - 8;
    const __m256i lastDst = load8(last);
    for (; p < last; p += 8) {
        store8(p, overEightInv(src, load8(p), inv, inv));
    }
    store8(last, overEightInv(src, lastDst, inv, inv));
}

ORVA_AVX2 void spanSmoothOverFixedAlpha8(quint32* p, quint32* end, const Steps& st, qint32 a,
                                         qint32 r, qint32 g, qint32 b) {
    const int alpha = a >> 16;
    const __m256i A = _mm256_set1_epi32(a);
    const __m256i alphaBytes = _mm256_set1_epi8(char(alpha));
    const __m256i inv = _mm256_set1_epi16(short(255 - alpha));
    const qsizetype lastAt = (end - p) - 8;
    quint32* last = end - 8;
    const __m256i lastSrc = interleave8(
        _mm256_min_epu8(packLanes8(A, lanesAt8(st, 1, r, lastAt), lanesAt8(st, 2, g, lastAt),
                                   lanesAt8(st, 3, b, lastAt)),
                        alphaBytes));
    const __m256i lastDst = load8(last);
    __m256i R = lanesAt8(st, 1, r, 0);
    __m256i G = lanesAt8(st, 2, g, 0);
    __m256i B = lanesAt8(st, 3, b, 0);
    const __m256i R8 = _mm256_set1_epi32(qint32(quint32(st.d[1]) * 8u));
    const __m256i G8 = _mm256_set1_epi32(qint32(quint32(st.d[2]) * 8u));
    const __m256i B8 = _mm256_set1_epi32(qint32(quint32(st.d[3]) * 8u));
    for (; p < last; p += 8) {
        const __m256i src = interleave8(_mm256_min_epu8(packLanes8(A, R, G, B), alphaBytes));
        store8(p, overEightInv(src, load8(p), inv, inv));
        R = _mm256_add_epi32(R, R8);
        G = _mm256_add_epi32(G, G8);
        B = _mm256_add_epi32(B, B8);
    }
    store8(last, overEightInv(lastSrc, lastDst, inv, inv));
}
#endif

void spanFlatOver(quint32* p, quint32* end, quint32 src, [[maybe_unused]] bool wide) {
#ifdef ORVA_RASTER_AVX2
    if (wide && end - p >= 8) {
        spanFlatOver8(p, end, src);
        return;
    }
#endif
    const quint32 inv = 255u - (src >> 24);
#ifdef ORVA_RASTER_SSE2
    if (end - p >= 4) {
        // The last four pixels as one overlapping vector, blended from the destination as it
        // was before the loop, so the pixels both touch get the same word twice.
        const __m128i s = _mm_set1_epi32(qint32(src));
        quint32* last = end - 4;
        const __m128i lastDst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
        for (; p < last; p += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), overFour(s, d));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(last), overFour(s, lastDst));
        return;
    }
#endif
    for (; p != end; ++p) {
        *p = src + byteMul(*p, inv);
    }
}

void spanSmoothOpaque(quint32* p, quint32* end, const Steps& st, qint32 r, qint32 g, qint32 b) {
#ifdef ORVA_RASTER_AVX2
    if (st.wide && end - p >= 8) {
        spanSmoothOpaque8(p, end, st, r, g, b);
        return;
    }
#endif
#ifdef ORVA_RASTER_SSE2
    if (end - p >= 4) {
        const qsizetype lastAt = (end - p) - 4;
        __m128i R = _mm_add_epi32(_mm_set1_epi32(r), st.lane[1]);
        __m128i G = _mm_add_epi32(_mm_set1_epi32(g), st.lane[2]);
        __m128i B = _mm_add_epi32(_mm_set1_epi32(b), st.lane[3]);
        const __m128i A = _mm_set1_epi32(255 << 16);
        // The last four pixels as one overlapping vector with their own lane values.
        const auto at = [](qint32 v, qint32 d, qsizetype k) {
            return _mm_set1_epi32(qint32(quint32(v) + quint32(d) * quint32(k)));
        };
        const __m128i lastWords =
            interleave(packLanes(A, _mm_add_epi32(at(r, st.d[1], lastAt), st.lane[1]),
                                 _mm_add_epi32(at(g, st.d[2], lastAt), st.lane[2]),
                                 _mm_add_epi32(at(b, st.d[3], lastAt), st.lane[3])));
        const __m128i R4 = st.four[1], G4 = st.four[2], B4 = st.four[3];
        quint32* last = end - 4;
        for (; p < last; p += 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), interleave(packLanes(A, R, G, B)));
            R = _mm_add_epi32(R, R4);
            G = _mm_add_epi32(G, G4);
            B = _mm_add_epi32(B, B4);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(last), lastWords);
        return;
    }
#endif
    const qint32 dr = st.d[1], dg = st.d[2], db = st.d[3];
    for (; p != end; ++p) {
        *p = 0xff000000u | (quint32(std::clamp(r >> 16, 0, 255)) << 16) |
             (quint32(std::clamp(g >> 16, 0, 255)) << 8) | quint32(std::clamp(b >> 16, 0, 255));
        r += dr;
        g += dg;
        b += db;
    }
}

void spanSmoothOver(quint32* p, quint32* end, const Steps& st, qint32 a, qint32 r, qint32 g,
                    qint32 b) {
#ifdef ORVA_RASTER_AVX2
    if (st.wide && end - p >= 8) {
        spanSmoothOver8(p, end, st, a, r, g, b);
        return;
    }
#endif
#ifdef ORVA_RASTER_SSE2
    if (end - p >= 4) {
        const qsizetype lastAt = (end - p) - 4;
        const auto at = [](qint32 v, qint32 d, qsizetype k) {
            return _mm_set1_epi32(qint32(quint32(v) + quint32(d) * quint32(k)));
        };
        quint32* last = end - 4;
        // The last four pixels as one overlapping vector, blended from the destination as it
        // was before the loop, so the pixels both touch get the same word twice.
        const __m128i lastSrc =
            interleave(limitToAlpha(packLanes(_mm_add_epi32(at(a, st.d[0], lastAt), st.lane[0]),
                                              _mm_add_epi32(at(r, st.d[1], lastAt), st.lane[1]),
                                              _mm_add_epi32(at(g, st.d[2], lastAt), st.lane[2]),
                                              _mm_add_epi32(at(b, st.d[3], lastAt), st.lane[3]))));
        const __m128i lastDst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
        __m128i A = _mm_add_epi32(_mm_set1_epi32(a), st.lane[0]);
        __m128i R = _mm_add_epi32(_mm_set1_epi32(r), st.lane[1]);
        __m128i G = _mm_add_epi32(_mm_set1_epi32(g), st.lane[2]);
        __m128i B = _mm_add_epi32(_mm_set1_epi32(b), st.lane[3]);
        const __m128i A4 = st.four[0], R4 = st.four[1], G4 = st.four[2], B4 = st.four[3];
        for (; p < last; p += 4) {
            const __m128i src = interleave(limitToAlpha(packLanes(A, R, G, B)));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), overFour(src, d));
            A = _mm_add_epi32(A, A4);
            R = _mm_add_epi32(R, R4);
            G = _mm_add_epi32(G, G4);
            B = _mm_add_epi32(B, B4);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(last), overFour(lastSrc, lastDst));
        return;
    }
#endif
    const qint32 da = st.d[0], dr = st.d[1], dg = st.d[2], db = st.d[3];
    for (; p != end; ++p) {
        const int ab = std::clamp(a >> 16, 0, 255);
        const quint32 src = (quint32(ab) << 24) | (quint32(std::clamp(r >> 16, 0, ab)) << 16) |
                            (quint32(std::clamp(g >> 16, 0, ab)) << 8) |
                            quint32(std::clamp(b >> 16, 0, ab));
        *p = over(src, *p);
        a += da;
        r += dr;
        g += dg;
        b += db;
    }
}

// The same for a triangle whose alpha is the same at every pixel (glass of one opacity): the
// weight of the destination is one constant.
void spanSmoothOverFixedAlpha(quint32* p, quint32* end, const Steps& st, qint32 a, qint32 r,
                              qint32 g, qint32 b) {
#ifdef ORVA_RASTER_AVX2
    if (st.wide && end - p >= 8) {
        spanSmoothOverFixedAlpha8(p, end, st, a, r, g, b);
        return;
    }
#endif
#ifdef ORVA_RASTER_SSE2
    if (end - p >= 4) {
        const int alpha = a >> 16;
        const __m128i A = _mm_set1_epi32(a);
        const __m128i alphaBytes = _mm_set1_epi8(char(alpha));
        const __m128i inv = _mm_set1_epi16(short(255 - alpha));
        const qsizetype lastAt = (end - p) - 4;
        const auto at = [](qint32 v, qint32 d, qsizetype k) {
            return _mm_set1_epi32(qint32(quint32(v) + quint32(d) * quint32(k)));
        };
        const auto source = [&](__m128i R, __m128i G, __m128i B) {
            return interleave(_mm_min_epu8(packLanes(A, R, G, B), alphaBytes));
        };
        quint32* last = end - 4;
        const __m128i lastSrc = source(_mm_add_epi32(at(r, st.d[1], lastAt), st.lane[1]),
                                       _mm_add_epi32(at(g, st.d[2], lastAt), st.lane[2]),
                                       _mm_add_epi32(at(b, st.d[3], lastAt), st.lane[3]));
        const __m128i lastDst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
        __m128i R = _mm_add_epi32(_mm_set1_epi32(r), st.lane[1]);
        __m128i G = _mm_add_epi32(_mm_set1_epi32(g), st.lane[2]);
        __m128i B = _mm_add_epi32(_mm_set1_epi32(b), st.lane[3]);
        const __m128i R4 = st.four[1], G4 = st.four[2], B4 = st.four[3];
        for (; p < last; p += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                             overFourInv(source(R, G, B), d, inv, inv));
            R = _mm_add_epi32(R, R4);
            G = _mm_add_epi32(G, G4);
            B = _mm_add_epi32(B, B4);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(last), overFourInv(lastSrc, lastDst, inv, inv));
        return;
    }
#endif
    spanSmoothOver(p, end, st, a, r, g, b);
}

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

// The candidate pixels: the triangle's box within the clip.
struct PixelBox {
    qint64 px0, px1, py0, py1;
};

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

// The three edge functions at the box's first pixel and their steps per pixel and row.
struct EdgeSetup {
    qint64 e[3];
    qint64 stepX[3];
    qint64 stepY[3];
    double inv[3]; // 1 / |stepX|, for the span divisions
};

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

// Smooth triangles: each channel as a plane in 16.16 fixed point (value at the first pixel of
// the box, steps per pixel in x and y), with half a level added so that >> 16 rounds.
struct ColorPlanes {
    qint64 rowValue[4];
    qint64 gradX[4];
    qint64 gradY[4];
    qint32 stepPixel[4]; // gradX for the span loops
};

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

// How a smooth triangle's pixels are written.
enum class Blend : quint8 { opaque, over, overFixedAlpha };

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

// A triangle set up for drawing. The set-up does not depend on the rows drawn, so every band
// starts from the same values and a triangle is set up once per frame, not once per band.
struct Prepared {
    enum Kind : quint8 {
        nothing, // no pixel of the clip
        flat,    // one colour
        smooth,  // colours interpolated
        guarded, // coordinates too large to snap: clipped and drawn by each band
    };
    Kind kind = nothing;
    Blend blend = Blend::over; // smooth
    quint32 color = 0;         // flat: premultiplied
    PixelBox box;
    EdgeSetup edges; // the fill rule's bias included
    ColorPlanes planes;
};

// Sets up a snapped triangle; `nothing` for one without area or pixels in the clip.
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

// Draws the rows of a set-up triangle that lie in `rows`.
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
void drawGuarded(const Target& t, Rows rows, const double* x, const double* y,
                 const quint32* argb) {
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
    const qint64 X[3] = {snap(x[0]), snap(x[1]), snap(x[2])};
    const qint64 Y[3] = {snap(y[0]), snap(y[1]), snap(y[2])};
    rasterSnapped(t, rows, X, Y, argb);
}

// Triangle v / 3 of the list in device pixels.
struct Listed {
    double x[3];
    double y[3];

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
    t.bits = reinterpret_cast<quint32*>(image.bits());
    t.stride = image.bytesPerLine() / 4;
    t.x0 = r.left();
    t.y0 = r.top();
    t.x1 = r.right() + 1;
    t.y1 = r.bottom() + 1;
#ifdef ORVA_RASTER_AVX2
    t.wide = hasAvx2() && wideAllowed.load(std::memory_order_relaxed);
#endif
    return true;
}

} // namespace

struct TriangleRasterizer::Prepared : orva::lab3d::Prepared {};

// A fixed set of worker threads that claim jobs (band indices) of the current run; the caller
// works too and returns once every job is finished, without waiting for workers that are slow
// to wake. The generation travels with the job cursor, so a worker that wakes late for an
// earlier run can claim nothing of a later one.
struct TriangleRasterizer::Pool {
    using Job = void (*)(void* context, int index);

    explicit Pool(int workers) {
        for (int i = 0; i < workers; ++i) {
            threads.emplace_back([this] { loop(); });
        }
    }
    ~Pool() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        for (auto& th : threads) {
            th.join();
        }
    }

    void run(int count, Job job, void* context) {
        if (threads.empty() || count <= 1) {
            for (int i = 0; i < count; ++i) {
                job(context, i);
            }
            return;
        }
        quint64 gen;
        {
            std::lock_guard lock(mutex);
            gen = ++generation;
            m_job = job;
            m_context = context;
            m_count = count;
            finished.store(0, std::memory_order_relaxed);
            cursor.store(gen << 32, std::memory_order_release);
        }
        wake.notify_all();
        work(gen, job, context, count);
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return finished.load(std::memory_order_acquire) == count; });
    }

    void work(quint64 gen, Job job, void* context, int count) {
        quint64 v = cursor.load(std::memory_order_acquire);
        while ((v >> 32) == gen && int(v & 0xffffffffu) < count) {
            if (!cursor.compare_exchange_weak(v, v + 1, std::memory_order_acq_rel)) {
                continue; // v holds the new value
            }
            job(context, int(v & 0xffffffffu));
            if (finished.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
                std::lock_guard lock(mutex);
                done.notify_all();
            }
            v = cursor.load(std::memory_order_acquire);
        }
    }

    void loop() {
        quint64 seen = 0;
        for (;;) {
            quint64 gen;
            Job job;
            void* context;
            int count;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stop || generation != seen; });
                if (stop) {
                    return;
                }
                seen = gen = generation;
                job = m_job;
                context = m_context;
                count = m_count;
            }
            work(gen, job, context, count);
        }
    }

    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::atomic<quint64> cursor{0}; // generation << 32 | next job
    std::atomic<int> finished{0};
    Job m_job = nullptr;
    void* m_context = nullptr;
    int m_count = 0;
    quint64 generation = 0;
    bool stop = false;
};

TriangleRasterizer::TriangleRasterizer(int threads)
    : m_threads(std::max(threads, 1)) {}

TriangleRasterizer::~TriangleRasterizer() = default;

int TriangleRasterizer::defaultThreads() {
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

int TriangleRasterizer::threads() const {
    return m_threads;
}

void TriangleRasterizer::render(QImage& image, const float* xy, const quint32* argb,
                                int vertexCount, const QRect& clip, float scale,
                                const RowHook* beforeRows) {
    Target t{};
    if ((vertexCount < 3 && !beforeRows) || !makeTarget(image, clip, t)) {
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
        int first = -1, last = -1;
        if (std::isfinite(y0) && std::isfinite(y1) && std::isfinite(y2)) {
            const double lo = std::floor(std::min({y0, y1, y2})) - 1;
            const double hi = std::ceil(std::max({y0, y1, y2})) + 1;
            if (hi >= t.y0 && lo < t.y1) {
                first = (std::max(int(std::max(lo, double(t.y0))), t.y0) - t.y0) / bandRows;
                last = (std::min(int(std::min(hi, double(t.y1 - 1))), t.y1 - 1) - t.y0) / bandRows;
                for (int b = first; b <= last; ++b) {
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
    for (int b = bands; b > 0; --b) {
        m_binStart[size_t(b)] = m_binStart[size_t(b) - 1];
    }
    m_binStart[0] = 0;

    if (!m_pool) {
        m_pool = std::make_unique<Pool>(m_threads - 1); // started on the first frame
    }
    if (m_prepared.size() < size_t(triangles)) {
        m_prepared.resize(size_t(triangles));
    }
    struct Context {
        const Target* target;
        TriangleRasterizer* self;
        const float* xy;
        const quint32* argb;
        float scale;
        const RowHook* beforeRows;
        int triangles;
    } context{&t, this, xy, argb, scale, beforeRows, triangles};
    // Set up every triangle that reaches a band once, in chunks shared by the threads.
    constexpr int chunk = 128;
    m_pool->run((triangles + chunk - 1) / chunk,
                [](void* c, int index) {
                    const auto& ctx = *static_cast<const Context*>(c);
                    const int end = std::min(ctx.triangles, (index + 1) * chunk);
                    for (int i = index * chunk; i < end; ++i) {
                        Prepared& pr = ctx.self->m_prepared[size_t(i)];
                        if (ctx.self->m_range[2 * size_t(i)] < 0) {
                            pr.kind = Prepared::nothing;
                        } else {
                            prepareListed(*ctx.target, ctx.xy, ctx.argb, 3 * i, ctx.scale, pr);
                        }
                    }
                },
                &context);
    m_pool->run(
        bands,
        [](void* c, int band) {
            const auto& ctx = *static_cast<const Context*>(c);
            const Target& tg = *ctx.target;
            const Rows rows{tg.y0 + band * bandRows,
                            std::min(tg.y1, tg.y0 + (band + 1) * bandRows)};
            if (ctx.beforeRows) {
                ctx.beforeRows->run(ctx.beforeRows->context, rows.lo, rows.hi);
            }
            const int* bins = ctx.self->m_bins.data();
            const int from = ctx.self->m_binStart[size_t(band)];
            const int to = ctx.self->m_binStart[size_t(band) + 1];
            const Prepared* prepared = ctx.self->m_prepared.data();
            for (int k = from; k < to; ++k) {
                const Prepared& pr = prepared[bins[k]];
                if (pr.kind == Prepared::guarded) {
                    drawListed(tg, rows, ctx.xy, ctx.argb, 3 * bins[k], ctx.scale);
                } else if (pr.kind != Prepared::nothing) {
                    rasterPrepared(tg, rows, pr);
                }
            }
        },
        &context);
}

void TriangleRasterizer::draw(QImage& image, const float* xy, const quint32* argb, int vertexCount,
                              const QRect& clip, float scale) {
    Target t{};
    if (vertexCount < 3 || !makeTarget(image, clip, t)) {
        return;
    }
    for (int v = 0; v + 2 < vertexCount; v += 3) {
        drawListed(t, {t.y0, t.y1}, xy, argb, v, scale);
    }
}

void TriangleRasterizer::allowWideSpans(bool allowed) {
#ifdef ORVA_RASTER_AVX2
    wideAllowed.store(allowed, std::memory_order_relaxed);
#else
    Q_UNUSED(allowed);
#endif
}

void TriangleRasterizer::drawTriangle(QImage& image, const QRect& clip, const double* x,
                                      const double* y, const quint32* argb) {
    Target t{};
    if (makeTarget(image, clip, t)) {
        drawOne(t, {t.y0, t.y1}, x, y, argb);
    }
}

} // namespace orva::lab3d
