// One busy scene (meshes, edges, lines, dashed and fading polylines, particles, every label
// style) on every stage and in both brightnesses: it draws, and a second frame of the same
// scene comes out the same to the pixel.
#include "lab3d/engine/lab_renderer.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace orva::lab3d;

namespace {

// Puts one of each kind of drawable into the scene, all from constants, so two calls give equal
// scenes. Nothing here may be random or read the time, or frames could differ for reasons that
// have nothing to do with the renderer.
void buildScene(Scene3D& scene) {
    // Hangs a mesh under the root and hands the node back, so a caller can still change what the
    // arguments do not cover, as the floor does with its layer.
    auto add = [&](MeshPtr mesh, LabMaterial material, Trs trs) {
        auto node = SceneNode::create({.mesh = std::move(mesh), .material = material});
        node->setTRS(trs);
        scene.root->children.append(node);
        return node;
    };
    // The floor sorts behind everything, as experiments draw their benches.
    add(MeshBuilder::plane(1, 1, 4, 3), {.color = 0xFF8FA3B8}, {})->layer = RenderLayer::background;
    add(MeshBuilder::uvSphere(MeshQuality::high, 0.45), {.color = 0xFF2563EB, .specular = 0.5},
        {.position = {-0.9, 0.45, 0}});
    // The fill's alpha is 0x66 of 255, or 40 %, so what lies behind the box shows through and the
    // order of drawing affects the pixels.
    add(MeshBuilder::box(0.7, 0.7, 0.7, {.centered = true}),
        {.color = 0x66A5F3FC,
         .doubleSided = true,
         .edges = EdgeStyle{.color = 0x8CFFFFFF, .width = 1.2},
         .fresnel = 0.4},
        {.position = {0.6, 0.35, 0.2}, .yaw = 0.5});
    add(MeshBuilder::torus(16, 32, 0.35, 0.09), {.color = 0xFFF59E0B},
        {.position = {0.2, 0.9, -0.6}, .pitch = 1.1});

    scene.lines.append(std::make_shared<Lines3D>(Lines3D{
        .positions = MeshBuilder::gridSegments(4, 3, 0.5), .color = 0x553B4A5E, .width = 1}));

    auto ray = std::make_shared<Polyline3D>();
    ray->points = {{-1.8, 0.05, 1.2}, {-0.3, 1.3, 0.4}, {1.6, 0.2, -0.2}};
    ray->color = 0xFFDC2626;
    ray->width = 2.5;
    // Three points make two segments, so the dash pattern also has to run on across a corner.
    ray->dash = Dash{8, 5};
    scene.polylines.append(ray);

    auto orbit = std::make_shared<Polyline3D>();
    // The 48 points are 7.5° apart and stop at 352.5°. The first point is not repeated, because
    // closed adds the segment that joins the ends.
    for (int i = 0; i < 48; ++i) {
        const double a = i * 2 * M_PI / 48;
        orbit->points.append({0.6 + 0.7 * std::cos(a), 1.5, 0.2 + 0.7 * std::sin(a)});
    }
    orbit->closed = true;
    orbit->fade = true;
    orbit->color = 0xFF16A34A;
    orbit->width = 2;
    orbit->layer = RenderLayer::overlay;
    scene.polylines.append(orbit);

    auto guide = std::make_shared<Polyline3D>(
        Polyline3D::segment({-1.8, 0.9, 0.8}, {-1.8, 0.9, -1.2}, Dash{4, 4}, RenderLayer::overlay));
    guide->color = 0xFF7C3AED;
    scene.polylines.append(guide);

    auto gas = std::make_shared<Particles3D>(
        40, 0xFFE11D48, ParticleOptions{.size = 0.05, .shading = ParticleShading::glossy});
    // Sets every one of the 40 slots. The particles wind round the sphere at a radius of 0.75
    // against its 0.45, climbing from 0.2 to 0.98, so some pass in front of it and some behind.
    // Slots 0, 3, … 39 get a colour of their own and the others pass 0.
    for (int i = 0; i < 40; ++i) {
        const double a = i * 0.61;
        gas->setParticle(i, -0.9 + 0.75 * std::cos(a), 0.2 + 0.02 * i, 0.75 * std::sin(a),
                         {.color = i % 3 == 0 ? 0xFF0EA5E9u : 0u});
    }
    scene.particles.append(gas);

    auto label = [&](QString text, Vec3 at, LabelStyle style, double size = 13) {
        scene.labels.append(std::make_shared<Label3D>(
            Label3D{.anchor = at, .text = std::move(text), .style = style, .fontSize = size}));
    };
    label(QStringLiteral("Sphere"), {-0.9, 1.05, 0}, LabelStyle::plain);
    label(QStringLiteral("كرة زجاجية"), {0.6, 0.85, 0.2}, LabelStyle::chip);
    // LCD digits are meant for a light display face.
    add(MeshBuilder::box(0.5, 0.16, 0.02, {.centered = true}), {.color = 0xFFB8D8BE, .unlit = true},
        {.position = {-1.5, 1.45, 0.4}});
    // The panel is 0.02 deep and centred on z = 0.4, so its front face is at 0.41; the anchor at
    // 0.42 lies just before it.
    label(QStringLiteral("12.5 °C"), {-1.5, 1.45, 0.42}, LabelStyle::lcd, 15);
    // Three lines, one more than TextPainter keeps.
    label(QStringLiteral("two lines\nof three\nshown"), {1.3, 1.3, 0.6}, LabelStyle::plain, 11);
    label(QStringLiteral("lab.common.ray\nsecond line\nthird line"), {1.5, 0.35, -0.2},
          LabelStyle::plain, 11);
}

} // namespace

TEST(BusySceneFrames, EveryStageAndBrightnessDrawsTheSameFrameTwice) {
    const struct {
        StageStyle stage;
        const char* name;
    } stages[] = {
        {StageStyle::studio, "studio"}, {StageStyle::dark, "dark"}, {StageStyle::space, "space"}};
    for (const auto& s : stages) {
        for (const Brightness b : {Brightness::light, Brightness::dark}) {
            Scene3D scene({.stage = s.stage});
            buildScene(scene);
            OrbitCamera camera(CameraPreset{.target = {0, 0.5, 0},
                                            .yawDeg = 25,
                                            .pitchDeg = 22,
                                            .distance = 4.2,
                                            .fovDeg = 40});
            // Both frames of a pair come from this one renderer, so the second runs with what the
            // first left behind, such as cached labels. A new renderer per pair keeps the six
            // combinations apart.
            LabRenderer renderer;
            RenderStats stats;
            // 800 × 600 device pixels at ratio 2 are the 400 × 300 logical size given to render.
            QImage img(800, 600, QImage::Format_ARGB32_Premultiplied);
            img.setDevicePixelRatio(2);
            // A new QImage holds uninitialised memory, so both images need the same fill before
            // they can be compared.
            img.fill(Qt::transparent);
            const RenderOptions options{
                .stats = &stats, .translate = [](const QString&) { return QStringLiteral("Ray"); }};
            renderer.render(img, QSizeF(400, 300), scene, camera, b, {}, options);
            // Two empty frames would also be equal, so this first shows that something was drawn.
            // It has to come before the second render, which is given the same stats.
            EXPECT_GT(stats.triangles, 500);
            QImage again(800, 600, QImage::Format_ARGB32_Premultiplied);
            again.setDevicePixelRatio(2);
            again.fill(Qt::transparent);
            renderer.render(again, QSizeF(400, 300), scene, camera, b, {}, options);
            EXPECT_EQ(img, again) << s.name;
        }
    }
}
