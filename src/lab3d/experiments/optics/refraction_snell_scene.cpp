// The refraction bench: a protractor disc with two half-disc blocks of the chosen media, a laser on
// a swinging arm, the incident, reflected and refracted beams, and the angle arcs and labels.

#include "lab3d/experiments/optics/refraction_snell_scene.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_kit.h"
#include "lab3d/experiments/kit/optics_kit.h"
#include "lab3d/experiments/optics/refraction_snell_model.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orva::experiments {

using namespace lab3d;

namespace {

constexpr double radPerDegree = std::numbers::pi / 180;
constexpr double beamY = 0.25;
constexpr quint32 laserRed = 0xFFFF2D2D;

// Glass and air share the last return; that does not show for air, whose block buildScene hides.
LabMaterial materialOf(const QString& medium) {
    const EdgeStyle edges{.color = 0x8CFFFFFF, .width = 1.2, .creaseDeg = 35};
    if (medium == QLatin1String("water")) {
        return LabMaterial{.color = 0xFF7FB8F0,
                           .opacity = 0.3,
                           .rimStrength = 0.1,
                           .specular = 0.25,
                           .shininess = 24};
    }
    if (medium == QLatin1String("diamond")) {
        return LabMaterial{.color = 0xFFF5FBFF,
                           .opacity = 0.18,
                           .edges = edges,
                           .rimStrength = 0.35,
                           .specular = 1.0,
                           .shininess = 48,
                           .fresnel = 0.6};
    }
    return LabMaterial{.color = 0xFFE6F4FF,
                       .opacity = 0.22,
                       .edges = edges,
                       .rimStrength = 0.35,
                       .specular = 0.6,
                       .shininess = 48,
                       .fresnel = 0.6};
}

// Outlines a half circle of radius 1.2 with 25 points at 7.5° steps; the closing edge between last
// and first is the flat face through the centre. side is 1 or -1 and mirrors the arc to the other
// half.
MeshPtr halfDisc(double side) {
    QList<QPointF> polygon;
    for (int k = 0; k <= 24; ++k) {
        const double theta = k * std::numbers::pi / 24;
        polygon.append({1.2 * std::cos(theta), side * 1.2 * std::sin(theta)});
    }
    return MeshBuilder::extrude(polygon, 0.4);
}

} // namespace

// The material and visibility of the blocks are chosen here and not touched by aim, so a new
// medium shows only after a rebuild.
void RefractionSnell::buildScene(Scene3D& scene, MeshQuality quality) {
    scene.clear();
    sceneBuilt();
    LabKit::floor(scene, {.color = 0xFF101A2E, .gridColor = 0xFF22324D});
    OpticsKit::protractorDisc(quality).attach(scene);

    const QString medium1 = choiceValue(QStringLiteral("medium1"));
    const QString medium2 = choiceValue(QStringLiteral("medium2"));
    auto block1 = scene.root->add(SceneNode::create({.id = QStringLiteral("block1"),
                                                     .mesh = halfDisc(1),
                                                     .material = materialOf(medium1),
                                                     .visible = medium1 != QLatin1String("air")}));
    block1->setPosition(0, 0.03, 0);
    auto block2 = scene.root->add(SceneNode::create({.id = QStringLiteral("block2"),
                                                     .mesh = halfDisc(-1),
                                                     .material = materialOf(medium2),
                                                     .visible = medium2 != QLatin1String("air")}));
    block2->setPosition(0, 0.03, 0);
    auto laser = scene.root->add(OpticsKit::laser(quality));
    auto arm = scene.root->add(
        SceneNode::create({.id = QStringLiteral("laser_arm"),
                           .mesh = MeshBuilder::box(2.3, 0.04, 0.08, {.centered = true}),
                           .material = KitLooks::metal(0xFF4B5563)}));

    // Dashed normal to the boundary; aim measures its angles from this z axis.
    scene.polylines.append(std::make_shared<Polyline3D>(Polyline3D::segment(
        {0, beamY, -2}, {0, beamY, 2}, Dash{.on = 6, .off = 4}, RenderLayer::overlay)));
    auto glow = rayLine(withOpacity(laserRed, 0.25), {.width = 8});
    auto incident = rayLine(laserRed);
    auto reflected = rayLine(laserRed);
    auto refracted = rayLine(laserRed);
    // The 16 points are written by index in aim, so both counts have to change together.
    auto i1Arc = rayLine(0xFFF2650A, {.points = 16, .width = 2});
    auto i2Arc = rayLine(0xFF38BDF8, {.points = 16, .width = 2});
    scene.polylines.append({glow, incident, reflected, refracted, i1Arc, i2Arc});

    const auto chip = [](const Vec3& anchor) {
        return std::make_shared<Label3D>(Label3D{.anchor = anchor,
                                                 .style = LabelStyle::chip,
                                                 .direction = Qt::LeftToRight,
                                                 .occludable = false,
                                                 .fontSize = 12});
    };
    // These two get their anchors in aim; the medium chips stay where they are put.
    auto i1Label = chip({});
    auto i2Label = chip({});
    auto medium1Label = chip({0, 0.55, 1.45});
    auto medium2Label = chip({0, 0.55, -1.45});
    scene.labels.append({i1Label, i2Label, medium1Label, medium2Label});

    // Filled by position, so the order must match the fields of RefractionSnellView.
    m_view = std::make_unique<RefractionSnellView>(
        RefractionSnellView{laser, arm, glow, incident, reflected, refracted, i1Arc, i2Arc, i1Label,
                            i2Label, medium1Label, medium2Label});
    aim();
    writeLabels();
}

