/*
 * Blends or fills horizontal runs of 32-bit premultiplied pixels eight at a time, with either one
 * colour or channels that change linearly along the run. Channels travel as 16.16 fixed-point
 * lanes, are packed to bytes, interleaved into pixel words and, unless opaque, laid over the
 * destination. Each span function computes its final eight pixels from the untouched destination
 * before the loop starts, because the loop may overwrite some of them. The span functions check
 * neither the processor nor the length, so callers must do both.
 */
#include "lab3d/engine/raster_spans.h"

#ifdef ORVA_RASTER_AVX2

namespace orva::lab3d::raster {

std::atomic<bool> wideAllowed{true};

// The processor is queried once, on the first call; initialisation of a local static is
// thread-safe.
bool hasAvx2() {
    static const bool yes = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return yes;
}

namespace {

// Eight-pixel forms of the span loops for processors with AVX2, chosen at run time.
// Each 128-bit half holds four pixels laid out exactly as in the SSE2 forms (the 256-bit packs
// and unpacks work within halves), so both give the same words.
#define ORVA_AVX2 __attribute__((target("avx2")))

// Drops the 16 fraction bits and saturates to 0..255, so a channel that steps slightly past its
// range, to -1 or 256, becomes 0 or 255 instead of wrapping. Each half then holds four blue, four
// red, four green and four alpha bytes.
ORVA_AVX2 inline __m256i packLanes8(__m256i a, __m256i r, __m256i g, __m256i b) {
    const __m256i br = _mm256_packs_epi32(_mm256_srai_epi32(b, 16), _mm256_srai_epi32(r, 16));
    const __m256i ga = _mm256_packs_epi32(_mm256_srai_epi32(g, 16), _mm256_srai_epi32(a, 16));
    return _mm256_packus_epi16(br, ga);
}

// The first unpack pairs blue with green and red with alpha, the second joins the pairs, giving
// bytes B, G, R, A per pixel, which is the word 0xAARRGGBB in memory order.
ORVA_AVX2 inline __m256i interleave8(__m256i planar) {
    const __m256i t0 = _mm256_unpacklo_epi8(planar, _mm256_srli_si256(planar, 8));
    return _mm256_unpacklo_epi16(t0, _mm256_srli_si256(t0, 8));
}

// Eight premultiplied words from lanes of 16.16 channels, the colours limited to the alpha.
ORVA_AVX2 inline __m256i sourceEight(__m256i a, __m256i r, __m256i g, __m256i b) {
    const __m256i planar = packLanes8(a, r, g, b);
    // The shuffle repeats the four alpha bytes over all channels of a half. No colour may exceed
    // its alpha, or the byte addition in overEightInv could pass 255 and wrap.
    return interleave8(_mm256_min_epu8(planar, _mm256_shuffle_epi32(planar, 0xFF)));
}

// Rounded d * a / 255 without a division: 200 * 128 = 25600, plus 100 and 128 is 25828, and
// shifting by 8 gives 100. The largest case, 255 * 255, sums to 65407 and still fits in 16 bits.
ORVA_AVX2 inline __m256i byteMul8(__m256i d, __m256i a) {
    const __m256i t = _mm256_mullo_epi16(d, a);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(0x80)), 8);
}

// Computes source plus destination times (255 - alpha) / 255. invLo and invHi hold that factor as
// 16-bit values, one for each channel of the pixels unpacked into lo and hi.
ORVA_AVX2 inline __m256i overEightInv(__m256i src, __m256i dst, __m256i invLo, __m256i invHi) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = byteMul8(_mm256_unpacklo_epi8(dst, zero), invLo);
    const __m256i hi = byteMul8(_mm256_unpackhi_epi8(dst, zero), invHi);
    return _mm256_add_epi8(src, _mm256_packus_epi16(lo, hi));
}

ORVA_AVX2 inline __m256i overEight(__m256i src, __m256i dst) {
    const __m256i inv = _mm256_sub_epi32(_mm256_set1_epi32(255), _mm256_srli_epi32(src, 24));
    const __m256i inv16 = _mm256_packs_epi32(inv, inv);
    // Spreads each pixel's factor over its four channels: i0 i1 i2 i3 becomes i0 i0 i1 i1 and so
    // on, then four copies of each, in the same order as the unpacked destination.
    const __m256i pairs = _mm256_unpacklo_epi16(inv16, inv16);
    return overEightInv(src, dst, _mm256_unpacklo_epi32(pairs, pairs),
                        _mm256_unpackhi_epi32(pairs, pairs));
}

// Channel values for the eight pixels starting at offset k; c is 0 for alpha, then 1, 2 and 3 for
// red, green and blue. Unsigned arithmetic makes overflow wrap, where signed overflow would be
// undefined. The aligned load requires lane8 to sit on a 32-byte boundary.
ORVA_AVX2 inline __m256i lanesAt8(const Steps& st, int c, qint32 v, qsizetype k) {
    const __m256i lane = _mm256_load_si256(reinterpret_cast<const __m256i*>(st.lane8[c]));
    return _mm256_add_epi32(_mm256_set1_epi32(qint32(quint32(v) + quint32(st.d[c]) * quint32(k))),
                            lane);
}

// Unaligned, because a span may start at any pixel.
ORVA_AVX2 inline __m256i load8(const quint32* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

ORVA_AVX2 inline void store8(quint32* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

} // namespace

// Spans of at least eight pixels; the last eight as one overlapping vector, as in the SSE2 forms.
ORVA_AVX2 void spanSmoothOver8(quint32* p, quint32* end, const Steps& st, qint32 a, qint32 r,
                               qint32 g, qint32 b) {
    // For 20 pixels the loop writes 0..7 and 8..15 and the final vector 12..19. Pixels 12..15 are
    // written twice, but both times from the original destination, so they are not blended twice.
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

// Alpha is fixed at 255, so neither the limit to alpha nor a read of the destination is needed. In
// the overlap both writes produce the same words, since stepping and lanesAt8 agree modulo 2^32.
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

// The colour must already be premultiplied, as nothing here limits it to its alpha. With alpha 128
// the factor is 127, and a destination byte of 200 contributes 100.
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

// With alpha constant over the span, the limit and the inverse factor are computed once instead of
// for every vector.
ORVA_AVX2 void spanSmoothOverFixedAlpha8(quint32* p, quint32* end, const Steps& st, qint32 a,
                                         qint32 r, qint32 g, qint32 b) {
    // The integer part must lie in 0..255: the byte limit and the inverse factor are taken from it
    // without saturation, unlike the packed alpha.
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

} // namespace orva::lab3d::raster

#endif
