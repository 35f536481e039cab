#pragma once
// The lab's software renderer: every mesh triangle of a scene is transformed, lit and projected
// on the CPU, collected per render layer, depth-sorted far to near (painter's algorithm, no
// depth buffer) and rasterised with per-vertex colours into a premultiplied ARGB32 image.
// One renderer per viewport; all scratch storage is kept between frames and grows by doubling,
// so a steady scene allocates nothing per frame.
#include "lab3d/engine/lab_shading.h"
#include "lab3d/engine/label_cache.h"
#include "lab3d/engine/math3d.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/render_settings.h"
#include "lab3d/engine/scene_types.h"
#include "lab3d/engine/stroke_rasterizer.h"
#include "lab3d/engine/triangle_batch.h"
#include "lab3d/engine/triangle_rasterizer.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace orva::lab3d {

struct LabMaterial;
class Mesh;
class OrbitCamera;
class Scene3D;
class SceneNode;

// Values every part of a frame reads; set again at the start of each frame.
struct RenderFrame {
    double width = 0; // logical pixels
    double height = 0;
    double cx = 0;
    double cy = 0;
    double tanX = 0; // tangents and cosines of the half field of view
    double tanY = 0;
    double cosX = 1;
    double cosY = 1;
    double focal = 0; // pixels per unit of lateral distance at depth 1
    double near = 0.01;
    Mat4 view;
    Vec3 eye;
    ShadingLights lights;
    QPointF keyScreenDirection{0, -1}; // where the key light lies on screen
};

struct RenderOptions {
    QString fontFamily{}; // empty: "Tajawal"
    RenderStats* stats = nullptr;
    std::function<QString(const QString&)> translate{}; // text key → text
};

class LabRenderer {
public:
    // rasterThreads: threads drawing row bands of each batch (the caller's included).
    explicit LabRenderer(int rasterThreads = TriangleRasterizer::defaultThreads());
    ~LabRenderer();
    LabRenderer(const LabRenderer&) = delete;
    LabRenderer& operator=(const LabRenderer&) = delete;

    // Draws one frame into the area `size` (logical pixels) from the canvas's origin; the
    // canvas's device pixel ratio maps logical to device pixels. A canvas of another format is
    // converted to premultiplied ARGB32 first. A size that is not positive draws nothing and
    // leaves the stats untouched.
    void render(QImage& canvas, const QSizeF& size, const Scene3D& scene, const OrbitCamera& camera,
                Brightness brightness, const LabRenderSettings& settings,
                const RenderOptions& options = {});

    // Clips the triangle (three view-space points, x y z each) against z = −near, keeping the
    // part in front; colours are interpolated. Returns 0, 3 or 4 output vertices.
    static int clipNear(const double* inPositions, const quint32* inColors, double* outPositions,
                        quint32* outColors, double near);
    // The middle colour of a backdrop.
    static quint32 stageMid(StageStyle stage, Brightness brightness);
    // Right to left when the first strong letter is Arabic, left to right otherwise.
    static Qt::LayoutDirection directionOf(const QString& text);

    // Drops every cached label text and frame picture; the renderer stays usable.
    void dispose() {
        m_labels.clear();
        m_prefixImage = QImage();
        m_prefixTriangles = 0;
    }
    // Cached label keys, oldest first.
    QStringList labelCacheKeys() const { return m_labels.keys(); }

    const RenderFrame& frame() const { return m_frame; }
    // The last frame's primitives of a layer, sorted far to near.
    const TriangleBatch& batch(RenderLayer layer) const { return m_batches[int(layer)]; }
    const QString& fontFamily() const { return m_fontFamily; }
    int gatherCapacity() const { return static_cast<int>(m_gatherColors.size()); }

    // Frame operations; public so the other drawing parts and tests can reach them.
    void beginFrame(const QSizeF& size, const Scene3D& scene, const OrbitCamera& camera);
    Vec3 toView(const Vec3& p) const { return m_frame.view.transformPoint(p); }
    // The screen point, or none when the point is on or behind the near plane.
    std::optional<QPointF> project(const Vec3& p) const;
    // Whether a sphere occluder of the frame hides the world point from the eye.
    bool occluded(const Vec3& p) const;
    // The text a label shows: a "lab." key translated when the frame can translate.
    QString labelText(const Label3D& label) const;

private:
    // Feature edges, lines, polylines and particles into a batch.
    void emitEdges(TriangleBatch& batch, const Mesh& mesh, quint32 edgeColor, double width,
                   double alpha, double bias);
    void emitSegments(TriangleBatch& batch, const Lines3D& lines);
    void emitViewSegment(TriangleBatch& batch, quint32 ca, quint32 cb, const Dash* dash, Vec3 a,
                         Vec3 b, double width, double bias);
    void quad(TriangleBatch& batch, quint32 ca, quint32 cb, double depth, QPointF a, QPointF b,
              double half, double length);
    void emitPolyline(TriangleBatch& batch, const Polyline3D& polyline);
    std::optional<double> particleDepth(const Particles3D& particles, int i) const;
    void emitParticles(TriangleBatch& batch, const Particles3D& particles);
    void disc(TriangleBatch& batch, const Particles3D& particles, int i, quint32 base, bool glossy);
    // Strokes and labels drawn over the rasterised batches.
    // Overlay strokes, drawn by our own stroker; scale: device pixels per logical pixel.
    void drawOverlaySegments(const Lines3D& lines, double scale);
    void drawOverlayPolyline(const Polyline3D& polyline, double scale);
    void strokeContour(const QPointF* points, qsizetype count, double half, const Dash* dash);
    static double strokeHalfWidth(double width, double scale);
    void drawStrokesAndLabels(QImage& canvas, const QRect& clip, const QSizeF& size,
                              const Scene3D& scene, Brightness brightness);
    void drawLabel(QPainter& painter, const Label3D& label, Brightness brightness,
                   bool darkBackground, StageStyle stage);
    const LabelPaint& labelPaint(const Label3D& label, Brightness brightness, bool darkBackground,
                                 StageStyle stage);