// Poses laser, arm, beams and arcs from m_i1 and m_i2. Light comes in from negative x and positive
// z, is reflected to positive x on the same side and refracted to negative z. At 30° the laser
// sits at x = -1.15, z = 1.99 and the reflected beam ends at x = 1.1, z = 1.91.
void RefractionSnell::aim() {
    RefractionSnellView& v = *m_view;
    v.aimedI1 = m_i1;
    v.aimedI2 = m_i2;
    const double a = m_i1 * radPerDegree;
    v.laser->setTRS({.position = {-2.3 * std::sin(a), beamY, 2.3 * std::cos(a)},
                     .yaw = std::atan2(std::cos(a), std::sin(a))});
    // The arm is 2.3 long and centred, so half that radius puts its ends at the centre and at the
    // laser.
    v.arm->setTRS({.position = {-1.15 * std::sin(a), 0.05, 1.15 * std::cos(a)},
                   .yaw = std::atan2(-std::cos(a), -std::sin(a))});
    const Vec3 centre{0, beamY, 0};
    const Vec3 start{-(2.3 - 0.3) * std::sin(a), beamY, (2.3 - 0.3) * std::cos(a)};
    v.glow->points = {start, centre};
    v.incident->points = {start, centre};
    const double r = reflectance(m_i1, m_n1, m_n2);
    v.reflected->points = {centre, {2.2 * std::sin(a), beamY, 2.2 * std::cos(a)}};
    // Opacity follows the reflected fraction, but not below 0.12: straight on from air to glass it
    // is only 0.04, and the beam would hardly show.
    v.reflected->color = withOpacity(laserRed, std::clamp(r, 0.12, 1.0));
    for (int k = 0; k < 16; ++k) {
        // Dividing by 15 puts the first of the 16 points on the normal and the last on the beam.
        const double angle = k * a / 15;
        v.i1Arc->points[k] = {-0.7 * std::sin(angle), beamY, 0.7 * std::cos(angle)};
    }
    v.i1Label->anchor = {-0.95 * std::sin(a / 2), beamY, 0.95 * std::cos(a / 2)};
    // Under total reflection the refracted beam, its arc and its label are hidden; their old
    // points stay unused until the angle exists again.
    const bool through = m_i2.has_value();
    v.refracted->visible = through;
    v.i2Arc->visible = through;
    v.i2Label->visible = through;
    if (through) {
        const double b = *m_i2 * radPerDegree;
        v.refracted->points = {centre, {2.2 * std::sin(b), beamY, -2.2 * std::cos(b)}};
        // Takes the share that is not reflected, 0.96 straight on from air to glass. It has no
        // lower limit like the reflected beam, so it fades out toward the critical angle.
        v.refracted->color = withOpacity(laserRed, std::clamp(1 - r, 0.0, 1.0));
        for (int k = 0; k < 16; ++k) {
            const double angle = k * b / 15;
            v.i2Arc->points[k] = {0.7 * std::sin(angle), beamY, -0.7 * std::cos(angle)};
        }
        v.i2Label->anchor = {0.95 * std::sin(b / 2), beamY, -0.95 * std::cos(b / 2)};
    }
}

// Aims again only when an angle differs from the one last drawn, and writes labels on the
// labelsDue timing. Before buildScene there is no view to move.
void RefractionSnell::updateScene(double dt) {
    if (!m_view)
        return;
    const bool sameI2 = m_view->aimedI2 == m_i2; // NaN never equals; two nones do
    if (m_view->aimedI1 != m_i1 || !sameI2)
        aim();
    if (labelsDue(dt))
        writeLabels();
}

void RefractionSnell::writeLabels() {
    RefractionSnellView& v = *m_view;
    v.i1Label->text = QStringLiteral("i₁ = ") + LabFormat::angle(m_i1, 1);
    // aim controls whether the i₂ label shows; here only its text is cleared under total
    // reflection.
    v.i2Label->text = m_i2 ? QStringLiteral("i₂ = ") + LabFormat::angle(*m_i2, 1) : QString();
    // The text is a key put together from the choice, such as
    // lab.refraction-snell.opt.medium1.water.
    v.medium1Label->text = QStringLiteral("lab.refraction-snell.opt.medium1.") +
                           choiceValue(QStringLiteral("medium1"));
    v.medium2Label->text = QStringLiteral("lab.refraction-snell.opt.medium2.") +
                           choiceValue(QStringLiteral("medium2"));
}

} // namespace orva::experiments
