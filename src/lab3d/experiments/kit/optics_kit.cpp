/*
 * Builds the parts of an optics bench as small scene trees and supplies the ray helpers used with
 * them. A part is mostly a root node whose children extend its id, as "rail.bar" does under
 * "rail"; the protractor is a single disc node wrapped in a part that carries its ticks and
 * labels. Disc angles run from +Z toward +X, so a point at radius r is (r sin, r cos) in x and z,
 * the convention yawFacing shares.
 */
#include "lab3d/experiments/kit/optics_kit.h"

#include "lab3d/engine/mesh_builder.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/experiments/kit/kit_nodes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orva::experiments {

using namespace lab3d;

namespace {

using parts::node;
using parts::quarterTurn;

// Colours carry alpha in the top byte, the one withOpacity replaces; 0xFF is opaque.
constexpr quint32 greyMetal = 0xFF4B5563;
constexpr quint32 darkBody = 0xFF1F2430;
constexpr quint32 paper = 0xFFF3F5F8;

// The angle from the nearer end of the Z axis, folded into 0 … 90.
int foldedFromZ(int degrees) {
    // 150 folds to 30, 210 to 30 and 270 to 90. The remainder keeps the sign of its input, so
    // degrees must not be negative.
    const int b = degrees % 180;
    return b <= 90 ? b : 180 - b;
}

} // namespace

SceneNodePtr OpticsKit::screen(MeshQuality quality) {
    auto root = SceneNode::create({.id = QStringLiteral("screen")});
    root->add(node(QStringLiteral("screen.post"),
                   MeshBuilder::cylinder(12, 0.6, 0.04, 0.04, {.q = quality}),
                   KitLooks::metal(greyMetal)));
    root->add(node(QStringLiteral("screen.panel"), MeshBuilder::plane(2, 4, 2.6, 1.6),
                   KitLooks::matte(paper, Shading::flat, true)))
        ->setTRS({.position = {0, 1.4, 0}, .pitch = quarterTurn});
    return root;
}

SceneNodePtr OpticsKit::lampHousing() {
    auto root = SceneNode::create({.id = QStringLiteral("lamp")});
    // A width of 0.9 puts the +X face at 0.45; the slit is 0.01 thick and centred at 0.455, so it
    // starts exactly on that face.
    root->add(node(QStringLiteral("lamp.body"), MeshBuilder::box(0.9, 0.7, 0.7, {.seg = 2}),
                   KitLooks::plastic(darkBody)));
    // On the +X face: the light leaves toward +X.
    root->add(node(QStringLiteral("lamp.slit"),
                   MeshBuilder::box(0.01, 0.3, 0.02, {.centered = true}),
                   KitLooks::glow(0xFFFFFFFF)))
        ->setPosition(0.455, 0.35, 0);
    return root;
}

SceneNodePtr OpticsKit::rail(MeshQuality quality) {
    auto root = SceneNode::create({.id = QStringLiteral("rail")});
    auto bar = root->add(
        node(QStringLiteral("rail.bar"),
             MeshBuilder::box(7, 0.15, 0.6, {.seg = quality == MeshQuality::high ? 12 : 6}),
             KitLooks::metal(greyMetal)));
    bar->depthBias = 0.02;
    // The bar is raised by the height of the feet, 0.6; change the two together.
    bar->setPosition(0, 0.6, 0);
    for (const auto& [suffix, x] : {std::pair{"foot_a", -3.0}, std::pair{"foot_b", 3.0}}) {
        root->add(node(QStringLiteral("rail.") + QLatin1String(suffix),
                       MeshBuilder::box(0.3, 0.6, 0.5), KitLooks::metal(greyMetal)))
            ->setPosition(x, 0, 0);
    }
    return root;
}

SceneNodePtr OpticsKit::laser(MeshQuality quality) {
    auto root = SceneNode::create({.id = QStringLiteral("laser")});
    // Centred on the origin, the body ends at x = 0.3, and the aperture at 0.302 clears it by
    // 0.002 so that the two surfaces do not coincide.
    root->add(node(QStringLiteral("laser.body"),
                   MeshBuilder::box(0.6, 0.25, 0.25, {.centered = true}),
                   KitLooks::plastic(darkBody)));
    // Just outside the body's +X face, facing +X: the beam leaves along +X.
    root->add(node(QStringLiteral("laser.aperture"), MeshBuilder::disc(12, 0.04, quality),
                   KitLooks::glow(0xFFFF2D2D)))
        ->setTRS({.position = {0.302, 0, 0}, .roll = -quarterTurn});
    return root;
}

KitPart OpticsKit::protractorDisc(MeshQuality quality) {
    auto disc = SceneNode::create({.id = QStringLiteral("disc"),
                                   .mesh = MeshBuilder::disc(64, 1.8, quality),
                                   .material = KitLooks::matte(paper, Shading::flat),
                                   .depthBias = 0.5});
    disc->setPosition(0, 0.03, 0);
    KitPart part(disc);

    std::vector<float> ticks;
    // 72 ticks, one per 5 degrees, with two end points of three coordinates each.
    ticks.reserve(72 * 6);
    for (int i = 0; i < 72; ++i) {
        const double theta = 5 * i * std::numbers::pi / 180;
        const double s = std::sin(theta), c = std::cos(theta);
        // Even ticks, the multiples of 10 degrees, start further in and are longer: 0.20 against
        // 0.13. They all end at 1.75, inside the disc's radius of 1.8.
        const double r = i % 2 == 0 ? 1.55 : 1.62;
        ticks.insert(ticks.end(),
                     {static_cast<float>(r * s), 0.002F, static_cast<float>(r * c),
                      static_cast<float>(1.75 * s), 0.002F, static_cast<float>(1.75 * c)});
    }
    part.addLines(ticks, 0xCC334155, 1.2);

    for (int i = 0; i < 12; ++i) {
        // The label's place uses the full angle and its text the folded one: i = 5 stands at 150
        // degrees and reads 30.
        const int degrees = 30 * i;
        const double theta = degrees * std::numbers::pi / 180;
        part.addLabel({1.4 * std::sin(theta), 0.004, 1.4 * std::cos(theta)},
                      QString::number(foldedFromZ(degrees)), 10, {.color = darkBody});
    }
    return part;
}

quint32 withOpacity(quint32 color, double opacity) {
    // Clamping first keeps alpha within one byte. An opacity of 0.5 gives 127.5, rounded to 128,
    // so 0xFF4B5563 becomes 0x804B5563.
    const auto alpha = static_cast<quint32>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255));
    return (alpha << 24) | (color & 0x00FFFFFFU);
}

std::shared_ptr<Polyline3D> rayLine(quint32 color, RayLineOptions options) {
    auto ray = std::make_shared<Polyline3D>();
    // A negative count would turn into a huge size, so it gives an empty line instead.
    ray->points.resize(std::max(options.points, 0));
    ray->color = color;
    ray->width = options.width;
    ray->dash.reset();
    ray->closed = false;
    ray->fade = false;
    ray->layer = options.layer;
    ray->visible = true;
    return ray;
}

namespace BenchPlane {

double yawAlongX(double x, double z) {
    // A yaw of a takes +X to (cos a, -sin a) in x and z, hence the minus: direction (0, 1) gives a
    // quarter turn of -π/2.
    return std::atan2(-z, x);
}

double yawFacing(double x, double z) {
    // A yaw of a takes +Z to (sin a, cos a), so x comes first: direction (1, 0) gives π/2.
    return std::atan2(x, z);
}

} // namespace BenchPlane

} // namespace orva::experiments
