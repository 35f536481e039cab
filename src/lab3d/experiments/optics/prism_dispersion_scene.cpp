// The prism bench: a lamp sending white light into the glass prism, the seven spectral lines traced
// through it in the bench plane and out to a screen on a swinging arm.

#include "lab3d/experiments/optics/prism_dispersion_scene.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_kit.h"
#include "lab3d/experiments/kit/optics_kit.h"
#include "lab3d/experiments/optics/prism_dispersion_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orva::experiments {

using namespace lab3d;

namespace {

constexpr double radPerDegree = std::numbers::pi / 180;
constexpr double benchY = 1.1;

// Lifts a 2D bench point into the scene: its x stays x, its y becomes z, and the height is a
// separate argument. (1, 0.5) becomes (1, 1.1, 0.5).
Vec3 onBench(const QPointF& p, double y = benchY) {
    return {p.x(), y, p.y()};
}

} // namespace

// Creates the nodes, lines and labels, keeps the ones that move in m_view, then lets traceView
// pose them and writeLabels fill in the text. Both dereference m_view, so they can run only once
// it is set.
void PrismDispersion::buildScene(Scene3D& scene, MeshQuality quality) {
    scene.clear();
    sceneBuilt();
    LabKit::floor(scene, {.color = 0xFF101A2E, .gridColor = 0xFF22324D});
    scene.root->add(OpticsKit::rail(quality));
    scene.root
        ->add(
            SceneNode::create({.id = QStringLiteral("table"),
                               .mesh = MeshBuilder::cylinder(32, 0.08, 0.75, 0.75, {.q = quality}),
                               .material = KitLooks::metal(0xFFAEB8C4),
                               .depthBias = 0.2}))
        ->setPosition(0, 0.75, 0);
    // Height of an isosceles triangle with half-base 0.6 and apex angle m_a: 60° gives 0.6 / 0.577
    // ≈ 1.04. The shift by a third of it, the distance from base to centroid, is baked into the
    // mesh because traceView overwrites the node's own position.
    const double h = 0.6 / std::tan(m_a / 2 * radPerDegree);
    auto prism = scene.root->add(SceneNode::create(
        {.id = QStringLiteral("prism"),
         .mesh = MeshBuilder::prism(m_a).mesh->transformed(Mat4::translation({0, 0, -h / 3})),
         .material = KitLooks::glass(0xFFE6F4FF, 0.22)}));
    auto lamp = scene.root->add(OpticsKit::lampHousing());
    auto arm = scene.root->add(
        SceneNode::create({.id = QStringLiteral("screen_arm"),
                           .mesh = MeshBuilder::box(3, 0.04, 0.08, {.centered = true}),
                           .material = KitLooks::metal(0xFF4B5563)}));
    auto screen = scene.root->add(OpticsKit::screen(quality));
    std::array<SceneNodePtr, lineCount> spots;
    for (int k = 0; k < lineCount; ++k) {
        spots[static_cast<std::size_t>(k)] = scene.root->add(SceneNode::create(
            {.id = QStringLiteral("spot_") + QString::number(k),
             .mesh = MeshBuilder::disc(12, 0.05, quality),
             .material = LabMaterial{
                 .color = lineColor(k), .specular = 0, .shininess = 24, .unlit = true}}));
    }

    auto glow = rayLine(withOpacity(0xFFFFFFFF, 0.25), {.width = 10});
    auto core = rayLine(withOpacity(0xFFFFFFFF, 0.95), {.width = 4});
    scene.polylines.append({glow, core});
    std::array<std::shared_ptr<Polyline3D>, lineCount> inner;
    std::array<std::shared_ptr<Polyline3D>, lineCount> exits;
    for (int k = 0; k < lineCount; ++k) {
        inner[static_cast<std::size_t>(k)] =
            std::make_shared<Polyline3D>(Polyline3D{.points = QList<Vec3>(2),
                                                    .color = withOpacity(lineColor(k), 0.9),
                                                    .width = 3,
                                                    .layer = RenderLayer::world});
        scene.polylines.append(inner[static_cast<std::size_t>(k)]);
    }
    for (int k = 0; k < lineCount; ++k) {
        exits[static_cast<std::size_t>(k)] = rayLine(lineColor(k));
        scene.polylines.append(exits[static_cast<std::size_t>(k)]);
    }

    const auto label = [](LabelStyle style, const QString& text) {
        return std::make_shared<Label3D>(Label3D{.text = text,
                                                 .style = style,
                                                 .offset = {},
                                                 .direction = Qt::LeftToRight,
                                                 .fontSize = 12});
    };
    auto deviationLabel = label(LabelStyle::chip, {});
    auto apexLabel = label(LabelStyle::plain, QStringLiteral("A"));
    auto spectrumLabel =
        label(LabelStyle::chip, QStringLiteral("lab.prism-dispersion.text.spectrum"));
    scene.labels.append({deviationLabel, apexLabel, spectrumLabel});

    // Filled by position, so the order must match the fields of PrismDispersionView. The fields
    // left out keep their defaults, so a rebuilt view starts with screenDirection (1, 0).
    m_view = std::make_unique<PrismDispersionView>(
        PrismDispersionView{prism, lamp, glow, core, inner, exits, arm, screen, spots,
                            deviationLabel, apexLabel, spectrumLabel});
    traceView();
    writeLabels();
}

