/*
 * Turns a scene into depth-sorted 2D triangles and draws them on a QImage over a cached backdrop.
 * render first fills m_frame through beginFrame, which projection, culling and shading read, then
 * walks the node tree and adds polylines, segments and particles to one batch per layer. The
 * sorted batches are joined into a single list for the rasteriser, and strokes and labels follow
 * on top. The scratch arrays belong to the mesh being drawn, while the backdrop, the last triangle
 * list and a partly drawn picture survive between frames so that unchanged work can be skipped.
 */
#include "lab3d/engine/lab_renderer.h"

#include "lab3d/engine/lab_color.h"
#include "lab3d/engine/mesh.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/scene.h"
#include "lab3d/engine/scene_node.h"
#include "lab3d/engine/triangle_rasterizer.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orva::lab3d {

namespace {

constexpr int kInitialGather = 4096;
constexpr int kMeshFlatAbove = 300; // triangles; larger smooth meshes go flat at low quality

struct StageColors {
    quint32 top;
    quint32 bottom;
};

// Light brightness matters for the studio stage alone; other combinations share the dark pair.
// Both callers deal with the space stage before asking.
StageColors stageColors(StageStyle stage, Brightness brightness) {
    if (stage == StageStyle::studio && brightness == Brightness::light) {
        return {0xFFEEF3FA, 0xFFD5DEEA};
    }
    return {0xFF0F1D36, 0xFF060D1C};
}

constexpr quint32 kSpaceCentre = 0xFF001E40;
constexpr quint32 kSpaceRim = 0xFF020C1E;

} // namespace

// Positions take two floats a vertex and colours one entry, a ratio gather keeps when it enlarges
// the two arrays.
LabRenderer::LabRenderer(int rasterThreads)
    : m_rasterizer(rasterThreads)
    , m_gatherPositions(2 * kInitialGather)
    , m_gatherColors(kInitialGather) {}

LabRenderer::~LabRenderer() = default;

// Reduces the backdrop to one colour: the centre of the radial gradient for space, otherwise the
// midpoint of the vertical one.
quint32 LabRenderer::stageMid(StageStyle stage, Brightness brightness) {
    if (stage == StageStyle::space) {
        return kSpaceCentre;
    }
    const StageColors c = stageColors(stage, brightness);
    return LabColor::lerpArgb(c.top, c.bottom, 0.5);
}

// Derives the projection, lights and occluder list for one frame. It has to run before project or
// a mesh step, since they take everything about the camera from m_frame.
void LabRenderer::beginFrame(const QSizeF& size, const Scene3D& scene, const OrbitCamera& camera) {
    RenderFrame& f = m_frame;
    f.width = size.width();
    f.height = size.height();
    f.cx = f.width / 2;
    f.cy = f.height / 2;
    f.tanY = std::tan(camera.fov() / 2);
    // The horizontal half-angle follows from the aspect ratio. For 800 × 400 with tanY = 0.5, tanX
    // is 1 and focal is 400, so a point at x = 1, z = -1 lands on the right edge, 400 + 400.
    f.tanX = f.width * f.tanY / f.height;
    // Cosines of the half-angles, which turn an offset from a side plane into a perpendicular
    // distance in inView.
    f.cosX = 1 / std::sqrt(f.tanX * f.tanX + 1);
    f.cosY = 1 / std::sqrt(f.tanY * f.tanY + 1);
    f.focal = (f.height / 2) / f.tanY;
    // The near plane moves with the camera: a distance of 10 puts it at 0.2, and the floor of 0.01
    // keeps the divisions by depth away from zero.
    f.near = std::max(0.01, 0.02 * camera.distance());
    f.view = camera.viewMatrix();
    f.eye = camera.eye();
    f.lights = ShadingLights::fromRig(scene.lights);
    const Vec3& k = f.lights.keyDirection;
    const double len = std::sqrt(k.x * k.x + k.y * k.y);
    // Screen y grows downwards, hence the sign change. A key light almost along the view axis has
    // no usable screen direction, so straight up stands in.
    f.keyScreenDirection = len > 1e-6 ? QPointF(k.x / len, -k.y / len) : QPointF(0, -1);
    m_occluders.clear();
    for (const auto& o : scene.occluders) {
        if (o) {
            m_occluders.push_back(*o);
        }
    }
}

std::optional<QPointF> LabRenderer::project(const Vec3& p) const {
    const Vec3 v = toView(p);
    // Written as a negation so that a NaN depth is rejected too, along with points on or in front
    // of the near plane.
    if (!(v.z < -m_frame.near)) {
        return std::nullopt;
    }
    const double s = m_frame.focal / -v.z;
    return QPointF(m_frame.cx + v.x * s, m_frame.cy - v.y * s);
}

