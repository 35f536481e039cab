#pragma once
// Triangle set-up: a snapped triangle becomes its pixel box, edge functions and colour planes
// once per frame; each band then draws the rows it owns from the same values.

#include "lab3d/engine/raster_pixels.h"

namespace orva::lab3d::raster {

// The candidate pixels: the triangle's box within the clip.
struct PixelBox {
    qint64 px0, px1, py0, py1;
};

// The three edge functions at the box's first pixel and their steps per pixel and row.
struct EdgeSetup {
    qint64 e[3];
    qint64 stepX[3];
    qint64 stepY[3];
    double inv[3]; // 1 / |stepX|, for the span divisions
};

// Smooth triangles: each channel as a plane in 16.16 fixed point (value at the first pixel of
// the box, steps per pixel in x and y), with half a level added so that >> 16 rounds.
struct ColorPlanes {
    qint64 rowValue[4];
    qint64 gradX[4];
    qint64 gradY[4];
    qint32 stepPixel[4]; // gradX for the span loops
};

// How a smooth triangle's pixels are written.
enum class Blend : quint8 { opaque, over, overFixedAlpha };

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
                    Prepared& pr);
// Draws the rows of a set-up triangle that lie in `rows`.
void rasterPrepared(const Target& t, Rows rows, const Prepared& pr);
// Both at once, for one triangle.
void rasterSnapped(const Target& t, Rows rows, const qint64* xs, const qint64* ys,
                   const quint32* colors);

} // namespace orva::lab3d::raster
