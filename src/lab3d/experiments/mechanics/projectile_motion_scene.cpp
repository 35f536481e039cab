// The projectile's field: a floor with a grid and distance labels, a tower as high as the launch
// point, the cannon, the ball with its trail, the kept shots as dashed lines, the velocity
// arrows, the apex drop line, the landing ring and the H and R chips.

#include "lab3d/experiments/mechanics/projectile_motion_scene.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_kit.h"
#include "lab3d/experiments/mechanics/projectile_motion_model.h"

#include <cmath>
#include <numbers>

namespace orva::experiments {

using namespace lab3d;

namespace {

constexpr double pi = std::numbers::pi;
// These limits must match the floor made in buildScene, which is 10 wide, centred on x = 3.5 and 4
// deep.
constexpr double floorMinX = -1.5;
constexpr double floorMaxX = 8.5;
constexpr double floorHalfDepth = 2;
constexpr double arrowScale = 0.035; // scene units per m/s, whatever the scale
constexpr double labelInterval = 0.1;
constexpr double trailInterval = 1.0 / 60;

// The text and anchor are filled in later, by layoutScene for the distances and by updateScene for
// H and R.
std::shared_ptr<Label3D> emptyLabel(LabelStyle style, double fontSize, QPointF offset = {}) {
    return std::make_shared<Label3D>(
        Label3D{.style = style, .offset = offset, .fontSize = fontSize});
}

} // namespace

// The step is in scene units, and the result is a flat list of two points, six floats, per line,
// raised slightly above the floor.
std::vector<float> projectileGrid(double step) {
    std::vector<float> out;
    // With a negative step, k * step would keep falling and the loops below would not end.
    if (!(step > 0) || !std::isfinite(step))
        return out;
    const auto segment = [&out](double x0, double z0, double x1, double z1) {
        out.insert(out.end(), {float(x0), 0.002F, float(z0), float(x1), 0.002F, float(z1)});
    };
    // Starting from a whole multiple of the step makes a line pass through x = 0, under the launch
    // point. A step of 1 gives lines at −1 to 8. The tolerance keeps a line that falls on the far
    // edge in spite of rounding.
    for (double k = std::ceil(floorMinX / step); k * step <= floorMaxX + 1e-9; ++k)
        segment(k * step, -floorHalfDepth, k * step, floorHalfDepth);
    for (double k = std::ceil(-floorHalfDepth / step); k * step <= floorHalfDepth + 1e-9; ++k)
        segment(floorMinX, k * step, floorMaxX, k * step);
    return out;
}

QString projectileDistanceText(double metres) {
    QString text = LabFormat::fixed(2, metres);
    // Zeros are cut only after a decimal point, so "12.50" becomes "12.5" and "10.00" becomes
    // "10", not "1".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text + QStringLiteral(" m");
}

// Creates the nodes once and leaves to layoutScene whatever depends on the run's height, angle,
// scale and shots, so a restart does not need a new scene.
void ProjectileMotion::buildScene(Scene3D& scene, MeshQuality quality) {
    scene.clear();
    auto view = std::make_unique<ProjectileMotionView>();
    LabKit::floor(
        scene,
        {.centerXZ = QPointF(3.5, 0), .depth = 4, .gridStep = m_gridStep * m_scale, .width = 10});
    // This is the grid that the floor call has just added, so it must be taken before any other
    // lines are appended.
    view->grid = scene.lines.last();

    for (auto& label : view->distanceLabels) {
        label = emptyLabel(LabelStyle::plain, 10);
        scene.labels.append(label);
    }

    // The tower has no mesh yet, because its height depends on h0 and on the scale.
    view->tower = scene.root->add(SceneNode::create(
        {.id = QStringLiteral("tower"), .material = KitLooks::plastic(0xFF2B3140)}));

    const LabMaterial steel = KitLooks::metal(0xFF4B5563);
    // An empty parent carries the barrel and the pivot, so the cannon is raised as a whole while
    // the barrel alone is tilted.
    view->cannon = scene.root->add(SceneNode::create({.id = QStringLiteral("cannon")}));
    view->barrel = view->cannon->add(
        SceneNode::create({.id = QStringLiteral("cannon.barrel"),
                           .mesh = MeshBuilder::cylinder(16, 0.5, 0.08, 0.08, {.q = quality}),
                           .material = steel}));
    // The pitch lays the cylinder along z, and the shift of −0.1 centres its length of 0.2 on the
    // barrel.
    view->cannon
        ->add(SceneNode::create({.id = QStringLiteral("cannon.pivot"),
                                 .mesh = MeshBuilder::cylinder(16, 0.2, 0.12, 0.12, {.q = quality}),
                                 .material = steel}))
        ->setTRS({.position = {0, 0, -0.1}, .pitch = pi / 2});

    view->ball = scene.root->add(SceneNode::create({.id = QStringLiteral("ball"),
                                                    .mesh = MeshBuilder::uvSphere(quality, 0.1),
                                                    .material = KitLooks::metal(0xFFF2650A)}));

    view->trail = std::make_shared<Trail3D>(0xFF4278B1, 300, 0.02, 3, false);
    for (auto& line : view->history) {
        line = std::make_shared<Polyline3D>(
            Polyline3D{.color = 0xFFFFFFFF, .width = 2, .dash = Dash{8, 6}, .visible = false});
        scene.polylines.append(line);
    }
    view->dropLine =
        std::make_shared<Polyline3D>(Polyline3D::segment({}, {}, Dash{6, 4}, RenderLayer::overlay));
    scene.polylines.append(view->trail);
    scene.polylines.append(view->dropLine);

    // The order is vx, vy and the full velocity; the first two colours are those of the velocity
    // chart's series.
    const quint32 arrowColors[] = {0xFFDE2D4C, 0xFF0DA066, 0xFF4278B1};
    for (int i = 0; i < 3; ++i)
        view->arrows[i] = scene.root->add(ArrowNode::create(KitLooks::plastic(arrowColors[i])));

    view->landing =
        scene.root->add(SceneNode::create({.id = QStringLiteral("landing"),
                                           .mesh = MeshBuilder::ring(quality, 0.12, 0.16),
                                           .material = KitLooks::glow(0xFFF2650A)}));

    view->hLabel = emptyLabel(LabelStyle::chip, 12, {0, -16});
    view->rLabel = emptyLabel(LabelStyle::chip, 12, {0, -18});
    scene.labels.append(view->hLabel);
    scene.labels.append(view->rLabel);

    m_view = std::move(view);
    layoutScene(*m_view);
}

// Places everything that stays fixed during a run. It is called after a build and again by
// updateScene when the layout generation has changed.
void ProjectileMotion::layoutScene(ProjectileMotionView& view) {
    const double s = m_scale;
    view.layoutGeneration = m_layoutGen;
    view.grid->positions = projectileGrid(m_gridStep * s);

    for (int i = 0; i < int(view.distanceLabels.size()); ++i) {
        Label3D& label = *view.distanceLabels[i];
        // Every second grid line gets a label. Those beyond 8.3 units are hidden, just short of
        // the floor's edge at 8.5.
        const double d = 2 * i * m_gridStep;
        label.anchor = {d * s, 0.02, 0.6};
        label.text = projectileDistanceText(d);
        label.visible = d * s <= 8.3;
    }

    const double top = m_h0 * s;
    // A launch from the ground has no tower, so its mesh is dropped instead of being built with
    // zero height.
    if (top > 0) {
        view.tower->mesh = MeshBuilder::box(0.6, top, 0.6);
        view.tower->visible = true;
    } else {
        view.tower->mesh = nullptr;
        view.tower->visible = false;
    }
    view.cannon->setPosition(0, top, 0);
    // The barrel stands upright at roll 0, so it is turned by what the angle lacks to 90°: −45°
    // for a 45° launch and 0 for a vertical one.
    view.barrel->setTRS({.roll = -(pi / 2 - m_angle * pi / 180)});

    for (int i = 0; i < int(view.history.size()); ++i) {
        Polyline3D& line = *view.history[i];
        line.points.clear();
        line.visible = i < m_shots.size();
        if (!line.visible)
            continue;
        const Shot& shot = m_shots[i];
        line.color = (shot.color & 0x00FFFFFFU) | (153U << 24); // 60 % alpha
        line.points.reserve(shot.xs.size());
        for (int j = 0; j < shot.xs.size(); ++j)
            line.points.append({shot.xs[j] * s, shot.ys[j] * s, 0});
    }

    // The old trail was drawn at the previous scale and belongs to the previous run, so it cannot
    // be continued.
    view.trail->clear();
    view.labelsDirty = true;
}

void ProjectileMotion::updateScene(double dt) {
    if (!m_view)
        return;
    ProjectileMotionView& view = *m_view;
    // This must come before anything is placed, since a restart may have changed the scale used
    // below.
    if (view.layoutGeneration != m_layoutGen)
        layoutScene(view);
    const double s = m_scale;
    // Converts a time to a scene position, holding the ball at floor level if rounding puts it
    // slightly below 0.
    const auto at = [this, s](double t) {
        return Vec3{m_launch.x(t) * s, std::max(0.0, m_launch.y(t)) * s, 0};
    };
    const Vec3 p = at(m_time);
    view.ball->setPosition(p);

    // An empty trail with time already elapsed means that the scene was built or laid out during a
    // flight. The formulas give the earlier positions, so the missing part is filled in every 1/60
    // s.
    if (view.trail->points.isEmpty() && m_time > 0) {
        for (int k = 0; k * trailInterval < m_time; ++k)
            view.trail->push(at(k * trailInterval));
    }
    view.trail->push(p);

    for (const auto& arrow : view.arrows)
        arrow->visible = !m_landed;
    if (!m_landed) {
        // Lengths follow the speed alone and ignore the scene's scale, so arrows can be compared
        // between shots: 20 m/s is 0.7 units.
        const double vx = m_launch.vx(m_time) * arrowScale;
        const double vy = m_launch.vy(m_time) * arrowScale;
        view.arrows[0]->setVector(p, {vx, 0, 0});
        view.arrows[1]->setVector(p, {0, vy, 0});
        view.arrows[2]->setVector(p, {vx, vy, 0});
    }

    // Marker 0 is H and marker 1 is R, both in metres, hence the factor s wherever they are used.
    const LabMarker& h = m_charts[0].markers[0];
    const LabMarker& r = m_charts[0].markers[1];
    view.dropLine->visible = m_apexPassed;
    view.dropLine->points = {{h.x * s, 0, 0}, {h.x * s, m_prediction.hMax * s, 0}};
    view.landing->visible = m_landed;
    // Before the landing r.x is the predicted range, but the ring is hidden until then.
    view.landing->setPosition(r.x * s, 0.004, 0);

    view.labelClock += dt;
    // The chips, including their visibility, are refreshed at most every 0.1 s, so H or R may
    // appear slightly after its line or ring. A new layout sets labelsDirty and skips the wait.
    if (!view.labelsDirty && view.labelClock < labelInterval)
        return;
    view.labelsDirty = false;
    view.labelClock = 0;
    view.hLabel->visible = m_apexPassed;
    view.hLabel->anchor = {h.x * s, m_prediction.hMax * s, 0};
    view.hLabel->text =
        QStringLiteral("H = ") + LabFormat::fixed(2, m_prediction.hMax) + QStringLiteral(" m");
    view.rLabel->visible = m_landed;
    view.rLabel->anchor = {r.x * s, 0.02, 0};
    view.rLabel->text = QStringLiteral("R = ") + LabFormat::fixed(2, r.x) + QStringLiteral(" m");
}

} // namespace orva::experiments
