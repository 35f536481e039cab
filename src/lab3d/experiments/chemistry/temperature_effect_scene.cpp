// The temperature bench: a flask of hydrogen peroxide on a hot plate with a thermometer, bubbles
// that come faster the hotter it is, and steam above a hot flask.

#include "lab3d/experiments/chemistry/temperature_effect_scene.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/chemistry/temperature_effect_model.h"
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
constexpr quint32 bubbleColor = 0x8CFFFFFF; // white at alpha 0.55
constexpr quint32 steamColor = 0x40FFFFFF;  // white at alpha 0.25
// Both heights are in scene units. The flask stands at 0.38, so bubbles start 0.06 above its base
// and have 0.28 to climb to the liquid surface.
constexpr double flaskFloor = 0.44;
constexpr double liquidSurface = 0.72;

} // namespace

// Zero until buildScene has created the view.
int TemperatureEffect::bubbleCount() const {
    return m_view ? m_view->bubbles.live() : 0;
}

int TemperatureEffect::steamCount() const {
    return m_view ? m_view->steam.live() : 0;
}

// Builds the bench afresh and replaces m_view at the end, which also puts both spawn accumulators
// back to zero.
void TemperatureEffect::buildScene(Scene3D& scene, MeshQuality quality) {
    scene.clear();
    sceneBuilt();
    LabKit::floor(scene);
    LabKit::blobShadow(*scene.root, 0.95, 0.85, 0, 0);
    LabKit::blobShadow(*scene.root, 0.5, 0.4, -1.3, -0.4);

    HotPlate plate = Furniture::hotPlate();
    plate.place(0, 0, 0);
    plate.attach(scene);
    auto flask = scene.root->add(Glassware::erlenmeyer(quality));
    flask->setPosition(0, 0.38, 0);
    auto liquid = flask->add(SceneNode::create({.id = QStringLiteral("liquid"),
                                                .mesh = Glassware::erlenmeyerLiquid(quality, 0.34),
                                                .material = KitLooks::peroxide(true)}));
    Thermometer thermometer = Glassware::thermometer(quality);
    thermometer.attach(scene);
    thermometer.root->setTRS({.position = {0.12, 0.48, 0.05}, .roll = 0.1047});
    thermometer.syncOverlays();
    scene.root->add(Furniture::stand({-1.3, -0.4}, QStringLiteral("therm_stand"), {-1.3, -0.4},
                                     {.baseW = 0.9, .baseD = 0.7, .rodH = 3.0}));
    scene.root->add(
        Furniture::clamp(QStringLiteral("therm_clamp"), {-1.3, -0.4}, {0.12, 0.05}, 2.4));

    // The pool of 120 is also the upper clamp on the bubble count in updateScene, so the two
    // numbers must change together.
    auto bubbleSet = std::make_shared<Particles3D>(
        120, bubbleColor,
        ParticleOptions{.shading = ParticleShading::glossy, .sort = ParticleSort::perParticle});
    auto steamSet = std::make_shared<Particles3D>(
        30, steamColor, ParticleOptions{.sort = ParticleSort::perParticle});
    scene.particles.append({bubbleSet, steamSet});

    const auto chip = [](const Vec3& at) {
        return std::make_shared<Label3D>(
            Label3D{.anchor = at, .style = LabelStyle::chip, .fontSize = 12});
    };
    // The anchor is given in the thermometer's own coordinates and carried through its local
    // transform, so this must come after setTRS has placed and tilted it.
    auto thermometerLabel = chip(thermometer.root->local.transformPoint({0, 2.1, 0}));
    auto amountLabel = chip({0.25, 1.58, 0.2});
    scene.labels.append({thermometerLabel, amountLabel});

    // The plate and the thermometer are moved into the view, so nothing below may use the local
    // ones. The particle sets are shared: the scene and the swarms hold the same objects.
    m_view = std::make_unique<TemperatureEffectView>(
        TemperatureEffectView{.plate = std::move(plate),
                              .thermometer = std::move(thermometer),
                              .liquid = liquid,
                              .bubbles = ParticleSwarm(bubbleSet),
                              .steam = ParticleSwarm(steamSet),
                              .thermometerLabel = thermometerLabel,
                              .amountLabel = amountLabel});
}

