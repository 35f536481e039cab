// The titration bench: a burette on its stand above a beaker on a stirrer, drops that fall and
// ripple the liquid as the volume grows, the indicator's colour and the pH meter.

#include "lab3d/experiments/chemistry/acid_base_titration_scene.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/chemistry/acid_base_titration_model.h"
#include "lab3d/experiments/kit/acid_base.h"
#include "lab3d/experiments/kit/furniture.h"
#include "lab3d/experiments/kit/glassware.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_kit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orva::experiments {

using namespace lab3d;

namespace {

// Builds the titration bench as a scene graph and moves it each frame from the model's volumes,
// colour fraction and pH. buildScene fills the scene and stores the moving handles in m_view;
// until then updateScene returns at once. Each update compares the added volume with the one last
// shown, turns the rise into drop credit and spends that on falling particles. When a drop reaches
// the liquid, the particle update calls landed, which restarts a ripple and may add a flash. The
// liquid's surface height links these parts, so it is computed before the drops move.
constexpr quint32 dropColor = 0x998B7CF0; // 0xFF8B7CF0 at alpha 0.6
// World height of the beaker's foot. updateScene adds it to the liquid's level inside the beaker
// to get the world height where drops land.
constexpr double beakerBase = 0.12;
constexpr double degToRad = 3.14159265358979323846 / 180;

} // namespace

void AcidBaseTitration::buildScene(Scene3D& scene, MeshQuality quality) {
    scene.clear();
    sceneBuilt();
    LabKit::floor(scene, {.gridStep = 0.5});
    LabKit::blobShadow(*scene.root, 1.5, 0.9, 0.2, 0);
    LabKit::blobShadow(*scene.root, 0.6, 0.3, 2.05, 0.2);
    scene.root->add(Furniture::stand({0.2, 0}, QStringLiteral("stand"), {-0.7, -0.2}));
    scene.root->add(Furniture::clamp(QStringLiteral("clamp"), {-0.7, -0.2}, {0.55, -0.2}, 4.7));

    Burette burette = Glassware::burette(quality);
    burette.place(0.55, 1.22, -0.2);
    burette.attach(scene);

    auto beaker = scene.root->add(Glassware::beaker(quality, {.id = QStringLiteral("beaker")}));
    beaker->setPosition(0.55, beakerBase, -0.2);
    BeakerLiquid liquid = Glassware::beakerLiquid(0xFFFFFFFF, quality, 0.35);
    beaker->add(liquid.node);

    auto dropSet = std::make_shared<Particles3D>(
        12, dropColor,
        ParticleOptions{.shading = ParticleShading::glossy, .sort = ParticleSort::perParticle});
    auto flashSet = std::make_shared<Particles3D>(4, 0xFFFFFFFF, ParticleOptions{});
    scene.particles.append({dropSet, flashSet});

    std::array<SceneNodePtr, 3> ripples;
    // The three rings can share one look because updateScene fades each through its node's own
    // alpha, not through the material.
    LabMaterial rippleLook = KitLooks::glow(0xFFFFFFFF);
    rippleLook.doubleSided = true;
    rippleLook.opacity = 0.5;
    for (int i = 0; i < 3; ++i) {
        ripples[i] =
            scene.root->add(SceneNode::create({.id = QStringLiteral("ripple") + QString::number(i),
                                               .mesh = MeshBuilder::ring(quality, 0.03, 0.04, 24),
                                               .material = rippleLook,
                                               .visible = false}));
    }

    LcdMeter meter = Furniture::lcdMeter(QStringLiteral("pH"), QStringLiteral("meter"));
    meter.place(2.05, 0, 0.2, {.yawDeg = -20});
    meter.attach(scene);

    auto probe = scene.root->add(SceneNode::create({.id = QStringLiteral("probe")}));
    probe->setTRS({.position = {0.85, 0.18, -0.05}, .roll = -8 * degToRad});
    probe->add(
        SceneNode::create({.id = QStringLiteral("probe.body"),
                           .mesh = MeshBuilder::cylinder(12, 1.1, 0.04, 0.04, {.q = quality}),
                           .material = KitLooks::plastic(0xFF1F2430)}));
    probe->add(SceneNode::create(
        {.id = QStringLiteral("probe.tip"),
         .mesh = MeshBuilder::uvSphere(quality, 0.05, {.heightSeg = 8, .widthSeg = 12}),
         .material = KitLooks::glass()}));

    auto cable = std::make_shared<Polyline3D>();
    cable->points.resize(14);
    cable->color = 0xFF111827;
    cable->width = 3;
    // The cable starts at the top of the tilted probe: 1.1 along its axis from (0.85, 0.18), which
    // gives about x = 0.85 + 0.153 = 1.003 and y = 0.18 + 1.089 = 1.269. A change to the probe's
    // position, length or roll must be repeated here.
    const double tilt = 8 * degToRad;
    cableBetween(cable->points, {0.85 + 1.1 * std::sin(tilt), 0.18 + 1.1 * std::cos(tilt), -0.05},
                 {2.05, 1.35, 0.2}, 0.6);
    scene.polylines.append(cable);

    const auto chip = [](const Vec3& at, const QString& text) {
        return std::make_shared<Label3D>(
            Label3D{.anchor = at, .text = text, .style = LabelStyle::chip, .fontSize = 12});
    };
    auto baseLabel = chip({0.55, 3.1, -0.2}, QStringLiteral("NaOH"));
    baseLabel->offset = {-30, 0};
    auto acidLabel = chip({0.55, 1.05, 0.35},
                          PhSolutions::formula(m_strong ? PhSolution::hcl : PhSolution::ch3cooh));
    scene.labels.append({baseLabel, acidLabel});

    // Infinite ages keep the ripples hidden, since adding time leaves them infinite and never
    // below 0.5. Starting shownVolume at the current volume makes the first update see no change,
    // so a rebuild in mid-titration releases no burst of drops.
    m_view = std::make_unique<AcidBaseTitrationView>(
        AcidBaseTitrationView{.burette = std::move(burette),
                              .liquid = liquid,
                              .meter = std::move(meter),
                              .drops = ParticleSwarm(dropSet),
                              .flashes = ParticleSwarm(flashSet),
                              .ripples = ripples,
                              .rippleAges = {INFINITY, INFINITY, INFINITY},
                              .acidLabel = acidLabel,
                              .shownVolume = m_vb});
}

