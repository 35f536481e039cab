/*
 * Exercises LabRenderer by drawing small hand-built scenes into a QImage and checking pixels,
 * triangle batches, frame values or statistics. Fixture joins scene, camera, renderer and
 * statistics: add hangs nodes in the tree, draw runs one render, and the batches are read
 * afterwards because rendering fills them. The mesh helpers produce geometry whose winding,
 * normals and depth are known, so expected counts and colours can be worked out by hand. The last
 * test carries one renderer through a sequence of scene changes and compares each frame with that
 * of a new renderer.
 */
#include "lab3d/engine/lab_color.h"
#include "lab3d/engine/lab_renderer.h"
#include "lab3d/engine/mesh.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/scene.h"
#include "lab3d_test_support.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace orva::lab3d;

namespace {

// Camera at (0, 0, 5) looking at the origin: view z = world z − 5, near plane 0.1.
CameraPreset front(double distance = 5) {
    // The preset's other values keep their defaults, which leave the eye on the +z axis. Expected
    // depths follow from this: a point at z = 0 is 5 away, one at z = 4.95 only 0.05.
    return {.target = {0, 0, 0}, .distance = distance, .fovDeg = 60};
}

// The default fill is opaque, so premultiplied storage keeps its value unchanged and an untouched
// pixel can be compared exactly.
QImage canvas(int w = 100, int h = 80, quint32 fill = 0xFF123456) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

// Without the stage, pixels that no triangle covers keep the canvas colour.
const LabRenderSettings bare{.drawStage = false};
// Unlit colours reach the batch without shading, which lets tests expect exact values.
const LabMaterial unlitRed{.color = 0xFFFF0000, .unlit = true};

// One triangle, counter-clockwise seen from +z, with normals towards +z.
MeshPtr triangleMesh(Vec3 a, Vec3 b, Vec3 c) {
    // The normals stay at +z whatever the order of the corners. Swapping two corners therefore
    // turns only the winding round, which is how the culling test makes a back face.
    return std::make_shared<Mesh>(
        std::vector<float>{float(a.x), float(a.y), float(a.z), float(b.x), float(b.y), float(b.z),
                           float(c.x), float(c.y), float(c.z)},
        std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1}, std::vector<quint16>{0, 1, 2});
}

MeshPtr facingTriangle(double z = 0) {
    return triangleMesh({-1, -1, z}, {1, -1, z}, {0, 1, z});
}

// `count` small separate triangles facing +z whose vertex normals differ, so smooth shading
// gives three colours and flat shading one.
MeshPtr strip(int count) {
    // Triangles fill rows of 60: the remainder of t gives the column and the integer quotient the
    // row, so t = 61 starts at x = −1.45, y ≈ −0.967. No vertices are shared, which makes the
    // vertex count 3 × count. The 16-bit indices limit count to 21,845.
    std::vector<float> pos;
    std::vector<float> nrm;
    std::vector<quint16> idx;
    for (int t = 0; t < count; ++t) {
        const float x = -1.5f + 3.0f * float(t % 60) / 60.0f;
        const float y = -1.0f + 2.0f * float(t / 60) / 60.0f;
        pos.insert(pos.end(), {x, y, 0, x + 0.04f, y, 0, x, y + 0.04f, 0});
        // Each normal has unit length, for example 0.8² + 0.6² = 1.
        nrm.insert(nrm.end(), {0, 0, 1, 0.8f, 0, 0.6f, 0, -0.8f, 0.6f});
        for (int k = 0; k < 3; ++k) {
            idx.push_back(quint16(3 * t + k));
        }
    }
    return std::make_shared<Mesh>(pos, nrm, idx);
}

// Scene, camera and renderer live as long as the fixture, so a second draw meets whatever the
// renderer kept from the first. Tests that need a clean start for each case create a new Fixture
// inside their loop.
struct Fixture {
    Scene3D scene;
    OrbitCamera camera{front()};
    LabRenderer renderer;
    RenderStats stats;