// Places a bubble at a random point of a disc of radius 0.4 at height y. The square root keeps the
// density even over the disc: a quarter of the draws have u1 below 0.25 and land within radius
// 0.2, which is a quarter of the area.
void TemperatureEffect::spawnBubble(double y) {
    // Separate statements fix the order of the random draws; as arguments of one call they could
    // be evaluated in any order.
    const double u1 = cosmetic().next();
    const double u2 = cosmetic().next();
    const double u3 = cosmetic().next();
    const double r = 0.4 * std::sqrt(u1);
    const double phi = 2 * pi * u2;
    m_view->bubbles.spawn(bubbleColor, 0.012 + 0.016 * u3, r * std::cos(phi), y, r * std::sin(phi),
                          {.vy = 0.9});
}

// The starting height already includes the climb of 0.4 per second for the given age, so a puff of
// age 1 starts at 1.98 and not at 1.58.
void TemperatureEffect::spawnSteam(double age) {
    const double jx = cosmetic().range(-0.08, 0.08);
    const double jz = cosmetic().range(-0.08, 0.08);
    const double vx = cosmetic().range(-0.03, 0.03);
    const double u = cosmetic().next();
    m_view->steam.spawn(
        steamColor, 0.05 + 0.03 * u, jx, 1.58 + 0.4 * age, jz,
        {.age = age, .endAlpha = 0.0, .endSize = 0.12, .life = 2, .vx = vx, .vy = 0.4});
}

void TemperatureEffect::updateScene(double dt) {
    if (!m_view)
        return;
    TemperatureEffectView& v = *m_view;
    const double a = animationDt(dt);
    // Maps 10 °C to 0 and 80 °C to 1.
    v.plate.setHeat((m_theta - 10) / 70);
    v.thermometer.setTemperature(m_theta);
    // Writes through the pointer, so the liquid built with the catalysed look takes the look for
    // the current m_catalyst on each update.
    if (v.liquid->material)
        *v.liquid->material = KitLooks::peroxide(m_catalyst);

    const bool running = inProgress();
    // Present reaction rate relative to the reference rate. It falls to 0 as m_x nears m_xMax, and
    // a reference that is not positive gives 0 instead of a division by zero.
    const double d = m_referenceRate > 0 ? m_k * (m_xMax - m_x) / m_referenceRate : 0.0;
    const bool hot = m_theta >= 60;
    // Normal stepping. The other branch is taken for a zero step with no particle alive, and fills
    // a still picture at once.
    if (dt != 0 || v.bubbles.live() > 0 || v.steam.live() > 0) {
        if (!running)
            v.bubbles.clear();
        // Carries fractions of a bubble between frames. At d = 1 a step of 1/60 s adds 5; the cap
        // of 10 stops a long step from releasing a burst.
        v.bubbleAcc = running ? std::min(v.bubbleAcc + std::min(300 * d, 400.0) * a, 10.0) : 0.0;
        while (v.bubbleAcc >= 1) {
            v.bubbleAcc -= 1;
            if (v.bubbles.full())
                break;
            spawnBubble(flaskFloor);
        }
        v.bubbles.update(a, {.ceiling = liquidSurface});
        // Below 60 °C no new puffs start, but those in the air are still updated and live out
        // their time.
        v.steamAcc = hot ? std::min(v.steamAcc + 12 * a, 3.0) : 0.0;
        while (v.steamAcc >= 1) {
            v.steamAcc -= 1;
            if (v.steam.full())
                break;
            spawnSteam(0);
        }
        v.steam.update(a);
    } else {
        // The steady population is the rate times the rise time, 0.28 / 0.9 or about 0.31 s. A
        // rate of 300 gives 93 bubbles; the top rate of 400 gives 124, clamped to 120.
        const double rate = std::min(300 * (running ? d : 0.0), 400.0);
        const int n =
            std::clamp(int(std::lround(rate * (liquidSurface - 0.38 - 0.06) / 0.9)), 0, 120);
        for (int i = 0; i < n; ++i)
            spawnBubble(flaskFloor + cosmetic().next() * (liquidSurface - flaskFloor));
        if (hot) {
            // Ages are spread over the puff's life of 2 s, so the plume looks established and not
            // just begun.
            for (int i = 0; i < 20; ++i)
                spawnSteam(2 * cosmetic().next());
        }
        v.bubbles.flush();
        v.steam.flush();
    }

    if (labelsDue(dt)) {
        const QString temp =
            QStringLiteral("θ = ") + LabFormat::fixed(0, m_theta) + QStringLiteral(" °C");
        v.plate.display->text = temp;
        v.thermometerLabel->text = temp;
        v.amountLabel->text =
            QStringLiteral("n(O₂) = ") + LabFormat::fixed(3, m_x) + QStringLiteral(" mmol");
    }
}

} // namespace orva::experiments
