// The pendulum's bench: a stand with a horizontal arm, the pivot, a red bob on its string, a
// dashed vertical reference, an arc spanning the present angle, a trail behind the bob and
// two chip labels.

#include "lab3d/experiments/mechanics/simple_pendulum_scene.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/furniture.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_kit.h"
#include "lab3d/experiments/mechanics/simple_pendulum_model.h"

#include <cmath>
#include <numbers>

namespace orva::experiments {

using namespace lab3d;

namespace {

// 25 points make 24 segments. buildScene() sizes the arc with this number and updateScene() fills
// it by index, so both must use it.
constexpr int arcPoints = 25;
// Seconds between label updates, so the numbers change at most about ten times a second and stay
// readable.
constexpr double labelInterval = 0.1;
constexpr double trailRefillSeconds = 0.5;

// The text starts empty; updateScene() fills it and moves the anchor.
std::shared_ptr<Label3D> chipLabel(const Vec3& anchor, QPointF offset) {
    return std::make_shared<Label3D>(Label3D{.anchor = anchor,
                                             .text = {},
                                             .style = LabelStyle::chip,
                                             .offset = offset,
                                             .direction = Qt::LeftToRight,
                                             .visible = true,
                                             .occludable = false,
                                             .fontSize = 12});
}

} // namespace

// Builds from m_length and m_mass, the values of the last restart, so that the geometry agrees
// with the motion updateScene() draws. Everything hangs from the pivot at height h above the
// origin.
void SimplePendulum::buildScene(Scene3D& scene, MeshQuality quality) {
    const double length = m_length;
    const double h = pivotHeight(length);
    const Vec3 pivot{0, h, 0};

    // Comes first, since a rebuild would otherwise add a second stand, bob and set of lines to the
    // old ones.
    scene.clear();
    LabKit::floor(scene, {.gridStep = 0.5});
    scene.root->add(Furniture::stand({-0.6, 0}, QStringLiteral("stand"), {-1.1, 0},
                                     {.baseW = 1.8, .baseD = 1.2, .rodH = h + 0.2}));

    auto arm = scene.root->add(
        SceneNode::create({.id = QStringLiteral("arm"),
                           .mesh = MeshBuilder::cylinder(12, 1.1, 0.035, 0.035, {.q = quality}),
                           .material = KitLooks::metal(0xFFD9DEE5)}));
    // A roll of −90° turns the cylinder's Y axis onto X. Its length of 1.1 is the distance from
    // the rod at x = −1.1 to the pivot at x = 0.
    arm->setTRS({.position = {-1.1, h + 0.05, 0}, .roll = -std::numbers::pi / 2});

    auto pivotNode = scene.root->add(
        SceneNode::create({.id = QStringLiteral("pivot"),
                           .mesh = MeshBuilder::cylinder(16, 0.12, 0.05, 0.05, {.q = quality}),
                           .material = KitLooks::metal(0xFF4B5563)}));
    // Pitched by 90° so that the axle lies along Z, at right angles to the plane of the swing.
    pivotNode->setTRS({.position = {0, h, -0.06}, .pitch = std::numbers::pi / 2});

    // The cube root makes the radius grow like that of a solid ball, softened by a fixed 0.1: 0.05
    // kg gives 0.144, 0.2 kg 0.170 and 1 kg 0.22.
    auto bob = scene.root->add(
        SceneNode::create({.id = QStringLiteral("bob"),
                           .mesh = MeshBuilder::uvSphere(quality, 0.1 + 0.12 * std::cbrt(m_mass)),
                           .material = KitLooks::metal(0xFFDE2D4C)}));

    auto string = std::make_shared<Polyline3D>();
    // The first point stays at the pivot; updateScene() overwrites the second, which therefore has
    // to exist already.
    string->points = {pivot, pivot};
    string->color = 0xFF3B4252;
    string->width = 1.5;
    scene.polylines.append(string);
    // Ends 0.4 below the centre of the resting bob, which is height 0.6 for every length.
    scene.polylines.append(std::make_shared<Polyline3D>(Polyline3D::segment(
        pivot, {0, h - 2.5 * length - 0.4, 0}, Dash{.on = 6, .off = 4}, RenderLayer::overlay)));
    auto arc = std::make_shared<Polyline3D>();
    arc->points = QList<Vec3>(arcPoints, pivot);
    arc->color = 0xFFF2650A;
    arc->width = 2;
    arc->layer = RenderLayer::overlay;
    scene.polylines.append(arc);
    auto trail = std::make_shared<Trail3D>(0xFF0A8FE8, 90, 0.01, 2, true);
    scene.polylines.append(trail);

    auto angleLabel = chipLabel(pivot, {});
    auto lengthLabel = chipLabel(pivot, {16, 0});
    scene.labels.append(angleLabel);
    scene.labels.append(lengthLabel);

    // The view shares these objects with the scene, so changes made through it show there. A
    // rebuild replaces the whole view, and its new, empty trail makes updateScene() refill it.
    m_view = std::make_unique<SimplePendulumView>(SimplePendulumView{.bob = bob,
                                                                     .string = string,
                                                                     .arc = arc,
                                                                     .trail = trail,
                                                                     .angleLabel = angleLabel,
                                                                     .lengthLabel = lengthLabel});
    m_params.clearRebuild();
}

// Copies the present state into the handles and does not advance the model; dt drives only the
// label clock.
void SimplePendulum::updateScene(double dt) {
    if (!m_view)
        return;
    SimplePendulumView& view = *m_view;
    const double length = m_length;
    const double h = pivotHeight(length);
    const double theta = m_y[0];
    const Vec3 bob = bobPosition(length, theta);

    view.bob->setPosition(bob);
    view.string->points[1] = bob;

    const double r = 1.25 * length;
    for (int i = 0; i < arcPoints; ++i) {
        // Runs from the vertical at i = 0 to the string at i = 24. The sign of theta carries over,
        // so the arc changes sides with the bob, and at θ = 0 it shrinks to a point.
        const double a = i * theta / (arcPoints - 1);
        view.arc->points[i] = {r * std::sin(a), h - r * std::cos(a), 0};
    }

    // A scene rebuilt during a run shows the last half second of motion at once.
    if (view.trail->points.isEmpty() && m_time > 0) {
        // Series 0 holds the angle in degrees, hence the conversion before bobPosition(). Reading
        // it from the start pushes the positions in time order, and the present one follows after
        // the loop.
        const LabSeries& angles = m_charts[0].series[0];
        const qsizetype n = std::min(angles.xs.size(), angles.ys.size());
        for (qsizetype i = 0; i < n; ++i) {
            if (angles.xs[i] >= m_time - trailRefillSeconds)
                view.trail->push(bobPosition(length, angles.ys[i] * std::numbers::pi / 180));
        }
    }
    view.trail->push(bob);

    view.labelClock += dt;
    // A dirty flag bypasses the wait, so a pending change shows at once; otherwise the clock has
    // to reach the interval.
    if (!view.labelsDirty && view.labelClock < labelInterval)
        return;
    view.labelsDirty = false;
    view.labelClock = 0;
    // Places the angle label just outside the arc on the bisector: at θ = 20° it sits at 10°.
    const double labelRadius = r + 0.18;
    view.angleLabel->anchor = {labelRadius * std::sin(theta / 2),
                               h - labelRadius * std::cos(theta / 2), 0};
    view.angleLabel->text =
        QStringLiteral("θ = ") + LabFormat::angle(theta * 180 / std::numbers::pi, 1);
    // Midpoint between pivot and bob, so the length label rides along the string.
    view.lengthLabel->anchor = {bob.x / 2, (h + bob.y) / 2, 0};
    view.lengthLabel->text =
        QStringLiteral("L = ") + LabFormat::fixed(2, length) + QStringLiteral(" m");
}

} // namespace orva::experiments
