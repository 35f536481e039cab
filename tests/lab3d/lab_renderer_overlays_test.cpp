#include "lab3d/engine/lab_color.h"
#include "lab3d/engine/lab_renderer.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene.h"
#include "lab3d_test_support.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace orva::lab3d;

namespace {

// Eye at (0, 0, 5) looking at the origin on a 100 × 80 canvas: world z = 0 lies at depth 5,
// where one world unit spans focal / 5 pixels; the near plane is 0.1.
const double kFocal = 40 / std::tan(M_PI / 6);
const double kPx = 5 / kFocal; // world units per pixel at z = 0

const LabRenderSettings noStage{.drawStage = false};

struct OverlayFixture {
    Scene3D scene;
    OrbitCamera camera{CameraPreset{.target = {}, .distance = 5, .fovDeg = 60}};
    LabRenderer renderer;
    RenderStats stats;

    explicit OverlayFixture(StageStyle stage = StageStyle::studio)
        : scene({.stage = stage}) {}

    QImage draw(Brightness brightness = Brightness::light, const LabRenderSettings& s = noStage,
                const RenderOptions& options = {}, quint32 fill = 0xFF123456) {
        QImage img(100, 80, QImage::Format_ARGB32_Premultiplied);
        img.fill(fill);
        RenderOptions o = options;
        o.stats = &stats;
        renderer.render(img, QSizeF(100, 80), scene, camera, brightness, s, o);
        return img;
    }
    const TriangleBatch& world() const { return renderer.batch(RenderLayer::world); }
    std::shared_ptr<Polyline3D> polyline(QList<Vec3> points, quint32 color = 0xFF3366CC) {
        auto p = std::make_shared<Polyline3D>();
        p->points = std::move(points);
        p->color = color;
        scene.polylines.append(p);
        return p;
    }
    std::shared_ptr<Lines3D> lines(std::vector<float> positions, quint32 color = 0xFF00FF00,
                                   RenderLayer layer = RenderLayer::world) {
        auto l = std::make_shared<Lines3D>(
            Lines3D{.positions = std::move(positions), .color = color, .width = 3, .layer = layer});
        scene.lines.append(l);
        return l;
    }
    std::shared_ptr<Label3D> label(QString text, Vec3 anchor = {}, LabelStyle style = {}) {
        auto l = std::make_shared<Label3D>(
            Label3D{.anchor = anchor, .text = std::move(text), .style = style});
        scene.labels.append(l);
        return l;
    }
};

using orva::lab3d::test::pixel;

int countPixels(const QImage& img, quint32 argb) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            n += pixel(img, x, y) == argb;
        }
    }
    return n;
}

// The on-screen length of quad primitive p (vertex 0 is A + o, vertex 5 is B + o).
double quadLength(const TriangleBatch& b, int p) {
    const float* xy = b.positions() + 2 * b.start(p);
    return std::hypot(xy[10] - xy[0], xy[11] - xy[1]);
}

quint32 alphaOfVertex(const TriangleBatch& b, int v) {
    return b.colors()[v] >> 24;
}

} // namespace

TEST(LabRendererLines, NearPlaneCutBlendsColourAndTinySegmentsVanish) {
    OverlayFixture f;
    // Faded from alpha 0 to full; the far end lies on the eye plane, so it is cut at t = 0.02
    // from it and keeps 98 % of its alpha.
    auto cut = f.polyline({{0, 0, 0}, {1, 0, 5}});
    cut->fade = true;
    f.polyline({{0, 0, 5}, {1, 0, 6}});                            // both ends behind: nothing
    f.polyline({{0, 0, 0}, {1e-5 * kPx, 0, 0}});                   // 1e-5 px long: nothing
    f.lines({0, 0, 0, 0, 0, 7}, 0xFF00FF00, RenderLayer::overlay); // strokes, not a batch
    f.draw();
    ASSERT_EQ(f.world().primitiveCount(), 1);
    ASSERT_EQ(f.world().count(0), 6);
    for (int v : {0, 1, 3}) {
        EXPECT_EQ(alphaOfVertex(f.world(), v), 0u);
    }
    for (int v : {2, 4, 5}) {
        EXPECT_EQ(alphaOfVertex(f.world(), v), 250u); // 255 × 0.98 = 249.9
    }
    EXPECT_EQ(f.renderer.batch(RenderLayer::overlay).primitiveCount(), 0);
    EXPECT_NEAR(f.world().depth(0), (5 + 0.1) / 2, 1e-9);
}

