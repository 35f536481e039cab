#pragma once
// The pixel arithmetic shared by the rasteriser's files: the target, fixed-point helpers, the
// SSE2 four-pixel helpers and the per-pixel steps of the span loops.

#include "lab3d/engine/argb.h"
#include "lab3d/engine/triangle_rasterizer.h"

#include <algorithm>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ORVA_RASTER_SSE2 1
#endif
#if defined(ORVA_RASTER_SSE2) && defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define ORVA_RASTER_AVX2 1
#endif

namespace orva::lab3d::raster {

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

} // namespace orva::lab3d::raster