    // Attaches a new node to the given parent, or to the scene root when there is none. The
    // returned pointer is the node in the tree itself, so a test can still set its layer, alpha or
    // transform before calling draw.
    SceneNodePtr add(MeshPtr mesh, std::optional<LabMaterial> material = unlitRed,
                     SceneNodePtr parent = nullptr) {
        auto n = SceneNode::create({.mesh = std::move(mesh), .material = material});
        (parent ? parent : scene.root)->children.append(n);
        return n;
    }
    // Starts from a new canvas on each call, with the logical size equal to the pixel size, so one
    // projected unit is one image pixel. Statistics from an earlier draw are overwritten.
    QImage draw(const LabRenderSettings& settings = bare, int w = 100, int h = 80) {
        QImage img = canvas(w, h);
        renderer.render(img, QSizeF(w, h), scene, camera, Brightness::light, settings,
                        {.stats = &stats});
        return img;
    }
    int count(RenderLayer l) const { return renderer.batch(l).primitiveCount(); }
};

using orva::lab3d::test::pixel;

} // namespace

// A size with a zero or negative side must make render return before it touches its outputs. The
// default settings ask for a backdrop, so any drawing at all would change the image.
TEST(LabRenderer, NonPositiveSizeDrawsNothingAndKeepsStats) {
    Fixture f;
    f.add(facingTriangle());
    for (QSizeF size : {QSizeF(0, 80), QSizeF(100, 0), QSizeF(-5, 10)}) {
        QImage img = canvas();
        const QImage before = img;
        // Recognisable values, set again for each size, show whether render wrote to the
        // statistics.
        f.stats = {7, 1.5, 2.5, 3.5};
        f.renderer.render(img, size, f.scene, f.camera, Brightness::light, {}, {.stats = &f.stats});
        EXPECT_EQ(img, before);
        EXPECT_EQ(f.stats.triangles, 7);
        EXPECT_EQ(f.stats.buildMs, 1.5);
    }
}

TEST(LabRenderer, BackdropFollowsStageAndBrightness) {
    struct Case {
        StageStyle stage;
        Brightness brightness;
    };
    const Case cases[] = {{StageStyle::studio, Brightness::light},
                          {StageStyle::studio, Brightness::dark},
                          {StageStyle::dark, Brightness::light},
                          {StageStyle::space, Brightness::dark}};
    for (const auto& c : cases) {
        Scene3D scene({.stage = c.stage});
        OrbitCamera camera(front());
        LabRenderer r;
        // Starts at 5 so that the zero expected after rendering an empty scene proves the count
        // was written.
        RenderStats stats{5, 0, 0, 0};
        // With 200 rows, the two sampled heights fall on whole pixels: 50 % is row 100 and 40 % is
        // row 80.
        QImage img = canvas(100, 200);
        r.render(img, QSizeF(100, 200), scene, camera, c.brightness, {}, {.stats = &stats});
        EXPECT_EQ(stats.triangles, 0);
        // The vignette is clear in the middle, where the vertical gradient is half-way; the
        // space gradient starts at 40 % of the height.
        const quint32 got = c.stage == StageStyle::space ? pixel(img, 50, 80) : pixel(img, 50, 100);
        const quint32 want = LabRenderer::stageMid(c.stage, c.brightness);
        // Channels are compared one at a time, since in the packed value a difference of one in
        // red would count as 65,536. The tolerance of 2 leaves room for rounding.
        for (int shift : {24, 16, 8, 0}) {
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), 2)
                << int(c.stage) << " " << int(c.brightness);
        }
        if (c.stage != StageStyle::space) {
            // Corners darkened by the vignette.
            EXPECT_LT(qGray(pixel(img, 0, 199)), qGray(pixel(img, 50, 199)));
        }
    }
    EXPECT_EQ(LabRenderer::stageMid(StageStyle::studio, Brightness::light),
              LabColor::lerpArgb(0xFFEEF3FA, 0xFFD5DEEA, 0.5));
    EXPECT_EQ(LabRenderer::stageMid(StageStyle::dark, Brightness::light),
              LabRenderer::stageMid(StageStyle::dark, Brightness::dark));

    // The dark stage looks the same in both brightnesses; no stage leaves the canvas alone.
    Scene3D dark({.stage = StageStyle::dark});
    OrbitCamera camera(front());
    LabRenderer r;
    QImage a = canvas();
    QImage b = canvas();
    r.render(a, QSizeF(100, 80), dark, camera, Brightness::light, {});
    r.render(b, QSizeF(100, 80), dark, camera, Brightness::dark, {});
    EXPECT_EQ(a, b);
    QImage c = canvas();
    r.render(c, QSizeF(100, 80), dark, camera, Brightness::dark, bare);
    EXPECT_EQ(c, canvas());
}