TEST(LabRendererLines, DashesRunOnAcrossCornersAndFadeRamps) {
    struct Case {
        Dash dash;
        QList<double> segmentPixels; // screen lengths of the polyline's segments
        QList<double> quads;         // expected dash lengths
    };
    const Case cases[] = {
        // 5 px: dash 0–4; the corner falls in the gap, which ends 1 px into the next segment.
        {{4, 2}, {5, 10}, {4, 4, 3}},
        // A negative gap counts as none: back-to-back dashes of the on length.
        {{4, -3}, {10}, {4, 4, 2}},
    };
    for (const Case& c : cases) {
        OverlayFixture f;
        QList<Vec3> points{{0, 0, 0}};
        bool horizontal = true;
        for (double len : c.segmentPixels) {
            Vec3 next = points.last();
            (horizontal ? next.x : next.y) += len * kPx;
            points.append(next);
            horizontal = !horizontal;
        }
        f.polyline(points)->dash = c.dash;
        f.draw();
        ASSERT_EQ(f.world().primitiveCount(), c.quads.size());
        for (int p = 0; p < c.quads.size(); ++p) {
            EXPECT_NEAR(quadLength(f.world(), p), c.quads[p], 1e-3) << p;
        }
    }

    // A faded open line of three points: alpha 0, half and full along it.
    OverlayFixture f;
    f.polyline({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}})->fade = true;
    f.draw();
    ASSERT_EQ(f.world().primitiveCount(), 2);
    EXPECT_EQ(alphaOfVertex(f.world(), 0), 0u);
    EXPECT_EQ(alphaOfVertex(f.world(), 2), 128u);
    EXPECT_EQ(alphaOfVertex(f.world(), 6), 128u);
    EXPECT_EQ(alphaOfVertex(f.world(), 8), 255u);
}

TEST(LabRendererLines, OverlayStrokesIgnoreOccludersAndLieOverTriangles) {
    OverlayFixture f;
    auto quadMesh = MeshBuilder::plane(1, 1, 2, 2); // in y = 0; turned to face the eye
    auto node = SceneNode::create(
        {.mesh = quadMesh, .material = LabMaterial{.color = 0xFFFF0000, .unlit = true}});
    node->local = Mat4::rotationX(M_PI / 2);
    f.scene.root->children.append(node);
    f.scene.occluders.append(std::make_shared<SphereOccluder>(SphereOccluder{{0, 0, 0}, 1}));
    // Behind the sphere, through the middle of the view.
    f.lines({-2, 0, -2, 2, 0, -2}, 0xFF00FF00, RenderLayer::overlay);
    // A closed faded overlay triangle: its closing segment asks for alpha 3/2, clamped to full.
    auto ring = f.polyline({{-2, 1.5, 0}, {2, 1.5, 0}, {2, 2.5, 0}}, 0xFF0000FF);
    ring->layer = RenderLayer::overlay;
    ring->closed = true;
    ring->fade = true;
    ring->width = 3;
    const QImage img = f.draw();
    EXPECT_EQ(pixel(img, 50, 40), 0xFF00FF00u);
    EXPECT_EQ(pixel(img, 50, 48), 0xFFFF0000u) << "the red quad under the strokes";
    // The closing segment runs from (2, 2.5) back to (−2, 1.5); its middle is (0, 2).
    const int x = int(50 + 0 / kPx);
    const int y = int(40 - 2 / kPx);
    EXPECT_EQ(pixel(img, x, y), 0xFF0000FFu);
    EXPECT_EQ(f.renderer.batch(RenderLayer::overlay).primitiveCount(), 0);
}