// Runs the whole frame in a fixed order: frame setup, backdrop, batches, sorting, rasterising,
// then strokes and labels. The batches must be complete before they are sorted, and sorted before
// drawVertices reads their order.
void LabRenderer::render(QImage& canvas, const QSizeF& size, const Scene3D& scene,
                         const OrbitCamera& camera, Brightness brightness,
                         const LabRenderSettings& settings, const RenderOptions& options) {
    // The negated comparisons turn away NaN sizes as well as zero and negative ones, which would
    // break the aspect ratio in beginFrame.
    if (!(size.width() > 0) || !(size.height() > 0) || canvas.isNull()) {
        return;
    }
    m_translate = options.translate;
    m_fontFamily = options.fontFamily.isEmpty() ? QStringLiteral("Tajawal") : options.fontFamily;
    // Backdrop rows are copied as raw 4-byte pixels, so the canvas needs the same format as the
    // stage cache.
    if (canvas.format() != QImage::Format_ARGB32_Premultiplied) {
        canvas.convertTo(QImage::Format_ARGB32_Premultiplied);
    }

    QElapsedTimer watch;
    watch.start();
    beginFrame(size, scene, camera);
    // When this is false the triangles go over whatever the canvas already holds.
    const bool stage = settings.drawStage && prepareStage(canvas, size, scene.stage, brightness);
    // The batches are members reused from frame to frame; without clearing, the previous frame's
    // triangles would be drawn again.
    for (auto& b : m_batches) {
        b.clear();
    }
    if (scene.root) {
        visit(*scene.root, nullptr, RenderLayer::world, 0, settings, 1.0, 0.0);
    }
    for (const auto& polyline : scene.polylines) {
        if (polyline && polyline->visible && polyline->layer != RenderLayer::overlay) {
            emitPolyline(m_batches[int(polyline->layer)], *polyline);
        }
    }
    for (const auto& lines : scene.lines) {
        if (lines && lines->layer != RenderLayer::overlay) {
            emitSegments(m_batches[int(lines->layer)], *lines);
        }
    }
    for (const auto& particles : scene.particles) {
        if (particles && particles->count > 0) {
            emitParticles(m_batches[int(particles->layer)], *particles);
        }
    }
    const qint64 built = watch.nsecsElapsed();

    for (auto& b : m_batches) {
        b.sort();
    }
    const qint64 sorted = watch.nsecsElapsed();

    const qreal dpr = canvas.devicePixelRatio();
    // The clip is in device pixels, rounded up so that a partly covered pixel counts: a width of
    // 100.3 at ratio 1.5 gives 151.
    const QRect clip(0, 0, int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr)));
    drawVertices(canvas, clip, stage);
    const qint64 rasterised = watch.nsecsElapsed();
    drawStrokesAndLabels(canvas, clip, size, scene, brightness);

    if (options.stats) {
        int triangles = 0;
        for (const auto& b : m_batches) {
            triangles += b.primitiveCount();
        }
        options.stats->triangles = triangles;
        options.stats->buildMs = double(built) / 1e6;
        options.stats->sortMs = double(sorted - built) / 1e6;
        // Strokes are timed from the end of rasterising; the rasterising time itself is left out
        // of these figures.
        options.stats->strokesMs = double(watch.nsecsElapsed() - rasterised) / 1e6;
        options.stats->reusedShare = m_reusedShare;
    }
}