TEST(LabRenderer, FrameValues) {
    Fixture f;
    f.draw();
    const RenderFrame& fr = f.renderer.frame();
    EXPECT_DOUBLE_EQ(fr.near, 0.1);
    // Half the height over the tangent of half the field of view: 40 / tan 30° ≈ 69.28 pixels. The
    // horizontal tangent below is the vertical one times the aspect ratio, 100 / 80 × 0.577 ≈
    // 0.722.
    EXPECT_DOUBLE_EQ(fr.focal, 40 / std::tan(M_PI / 6));
    EXPECT_DOUBLE_EQ(fr.tanX, 100 * std::tan(M_PI / 6) / 80);
    EXPECT_EQ(f.renderer.fontFamily(), "Tajawal");

    // At distance 0.3 the near plane moves in to 0.01. The key light points along the viewing axis
    // and so has no direction on the screen; the frame then falls back to straight up, (0, −1)
    // with y growing downwards.
    OrbitCamera close(front(0.3));
    Scene3D scene({.lights = LightRig{.key = {.direction = {0, 0, 2}, .intensity = 0.5},
                                      .fill = {},
                                      .ambient = {}}});
    LabRenderer r;
    QImage img = canvas();
    r.render(img, QSizeF(100, 80), scene, close, Brightness::light, bare, {.fontFamily = ""});
    EXPECT_DOUBLE_EQ(r.frame().near, 0.01);
    EXPECT_EQ(r.frame().keyScreenDirection, QPointF(0, -1));
    // The key direction of length 2 comes out as a unit vector. A zero vector cannot be normalised
    // and is replaced by +z.
    EXPECT_EQ(r.frame().lights.keyDirection, (Vec3{0, 0, 1}));
    EXPECT_EQ(r.frame().lights.fillDirection, (Vec3{0, 0, 1})); // zero length
    EXPECT_EQ(r.fontFamily(), "Tajawal");
    ASSERT_TRUE(r.project({0, 0, 0}));
    EXPECT_EQ(*r.project({0, 0, 0}), QPointF(50, 40));
    // The eye is at z = 0.3, so this point is 0.005 in front of it, nearer than the near plane at
    // 0.01, and has no projection.
    EXPECT_FALSE(r.project({0, 0, 0.295}));
}