TEST(LabRendererLines, SphereOcclusion) {
    OverlayFixture f;
    f.scene.occluders.append(std::make_shared<SphereOccluder>(SphereOccluder{{0, 0, 0}, 1}));
    f.lines({-0.3f, 0, -2, 0.3f, 0, -2}); // midpoint behind the sphere: dropped whole
    f.lines({-0.3f, 2, -2, 0.3f, 2, -2}); // passes above it
    f.lines({-2, 0, -2, 0.4f, 0, -2});    // one end in view, midpoint hidden: dropped
    auto trail = f.polyline({{-0.2, 0, -3}, {0.2, 0, -3}, {4, 0, -3}});
    f.draw();
    // The trail keeps its second segment only (midpoint (2.1, 0, −3) is in view of the eye).
    EXPECT_EQ(f.world().primitiveCount(), 2);
    EXPECT_FALSE(f.renderer.occluded({0, 0, 1}));  // on the near surface
    EXPECT_TRUE(f.renderer.occluded({0, 0, -1}));  // on the far surface
    EXPECT_FALSE(f.renderer.occluded({0, 0, 5}));  // the eye itself
    EXPECT_FALSE(f.renderer.occluded({3, 0, -3})); // beside it
    (void)trail;
}

TEST(LabRendererParticles, DiscsDefaultsGroupsAndGloss) {
    OverlayFixture f;
    auto group = std::make_shared<Particles3D>(4, 0xFF112233, ParticleOptions{.size = 0.05});
    group->setParticle(0, 0, 0, 1, {.color = 0xFFAA0000});  // nearest
    group->setParticle(1, 0, 0, -1, {.color = 0xFF00AA00}); // farthest
    group->setParticle(2, 0.5, 0, 0, {.size = 0});          // default colour and size
    // Radius 0.2 px: adds no vertices.
    group->setParticle(3, 0, 0, 0, {.size = 0.2 * kPx});
    f.scene.particles.append(group);
    f.draw();
    const TriangleBatch& b = f.world();
    ASSERT_EQ(b.primitiveCount(), 1);
    ASSERT_EQ(b.count(0), 3 * 18);
    EXPECT_NEAR(b.depth(0), (4 + 6 + 5 + 5) / 4.0, 1e-9);
    // Far to near: the nearest disc is painted last.
    EXPECT_EQ(b.colors()[0], 0xFF00AA00u);
    EXPECT_EQ(b.colors()[18], 0xFF112233u);
    EXPECT_EQ(b.colors()[36], 0xFFAA0000u);
    // The default-size disc: rim 0.05 world units at depth 5, centred on its point.
    const float* xy = b.positions() + 2 * 18;
    EXPECT_NEAR(xy[2] - xy[0], 0.05 / kPx, 1e-3);
    EXPECT_NEAR(xy[0], 50 + 0.5 / kPx, 1e-3);

    // Per particle: one primitive each; glossy centres move toward the key light.
    OverlayFixture g;
    auto each = std::make_shared<Particles3D>(2, 0xFF808080,
                                              ParticleOptions{.size = 0.1,
                                                              .shading = ParticleShading::glossy,
                                                              .sort = ParticleSort::perParticle});
    each->setParticle(0, 0, 0, 0);
    each->setParticle(1, 1, 0, 0);
    g.scene.particles.append(each);
    g.draw();
    const TriangleBatch& e = g.world();
    ASSERT_EQ(e.primitiveCount(), 2);
    EXPECT_EQ(e.colors()[0], LabColor::shiftRgb(0xFF808080, 0.45));
    EXPECT_EQ(e.colors()[1], LabColor::shiftRgb(0xFF808080, -0.2));
    const double rho = 0.1 / kPx;
    const QPointF k = g.renderer.frame().keyScreenDirection;
    EXPECT_LT(k.x(), 0); // the studio key light is up and to the left
    EXPECT_LT(k.y(), 0);
    EXPECT_NEAR(e.positions()[0], 50 + 0.3 * rho * k.x(), 1e-3);
    EXPECT_NEAR(e.positions()[1], 40 + 0.3 * rho * k.y(), 1e-3);
    EXPECT_NEAR(e.positions()[2], 50 + rho, 1e-3); // the rim stays centred
}