// Makes m_stageCache match the requested backdrop, repainting it when the size, pixel ratio, style
// or brightness differs. Returns false when not a single pixel would be covered.
bool LabRenderer::prepareStage(QImage& canvas, const QSizeF& size, StageStyle stage,
                               Brightness brightness) {
    const qreal dpr = canvas.devicePixelRatio();
    // Limited to the canvas, because drawVertices copies full rows of the cache into it and must
    // not run past its edge.
    const int w = std::min(canvas.width(), int(std::ceil(size.width() * dpr)));
    const int h = std::min(canvas.height(), int(std::ceil(size.height() * dpr)));
    if (w <= 0 || h <= 0) {
        return false;
    }
    // Gradients are costly at full size; the backdrop only changes with size and style.
    if (m_stageCache.isNull() || m_stageCache.width() != w || m_stageCache.height() != h ||
        m_stageCache.devicePixelRatio() != dpr || m_stageCacheSize != size ||
        m_stageCacheStyle != stage || m_stageCacheBrightness != brightness) {
        m_stageCache = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        // Set before painting starts, so the gradients below can be laid out in logical units.
        m_stageCache.setDevicePixelRatio(dpr);
        m_stageCache.fill(Qt::transparent);
        QPainter p(&m_stageCache);
        const double W = size.width();
        const double H = size.height();
        const QRectF rect(0, 0, W, H);
        if (stage == StageStyle::space) {
            // For 800 × 400 the centre is (400, 160) and the radius 480; beyond that the pad
            // spread continues the rim colour.
            QRadialGradient g(QPointF(W / 2, 0.4 * H), 1.2 * std::min(W, H));
            g.setColorAt(0, QColor::fromRgba(kSpaceCentre));
            g.setColorAt(1, QColor::fromRgba(kSpaceRim));
            g.setSpread(QGradient::PadSpread);
            p.fillRect(rect, g);
        } else {
            const StageColors c = stageColors(stage, brightness);
            QLinearGradient g(QPointF(0, 0), QPointF(0, H));
            g.setColorAt(0, QColor::fromRgba(c.top));
            g.setColorAt(1, QColor::fromRgba(c.bottom));
            p.fillRect(rect, g);
            // The radius is half the diagonal, so the darkening begins at 60% of the way out and
            // reaches its full strength, about a tenth black, exactly in the corners.
            QRadialGradient v(rect.center(), std::sqrt(W * W + H * H) / 2);
            v.setColorAt(0, QColor::fromRgba(0x00000000));
            v.setColorAt(0.6, QColor::fromRgba(0x00000000));
            v.setColorAt(1.0, QColor::fromRgba(0x1A000000));
            p.fillRect(rect, v);
        }
        p.end();
        m_stageCacheSize = size;
        m_stageCacheStyle = stage;
        m_stageCacheBrightness = brightness;
        // The saved prefix picture has the old backdrop painted into it; a new generation number
        // stops drawVertices from reusing it.
        ++m_stageGeneration;
    }
    return true;
}

// Gives the world-matrix slot of a tree level, adding levels as needed. The reference holds until
// a deeper call enlarges the stack.
Mat4& LabRenderer::matrixAt(int depth) {
    while (int(m_matrices.size()) <= depth) {
        m_matrices.emplace_back();
    }
    return m_matrices[size_t(depth)];
}

// Draws a node and then its children, depth first. Alpha multiplies down the tree and depth bias
// adds up: 0.5 under 0.5 gives 0.25, and a bias of 2 under 1 gives 3.
void LabRenderer::visit(const SceneNode& node, const Mat4* parent, RenderLayer layer, int depth,
                        const LabRenderSettings& settings, double alpha, double bias) {
    if (!node.visible) {
        return;
    }
    // Read the parent before the stack may grow (and move) under it.
    const Mat4 world = parent ? *parent * node.local : node.local;
    matrixAt(depth) = world;
    const double a = alpha * node.alpha;
    const double b = bias + node.depthBias;
    // World means "as the parent" here, so once an ancestor has chosen another layer, a descendant
    // cannot return to world.
    const RenderLayer l = node.layer == RenderLayer::world ? layer : node.layer;
    if (node.mesh && node.material && a > 0 && node.mesh->indices.size() / 3 > 0) {
        drawMesh(*node.mesh, *node.material, world, m_batches[int(l)], settings, a, b);
    }
    // A node whose alpha is 0 hides its subtree too (alpha only multiplies down).
    if (!(a > 0)) {
        return;
    }
    for (const auto& child : node.children) {
        if (child) {
            // Deeper levels may grow the stack; take this level's address afresh.
            visit(*child, &m_matrices[size_t(depth)], l, depth + 1, settings, a, b);
        }
    }
}

// Makes room for count vertices, at least doubling each time: from 100, a request for 120 gives
// 200. Growth wipes the contents, so it must come before transformVertices, not between the mesh
// steps.
void LabRenderer::ensureScratch(int count) {
    if (m_scratchCapacity >= count) {
        return;
    }
    const int cap = std::max(count, 2 * m_scratchCapacity);
    m_viewPositions.assign(size_t(cap) * 3, 0);
    m_viewNormals.assign(size_t(cap) * 3, 0);
    m_screen.assign(size_t(cap) * 2, 0);
    m_frontColors.assign(size_t(cap), 0);
    m_backColors.assign(size_t(cap), 0);
    m_inFront.assign(size_t(cap), 0);
    m_scratchCapacity = cap;
}

// How the mesh being drawn is coloured.
struct LabRenderer::MeshShading {
    const LabMaterial& material;
    const std::vector<quint32>* colors; // per vertex, or none: the material's colour
    double alpha;
    bool flat; // one colour a triangle, lit by its face normal

