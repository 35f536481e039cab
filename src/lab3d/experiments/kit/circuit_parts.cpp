/*
 * Poses and animates the parts of a circuit bench that change while it runs. A switch eases its
 * lever from the present angle to a target, the capacitor and lamp turn a level from 0 to 1 into
 * glow, and the electron stream maps a phase onto points of a closed loop. Filament, halo and
 * electrons are overlays outside the node tree, so a moved root or a new phase shows on them only
 * after syncOverlays or sync.
 */
#include "lab3d/experiments/kit/circuit_parts.h"

#include "lab3d/engine/lab_color.h"
#include "lab3d/engine/lab_math.h"
#include "lab3d/engine/scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orva::experiments {

using namespace lab3d;

namespace {

constexpr double degree = std::numbers::pi / 180;

// std::clamp would pass NaN through, so that case is caught first; an infinite level also gives 0
// rather than full glow, while 1.7 gives 1.
double unitOrZero(double x) {
    return std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : 0.0;
}

} // namespace

CircuitSwitch::CircuitSwitch(SceneNodePtr root_, SceneNodePtr lever_, bool threeWay_, int position_)
    : root(std::move(root_))
    , lever(std::move(lever_))
    , threeWay(threeWay_)
    , position(position_) {
    setPosition(position_, 0);
}

double CircuitSwitch::angleOf(bool threeWay, int position) {
    if (threeWay)
        return (position == 2 ? -25 : 25) * degree;
    return position == 1 ? 0.0 : -35 * degree;
}

Vec3 CircuitSwitch::contactLocal(bool threeWay, int position) {
    if (!threeWay)
        return {pivotLocal.x - 0.4, pivotLocal.y, 0};
    const double theta = (position == 2 ? -25 : 25) * degree;
    // The tip of a 0.4 lever after a yaw of theta: position 1 gives x about -0.163 and z about
    // 0.169, position 2 the mirror point at z = -0.169. The angles must match those in angleOf, or
    // the lever misses its contact.
    return {pivotLocal.x - 0.4 * std::cos(theta), pivotLocal.y, 0.4 * std::sin(theta)};
}

void CircuitSwitch::setPosition(int position_, double seconds) {
    position = position_;
    // Starting from the present angle, not the old target, lets a flip in mid-move turn back
    // without a jump.
    tweenStart = angle;
    target = angleOf(threeWay, position);
    elapsed = 0;
    duration = seconds;
    if (!(seconds > 0)) {
        angle = target;
        pose();
    }
}

bool CircuitSwitch::update(double dt) {
    // The exact comparison works because the last step assigns target itself; that step still
    // returns true, so the final pose counts as a change.
    if (angle == target)
        return false;
    elapsed += dt;
    const double s = duration > 0 ? LabMath::smoothstep(0, 1, elapsed / duration) : 1.0;
    angle = s >= 1 ? target : tweenStart + (target - tweenStart) * s;
    pose();
    return true;
}

void CircuitSwitch::follow(double dt) {
    if (dt > 0)
        update(dt);
    else
        settle();
}

Vec3 CircuitSwitch::pivotWorld() const {
    return root->local.transformPoint(pivotLocal);
}

Vec3 CircuitSwitch::contactWorld(int position_) const {
    return root->local.transformPoint(contactLocal(threeWay, position_));
}

void CircuitSwitch::pose() {
    const Vec3 at{pivotLocal.x, 0.155, 0};
    if (threeWay)
        lever->setTRS({.position = at, .yaw = angle});
    else
        lever->setTRS({.position = at, .roll = angle});
}

void CapacitorPart::setGlow(double g) {
    if (top && top->material) {
        top->material =
            top->material->copyWith({.emissive = 0xFF93C5FDU, .emissiveStrength = unitOrZero(g)});
    }
}

Vec3 Lamp::filamentLocal(int i) {
    return {0.032 * i - 0.08, i % 2 == 0 ? 0.45 : 0.53, 0};
}

Lamp::Lamp(SceneNodePtr root_, SceneNodePtr bulb_)
    : KitPart(std::move(root_))
    , bulb(std::move(bulb_))
    , filament(std::make_shared<Polyline3D>(
          Polyline3D{.points = QList<Vec3>(filamentPoints), .color = 0xFFFFFFFF, .width = 2}))
    , halo(std::make_shared<Particles3D>(1, 0xFFFFFFFF,
                                         ParticleOptions{.size = 0.25,
                                                         .shading = ParticleShading::flat,
                                                         .sort = ParticleSort::asGroup})) {
    setBrightness(0);
}