    // Makes the backdrop of the frame ready to be copied row by row; false when it covers nothing.
    bool prepareStage(QImage& canvas, const QSizeF& size, StageStyle stage, Brightness brightness);
    void visit(const SceneNode& node, const Mat4* parent, RenderLayer layer, int depth,
               const LabRenderSettings& settings, double alpha, double bias);
    void drawMesh(const Mesh& mesh, const LabMaterial& material, const Mat4& world,
                  TriangleBatch& batch, const LabRenderSettings& settings, double alpha,
                  double bias);
    // The steps of drawMesh: cull by the bounding sphere, transform and project the vertices,
    // light them (smooth shading), then emit the visible triangles, clipping those that cross
    // the near plane.
    struct MeshShading;
    bool inView(const Mesh& mesh, const Mat4& modelView) const;
    void transformVertices(const Mesh& mesh, const Mat4& modelView);
    void shadeVertices(int count, const MeshShading& shading);
    void emitTriangles(const Mesh& mesh, const MeshShading& shading, TriangleBatch& batch,
                       double bias);
    double screenArea(int i0, int i1, int i2) const;
    bool facesEye(int i0, int i1, int i2) const;
    void emitProjectedTriangle(TriangleBatch& batch, int i0, int i1, int i2, quint32 c0, quint32 c1,
                               quint32 c2, double bias);
    void emitNearClipped(TriangleBatch& batch, int i0, int i1, int i2, quint32 c0, quint32 c1,
                         quint32 c2, double bias);
    Vec3 viewPosition(int i) const;
    quint32 flatColor(int i0, int i1, int i2, quint32 base, const LabMaterial& material,
                      double alpha, bool facing) const;
    void emitClippedTriangle(TriangleBatch& batch, int a, int b, double bias);
    void ensureScratch(int count);
    Mat4& matrixAt(int depth);
    // The batches' primitives, far to near, layer after layer, into one list; its vertex count.
    int gather();
    // How many whole triangles at the start of the gathered list (n vertices) are the same as at
    // the start of the last frame's; keeps this list for the next frame.
    int unchangedTriangles(int n);
    void drawVertices(QImage& canvas, const QRect& clip, bool stage);

    RenderFrame m_frame;
    std::array<TriangleBatch, 3> m_batches;
    std::vector<Mat4> m_matrices;

    // Per-vertex scratch of the mesh being drawn.
    int m_scratchCapacity = 0;
    bool m_mirrored = false;             // the mesh being drawn has a mirroring model-view
    std::vector<double> m_viewPositions; // 3 per vertex
    std::vector<double> m_viewNormals;   // 3 per vertex
    std::vector<double> m_screen;        // 2 per vertex
    std::vector<quint32> m_frontColors;
    std::vector<quint32> m_backColors;
    std::vector<quint8> m_inFront;

    // Near clipper.
    double m_clipIn[12] = {};
    quint32 m_clipInColors[4] = {};
    double m_clipOut[12] = {};
    quint32 m_clipOutColors[4] = {};

    TriangleRasterizer m_rasterizer;
    std::vector<float> m_gatherPositions;
    std::vector<quint32> m_gatherColors;
    std::array<int, 3> m_layerEnds{}; // vertices in the gathered list up to each layer's end

    // The last frame's list, and the backdrop with the first m_prefixTriangles of it drawn: a
    // frame whose list starts the same way starts from this picture (the floor, the furniture
    // and whatever stands still are not drawn again). Valid for one backdrop only.
    std::vector<float> m_lastPositions;
    std::vector<quint32> m_lastColors;
    int m_lastVertices = -1;           // none yet
    std::array<int, 4> m_recentSame{}; // unchanged triangles of the last frames, newest first
    QImage m_prefixImage;
    int m_prefixTriangles = 0; // 0: frames start from the backdrop
    double m_reusedShare = 0;  // of the last frame
    quint64 m_prefixStage = 0; // the backdrop it was drawn over
    quint64 m_stageGeneration = 0;

    // The backdrop of the last frame, copied while size, ratio and style stay the same.
    QImage m_stageCache;
    StageStyle m_stageCacheStyle = StageStyle::studio;
    Brightness m_stageCacheBrightness = Brightness::light;
    QSizeF m_stageCacheSize;

    StrokeRasterizer m_strokes;
    double m_strokeScale = 1;
    std::vector<std::optional<QPointF>> m_overlayScreen; // scratch of the overlay strokes
    std::vector<QPointF> m_overlayContour;

    std::vector<SphereOccluder> m_occluders; // of the frame
    double m_dashOffset = 0;                 // pixels along the current polyline
    std::vector<int> m_groupIndices;         // particle group sort
    std::vector<double> m_groupDepths;
    LabelCache m_labels;

    QString m_fontFamily = QStringLiteral("Tajawal");
    std::function<QString(const QString&)> m_translate;
};

} // namespace orva::lab3d