    quint32 baseOf(int i) const { return colors ? (*colors)[size_t(i)] : material.color; }
};

// Reads the scratch array, so the index refers to the mesh last passed to transformVertices.
inline Vec3 LabRenderer::viewPosition(int i) const {
    return {m_viewPositions[3 * i], m_viewPositions[3 * i + 1], m_viewPositions[3 * i + 2]};
}

void LabRenderer::emitNearClipped(TriangleBatch& batch, int i0, int i1, int i2, quint32 c0,
                                  quint32 c1, quint32 c2, double bias) {
    const int ids[3] = {i0, i1, i2};
    const quint32 cols[3] = {c0, c1, c2};
    for (int j = 0; j < 3; ++j) {
        std::memcpy(m_clipIn + 3 * j, &m_viewPositions[3 * size_t(ids[j])], 3 * sizeof(double));
        m_clipInColors[j] = cols[j];
    }
    // The result has 3 or 4 corners when part of the triangle is visible. Four are split as a fan
    // around corner 0: (0, 1, 2) and (0, 2, 3).
    const int count = clipNear(m_clipIn, m_clipInColors, m_clipOut, m_clipOutColors, m_frame.near);
    for (int j = 1; j + 1 < count; ++j) {
        emitClippedTriangle(batch, j, j + 1, bias);
    }
}

// The steps of drawMesh are forced inline, so that splitting it costs the frame nothing.
#define ORVA_MESH_STEP [[gnu::always_inline]] inline

ORVA_MESH_STEP bool LabRenderer::inView(const Mesh& mesh, const Mat4& mv) const {
    // Bounding-sphere culling before any vertex is touched.
    const RenderFrame& f = m_frame;
    // The longest matrix column is the largest axis scale, which widens the bounding sphere enough
    // when a node is stretched unevenly along its axes.
    double s = 0;
    for (int c = 0; c < 3; ++c) {
        const Vec3 col{mv.m[c * 4], mv.m[c * 4 + 1], mv.m[c * 4 + 2]};
        s = std::max(s, col.length());
    }
    const Vec3 centre = mv.transformPoint(mesh.bounds().center());
    const double r = mesh.radius() * s;
    // The absolute value folds left and right, or top and bottom, into one test. With tanX = 1 a
    // centre at x = 12, z = -10 lies 2 × 0.707 = 1.41 outside, so a radius below 1.41 is culled.
    // NaN fails the comparisons and keeps the mesh.
    return !(centre.z - r > -f.near || (std::abs(centre.x) + f.tanX * centre.z) * f.cosX > r ||
             (std::abs(centre.y) + f.tanY * centre.z) * f.cosY > r);
}

// Fills the view-space positions and normals, the screen positions and the in-front flags, and
// sets m_mirrored for the facing tests. The scratch arrays must already be large enough.
ORVA_MESH_STEP void LabRenderer::transformVertices(const Mesh& mesh, const Mat4& mv) {
    const RenderFrame& f = m_frame;
    // Cofactor based: normals keep their side under mirroring; unit length restored below.
    const Mat3 nm = mv.normalMatrix();
    // A mirroring transform turns counter-clockwise fronts clockwise; facing follows it.
    m_mirrored = mv.upper3x3().determinant() < 0;
    const int n = mesh.vertexCount();
    const float* pos = mesh.positions.data();
    const float* nrm = mesh.normals.data();
    for (int i = 0; i < n; ++i) {
        const Vec3 p = mv.transformPoint({pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]});
        Vec3 nv = nm * Vec3{nrm[3 * i], nrm[3 * i + 1], nrm[3 * i + 2]};
        const double len = nv.length();
        // A zero normal stays zero instead of turning into NaN.
        if (len > 0) {
            nv = nv / len;
        }
        m_viewPositions[3 * i] = p.x;
        m_viewPositions[3 * i + 1] = p.y;
        m_viewPositions[3 * i + 2] = p.z;
        m_viewNormals[3 * i] = nv.x;
        m_viewNormals[3 * i + 1] = nv.y;
        m_viewNormals[3 * i + 2] = nv.z;
        // The same strict test as in clipNear, so both agree on which corners are visible. A
        // vertex that fails it keeps a stale m_screen entry, which is not read because triangles
        // using it take the clipping path.
        if (p.z < -f.near) {
            m_inFront[i] = 1;
            const double k = f.focal / -p.z;
            m_screen[2 * i] = f.cx + p.x * k;
            m_screen[2 * i + 1] = f.cy - p.y * k;
        } else {
            m_inFront[i] = 0;
        }
    }
}

