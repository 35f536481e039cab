#pragma once
// The span loops: one row's pixels [p, end) of a triangle, flat or smooth, four pixels a step
// with SSE2 and eight with AVX2 where the processor has it; every form gives the same words.

#include "lab3d/engine/raster_pixels.h"

#ifdef ORVA_RASTER_AVX2
#include <atomic>
#endif

namespace orva::lab3d::raster {

void spanFlatOver(quint32* p, quint32* end, quint32 src, bool wide);
void spanSmoothOpaque(quint32* p, quint32* end, const Steps& st, qint32 r, qint32 g, qint32 b);
void spanSmoothOver(quint32* p, quint32* end, const Steps& st, qint32 a, qint32 r, qint32 g,
                    qint32 b);
// For a triangle whose alpha is the same at every pixel.
void spanSmoothOverFixedAlpha(quint32* p, quint32* end, const Steps& st, qint32 a, qint32 r,
                              qint32 g, qint32 b);

#ifdef ORVA_RASTER_AVX2
// Whether the eight-pixel loops may run (tests turn them off to compare the two).
extern std::atomic<bool> wideAllowed;
bool hasAvx2();
// Spans of at least eight pixels.
void spanSmoothOver8(quint32* p, quint32* end, const Steps& st, qint32 a, qint32 r, qint32 g,
                     qint32 b);
void spanSmoothOpaque8(quint32* p, quint32* end, const Steps& st, qint32 r, qint32 g, qint32 b);
void spanFlatOver8(quint32* p, quint32* end, quint32 color);
void spanSmoothOverFixedAlpha8(quint32* p, quint32* end, const Steps& st, qint32 a, qint32 r,
                               qint32 g, qint32 b);
#endif

} // namespace orva::lab3d::raster