void Lamp::setBrightness(double b) {
    b = unitOrZero(b);
    filament->color = LabColor::lerpArgb(0xFF6B7280U, 0xFFFFF3B0U, b);
    // At b = 0.5 the halo has size 0.425 and an alpha near 57; at 0.01 or less its particle is not
    // drawn at all.
    halo->size = 0.25 + 0.35 * b;
    halo->color = LabColor::argb(0.45 * b * 255, 0xFD, 0xE6, 0x8A);
    halo->count = b > 0.01 ? 1 : 0;
    if (bulb && bulb->material)
        bulb->material =
            bulb->material->copyWith({.emissive = 0xFFFDE68AU, .emissiveStrength = 0.6 * b});
}

void Lamp::attach(Scene3D& scene) {
    KitPart::attach(scene);
    scene.polylines.append(filament);
    scene.particles.append(halo);
    syncOverlays();
}

void Lamp::syncOverlays() {
    KitPart::syncOverlays();
    const Mat4& m = root->local;
    for (int i = 0; i < filamentPoints && i < filament->points.size(); ++i)
        filament->points[i] = m.transformPoint(filamentLocal(i));
    const Vec3 c = m.transformPoint(haloCentre);
    const int live = halo->count;
    halo->setParticle(0, c.x, c.y, c.z);
    halo->count = live; // placing the halo does not show it
}

ElectronFlow::ElectronFlow(const QList<Vec3>& loop)
    : particles(std::make_shared<Particles3D>(count, 0xFFFACC15U,
                                              ParticleOptions{.size = 0.035,
                                                              .shading = ParticleShading::glossy,
                                                              .layer = RenderLayer::world,
                                                              .sort = ParticleSort::perParticle})) {
    setLoop(loop);
}

void ElectronFlow::setLoop(const QList<Vec3>& points) {
    m_loop = points;
    // Closes the loop only when its ends lie more than 1e-9 apart. m_cumulative[i] then holds the
    // arc length up to point i: a unit square given by four corners becomes five points with 0, 1,
    // 2, 3, 4 and a total of 4.
    if (m_loop.size() > 1 && (m_loop.constLast() - m_loop.constFirst()).length() > 1e-9)
        m_loop.append(m_loop.constFirst());
    m_cumulative.assign(1, 0.0);
    m_cumulative.reserve(static_cast<std::size_t>(m_loop.size()));
    double sum = 0;
    for (qsizetype i = 1; i < m_loop.size(); ++i) {
        sum += (m_loop[i] - m_loop[i - 1]).length();
        m_cumulative.push_back(sum);
    }
    m_total = sum;
}

void ElectronFlow::advance(double dPhase) {
    if (!std::isfinite(dPhase))
        return;
    // fmod keeps the sign, so a backward step is lifted into range: 0.1 - 0.3 gives -0.2, then
    // 0.8. A tiny negative remainder can round up to exactly 1, which becomes 0 to keep the phase
    // in [0, 1).
    double p = std::fmod(m_phase + dPhase, 1.0);
    if (p < 0)
        p += 1;
    m_phase = p >= 1 ? 0.0 : p;
}

void ElectronFlow::setPhase(double phase) {
    if (!std::isfinite(phase))
        return;
    m_phase = 0;
    advance(phase);
}

void ElectronFlow::pointAt(Vec3& out, double s) const {
    if (m_loop.isEmpty() || !(m_total > 0)) {
        out = {};
        return;
    }
    s = std::fmod(s, m_total);
    if (s < 0)
        s += m_total;
    // Bisects for the segment holding s, keeping m_cumulative[lo] <= s. A positive total implies
    // at least two points, so hi starts at 1 or more. On the unit square, s = 2.5 narrows to
    // points 2 and 3 with t = 0.5.
    std::size_t lo = 0;
    std::size_t hi = m_cumulative.size() - 1;
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (s < m_cumulative[mid])
            hi = mid;
        else
            lo = mid;
    }
    const double span = m_cumulative[hi] - m_cumulative[lo];
    const double t = span > 0 ? (s - m_cumulative[lo]) / span : 0.0;
    const Vec3& a = m_loop[static_cast<qsizetype>(lo)];
    const Vec3& b = m_loop[static_cast<qsizetype>(hi)];
    out = a + (b - a) * t;
}

void ElectronFlow::sync() {
    for (int i = 0; i < count; ++i) {
        // Electron i keeps a fixed lead of i/32 of the loop; at phase 0.25 the last one wraps from
        // 1.21875 to 0.21875.
        const double u = std::fmod(double(i) / count + m_phase, 1.0);
        pointAt(m_scratch, u * m_total);
        particles->setParticle(i, m_scratch.x, m_scratch.y, m_scratch.z);
    }
    particles->count = count;
}

} // namespace orva::experiments
