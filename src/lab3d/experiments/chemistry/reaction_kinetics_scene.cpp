// The kinetics bench: a stoppered flask of hydrogen peroxide on the bench, a delivery tube to an
// inverted cylinder in a trough, bubbles rising in both and the water level falling as oxygen
// collects.

#include "lab3d/experiments/chemistry/reaction_kinetics_scene.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/chemistry/reaction_kinetics_model.h"
#include "lab3d/experiments/kit/furniture.h"
#include "lab3d/experiments/kit/glassware.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_kit.h"

#include <algorithm>
#include <cmath>

namespace orva::experiments {

using namespace lab3d;

namespace {

constexpr double pi = 3.14159265358979323846;

constexpr quint32 flaskBubbleColor = 0x8CFFFFFF; // white at alpha 0.55
constexpr quint32 gasBubbleColor = 0x99FFFFFF;   // white at alpha 0.6

// Height of the peroxide surface in scene units: a volume of 40 gives 0.1 + 0.006 * 40 = 0.34. The
// liquid mesh, the warm-up and the bubbles' ceiling all take the level from here, so they stay in
// agreement.
double flaskLevel(double volume) {
    return 0.1 + 0.006 * volume;
}

// Corner points rounded with short quadratic arcs, for the delivery tube.
QList<Vec3> roundedPath(const QList<Vec3>& p) {
    // Without an inner point there is no corner to round, and the early return also keeps first()
    // and last() away from an empty list.
    if (p.size() < 3)
        return p;
    QList<Vec3> out{p.first()};
    for (qsizetype i = 1; i + 1 < p.size(); ++i) {
        const Vec3 u = p[i - 1] - p[i];
        const Vec3 w = p[i + 1] - p[i];
        // The arc takes at most half of the shorter leg, so the arcs of neighbouring corners
        // cannot overlap. The tube's first leg is 0.32 long, half of it is 0.16, and the cap makes
        // it 0.15. Consecutive points must differ, because the leg lengths are divisors below.
        const double r = std::min(std::min(u.length(), w.length()) / 2, 0.15);
        const Vec3 a = p[i] + u * (r / u.length());
        const Vec3 b = p[i] + w * (r / w.length());
        // Each corner becomes three points: the start of the arc, the quadratic curve at its
        // midpoint (weights 1/4, 1/2, 1/4) and its end. The five points of the delivery tube
        // become 2 + 3 * 3 = 11.
        out.append({a, a * 0.25 + p[i] * 0.5 + b * 0.25, b});
    }
    out.append(p.last());
    return out;
}

} // namespace

// Reads 0 until buildScene has created the view.
int ReactionKinetics::flaskBubbles() const {
    return m_view ? m_view->flask.live() : 0;
}

int ReactionKinetics::gasBubbles() const {
    return m_view ? m_view->gas.live() : 0;
}

// Water left in the inverted cylinder, falling linearly from 2.27 when empty of gas to 0.15 at 250
// mL. With 10 mmol collected the gas is 240 mL and the height 2.27 - 2.12 * 0.96 = 0.235. Gas
// beyond 250 mL leaves the height at 0.15.
double ReactionKinetics::cylinderWaterHeight() const {
    const double gas = std::min(molarVolume * m_x, 250.0);
    return 2.27 - 2.12 * gas / 250;
}

void ReactionKinetics::buildScene(Scene3D& scene, MeshQuality quality) {
    scene.clear();
    sceneBuilt();
    LabKit::floor(scene);
    LabKit::blobShadow(*scene.root, 0.7, 0.7, -1.4, 0);
    LabKit::blobShadow(*scene.root, 1, 0.7, 1.2, 0);

    auto flask = scene.root->add(Glassware::erlenmeyer(quality));
    flask->setPosition(-1.4, 0, 0);
    // The same level goes into the mesh and into the view, so updateScene rebuilds the liquid only
    // after the volume changes.
    const double level = flaskLevel(m_v);
    auto liquid = flask->add(SceneNode::create({.id = QStringLiteral("liquid"),
                                                .mesh = Glassware::erlenmeyerLiquid(quality, level),
                                                .material = KitLooks::peroxide(true)}));
    scene.root
        ->add(
            SceneNode::create({.id = QStringLiteral("stopper"),
                               .mesh = MeshBuilder::cylinder(16, 0.18, 0.14, 0.17, {.q = quality}),
                               .material = KitLooks::plastic(0xFF2B2F38)}))
        ->setPosition(-1.4, 1.12, 0);
    // The last point lies at x = 1.2, y = 0.12, just under the cylinder placed at y = 0.15. Gas
    // bubbles are spawned around this point, so moving the tube's end means moving them too.
    scene.root->add(SceneNode::create({.id = QStringLiteral("delivery"),
                                       .mesh = MeshBuilder::tube(roundedPath({{-1.4, 1.3, 0},
                                                                              {-1.4, 1.62, 0},
                                                                              {0.45, 1.62, 0},
                                                                              {0.45, 0.12, 0},
                                                                              {1.2, 0.12, 0}}),
                                                                 quality, 0.03),
                                       .material = KitLooks::glass(KitLooks::glassColor, 0.35)}));
    Trough trough = Glassware::trough();
    trough.root->setPosition(1.2, 0, 0);
    scene.root->add(trough.root);
    GasCylinder cylinder = Glassware::gradCylinderInverted(quality);
    cylinder.place(1.2, 0.15, 0);
    cylinder.attach(scene);
    // The mesh has height 1, so the y scale set in updateScene is directly the water height.
    auto cylinderWater = cylinder.root->add(
        SceneNode::create({.id = QStringLiteral("cyl_water"),
                           .mesh = MeshBuilder::cylinder(20, 1, 0.255, 0.255, {.q = quality}),
                           .material = KitLooks::liquid(0xFFCFE3F5, 0.3)}));
    scene.root->add(Furniture::stand({2.3, -0.6}, QStringLiteral("cyl_stand"), {2.3, -0.6},
                                     {.baseW = 1.0, .baseD = 0.8, .rodH = 2.8}));
    scene.root->add(Furniture::clamp(QStringLiteral("cyl_clamp"), {2.3, -0.6}, {1.2, 0.0}, 1.8));

    const ParticleOptions bubbleLook{.shading = ParticleShading::glossy,
                                     .sort = ParticleSort::perParticle};
    // The capacities 120 and 30 are repeated as the upper clamps in preWarm; change them together.
    auto flaskSet = std::make_shared<Particles3D>(120, flaskBubbleColor, bubbleLook);
    auto gasSet = std::make_shared<Particles3D>(30, gasBubbleColor, bubbleLook);
    scene.particles.append({flaskSet, gasSet});

    const auto chip = [](const Vec3& at, const QString& text = {}) {
        return std::make_shared<Label3D>(
            Label3D{.anchor = at, .text = text, .style = LabelStyle::chip, .fontSize = 12});
    };
    auto timeLabel = chip({-1.4, 2, 0});
    auto gasLabel = chip({1.2, 2.7, 0});
    scene.labels.append({chip({-1.4, 0.95, 0.25}, QStringLiteral("H₂O₂")), timeLabel, gasLabel});

    // A fresh view also drops the handles to the nodes cleared above and sets both spawn
    // accumulators back to zero. The particle sets are shared: the scene holds them as well as the
    // swarms that move them.
    m_view = std::make_unique<ReactionKineticsView>(
        ReactionKineticsView{.liquid = liquid,
                             .level = level,
                             .quality = quality,
                             .cylinderWater = cylinderWater,
                             .flask = ParticleSwarm(flaskSet),
                             .gas = ParticleSwarm(gasSet),
                             .timeLabel = timeLabel,
                             .gasLabel = gasLabel});
}

void ReactionKinetics::spawnFlaskBubble(double y) {
    // The draws go into named variables because C++ leaves the evaluation order of call arguments
    // open; this keeps the sequence of random numbers fixed.
    const double u1 = cosmetic().next();
    const double u2 = cosmetic().next();
    const double u3 = cosmetic().next();
    // The square root spreads the bubbles evenly over the disc of radius 0.4. A draw of 0.25 gives
    // r = 0.2, and that inner disc is indeed a quarter of the area; without the root they would
    // crowd the centre.
    const double r = 0.4 * std::sqrt(u1);
    const double phi = 2 * pi * u2;
    m_view->flask.spawn(flaskBubbleColor, 0.012 + 0.016 * u3, -1.4 + r * std::cos(phi), y,
                        r * std::sin(phi), {.vy = 0.9});
}

void ReactionKinetics::spawnGasBubble(double x, double y, double z) {
    m_view->gas.spawn(gasBubbleColor, 0.03, x, y, z, {.vy = 2});
}

// Fills both swarms as if the reaction had been running for a while. The count is spawn rate times
// rise time: at level 0.34 and rate 1 the flask gets 300 * 0.28 / 0.9, rounded to 93. The
// constants 300, 40, 0.9 and 2 must match the spawn rates in updateScene and the speeds in the
// spawn methods.
void ReactionKinetics::preWarm(double level, double surface, double rate) {
    const double depth = level - 0.06;
    const int n1 = std::clamp(int(std::lround(300 * rate * depth / 0.9)), 0, 120);
    for (int i = 0; i < n1; ++i)
        spawnFlaskBubble(0.06 + cosmetic().next() * depth);
    const double column = surface - 0.12;
    // Early in a run the clamp decides: a column of 2.3 at rate 1 asks for 46 bubbles and gets 30.
    const int n2 = std::clamp(int(std::lround(40 * rate * column / 2)), 0, 30);
    for (int i = 0; i < n2; ++i) {
        const double u1 = cosmetic().next();
        const double u2 = cosmetic().next();
        const double u3 = cosmetic().next();
        spawnGasBubble(1.2 + u2 * 0.1 - 0.05, 0.12 + u1 * column, u3 * 0.1 - 0.05);
    }
    m_view->flask.flush();
    m_view->gas.flush();
}

void ReactionKinetics::updateScene(double dt) {
    if (!m_view)
        return;
    ReactionKineticsView& v = *m_view;
    const double a = animationDt(dt);
    const double level = flaskLevel(m_v);
    // Exact comparison is enough, since an unchanged volume yields the identical double.
    if (level != v.level) {
        v.liquid->mesh = Glassware::erlenmeyerLiquid(v.quality, level);
        v.level = level;
    }
    const bool catalyst = boolValue(QStringLiteral("catalyst"));
    if (v.liquid->material)
        *v.liquid->material = KitLooks::peroxide(catalyst);

    const double h = cylinderWaterHeight();
    v.cylinderWater->setTRS({.scale = {1, std::max(h, 0.001), 1}});

    // The 99 % limit is the one isFinished() uses, so the bubbles disappear when the experiment
    // ends.
    const bool reacting = simTime() > 0 && m_x < 0.99 * m_xMax;
    // Present rate as a fraction of the initial one. With k = 0.012, 5 of 10 mmol formed and an
    // initial rate of 0.12 it is 0.5, which halves the bubbling.
    const double rate = m_v0 > 0 ? m_k * (m_xMax - m_x) / m_v0 : 0.0;
    if (reacting) {
        // The cylinder stands 0.15 above the bench, so its water height is shifted into scene
        // coordinates.
        const double surface = h + 0.15;
        // A still frame (dt of 0) with an empty flask swarm cannot build up bubbles over time, so
        // it takes the preWarm branch instead.
        if (dt != 0 || v.flask.live() > 0) {
            // The accumulator carries fractions of a bubble from frame to frame, so the spawn rate
            // does not depend on the frame rate. The cap limits the burst after a long frame: 0.05
            // at full rate would add 15 and is cut to 10.
            v.flaskAcc = std::min(v.flaskAcc + 300 * rate * a, 10.0);
            while (v.flaskAcc >= 1) {
                v.flaskAcc -= 1;
                if (v.flask.full())
                    break;
                spawnFlaskBubble(0.06);
            }
            v.gasAcc = std::min(v.gasAcc + 40 * rate * a, 4.0);
            while (v.gasAcc >= 1) {
                v.gasAcc -= 1;
                if (v.gas.full())
                    break;
                const double u1 = cosmetic().next();
                const double u2 = cosmetic().next();
                spawnGasBubble(1.2 + u1 * 0.1 - 0.05, 0.12, u2 * 0.1 - 0.05);
            }
            v.flask.update(a, {.ceiling = level});
            v.gas.update(a, {.ceiling = surface});
        } else {
            preWarm(level, surface, rate);
        }
    } else {
        // Emptying the flask swarm here also lets a later still frame of a running reaction be
        // warmed up again.
        v.flask.clear();
        v.gas.clear();
    }

    if (labelsDue(dt)) {
        v.timeLabel->text = QStringLiteral("t = ") + LabFormat::duration(simTime());
        v.gasLabel->text = QStringLiteral("V(O₂) = ") + LabFormat::fixed(1, molarVolume * m_x) +
                           QStringLiteral(" mL");
    }
}

} // namespace orva::experiments