TEST(LabRendererEdges, FeatureEdgesBecomeQuadsUnlessTheirAlphaIsZero) {
    auto box = MeshBuilder::box(1, 1, 1, {.centered = true});
    auto count = [&](double nodeAlpha) {
        OverlayFixture f;
        auto node = SceneNode::create(
            {.mesh = box,
             .material = LabMaterial{.color = 0xFF8899AA,
                                     .edges = EdgeStyle{.color = 0x8CFFFFFF, .width = 1.2}}});
        node->local = Mat4::rotationY(0.4) * Mat4::rotationX(0.3);
        node->alpha = nodeAlpha;
        f.scene.root->children.append(node);
        f.draw();
        int quads = 0;
        for (int p = 0; p < f.world().primitiveCount(); ++p) {
            quads += f.world().count(p) == 6;
        }
        return quads;
    };
    EXPECT_EQ(count(1), 12);    // every outer edge, the hidden ones too
    EXPECT_EQ(count(0.003), 0); // 140 × 0.003 rounds to alpha 0
}

TEST(LabRendererLabels, DirectionOfText) {
    struct Case {
        QString text;
        Qt::LayoutDirection want;
    };
    const Case cases[] = {
        {QStringLiteral("السرعة"), Qt::RightToLeft},
        {QStringLiteral("12 km/h"), Qt::LeftToRight},
        {QStringLiteral("12 السرعة"), Qt::RightToLeft},
        {QStringLiteral("123 + 4"), Qt::LeftToRight},
        {QString(), Qt::LeftToRight},
        {QStringLiteral("Été"), Qt::LeftToRight},
        // A letter outside the plane (mathematical bold A) is passed over as one code point.
        {QString::fromUcs4(U"\U0001D400\u0628"), Qt::RightToLeft},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LabRenderer::directionOf(c.text), c.want) << c.text.toStdString();
    }
}

TEST(LabRendererLabels, TextKeyTranslationCullingAndOcclusion) {
    OverlayFixture f(StageStyle::dark);
    f.label(QStringLiteral("Hi"));
    f.label(QStringLiteral("lab.common.time"));
    f.label(QStringLiteral("the lab.common.time"));
    f.label(QStringLiteral("")); // nothing at all
    f.label(QStringLiteral("left30"), {(-30 - 50) * kPx, 0, 0});
    f.label(QStringLiteral("left41"), {(-41 - 50) * kPx, 0, 0});
    f.label(QStringLiteral("behind"), {0, 0, -3})->occludable = true;
    f.label(QStringLiteral("over"), {0, 0, -3});
    f.scene.occluders.append(std::make_shared<SphereOccluder>(SphereOccluder{{0, 0, 0}, 1}));
    f.draw(Brightness::light, noStage, {.translate = [](const QString& key) {
               return key == "lab.common.time" ? QStringLiteral("الزمن") : key;
           }});
    const QStringList keys = f.renderer.labelCacheKeys();
    const QStringList want = {
        QStringLiteral("0|12.0|null|1|1|1|Tajawal|Hi"),
        QStringLiteral("0|12.0|null|1|1|0|Tajawal|الزمن"), // translated, right to left
        QStringLiteral("0|12.0|null|1|1|1|Tajawal|the lab.common.time"),
        QStringLiteral("0|12.0|null|1|1|1|Tajawal|left30"),
        QStringLiteral("0|12.0|null|1|1|1|Tajawal|over"),
    };
    EXPECT_EQ(keys, want);
    EXPECT_EQ(f.renderer.labelText(*f.scene.labels[1]), QStringLiteral("الزمن"));

    // Without a translate callback the key itself is shown.
    OverlayFixture g;
    g.label(QStringLiteral("lab.common.time"));
    g.draw(Brightness::dark);
    EXPECT_EQ(g.renderer.labelCacheKeys(),
              QStringList{QStringLiteral("0|12.0|null|0|0|1|Tajawal|lab.common.time")});
    g.renderer.dispose();
    EXPECT_TRUE(g.renderer.labelCacheKeys().isEmpty());
}

