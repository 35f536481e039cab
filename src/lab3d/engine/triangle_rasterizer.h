#pragma once
// Scan-line rasteriser for triangle lists with one colour per vertex, drawn source-over into a
// premultiplied ARGB32 image. QPainter has no per-vertex-colour triangles, so the lab draws its
// batches with this.
//
// Rules, so that every machine produces the same pixels:
// - Vertices are snapped to 1/256 pixel. A pixel is covered when its centre (x + 0.5, y + 0.5)
//   lies inside the triangle; a centre exactly on an edge belongs to the triangle only when the
//   edge is a top edge (horizontal, interior below) or a left edge (top-left rule). Triangles
//   sharing an edge therefore never leave a gap and never cover a pixel twice.
// - Colours are interpolated barycentrically in premultiplied form (a transparent corner does
//   not bleed its colour) and composited source-over.
// - Both windings are drawn; facing is the caller's business.
// Nothing is allocated while drawing.
#include <QRect>
#include <QtGlobal>

class QImage;

namespace orva::lab3d {

class TriangleRasterizer {
public:
    static constexpr int subpixelBits = 8;
    // Vertices farther than this from the origin (in pixels) are clipped in floating point
    // before snapping, so the integer edge functions cannot overflow.
    static constexpr double guardBand = 1 << 20;

    // Draws vertexCount / 3 triangles: xy holds two floats per vertex (logical pixels, y down),
    // argb one 0xAARRGGBB per vertex. Coordinates are multiplied by `scale` (the image's device
    // pixel ratio) and drawing is limited to `clip` (device pixels) within the image. The image
    // must be Format_ARGB32_Premultiplied; any other format draws nothing.
    static void draw(QImage& image, const float* xy, const quint32* argb, int vertexCount,
                     const QRect& clip, float scale = 1.0f);

    // One triangle in device pixels.
    static void drawTriangle(QImage& image, const QRect& clip, const double* x, const double* y,
                             const quint32* argb);
};

} // namespace orva::lab3d