void AcidBaseTitration::landed(double x, double z) {
    AcidBaseTitrationView& v = *m_view;
    int oldest = 0;
    // The strict comparison keeps the lowest index on a tie, so the three unused ripples are taken
    // in the order 0, 1, 2, and after that the one that started longest ago is reused.
    for (int i = 1; i < 3; ++i) {
        if (v.rippleAges[i] > v.rippleAges[oldest])
            oldest = i;
    }
    v.rippleAges[oldest] = 0;
    // The flash belongs to the approach to m_ve: with m_ve at 20 it needs more than 18 added, and
    // it stops once the indicator's fraction reaches 0.5.
    if (m_vb > m_ve - 2 && m_fraction < 0.5) {
        const quint32 base = TitrationIndicators::baseColor(
            TitrationIndicators::parse(choiceValue(QStringLiteral("indicator"))));
        // Keeps the red, green and blue of the base colour and replaces its alpha with 0x99, that
        // is 0.6.
        v.flashes.spawn((base & 0x00FFFFFFU) | 0x99000000U, 0.12, x, v.surface - 0.03, z,
                        {.endAlpha = 0.0, .endSize = 0.25, .life = 0.6});
    }
}

void AcidBaseTitration::updateScene(double dt) {
    if (!m_view)
        return;
    AcidBaseTitrationView& v = *m_view;
    const double a = animationDt(dt);

    // The remainder makes the burette appear refilled after each full volume: one and a half
    // volumes show it half full, and an exact multiple shows it full.
    v.burette.setFill(1 - std::fmod(m_vb, buretteVolume) / buretteVolume);
    const double delta = m_vb - v.shownVolume;
    v.shownVolume = m_vb;
    v.burette.setOpen(delta > 1e-12);
    if (delta > 1e-12) {
        // One drop stands for 0.05 of volume. The cap of 4 keeps a jump from raining for long: a
        // rise of 1 would earn 20 drops but leaves 4.
        v.dropCredit = std::min(4.0, v.dropCredit + delta / 0.05);
    } else if (delta < 0) {
        // A smaller volume means the run went back, so drops owed or still falling from the
        // earlier state are dropped.
        v.dropCredit = 0;
        v.drops.clear();
    }

    // A total of 30 gives a height of 0.27; the cap of 0.78 takes over just below 87 and holds the
    // liquid there.
    const double height = std::min((m_va + m_vb) * 0.009, 0.78);
    v.liquid.setLevel(height + 0.036);
    const quint32 color = TitrationIndicators::colorAt(
        TitrationIndicators::parse(choiceValue(QStringLiteral("indicator"))), m_fraction);
    // The indicator colour carries its strength in the alpha byte, which is passed on as opacity
    // while the colour itself is made opaque: 0x80 becomes about 0.5.
    v.liquid.setColor(color | 0xFF000000U, (color >> 24) / 255.0);
    v.surface = height + 0.036 + beakerBase;

    // Limits the rate to 15 drops per animated second, and to two in one frame even after a long
    // one. A drop needs both credit and budget, and credit not spent now waits for later frames.
    v.spawnBudget = std::min(2.0, v.spawnBudget + 15 * a);
    while (v.dropCredit >= 1 && v.spawnBudget >= 1 && !v.drops.full()) {
        // Drawing the numbers in separate statements fixes their order, which C++ does not do for
        // function arguments.
        const double r1 = cosmetic().next();
        const double r2 = cosmetic().next();
        v.drops.spawn(dropColor, 0.03, 0.55 + 0.008 * r1 - 0.004, 1.2, -0.2 + 0.008 * r2 - 0.004);
        v.dropCredit -= 1;
        v.spawnBudget -= 1;
    }
    // Has to run before the ripple loop: a ripple restarted by landed is then aged, placed and
    // shown in this same frame.
    v.drops.update(a, {.floor = v.surface, .gravity = 12},
                   [this](double x, double z) { landed(x, z); });

    for (int i = 0; i < 3; ++i) {
        double& age = v.rippleAges[i];
        age += a;
        SceneNode& ripple = *v.ripples[i];
        ripple.visible = age < 0.5;
        if (ripple.visible) {
            // The ring grows and fades over half a second: at age 0.25 it is 5.5 times its size at
            // alpha 0.5. The lift of 0.002 keeps it from lying in the same plane as the liquid.
            ripple.setTRS({.position = {0.55, v.surface + 0.002, -0.2},
                           .scale = {1 + 18 * age, 1, 1 + 18 * age}});
            ripple.alpha = 1 - age / 0.5;
        }
    }
    v.flashes.update(a);

    if (labelsDue(dt)) {
        v.meter.value->text = LabFormat::fixed(2, m_ph);
        v.acidLabel->text = PhSolutions::formula(m_strong ? PhSolution::hcl : PhSolution::ch3cooh);
    }
}

} // namespace orva::experiments