TEST(LabRenderer, TraversalInheritsVisibilityAlphaLayerAndBias) {
    Fixture f;
    // Hidden and fully transparent nodes take their whole subtree with them: the children are
    // visible and opaque themselves, yet nothing is drawn.
    auto hidden = f.add(facingTriangle());
    hidden->visible = false;
    f.add(facingTriangle(), unlitRed, hidden);
    auto clear = f.add(facingTriangle());
    clear->alpha = 0;
    f.add(facingTriangle(), unlitRed, clear);
    f.draw();
    EXPECT_EQ(f.stats.triangles, 0);

    Fixture g;
    // The child sets no layer and inherits overlay, while the grandchild's own layer wins over the
    // inherited one. Biases add up along the path: 5 for the parent, 5 + 1000 = 1005 for the
    // child, and the same 1005 for the grandchild, which adds none.
    auto over = g.add(facingTriangle());
    over->layer = RenderLayer::overlay;
    over->depthBias = 5;
    auto child = g.add(facingTriangle(), unlitRed, over);
    child->depthBias = 1000;
    auto back = g.add(facingTriangle(), unlitRed, child);
    back->layer = RenderLayer::background;
    auto half = g.add(facingTriangle());
    half->alpha = 0.5;
    g.draw();
    EXPECT_EQ(g.count(RenderLayer::overlay), 2);
    EXPECT_EQ(g.count(RenderLayer::background), 1);
    EXPECT_EQ(g.count(RenderLayer::world), 1);
    const TriangleBatch& o = g.renderer.batch(RenderLayer::overlay);
    // Taking the minimum and maximum keeps the check independent of the order of the two triangles
    // in the batch. Each depth is the distance of 5 plus the accumulated bias.
    EXPECT_NEAR(std::min(o.depth(0), o.depth(1)), 5 + 5, 1e-9);
    EXPECT_NEAR(std::max(o.depth(0), o.depth(1)), 5 + 1005, 1e-9);
    EXPECT_NEAR(g.renderer.batch(RenderLayer::background).depth(0), 5 + 1005, 1e-9);
    // Alpha 0.5 becomes 0.5 × 255 = 127.5, rounded to 0x80. Red stays at 0xFF, so batch colours
    // are not premultiplied.
    EXPECT_EQ(g.renderer.batch(RenderLayer::world).colors()[0], 0x80FF0000u);
    EXPECT_EQ(g.stats.triangles, 4);
}

TEST(LabRenderer, ClipsAtTheNearPlane) {
    // z = 4.95 is behind the near plane (view z −0.05 > −0.1).
    struct Case {
        int behind;
        int primitives;
    };
    // Cutting off one corner leaves a quadrilateral, drawn as two triangles; cutting off two
    // leaves one smaller triangle; with all three behind, nothing remains.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 1}, Case{3, 0}}) {
        Fixture f;
        const double z[3] = {c.behind > 0 ? 4.95 : 0, c.behind > 1 ? 4.95 : 0,
                             c.behind > 2 ? 4.95 : 0};
        f.add(triangleMesh({-1, -1, z[0]}, {1, -1, z[1]}, {0, 1, z[2]}));
        f.draw();
        EXPECT_EQ(f.stats.triangles, c.primitives) << c.behind;
    }

    const double in[9] = {0, 0, -1, 1, 0, -1, 0, 1, 1}; // third vertex behind
    const quint32 colors[3] = {0xFF000000, 0xFF000000, 0xFFFFFFFF};
    // Room for four corners of three coordinates, the most that cutting a triangle with one plane
    // can produce.
    double out[12];
    quint32 outColors[4];
    // The cut is at z = −0.5. The edge from the second corner (z = −1) to the third (z = 1) meets
    // it at (−0.5 + 1) / 2 = 0.25 of its length, and the colour must be blended by the same
    // fraction.
    ASSERT_EQ(LabRenderer::clipNear(in, colors, out, outColors, 0.5), 4);
    EXPECT_EQ(out[2 * 3 + 2], -0.5);
    EXPECT_EQ(outColors[2], LabColor::lerpArgb(0xFF000000, 0xFFFFFFFF, 0.25));
    const double allBehind[9] = {0, 0, 1, 1, 0, 1, 0, 1, 1};
    EXPECT_EQ(LabRenderer::clipNear(allBehind, colors, out, outColors, 0.5), 0);
}

