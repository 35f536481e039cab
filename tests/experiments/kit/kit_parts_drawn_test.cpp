// Every kit part standing on the bench really shows up against the empty bench, in either
// brightness.

#include "experiments/kit/drawn_test_support.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/furniture.h"
#include "lab3d/experiments/kit/glassware.h"
#include "lab3d/experiments/kit/lab_kit.h"
#include "lab3d/experiments/kit/optics_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

using namespace orva::lab3d;
using namespace orva::experiments;
using namespace orva::experiments::test;

namespace {

// A frame has 480 × 360 = 172800 pixels, so the 1 % bound in the test is 1728 and at least 1729
// pixels have to differ.
constexpr QSize frameSize(480, 360);
using orva::lab3d::MeshQuality::high;

// Walks the tree depth first, multiplying the transforms on the way down, and widens box by each
// mesh it meets. It transforms the corners of the mesh's own box rather than the vertices, so a
// rotated mesh may get a box larger than itself. A node without vertices adds nothing, but its
// transform still reaches its children.
void growBounds(const SceneNode& node, const Mat4& parent, Aabb& box) {
    const Mat4 world = parent * node.local;
    if (node.mesh && node.mesh->vertexCount() > 0) {
        const Aabb b = node.mesh->bounds();
        // The low three bits of i choose max or min for x, y and z: i = 5 is binary 101 and gives
        // max.x, min.y, max.z. A rotation can make any of the eight the new extreme.
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                              i & 4 ? b.max.z : b.min.z};
            const Vec3 p = world.transformPoint(corner);
            box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y),
                       std::min(box.min.z, p.z)};
            box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y),
                       std::max(box.max.z, p.z)};
        }
    }
    for (const SceneNodePtr& child : node.children) {
        growBounds(*child, world, box);
    }
}

// Frames the apparatus (everything but the floor) from the front, a little from the right and
// above.
CameraPreset framing(const Scene3D& scene) {
    // The box starts inside out, so the first corner replaces both ends. A piece has to bring at
    // least one mesh with vertices, otherwise the box stays infinite and gives no usable camera.
    constexpr double inf = std::numeric_limits<double>::infinity();
    Aabb box{{inf, inf, inf}, {-inf, -inf, -inf}};
    for (const SceneNodePtr& node : scene.root->children) {
        if (node->id != QStringLiteral("floor")) {
            growBounds(*node, Mat4::identity(), box);
        }
    }
    // Half the diagonal is the radius of a sphere around the box; the lower limit of 0.3 keeps the
    // camera from moving extremely close to a tiny part.
    const double radius = std::max(box.size().length() / 2, 0.3);
    const double fov = 40;
    // A sphere just touches a cone of half angle fov / 2 at the distance radius / sin(fov / 2),
    // and 1.15 adds a margin. For a box of 1 × 2 × 2 the diagonal is 3 and the radius 1.5, so the
    // distance is 1.15 × 1.5 / sin 20° ≈ 5.04.
    return {.target = box.center(),
            .yawDeg = 25,
            .pitchDeg = 18,
            .distance = 1.15 * radius / std::sin(fov / 2 * std::numbers::pi / 180),
            .fovDeg = fov};
}

// The name labels a failure; build adds the part to a scene that already holds the floor.
struct Piece {
    const char* name;
    std::function<void(Scene3D&)> build;
};

const Piece pieces[] = {
    {"beaker",
     [](Scene3D& s) {
         auto beaker = s.root->add(Glassware::beaker(high));
         beaker->add(Glassware::beakerLiquid(0xFF3B82F6, high, 0.45).node);
         LabKit::blobShadow(*s.root, 0.6, 0.6, 0, 0);
     }},
    {"flask",
     [](Scene3D& s) {
         auto flask = s.root->add(Glassware::erlenmeyer(high));
         flask->add(
             SceneNode::create({.mesh = Glassware::erlenmeyerLiquid(high, 0.45),
                                .material = LabMaterial{.color = 0xFFF472B6, .opacity = 0.5}}));
     }},
    {"burette",
     [](Scene3D& s) {
         Burette burette = Glassware::burette(high);
         burette.setFill(0.6);
         burette.setOpen(true);
         burette.attach(s);
     }},
    {"thermometer",
     [](Scene3D& s) {
         Thermometer thermometer = Glassware::thermometer(high);
         thermometer.setTemperature(65);
         thermometer.attach(s);
         thermometer.place(0, 0.3, 0);
     }},
    {"gas_cylinder", [](Scene3D& s) { Glassware::gradCylinderInverted(high).attach(s); }},
    {"trough", [](Scene3D& s) { s.root->add(Glassware::trough().root); }},
    {"fluid_tube", [](Scene3D& s) { s.root->add(Glassware::fluidTube(high)); }},
    {"stand_and_clamp",
     [](Scene3D& s) {
         s.root->add(Furniture::stand({0, 0}, QStringLiteral("stand"), {-0.7, -0.2}));
         s.root->add(Furniture::clamp(QStringLiteral("clamp"), {-0.7, -0.2}, {0.55, -0.2}, 3));
     }},
    {"bottle",
     [](Scene3D& s) { s.root->add(Furniture::bottle(0xFFDC2626, QStringLiteral("bottle"))); }},
    {"hot_plate",
     [](Scene3D& s) {
         HotPlate plate = Furniture::hotPlate();
         plate.setHeat(0.8);
         plate.display->text = QStringLiteral("250 °C");
         plate.attach(s);
     }},
    {"lcd_meter",
     [](Scene3D& s) {
         LcdMeter meter = Furniture::lcdMeter(QStringLiteral("pH"), QStringLiteral("meter"));
         meter.value->text = QStringLiteral("7.00");
         meter.attach(s);
     }},
    {"power_supply", [](Scene3D& s) { Furniture::powerSupply().attach(s); }},
    {"screen", [](Scene3D& s) { s.root->add(OpticsKit::screen(high)); }},
    {"lamp_housing", [](Scene3D& s) { s.root->add(OpticsKit::lampHousing()); }},
    {"rail", [](Scene3D& s) { s.root->add(OpticsKit::rail(high)); }},
    {"laser", [](Scene3D& s) { s.root->add(OpticsKit::laser(high))->setPosition(0, 0.5, 0); }},
    {"protractor_disc", [](Scene3D& s) { OpticsKit::protractorDisc(high).attach(s); }},
};

} // namespace

// Renders the bench with and without the piece through the same camera, so that the pixels that
// differ come from the piece. EXPECT_GT does not end the loop, so one invisible part does not hide
// the results of the others.
TEST(KitParts, EveryPartShowsOnTheBench) {
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(piece.name);
        Scene3D scene;
        LabKit::floor(scene);
        piece.build(scene);
        // The camera is computed from the scene with the piece and reused for the empty bench. A
        // camera of its own would shift the floor there and make pixels differ without any
        // apparatus.
        const CameraPreset preset = framing(scene);

        Scene3D bench;
        LabKit::floor(bench);
        // Both scenes are recoloured before each comparison; if one kept the other brightness, its
        // floor alone could pass the bound.
        for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
            LabKit::applyBrightness(scene, brightness);
            LabKit::applyBrightness(bench, brightness);
            SCOPED_TRACE(brightness == Brightness::dark ? "dark" : "light");
            const QImage image = renderFrame(scene, preset, frameSize, brightness);
            // At least 1 % of the picture is apparatus rather than bench.
            EXPECT_GT(differingPixels(image, renderFrame(bench, preset, frameSize, brightness)),
                      frameSize.width() * frameSize.height() / 100);
        }
    }
}
