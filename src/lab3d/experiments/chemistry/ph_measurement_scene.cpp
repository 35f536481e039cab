// The pH bench: a beaker of the chosen solution, a pH meter whose probe dips in and out on a clamp,
// the five labelled bottles, and the liquid's colour under the universal indicator.

#include "lab3d/experiments/chemistry/ph_measurement_scene.h"
#include "lab3d/engine/lab_math.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/chemistry/ph_measurement_model.h"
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

constexpr quint32 darkPlastic = 0xFF1F2430;

quint32 bottleCap(PhSolution s) {
    switch (s) {
    case PhSolution::hcl:
        return 0xFFDC2626;
    case PhSolution::ch3cooh:
        return 0xFFD97706;
    case PhSolution::nh3:
        return 0xFF2563EB;
    case PhSolution::naoh:
        return 0xFF7C3AED;
    case PhSolution::nacl:
        return 0xFF6B7280;
    }
    // Reached only by a value outside the enumerators; it falls back to the nacl grey.
    return 0xFF6B7280;
}

// Blends two ARGB colours byte by byte, alpha included: t = 0 gives a, t = 1 gives b, and a
// channel going from 100 to 200 is 125 at t = 0.25. The clamp keeps each result within its own
// byte, so it can't spill into the neighbouring channel.
quint32 mixColor(quint32 a, quint32 b, double t) {
    quint32 out = 0;
    for (int shift : {24, 16, 8, 0}) {
        const double ca = (a >> shift) & 0xFF;
        const double cb = (b >> shift) & 0xFF;
        out |= quint32(std::clamp(std::lround(ca + (cb - ca) * t), 0L, 255L)) << shift;
    }
    return out;
}

} // namespace

// Height is computed from the model's timers alone, so the scene keeps no motion state of its own.
// The first dip goes from 1.25 down to 0.2 and passes 0.725 halfway.
double PhMeasurement::probeHeight() const {
    if (!m_immersed)
        return 1.25 - 1.05 * LabMath::smoothstep(0, 1, m_travel);
    if (m_rinse <= 0)
        return 0.2;
    // Turns the remaining time into elapsed time: up during the first 0.6 s, down during the next
    // 0.6 s. Both branches give 1.25 at 0.6, so there is no jump. The 1.2 below has to stay equal
    // to rinseSeconds, or the probe would not be back at 0.2 when the timer ends.
    const double e = rinseSeconds - m_rinse;
    if (e < 0.6)
        return 0.2 + 1.05 * LabMath::smoothstep(0, 0.6, e);
    return 1.25 - 1.05 * LabMath::smoothstep(0.6, 1.2, e);
}

// The indicator follows the true pH, not the drifting reading, so the colour starts to change
// while the meter is still settling. The top byte of the result carries the opacity.
quint32 PhMeasurement::liquidTarget() const {
    return boolValue(QStringLiteral("universal_indicator")) ? UniversalIndicator::colorAt(m_truePh)
                                                            : PhMeasurementView::plainLiquid;
}