ORVA_MESH_STEP void LabRenderer::shadeVertices(int n, const MeshShading& shading) {
    const ShadingLights& lights = m_frame.lights;
    const LabMaterial& material = shading.material;
    const double alpha = shading.alpha;
    const bool doubleSided = material.doubleSided;
    for (int i = 0; i < n; ++i) {
        const Vec3 nv{m_viewNormals[3 * i], m_viewNormals[3 * i + 1], m_viewNormals[3 * i + 2]};
        const Vec3 p = viewPosition(i);
        const quint32 base = shading.baseOf(i);
        m_frontColors[i] = shade(base, material, nv, p, alpha, lights);
        // Back colours are computed for double-sided materials alone; elsewhere they are stale,
        // and emitTriangles skips back faces before it would read them.
        if (doubleSided) {
            m_backColors[i] = shade(base, material, -nv, p, alpha, lights);
        }
    }
}

// Twice the signed screen area of a triangle wholly in front of the eye.
ORVA_MESH_STEP double LabRenderer::screenArea(int i0, int i1, int i2) const {
    const double x0 = m_screen[2 * i0], y0 = m_screen[2 * i0 + 1];
    return (m_screen[2 * i1] - x0) * (m_screen[2 * i2 + 1] - y0) -
           (m_screen[2 * i2] - x0) * (m_screen[2 * i1 + 1] - y0);
}

// Whether a triangle partly behind the eye faces it, by its view-space normal.
ORVA_MESH_STEP bool LabRenderer::facesEye(int i0, int i1, int i2) const {
    const Vec3 p0 = viewPosition(i0);
    // The eye is the origin of view space, so -p0 points from the triangle to it. Screen winding
    // is no use here, as a corner behind the near plane has no screen position.
    const Vec3 m = (viewPosition(i1) - p0).cross(viewPosition(i2) - p0);
    return (-m.dot(p0) > 0) != m_mirrored;
}

// The sort key is the mean distance along the view axis plus the bias: depths of 4, 5 and 6 with a
// bias of 0.5 give 5.5. A positive bias therefore places the triangle farther away.
ORVA_MESH_STEP void LabRenderer::emitProjectedTriangle(TriangleBatch& batch, int i0, int i1, int i2,
                                                       quint32 c0, quint32 c1, quint32 c2,
                                                       double bias) {
    batch.begin(
        -(m_viewPositions[3 * i0 + 2] + m_viewPositions[3 * i1 + 2] + m_viewPositions[3 * i2 + 2]) /
            3 +
        bias);
    batch.add(c0, float(m_screen[2 * i0]), float(m_screen[2 * i0 + 1]));
    batch.add(c1, float(m_screen[2 * i1]), float(m_screen[2 * i1 + 1]));
    batch.add(c2, float(m_screen[2 * i2]), float(m_screen[2 * i2 + 1]));
}

// Rejects triangles before any colour is worked out: bad indices, wholly behind the near plane,
// too thin, or facing away. Survivors go out directly or through the near clip.
ORVA_MESH_STEP void LabRenderer::emitTriangles(const Mesh& mesh, const MeshShading& shading,
                                               TriangleBatch& batch, double bias) {
    const int n = mesh.vertexCount();
    const int triangles = int(mesh.indices.size() / 3);
    const quint16* idx = mesh.indices.data();
    const bool flat = shading.flat;
    const bool doubleSided = shading.material.doubleSided;
    for (int t = 0; t < triangles; ++t) {
        const int i0 = idx[3 * t];
        const int i1 = idx[3 * t + 1];
        const int i2 = idx[3 * t + 2];
        if (i0 >= n || i1 >= n || i2 >= n) {
            continue;
        }
        // The flags are 0 or 1, so k counts the corners in front: 3 needs no clipping, 1 or 2
        // does.
        const int k = m_inFront[i0] + m_inFront[i1] + m_inFront[i2];
        if (k == 0) {
            continue;
        }
        bool facing;
        if (k == 3) {
            // On screen by the winding; a sliver without area is dropped.
            const double d = screenArea(i0, i1, i2);
            if (d == 0 || std::abs(d) < 0.01) {
                continue;
            }
            // With y growing downwards a counter-clockwise front has negative area: (0, 0), (10,
            // 0), (0, -10) gives -100. Mirroring reverses the winding and so the answer.
            facing = (d < 0) != m_mirrored;
        } else {
            facing = facesEye(i0, i1, i2);
        }
        if (!facing && !doubleSided) {
            continue;
        }
        quint32 c0, c1, c2;
        if (flat) {
            // One base colour serves the whole triangle, taken from its first corner.
            c0 = c1 = c2 =
                flatColor(i0, i1, i2, shading.baseOf(i0), shading.material, shading.alpha, facing);
        } else {
            const std::vector<quint32>& cs = facing ? m_frontColors : m_backColors;
            c0 = cs[size_t(i0)];
            c1 = cs[size_t(i1)];
            c2 = cs[size_t(i2)];
        }
        if (k == 3) {
            emitProjectedTriangle(batch, i0, i1, i2, c0, c1, c2, bias);
        } else {
            emitNearClipped(batch, i0, i1, i2, c0, c1, c2, bias);
        }
    }
}

