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
//   not bleed its colour) and composited source-over, in integer arithmetic after a per-triangle
//   set-up in IEEE doubles; the SIMD and scalar span loops compute the same integers.
// - Both windings are drawn; facing is the caller's business.
// - A rasteriser instance sets every triangle up once per frame, then splits the image into
//   bands of rows drawn in parallel on its own small thread pool. Each band owns its rows and
//   draws the triangles in list order from the same set-up, so the image does not depend on the
//   number of threads or on their timing.
// Nothing is allocated while drawing once an instance's bins have grown to the scene.
#include <QRect>
#include <QtGlobal>

#include <memory>
#include <vector>

class QImage;

namespace orva::lab3d {

class TriangleRasterizer {
public:
    static constexpr int subpixelBits = 8;
    // Vertices farther than this from the origin (in pixels) are clipped in floating point
    // before snapping, so the integer edge functions cannot overflow.
    static constexpr double guardBand = 1 << 20;
    static constexpr int bandRows = 32;

    // threads: the threads drawing bands, the caller's included (1 draws on the caller only).
    explicit TriangleRasterizer(int threads = defaultThreads());
    ~TriangleRasterizer();
    TriangleRasterizer(const TriangleRasterizer&) = delete;
    TriangleRasterizer& operator=(const TriangleRasterizer&) = delete;

    // A small fixed number: the hardware's threads, at most 4.
    static int defaultThreads();
    int threads() const;

    // Draws vertexCount / 3 triangles: xy holds two floats per vertex (logical pixels, y down),
    // argb one 0xAARRGGBB per vertex. Coordinates are multiplied by `scale` (the image's device
    // pixel ratio) and drawing is limited to `clip` (device pixels) within the image. The image
    // must be Format_ARGB32_Premultiplied; any other format draws nothing.
    // A band's rows [y0, y1) are handed to `beforeRows`, when given, just before its triangles
    // are drawn, on the thread that draws them: what it writes there is still in cache when the
    // triangles land on it (the renderer lays its backdrop this way). With it, every band of the
    // clip is visited even without triangles.
    // `atPrefix`, when given, gets a band's rows once the band has drawn the list's first
    // `prefixTriangles` triangles and before the rest (the renderer keeps the start of its frame
    // that did not change this way); every band of the clip is visited then too.
    struct RowHook {
        void (*run)(void* context, int y0, int y1);
        void* context;
    };
    void render(QImage& image, const float* xy, const quint32* argb, int vertexCount,
                const QRect& clip, float scale = 1.0f, const RowHook* beforeRows = nullptr,
                const RowHook* atPrefix = nullptr, int prefixTriangles = 0);

    // The same on the calling thread only, without an instance.
    static void draw(QImage& image, const float* xy, const quint32* argb, int vertexCount,
                     const QRect& clip, float scale = 1.0f);
    // Processors with AVX2 fill spans eight pixels at a time, giving the same words as the
    // four-pixel loops; tests turn it off to compare the two.
    static void allowWideSpans(bool allowed);

    // One triangle in device pixels.
    static void drawTriangle(QImage& image, const QRect& clip, const double* x, const double* y,
                             const quint32* argb);

private:
    struct Pool;
    struct Prepared;
    int m_threads;
    std::unique_ptr<Pool> m_pool;
    std::vector<int> m_range;         // first and last band of each triangle (−1: none)
    std::vector<int> m_binStart;      // per band, into m_bins; one extra entry at the end
    std::vector<int> m_bins;          // triangle indices, band after band, in list order
    std::vector<Prepared> m_prepared; // each triangle set up once per frame, for every band
};

} // namespace orva::lab3d