TEST(LabRenderer, CullsBackFacesSliversAndInvisibleMeshes) {
    struct Case {
        const char* name;
        MeshPtr mesh;
        bool doubleSided;
        int primitives;
    };
    // Apart from the single-sided back face, the rejected cases are double-sided, so facing cannot
    // be what removes them. The edge-on triangle lies in the plane y = 0, which contains the eye,
    // and projects to a line. The sliver is only about 0.00014 pixels high. The view reaches some
    // 3.6 units to the side at distance 5, far short of x = 40.
    const Case cases[] = {
        {"front", facingTriangle(), false, 1},
        {"back, single-sided", triangleMesh({-1, -1, 0}, {0, 1, 0}, {1, -1, 0}), false, 0},
        {"back, double-sided", triangleMesh({-1, -1, 0}, {0, 1, 0}, {1, -1, 0}), true, 1},
        {"edge-on", triangleMesh({-1, 0, 0}, {1, 0, 0}, {0, 0, 1}), true, 0},
        {"sliver", triangleMesh({0, 0, 0}, {1, 0, 0}, {0.5, 1e-5, 0}), true, 0},
        {"behind the camera", facingTriangle(8), true, 0},
        {"beside the view", triangleMesh({40, -1, 0}, {42, -1, 0}, {41, 1, 0}), true, 0},
    };
    for (const auto& c : cases) {
        Fixture f;
        LabMaterial m = unlitRed;
        m.doubleSided = c.doubleSided;
        f.add(c.mesh, m);
        f.draw();
        EXPECT_EQ(f.stats.triangles, c.primitives) << c.name;
    }
}

TEST(LabRenderer, DoubleSidedBackFacesAreLitFromBehindAndMirrorsKeepTheirLight) {
    // Rim and specular are off so that the three colours can be equal once the normals agree.
    const LabMaterial lit{
        .color = 0xFF808080, .doubleSided = true, .rimStrength = 0, .specular = 0};
    auto colourOf = [&](MeshPtr mesh, const Mat4& local) {
        Fixture f;
        f.add(std::move(mesh), lit)->local = local;
        f.draw();
        EXPECT_EQ(f.stats.triangles, 1);
        return f.renderer.batch(RenderLayer::world).colors()[0];
    };
    const quint32 plain = colourOf(facingTriangle(), {});
    // Mirroring in x reverses the winding on screen but leaves the +z normal alone. Reversing the
    // normal on winding alone would light this face from the wrong side.
    const quint32 mirrored = colourOf(facingTriangle(), Mat4::scale({-1, 1, 1}));
    EXPECT_EQ(mirrored, plain);
    // Seen from behind, a double-sided face is lit with its normal reversed, i.e. as a front.
    const quint32 behind = colourOf(facingTriangle(), Mat4::rotationY(M_PI));
    EXPECT_EQ(behind, plain);
    // The same half turn without doubleSided: the face is dropped rather than lit from behind.
    Fixture away;
    away.add(facingTriangle(), LabMaterial{.color = 0xFF808080, .rimStrength = 0, .specular = 0})
        ->local = Mat4::rotationY(M_PI);
    away.draw();
    EXPECT_EQ(away.stats.triangles, 0);

    // Single-sided mirrored meshes are not culled as back faces.
    Fixture f;
    f.add(facingTriangle(), unlitRed)->local = Mat4::scale({1, -1, 1});
    f.draw();
    EXPECT_EQ(f.stats.triangles, 1);
}

TEST(LabRenderer, LowQualityFlatShadesLargeMeshes) {
    // Tells whether the first triangle has one colour at its three corners. The normals in strip
    // differ, so equal colours mean flat shading.
    auto uniform = [](MeshQuality q, int triangles) {
        Fixture f;
        f.add(strip(triangles), LabMaterial{.color = 0xFF808080});
        f.draw(LabRenderSettings{.quality = q, .drawStage = false});
        const quint32* c = f.renderer.batch(RenderLayer::world).colors();
        return c[0] == c[1] && c[1] == c[2];
    };
    // Flat shading needs both low quality and more than 300 triangles; 300 and 301 pin the limit
    // from either side.
    EXPECT_TRUE(uniform(MeshQuality::low, 301));
    EXPECT_FALSE(uniform(MeshQuality::low, 300));
    EXPECT_FALSE(uniform(MeshQuality::high, 301));
}