#undef ORVA_MESH_STEP

// Each step relies on the scratch data of the one before: room first, then transformed vertices,
// then colours, then triangles. Culling comes ahead of them, so a mesh out of view costs no vertex
// work.
void LabRenderer::drawMesh(const Mesh& mesh, const LabMaterial& material, const Mat4& world,
                           TriangleBatch& batch, const LabRenderSettings& settings, double alpha,
                           double bias) {
    const Mat4 mv = m_frame.view * world;
    if (!inView(mesh, mv)) {
        return;
    }
    const int n = mesh.vertexCount();
    if (mesh.normals.size() < size_t(n) * 3) {
        return; // a mesh without normals for every vertex cannot be lit
    }
    ensureScratch(n);
    transformVertices(mesh, mv);

    const int triangles = int(mesh.indices.size() / 3);
    // Vertex colours count only if they cover every vertex; otherwise the material's colour is
    // used. At low quality a smooth mesh of 301 triangles turns flat and one of 300 stays smooth.
    const MeshShading shading{
        .material = material,
        .colors = mesh.colors && mesh.colors->size() >= size_t(n) ? &*mesh.colors : nullptr,
        .alpha = alpha,
        .flat = material.shading == Shading::flat ||
                (settings.quality == MeshQuality::low && triangles > kMeshFlatAbove)};
    // Flat meshes get their colour per triangle in emitTriangles, so the per-vertex arrays are
    // left unfilled.
    if (!shading.flat) {
        shadeVertices(n, shading);
    }
    emitTriangles(mesh, shading, batch, bias);
    // Edges are added while the scratch arrays still hold this mesh, and share its batch and bias.
    if (material.edges) {
        emitEdges(batch, mesh, material.edges->color, material.edges->width, alpha, bias);
    }
}

quint32 LabRenderer::flatColor(int i0, int i1, int i2, quint32 base, const LabMaterial& material,
                               double alpha, bool facing) const {
    const Vec3 p0 = viewPosition(i0);
    const Vec3 p1 = viewPosition(i1);
    const Vec3 p2 = viewPosition(i2);
    Vec3 m = (p1 - p0).cross(p2 - p0).normalized();
    // This turns the normal towards the eye in each case: a back face is flipped, and in a
    // mirrored mesh, where the winding normal points the wrong way, a front face is.
    if (facing == m_mirrored) {
        m = -m;
    }
    return shade(base, material, m, (p0 + p1 + p2) / 3.0, alpha, m_frame.lights);
}

// Walks the three edges, keeping each corner in front of the plane and adding a point where an
// edge crosses it. One visible corner yields 3 points and two yield 4, so the output needs room
// for 4. Winding is preserved.
int LabRenderer::clipNear(const double* in, const quint32* inColors, double* out,
                          quint32* outColors, double near) {
    int count = 0;
    for (int j = 0; j < 3; ++j) {
        const int k = (j + 1) % 3;
        const double* a = in + 3 * j;
        const double* b = in + 3 * k;
        const bool aIn = a[2] < -near;
        const bool bIn = b[2] < -near;
        if (aIn) {
            std::memcpy(out + 3 * count, a, 3 * sizeof(double));
            outColors[count++] = inColors[j];
        }
        if (aIn != bIn) {
            // The ends lie on different sides, so the divisor cannot be zero. With near = 1,
            // depths of -3 and 1 give t = 2 / 4 = 0.5.
            const double t = (-near - a[2]) / (b[2] - a[2]);
            out[3 * count] = a[0] + (b[0] - a[0]) * t;
            out[3 * count + 1] = a[1] + (b[1] - a[1]) * t;
            // Stored exactly, not interpolated, so rounding cannot bring the depth nearer to zero
            // before the projection divides by it.
            out[3 * count + 2] = -near;
            outColors[count++] = LabColor::lerpArgb(inColors[j], inColors[k], t);
        }
    }
    return count;
}