TEST(LabRendererLabels, CacheKeepsTheMostRecentSixtyFour) {
    OverlayFixture f;
    for (int i = 0; i < 64; ++i) {
        f.label(QString::number(i));
    }
    f.draw();
    ASSERT_EQ(f.renderer.labelCacheKeys().size(), 64);
    // "0" is used again before the 65th text arrives, so "1" is the oldest and goes.
    f.scene.labels.clear();
    f.label(QStringLiteral("0"));
    f.label(QStringLiteral("64"));
    f.draw();
    const QStringList keys = f.renderer.labelCacheKeys();
    ASSERT_EQ(keys.size(), 64);
    EXPECT_TRUE(keys.last().endsWith(QLatin1String("|64")));
    EXPECT_TRUE(keys[keys.size() - 2].endsWith(QLatin1String("|0")));
    EXPECT_FALSE(keys.contains(QStringLiteral("0|12.0|null|1|0|1|Tajawal|1")));
    EXPECT_TRUE(keys.first().endsWith(QLatin1String("|2")));
}

TEST(LabRendererLabels, PlainHaloAndChipPlateColours) {
    // Plain on the dark stage in the light theme: dark text with a halo of the stage's middle.
    OverlayFixture f(StageStyle::dark);
    f.label(QStringLiteral("WM"))->fontSize = 30;
    const QImage plain = f.draw(Brightness::light, noStage, {}, 0xFFFF0000);
    EXPECT_GT(countPixels(plain, 0xFF0F1B45), 10);
    EXPECT_GT(countPixels(plain, LabRenderer::stageMid(StageStyle::dark, Brightness::light)), 10);

    // A chip there: light text on the dark plate of the ground the text was chosen for (a
    // light plate under it would leave the chip blank).
    OverlayFixture g(StageStyle::dark);
    g.label(QStringLiteral("WM"), {}, LabelStyle::chip)->fontSize = 30;
    const QImage chip = g.draw(Brightness::light, noStage, {}, 0xFFFF0000);
    EXPECT_GT(countPixels(chip, 0xFFE6EDF8), 10);
    const quint32 plate = pixel(chip, 50 - 2, 40 + 17); // just inside the plate's lower edge
    // 0xE016263F over the red frame.
    EXPECT_NEAR(qRed(plate), 50, 1);
    EXPECT_NEAR(qGreen(plate), 33, 1);
    EXPECT_EQ(countPixels(chip, f.renderer.stageMid(StageStyle::dark, Brightness::light)), 0);

    // An empty chip draws no plate.
    OverlayFixture h;
    h.label(QString(), {}, LabelStyle::chip);
    const QImage empty = h.draw();
    EXPECT_EQ(countPixels(empty, 0xFF123456), 100 * 80);
}

TEST(LabRendererLabels, TextPainterKeepsTwoCentredLines) {
    const TextStyle style{.color = Qt::black, .fontSize = 20, .family = QStringLiteral("Tajawal")};
    const TextPainter three(QStringLiteral("A\nBBBBBB\nC"), style);
    EXPECT_EQ(three.lineCount(), 2);
    EXPECT_DOUBLE_EQ(three.size().height(), 2 * 1.2 * 20);
    const TextPainter one(QStringLiteral("BBBBBB"), style);
    EXPECT_DOUBLE_EQ(three.size().width(), one.size().width()); // the widest line
    EXPECT_DOUBLE_EQ(one.size().height(), 1.2 * 20);
    EXPECT_TRUE(TextPainter::halo(QStringLiteral("A"), style, 4)->isHalo());
}