TEST(LabRenderer, DrawsPixelsDeterministicallyAndGrowsItsBuffers) {
    Fixture f;
    f.add(MeshBuilder::uvSphere(MeshQuality::high, 1.2),
          LabMaterial{.color = 0xFF3B82F6, .specular = 0.5});
    f.add(MeshBuilder::box(1, 1, 1), LabMaterial{.color = 0x80F59E0B, .doubleSided = true})
        ->setPosition(0.8, 0.3, 1);
    const QImage first = f.draw(LabRenderSettings{}, 120, 90);
    // Drawn by the same renderer, so state left from the first frame must not show in the second.
    const QImage second = f.draw(LabRenderSettings{}, 120, 90);
    EXPECT_EQ(first, second);
    EXPECT_GT(f.stats.triangles, 200); // the far halves are culled
    EXPECT_GE(f.stats.buildMs, 0);
    EXPECT_GE(f.stats.sortMs, 0);
    // The centre pixel shows the sphere (bluish), the corner the backdrop.
    const quint32 centre = pixel(first, 60, 45);
    EXPECT_GT(centre & 0xFF, (centre >> 16) & 0xFF);

    // An unlit square fills its projected pixels exactly.
    Fixture sq;
    auto mesh = std::make_shared<Mesh>(std::vector<float>{-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0},
                                       std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1},
                                       std::vector<quint16>{0, 1, 2, 0, 2, 3});
    sq.add(mesh);
    const QImage img = sq.draw();
    // About 13.86 pixels, so the square of side 2 covers roughly 27.7² ≈ 768 pixels.
    const double half = sq.renderer.frame().focal / 5; // pixels per unit at distance 5
    int red = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 100; ++x) {
            red += pixel(img, x, y) == 0xFFFF0000u;
        }
    }
    // Allows an error of one pixel along the outline, which is 8 × half ≈ 111 pixels long, plus
    // one for each corner.
    EXPECT_NEAR(red, 4 * half * half, 4 * 2 * half + 4);

    // 3,400 triangles of 3 vertices each: the gather buffers double from 4096 to 16384.
    Fixture big;
    EXPECT_EQ(big.renderer.gatherCapacity(), 4096);
    big.add(strip(3400));
    big.draw();
    // 10,200 vertices do not fit into 8192, so a single doubling would not be enough.
    EXPECT_EQ(big.renderer.batch(RenderLayer::world).vertexCount(), 10200);
    EXPECT_EQ(big.renderer.gatherCapacity(), 16384);
}