// Projects corners 0, a and b of m_clipOut, which have no entry in m_screen. Facing is not tested
// again, since the caller settled it for the unclipped triangle.
void LabRenderer::emitClippedTriangle(TriangleBatch& batch, int a, int b, double bias) {
    const RenderFrame& f = m_frame;
    const int ids[3] = {0, a, b};
    double sx[3];
    double sy[3];
    for (int j = 0; j < 3; ++j) {
        const double* p = m_clipOut + 3 * ids[j];
        const double k = f.focal / -p[2];
        sx[j] = f.cx + p[0] * k;
        sy[j] = f.cy - p[1] * k;
    }
    const double d = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
    if (d == 0 || std::abs(d) < 0.01) {
        return;
    }
    batch.begin(-(m_clipOut[2] + m_clipOut[3 * a + 2] + m_clipOut[3 * b + 2]) / 3 + bias);
    for (int j = 0; j < 3; ++j) {
        batch.add(m_clipOutColors[ids[j]], float(sx[j]), float(sy[j]));
    }
}

// Joins the layers, each in its sorted order, into one list and returns its vertex count.
// m_layerEnds receives the vertex index at which each layer stops, which drawVertices uses to
// choose what to keep.
int LabRenderer::gather() {
    int need = 0;
    for (const auto& b : m_batches) {
        need += b.vertexCount();
    }
    if (int(m_gatherColors.size()) < need) {
        // Capacity doubles until it fits: 4096 entries become 16384 for 10000 vertices. The old
        // contents can go, as the list is rebuilt below.
        size_t cap = std::max<size_t>(1, m_gatherColors.size());
        while (cap < size_t(need)) {
            cap *= 2;
        }
        m_gatherPositions.assign(2 * cap, 0);
        m_gatherColors.assign(cap, 0);
    }
    int n = 0;
    for (size_t layer = 0; layer < m_batches.size(); ++layer) {
        const TriangleBatch& batch = m_batches[layer];
        const int first = n;
        const int* order = batch.order();
        const float* pos = batch.positions();
        const quint32* col = batch.colors();
        for (int i = 0; i < batch.primitiveCount(); ++i) {
            const int p = order[i];
            const int c = batch.count(p);
            if (c == 0) {
                continue;
            }
            const int s = batch.start(p);
            std::memcpy(&m_gatherPositions[2 * size_t(n)], pos + 2 * s,
                        size_t(c) * 2 * sizeof(float));
            std::memcpy(&m_gatherColors[size_t(n)], col + s, size_t(c) * sizeof(quint32));
            n += c;
        }
        n = first + (n - first) / 3 * 3; // whole triangles only, so layers stay aligned
        m_layerEnds[layer] = n;
    }
    return n;
}

// Counts how many leading triangles equal those of the previous call, then stores this list for
// the next. Drawing order matters, so the count stops at the first difference even if later
// triangles match.
int LabRenderer::unchangedTriangles(int n) {
    const float* pos = m_gatherPositions.data();
    const quint32* col = m_gatherColors.data();
    int same = 0;
    // A negative count means there is no earlier list to compare with.
    if (m_lastVertices >= 0) {
        const int m = std::min(n, m_lastVertices) / 3;
        const float* lastPos = m_lastPositions.data();
        const quint32* lastCol = m_lastColors.data();
        // Compared as bytes: a triangle is the same when it would draw the same pixels.
        if (std::memcmp(pos, lastPos, size_t(m) * 6 * sizeof(float)) == 0 &&
            std::memcmp(col, lastCol, size_t(m) * 3 * sizeof(quint32)) == 0) {
            same = m;
        } else {
            while (same < m &&
                   std::memcmp(pos + 6 * same, lastPos + 6 * same, 6 * sizeof(float)) == 0 &&
                   std::memcmp(col + 3 * same, lastCol + 3 * same, 3 * sizeof(quint32)) == 0) {
                ++same;
            }
        }
    }
    // As large as the gathered list, never empty: memcpy and memcmp take no null pointer, even
    // for an empty list.
    if (m_lastColors.size() < m_gatherColors.size()) {
        m_lastPositions.resize(m_gatherPositions.size());
        m_lastColors.resize(m_gatherColors.size());
    }
    // Copied after the comparison; done earlier, the list would be compared with itself.
    std::memcpy(m_lastPositions.data(), pos, size_t(n) * 2 * sizeof(float));
    std::memcpy(m_lastColors.data(), col, size_t(n) * sizeof(quint32));
    m_lastVertices = n;
    return same;
}

namespace {

// The backdrop's rows, copied into the frame band by band (it is opaque, so it replaces what is
// below) just before the band's triangles are drawn over them.
struct StageRows {
    const uchar* from;
    qsizetype fromStride;
    uchar* to;
    qsizetype toStride;
    size_t bytes;

