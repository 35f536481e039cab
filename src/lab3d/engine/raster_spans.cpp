/*
 * Paints one row [p, end) of a triangle, in one flat colour or with channels that change by a
 * fixed step per pixel. Each function picks its loop by length: spans of eight or more go to the
 * eight-pixel form where it is allowed, four or more to SSE2, and shorter ones to a scalar loop.
 * Smooth channels are 16.16 fixed-point values for the pixel at p, and their steps come from Steps
 * in the order a, r, g, b. The SSE2 loops have no scalar tail: they end with one vector over the
 * last four pixels, which may overlap pixels already written.
 */
#include "lab3d/engine/raster_spans.h"

namespace orva::lab3d::raster {

// src must already be premultiplied, because it is added to the weighted destination as it stands.
// p must not lie beyond end; when they are equal nothing is written.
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
        // For a span of 6, last is p + 2: the loop stores pixels 0-3 once, then the final vector
        // stores 2-5. For a span of 4 the loop does not run at all. A store inside the loop starts
        // before last, so it cannot reach past end.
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

// Never reads the destination, since each word gets alpha 255 and simply replaces what was there.
// Entry 0 of the steps, the alpha, is ignored.
void spanSmoothOpaque(quint32* p, quint32* end, const Steps& st, qint32 r, qint32 g, qint32 b) {
#ifdef ORVA_RASTER_AVX2
    // Steps::set fills lane8 only when wide is allowed, so this flag must be tested before the
    // eight-pixel form is entered.
    if (st.wide && end - p >= 8) {
        spanSmoothOpaque8(p, end, st, r, g, b);
        return;
    }
#endif
#ifdef ORVA_RASTER_SSE2
    if (end - p >= 4) {
        // Index of the first of the last four pixels: for a span of 10 it is 6, and the final
        // lanes hold the channel at pixels 6, 7, 8 and 9.
        const qsizetype lastAt = (end - p) - 4;
        __m128i R = _mm_add_epi32(_mm_set1_epi32(r), st.lane[1]);
        __m128i G = _mm_add_epi32(_mm_set1_epi32(g), st.lane[2]);
        __m128i B = _mm_add_epi32(_mm_set1_epi32(b), st.lane[3]);
        // 255 in 16.16 form, so that packLanes shifts it down to an alpha byte of 255.
        const __m128i A = _mm_set1_epi32(255 << 16);
        // The last four pixels as one overlapping vector with their own lane values.
        const auto at = [](qint32 v, qint32 d, qsizetype k) {
            // Unsigned arithmetic wraps modulo 2^32, so jumping k steps at once gives the same
            // bits as adding the step k times, as the loop's lanes do.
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
    // The shift drops the 16 fraction bits, and the clamp catches a channel that has stepped out
    // of range: 0x01008000 becomes 256 and is stored as 255, while a negative value becomes 0.
    for (; p != end; ++p) {
        *p = 0xff000000u | (quint32(std::clamp(r >> 16, 0, 255)) << 16) |
             (quint32(std::clamp(g >> 16, 0, 255)) << 8) | quint32(std::clamp(b >> 16, 0, 255));
        r += dr;
        g += dg;
        b += db;
    }
}

// The interpolated colours are premultiplied, so each is limited to the pixel's own alpha before
// blending. Without that limit the sum could exceed a byte: with alpha 100 the destination adds up
// to 155, which fits a red of 100 (255) but not one of 120 (275).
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
        // Lane k starts k steps into the span, and adding four steps per turn moves all lanes on
        // to the next four pixels.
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
        // Alpha is clamped first because it serves as the upper bound for the three colours.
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
        // Alpha is taken without a clamp, so a >> 16 must already lie in 0..255. The alpha step is
        // not read here, though the fallback below does apply it; the two agree only when that
        // step is zero.
        const int alpha = a >> 16;
        const __m128i A = _mm_set1_epi32(a);
        const __m128i alphaBytes = _mm_set1_epi8(char(alpha));
        // One weight fills all eight 16-bit lanes, so the same vector serves both pixel pairs and
        // overFour's extraction of alpha per pixel is avoided. An alpha of 102 gives 153.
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
    // Spans too short for a vector gain nothing from the constant weight, so the general loop
    // handles them.
    spanSmoothOver(p, end, st, a, r, g, b);
}

} // namespace orva::lab3d::raster