// The renderer keeps the start of a frame that did not change and draws only the rest; whatever
// changes between frames, each must look as it does drawn afresh.
TEST(LabRenderer, FramesInARowMatchFramesDrawnAfresh) {
    Scene3D scene;
    OrbitCamera camera(front());
    auto floor = SceneNode::create({.mesh = MeshBuilder::plane(4, 4, 6, 6),
                                    .material = LabMaterial{.color = 0xFFB0B8C4},
                                    .layer = RenderLayer::background});
    floor->setPosition(0, -1, 0);
    auto wall = SceneNode::create(
        {.mesh = MeshBuilder::box(2, 2, 0.2), .material = LabMaterial{.color = 0xFF22C55E}});
    wall->setPosition(0, 0, -1.5);
    auto ball = SceneNode::create({.mesh = MeshBuilder::uvSphere(MeshQuality::low, 0.5),
                                   .material = LabMaterial{.color = 0xFF3B82F6, .specular = 0.5}});
    auto glass = SceneNode::create(
        {.mesh = MeshBuilder::box(1.5, 1.5, 1.5),
         .material = LabMaterial{.color = 0xFFFFFFFF, .opacity = 0.4, .doubleSided = true}});
    glass->setPosition(0.4, 0, 1);
    auto marker = SceneNode::create(
        {.mesh = facingTriangle(), .material = unlitRed, .layer = RenderLayer::overlay});
    marker->setTRS({.position = {-1.2, 1, 0}, .scale = {0.3, 0.3, 0.3}});
    scene.root->children = {floor, wall, ball, glass, marker};

    enum class Reuse { any, all, part };
    // One stretch of frames under the same conditions. Scene changes carry over to later steps, so
    // their order matters, whereas size, pixel ratio, brightness and stage fall back to these
    // defaults unless a step repeats them.
    struct Step {
        const char* what;
        std::function<void()> change; // before each of its frames
        int frames = 1;
        Reuse reuse = Reuse::any; // of its last frame
        QSize size{120, 160};
        qreal dpr = 1;
        Brightness brightness = Brightness::light;
        bool stage = true;
    };
    const auto same = [] {};
    // A change runs before each frame of its step: the moving ball shifts by 0.02 six times, 0.12
    // in all, while the other changes set fixed values and can be repeated. Size 70 × 75 at ratio
    // 2 has the same 140 × 150 pixels as the step before it, so there only the ratio and logical
    // size differ.
    const Step steps[] = {
        {"nothing to draw at first", [&] { scene.root->visible = false; }},
        {"unchanged frames: at last nothing is drawn again", [&] { scene.root->visible = true; }, 7,
         Reuse::all},
        {"the ball moves between wall and glass", [&] { ball->setPosition(0.3, 0.1, 0.2); }},
        {"it keeps moving: the floor is kept", [&] { ball->local.m[12] += 0.02; }, 6, Reuse::part},
        {"it jumps far back", [&] { ball->setPosition(0.6, 0.1, -1.2); }},
        {"the floor changes colour", [&] { floor->material->color = 0xFF8090A0; }},
        {"unchanged", same, 3},
        {"dark backdrop", same, 2, Reuse::any, {120, 160}, 1, Brightness::dark},
        {"no backdrop", same, 1, Reuse::any, {120, 160}, 1, Brightness::dark, false},
        {"backdrop again", same, 2, Reuse::any, {120, 160}, 1, Brightness::dark},
        {"the camera turns", [&] { camera.rotateBy(0.2, 0.1); }},
        {"unchanged", same, 6},
        {"another size", same, 2, Reuse::any, {140, 150}},
        {"device pixel ratio 2", same, 7, Reuse::all, {70, 75}, 2},
        {"the marker goes: a shorter list",
         [&] { marker->visible = false; },
         1,
         Reuse::any,
         {70, 75},
         2},
        {"the marker comes back", [&] { marker->visible = true; }, 1, Reuse::any, {70, 75}, 2},
    };
    // Outlives all steps, so whatever it keeps from one frame is put to the test by the next.
    LabRenderer kept;
    for (const Step& step : steps) {
        for (int frame = 0; frame < step.frames; ++frame) {
            step.change();
            const LabRenderSettings settings{.drawStage = step.stage};
            // The target is blank again for each frame, so reused content has to come from the
            // renderer and cannot be left over in the image.
            QImage shown =
                canvas(int(step.size.width() * step.dpr), int(step.size.height() * step.dpr));
            shown.setDevicePixelRatio(step.dpr);
            // Copied before either render, so both start from the same pixels and pixel ratio.
            QImage fresh = shown.copy();
            RenderStats stats;
            kept.render(shown, QSizeF(step.size), scene, camera, step.brightness, settings,
                        {.stats = &stats});
            LabRenderer afresh;
            afresh.render(fresh, QSizeF(step.size), scene, camera, step.brightness, settings);
            EXPECT_EQ(shown, fresh) << step.what << ", frame " << frame;
            // Reuse is checked on a step's last frame only; the earlier ones give the renderer
            // time to settle, and just their pixels are compared.
            if (frame + 1 < step.frames) {
                continue;
            }
            if (step.reuse == Reuse::all) {
                EXPECT_EQ(stats.reusedShare, 1.0) << step.what;
            } else if (step.reuse == Reuse::part) {
                EXPECT_GT(stats.reusedShare, 0.0) << step.what;
                EXPECT_LT(stats.reusedShare, 1.0) << step.what;
            }
        }
    }
}