    // Copies rows y0 up to but not including y1. The same function serves both directions:
    // backdrop or saved picture into the canvas, and canvas into the saved picture.
    static void copy(void* context, int y0, int y1) {
        const auto& r = *static_cast<const StageRows*>(context);
        for (int y = y0; y < y1; ++y) {
            std::memcpy(r.to + y * r.toStride, r.from + y * r.fromStride, r.bytes);
        }
    }
};

} // namespace

// Draws the gathered list, starting from a saved picture of the backdrop with its first triangles
// when those have not changed. m_prefixTriangles says how many triangles that picture contains,
// and it may also be advanced here for the next frame.
void LabRenderer::drawVertices(QImage& canvas, const QRect& clip, bool stage) {
    const int n = gather();
    const int same = unchangedTriangles(n);
    const float scale = float(canvas.devicePixelRatio());
    m_reusedShare = 0;
    if (!stage) {
        // Drawn over whatever the canvas held: nothing to keep.
        m_prefixTriangles = 0;
        m_rasterizer.render(canvas, m_gatherPositions.data(), m_gatherColors.data(), n, clip,
                            scale);
        return;
    }
    // The saved picture is usable if its backdrop is current and its triangles are all unchanged.
    // With 300 in the picture and 250 unchanged, drawing starts again from 0.
    const int from =
        m_prefixStage == m_stageGeneration && m_prefixTriangles <= same ? m_prefixTriangles : 0;
    // What stayed the same over the last frames is kept for the next: up to a layer's end (what
    // moves sits inside a layer, so the layers before it stay; the last layer ends the list, kept
    // whole when nothing changed), or a little short of where the frames began to differ, so
    // that a moving part drifting back and forth does not drop the picture every frame.
    int steady = same;
    // Takes the smallest of the remembered counts while shifting them one place, so the oldest
    // still has its say before it drops out and slot 0 is free for the current count.
    for (size_t i = m_recentSame.size() - 1; i > 0; --i) {
        steady = std::min(steady, m_recentSame[i]);
        m_recentSame[i] = m_recentSame[i - 1];
    }
    steady = std::min(steady, m_recentSame[0]);
    m_recentSame[0] = same;
    // Stops an eighth short: 800 steady triangles keep 700. A layer ending at 750 would then raise
    // that to 750.
    int keep = steady - steady / 8;
    for (const int end : m_layerEnds) {
        if (end / 3 <= steady) {
            keep = std::max(keep, end / 3);
        }
    }
    // Keeping more costs a copy of the picture: not for a few triangles.
    if (from > 0 && keep > from && keep < n / 3 && keep - from < n / 3 / 16) {
        keep = from;
    }
    m_reusedShare = n > 0 ? double(3 * from) / n : 0;
    // The saved picture already contains the backdrop, so it takes the place of the stage cache as
    // the source.
    const QImage& source = from > 0 ? m_prefixImage : m_stageCache;
    const size_t rowBytes = size_t(m_stageCache.width()) * 4;
    StageRows rows{source.constBits(), source.bytesPerLine(), canvas.bits(), canvas.bytesPerLine(),
                   rowBytes};
    const TriangleRasterizer::RowHook hook{&StageRows::copy, &rows};
    const float* positions = m_gatherPositions.data() + 6 * size_t(from);
    // Skips the triangles already in the source picture, at three colours each and six position
    // floats.
    const quint32* colors = m_gatherColors.data() + 3 * size_t(from);
    if (keep <= from) {
        // Nothing new is saved, so the count falls back to what was reused. A zero here retires
        // the saved picture.
        m_prefixTriangles = from;
        m_rasterizer.render(canvas, positions, colors, n - 3 * from, clip, scale, &hook);
        return;
    }
    if (m_prefixImage.size() != m_stageCache.size()) {
        m_prefixImage = QImage(m_stageCache.size(), QImage::Format_ARGB32_Premultiplied);
    }
    // The reverse copy: canvas rows go into the saved picture once the kept triangles are on them
    // and before later ones cover them.
    StageRows save{canvas.constBits(), canvas.bytesPerLine(), m_prefixImage.bits(),
                   m_prefixImage.bytesPerLine(), rowBytes};
    const TriangleRasterizer::RowHook atPrefix{&StageRows::copy, &save};
    // The hook position counts from the first triangle submitted, not from the start of the list:
    // with from = 200 and keep = 700 it is 500.
    m_rasterizer.render(canvas, positions, colors, n - 3 * from, clip, scale, &hook, &atPrefix,
                        keep - from);
    m_prefixTriangles = keep;
    // Ties the picture to the backdrop beneath it, for the check at the start of the next frame.
    m_prefixStage = m_stageGeneration;
}

} // namespace orva::lab3d