void PhMeasurement::buildScene(Scene3D& scene, MeshQuality quality) {
    scene.clear();
    sceneBuilt();
    LabKit::floor(scene);
    LabKit::blobShadow(*scene.root, 0.65, 0.65, 0, 0);
    LabKit::blobShadow(*scene.root, 0.6, 0.3, 1.55, 0.25);

    auto beaker = scene.root->add(Glassware::beaker(quality, {.id = QStringLiteral("beaker")}));
    // Colour and opacity are passed separately: the colour is made fully opaque, and 0x73, the top
    // byte of plainLiquid, goes in as a fraction of about 0.45.
    BeakerLiquid liquid = Glassware::beakerLiquid(PhMeasurementView::plainLiquid | 0xFF000000U,
                                                  quality, 0x73 / 255.0);
    liquid.setLevel(0.55);
    beaker->add(liquid.node);

    LcdMeter meter = Furniture::lcdMeter(QStringLiteral("pH"), QStringLiteral("meter"));
    meter.place(1.55, 0, 0.25, {.yawDeg = -20});
    meter.attach(scene);
    // Added under the meter's root, so its position is relative to the meter and turns with it. It
    // starts grey, and updateScene recolours it.
    auto lamp = meter.root->add(SceneNode::create(
        {.id = QStringLiteral("meter.stable"),
         .mesh = MeshBuilder::uvSphere(quality, 0.025, {.heightSeg = 6, .widthSeg = 10}),
         .material = KitLooks::glow(0xFF4B5563)}));
    lamp->setPosition(0.33, 1.28, 0.17);

    scene.root->add(Furniture::stand({-0.85, -0.35}, QStringLiteral("probe_stand"), {-0.85, -0.35},
                                     {.baseW = 0.9, .baseD = 0.7, .rodH = 2.8}));
    // The 1.6 offset above the probe's base is the one placeProbe uses on later frames; the two
    // must agree or the clamp would jump.
    auto clamp = scene.root->add(Furniture::clamp(QStringLiteral("probe_clamp"), {-0.85, -0.35},
                                                  {0.15, 0.1}, probeHeight() + 1.6));

    const LabMaterial glass = KitLooks::glass();
    const LabMaterial dark = KitLooks::plastic(darkPlastic);
    // The parts hang from one node whose origin is the probe's base, so moving that node moves
    // them together.
    auto probe = scene.root->add(SceneNode::create({.id = QStringLiteral("probe")}));
    const auto part = [&](const char* id, MeshPtr mesh, const LabMaterial& look, double y) {
        probe
            ->add(SceneNode::create(
                {.id = QLatin1String(id), .mesh = std::move(mesh), .material = look}))
            ->setPosition(0, y, 0);
    };
    // Raising the bulb by its own radius puts its lowest point at the base. The cap starts at
    // 0.075 + 1.2 = 1.275, where the glass ends, and its 0.2 height brings the top to 1.475, where
    // placeProbe ties the cable.
    part("probe.bulb", MeshBuilder::uvSphere(quality, 0.075, {.heightSeg = 10, .widthSeg = 14}),
         glass, 0.075);
    part("probe.glass", MeshBuilder::cylinder(14, 1.2, 0.06, 0.06, {.q = quality}), glass, 0.075);
    part("probe.inner", MeshBuilder::cylinder(8, 1.1, 0.025, 0.025, {.q = quality}), dark, 0.12);
    part("probe.cap", MeshBuilder::cylinder(14, 0.2, 0.07, 0.07, {.q = quality}), dark, 1.275);

    // The scene and the view share this line, so points rewritten through the view show up in the
    // scene. They are only sized here; placeProbe fills them in.
    auto cable = std::make_shared<Polyline3D>();
    cable->points.resize(14);
    cable->color = 0xFF111827;
    cable->width = 4;
    scene.polylines.append(cable);

    scene.root
        ->add(SceneNode::create({.id = QStringLiteral("shelf"),
                                 .mesh = MeshBuilder::box(4.2, 0.08, 0.6, {.seg = 4}),
                                 .material = KitLooks::plastic(0xFFF3F5F8)}))
        ->setPosition(0, 0, -1.3);
    QList<SceneNodePtr> bottles;
    int index = 0;
    // Bottles are appended in the order of PhSolutions::all, and updateScene relies on that to
    // pair them by index. Their x runs from -1.6 to 1.6 in steps of 0.8.
    for (PhSolution s : PhSolutions::all) {
        const double x = 0.8 * index - 1.6;
        auto bottle = scene.root->add(
            Furniture::bottle(bottleCap(s), QStringLiteral("bottle_") + PhSolutions::name(s)));
        bottle->setPosition(x, 0.08, -1.3);
        bottles.append(bottle);
        scene.labels.append(std::make_shared<Label3D>(Label3D{.anchor = {x, 0.8, -1.3},
                                                              .text = PhSolutions::formula(s),
                                                              .style = LabelStyle::chip,
                                                              .fontSize = 12}));
        ++index;
    }

    // Shown and starting colour both equal the target and the blend is complete, so a freshly
    // built scene does not begin with a fade.
    const quint32 target = liquidTarget();
    m_view = std::make_unique<PhMeasurementView>(PhMeasurementView{.liquid = liquid,
                                                                   .meter = std::move(meter),
                                                                   .lamp = lamp,
                                                                   .probe = probe,
                                                                   .clamp = clamp,
                                                                   .cable = cable,
                                                                   .bottles = bottles,
                                                                   .shown = target,
                                                                   .blendFrom = target,
                                                                   .blend = 1});
    m_view->liquid.setColor(target | 0xFF000000U, (target >> 24) / 255.0);
    // Has to come after m_view is set, since it works through the view.
    placeProbe();
}

void PhMeasurement::placeProbe() {
    PhMeasurementView& v = *m_view;
    const double y = probeHeight();
    v.probe->setPosition(0.15, y, 0.1);
    v.clamp->setPosition(-0.85, y + 1.6, -0.35);
    // The meter end is given in the meter's own frame and carried through its transform, so the
    // cable follows wherever the meter is placed.
    cableBetween(v.cable->points, {0.15, y + 1.475, 0.1},
                 v.meter.root->local.transformPoint({0, 1.35, 0}), 0.4);
}

void PhMeasurement::updateScene(double dt) {
    // Without a built scene there are no handles to move.
    if (!m_view)
        return;
    PhMeasurementView& v = *m_view;
    const double a = animationDt(dt);
    placeProbe();

    const quint32 target = liquidTarget();
    // A fade starts from the colour now on show, and only when none is running.
    if (target != v.shown && v.blend >= 1) {
        v.blendFrom = v.shown;
        v.blend = 0;
    }
    // A fade lasts 0.4 s of animation time, so a step of 0.1 s adds 0.25. With no animation time
    // the blend completes at once, and the colour still reaches its target.
    v.blend = a > 0 ? std::min(1.0, v.blend + a / 0.4) : 1.0;
    // Ending on the target itself makes the comparison above false, so no further fade begins.
    v.shown = v.blend < 1 ? mixColor(v.blendFrom, target, v.blend) : target;
    v.liquid.setColor(v.shown | 0xFF000000U, (v.shown >> 24) / 255.0);

    v.lamp->material = KitLooks::glow(stable() ? 0xFF22C55E : 0xFF4B5563);

    const PhSolution chosen = solution();
    for (int i = 0; i < v.bottles.size(); ++i) {
        const PhSolution s = PhSolutions::all[i];
        // Repeats the x spacing of buildScene and lifts the chosen bottle from 0.08 to 0.20.
        v.bottles[i]->setPosition(0.8 * i - 1.6, 0.08 + (s == chosen ? 0.12 : 0.0), -1.3);
        for (const SceneNodePtr& child : std::as_const(v.bottles[i]->children)) {
            // The cap is found by its id, built from the same prefix and name as the bottle's.
            // Unchosen caps are written too, which puts out the glow of the previous choice.
            if (child->id == QStringLiteral("bottle_") + PhSolutions::name(s) + ".cap" &&
                child->material) {
                child->material = child->material->copyWith(
                    {.emissive = bottleCap(s), .emissiveStrength = s == chosen ? 0.3 : 0.0});
            }
        }
    }

    // Uses the same two-decimal rounding as record(), so a stored value matches the display.
    if (labelsDue(dt))
        v.meter.value->text = LabFormat::fixed(2, m_displayedPh);
}

} // namespace orva::experiments