// Traces each spectral line through the prism at the current angles and poses what depends on the
// result. The screen follows the yellow ray, so all rays are traced before any is drawn.
void PrismDispersion::traceView() {
    PrismDispersionView& v = *m_view;
    v.tracedVersion = m_opticsVersion;
    v.tracedIncidence = m_i;
    v.tracedGlass = m_glass;
    const Triangle t = benchTriangle(m_a, m_i);
    v.prism->setTRS({.position = {0, 0.83, 0}, .yaw = (m_i - m_a / 2) * radPerDegree});
    v.apexLabel->anchor = onBench(t[1], 1.88);
    // The beam enters at the midpoint of the face between t[0] and t[1] and runs parallel to x, so
    // the lamp takes its z from that point.
    const QPointF m = (t[0] + t[1]) / 2;
    v.lamp->setPosition(-3.0, 0.75, m.y());
    v.glow->points = {{-2.55, benchY, m.y()}, onBench(m)};
    v.core->points = v.glow->points;

    std::array<PrismRay, lineCount> rays;
    for (int k = 0; k < lineCount; ++k)
        rays[static_cast<std::size_t>(k)] = trace(t, index(k));
    // Without an exit ray for yellow the screen keeps its last direction rather than jumping.
    if (rays[yellow].exit)
        v.screenDirection = *rays[yellow].exit;
    const QPointF d = v.screenDirection;
    // The screen stands at three times the direction vector from the axis. The arm's box is 3 long
    // and centred, so placing it at half that distance lets it span from axis to screen.
    const QPointF s = d * 3;
    const double screenYaw = BenchPlane::yawFacing(-d.x(), -d.y());
    v.screen->setTRS({.position = {s.x(), 0, s.y()}, .yaw = screenYaw});
    v.arm->setTRS(
        {.position = {s.x() / 2, 0.03, s.y() / 2}, .yaw = BenchPlane::yawAlongX(d.x(), d.y())});

    for (int k = 0; k < lineCount; ++k) {
        const auto idx = static_cast<std::size_t>(k);
        const PrismRay& ray = rays[idx];
        QList<Vec3>& inside = v.inner[idx]->points;
        inside.resize(ray.path.size());
        for (qsizetype p = 0; p < ray.path.size(); ++p)
            inside[p] = onBench(ray.path[p]);
        if (!ray.exit) {
            v.exits[idx]->visible = false;
            v.spots[idx]->visible = false;
            continue;
        }
        const QPointF last = ray.path.last();
        const QPointF e = *ray.exit;
        // Finds how far the exit ray runs to the screen plane, which passes through s and is
        // normal to d. With d = (1, 0), s = (3, 0), last = (0.3, 0.1) and e = (0.96, 0.28), reach
        // is 2.7 / 0.96 ≈ 2.81 and q is (3, 0.89). A ray parallel to the screen or heading away
        // gets -1, which also avoids a division by almost zero.
        const double along = QPointF::dotProduct(e, d);
        const double reach = along > 1e-6 ? QPointF::dotProduct(s - last, d) / along : -1;
        const QPointF q = last + e * reach;
        // The sum is the sideways offset of q from the screen's centre, measured along (-d.y,
        // d.x); beyond 1.3 on either side the ray misses.
        const bool hits =
            reach > 0 && std::abs((q.x() - s.x()) * -d.y() + (q.y() - s.y()) * d.x()) <= 1.3;
        const QPointF end = hits ? q : last + e * 4;
        v.exits[idx]->points = {onBench(last), onBench(end)};
        v.exits[idx]->visible = true;
        v.spots[idx]->visible = hits;
        if (hits) {
            // Set 0.005 back toward the prism, so that the disc does not lie exactly in the plane
            // through s.
            v.spots[idx]->setTRS(
                {.position = {q.x() - 0.005 * d.x(), benchY, q.y() - 0.005 * d.y()},
                 .yaw = screenYaw,
                 .pitch = std::numbers::pi / 2});
        }
        if (k == yellow)
            v.deviationLabel->anchor = onBench((last + end) / 2, benchY + 0.3);
    }
    v.spectrumLabel->anchor = {s.x(), 1.4 + 0.95, s.y()};
}

// Traces again only when the optics version, incidence or glass has changed since the last trace,
// and does nothing until buildScene has made a view. Labels follow their own timing through
// labelsDue.
void PrismDispersion::updateScene(double dt) {
    if (!m_view)
        return;
    if (m_view->tracedVersion != m_opticsVersion || m_view->tracedIncidence != m_i ||
        m_view->tracedGlass != m_glass) {
        traceView();
    }
    if (labelsDue(dt))
        writeLabels();
}

void PrismDispersion::writeLabels() {
    const auto dy = deviation(yellow);
    m_view->deviationLabel->visible = dy.has_value();
    m_view->deviationLabel->text =
        dy ? QStringLiteral("D = ") + LabFormat::angle(*dy, 2) : QString();
}

} // namespace orva::experiments
