// The calorimetry bench: an insulated calorimeter with lid, stirrer and thermometer, the hot body
// lowered on its thread (or hot water poured from a beaker), and steam above whatever is hot.

#include "lab3d/experiments/chemistry/calorimetry_scene.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/chemistry/calorimetry_model.h"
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

// Draws the calorimetry bench and poses it from the model's time and temperatures. buildScene
// creates both variants, the metal block on its thread and the hot beaker with its stream, and
// updateScene shows the one that the body parameter selects. Poses of the lid, block and beaker
// are computed afresh from the simulation time, so they follow a reset; only the stirring phase
// and the steam carry over from frame to frame. waterLevel gives the height shared by the water,
// the stream's end and the steam.
constexpr double pi = 3.14159265358979323846;
constexpr quint32 steamColor = 0x40FFFFFF; // white at alpha 0.25

LabMaterial look(quint32 color, double opacity, double rim, double specular, double shininess) {
    return LabMaterial{.color = color,
                       .opacity = opacity,
                       .rimStrength = rim,
                       .specular = specular,
                       .shininess = shininess};
}

// The fallback colour serves aluminium, and also water, for which the block is hidden.
quint32 bodyColor(const QString& body) {
    if (body == QStringLiteral("copper"))
        return 0xFFC77B30;
    if (body == QStringLiteral("iron"))
        return 0xFF8A8F98;
    return 0xFFC9CED6;
}

} // namespace

double Calorimetry::waterLevel() const {
    // The poured mass enters evenly over the 1.5 s before immersion. With m1 = 200 the level is
    // 0.48, and 100 g of hot water raises it to 0.66. A metal block leaves the level unchanged.
    const double pour = std::clamp(simTime() / immersionTime, 0.0, 1.0);
    const bool waterBody = choiceValue(QStringLiteral("body")) == QStringLiteral("water");
    return 0.12 + 0.0018 * (numberValue(QStringLiteral("m1")) +
                            (waterBody ? numberValue(QStringLiteral("m2")) * pour : 0.0));
}

// Zero before a scene has been built.
int Calorimetry::steamCount() const {
    return m_view ? m_view->steam.live() : 0;
}

void Calorimetry::buildScene(Scene3D& scene, MeshQuality quality) {
    scene.clear();
    sceneBuilt();
    LabKit::floor(scene);
    LabKit::blobShadow(*scene.root, 0.9, 0.9, 0, 0);
    LabKit::blobShadow(*scene.root, 0.5, 0.4, 1.6, -0.6);

    const auto lathe = [quality](const QList<QPointF>& profile) {
        return MeshBuilder::lathe(profile, {.q = quality});
    };
    const auto add = [&](const char* id, MeshPtr mesh, const LabMaterial& material) {
        return scene.root->add(SceneNode::create(
            {.id = QLatin1String(id), .mesh = std::move(mesh), .material = material}));
    };
    LabMaterial outer = KitLooks::glass();
    // The profile runs up the outside and back down the inside, so turning it gives a vessel with
    // a wall and a floor instead of a solid block.
    add("outer",
        lathe(
            {{0, 0}, {0.76, 0}, {0.78, 0.02}, {0.78, 1.35}, {0.75, 1.35}, {0.75, 0.05}, {0, 0.05}}),
        outer);
    LabMaterial inner = look(0xFFC9CED6, 0.3, 0.3, 0.6, 24);
    inner.fresnel = 0.4;
    add("inner",
        lathe({{0, 0.08}, {0.6, 0.08}, {0.6, 1.3}, {0.585, 1.3}, {0.585, 0.095}, {0, 0.095}}),
        inner);
    // One unit high, so that updateScene can set the depth by scaling y alone. The radius of 0.58
    // stays just inside the inner vessel's 0.585.
    auto water = add("water", lathe({{0, 0}, {0.58, 0}, {0.58, 1}, {0, 1}}),
                     look(0xFF9CC9F0, 128 / 255.0, 0.1, 0.25, 24));
    auto lid = add("lid", MeshBuilder::cylinder(32, 0.08, 0.82, 0.82, {.q = quality}),
                   look(0xFFF3F5F8, 1, 0.12, 0.25, 16));

    Thermometer thermometer = Glassware::thermometer(quality);
    thermometer.attach(scene);
    thermometer.root->setTRS({.position = {-0.32, 0.25, 0.12}, .roll = 0.0873});
    thermometer.syncOverlays();

    const LabMaterial steel = look(0xFFD9DEE5, 1, 0.2, 0.7, 40);
    auto stirrer = scene.root->add(SceneNode::create({.id = QStringLiteral("stirrer")}));
    stirrer->add(
        SceneNode::create({.id = QStringLiteral("stirrer.rod"),
                           .mesh = MeshBuilder::cylinder(8, 1.7, 0.02, 0.02, {.q = quality}),
                           .material = steel}));
    stirrer
        ->add(SceneNode::create({.id = QStringLiteral("stirrer.ring"),
                                 .mesh = MeshBuilder::torus(6, 24, 0.22, 0.015, quality),
                                 .material = steel}))
        ->setPosition(-0.2, 0, 0);

    scene.root->add(Furniture::stand({1.6, -0.6}, QStringLiteral("hook_stand"), {1.6, -0.6},
                                     {.baseW = 0.9, .baseD = 0.7, .rodH = 3.4}));
    scene.root->add(Furniture::clamp(QStringLiteral("hook_clamp"), {1.6, -0.6}, {0.1, 0.0}, 3.4));
    auto body = add("body", MeshBuilder::box(0.45, 0.45, 0.45, {.centered = true, .seg = 2}),
                    look(0xFFC9CED6, 1, 0.2, 0.7, 40));

    // The first point stays fixed near the clamp; updateScene moves the second with the block, so
    // the line must keep both.
    auto thread = std::make_shared<Polyline3D>(
        Polyline3D{.points = {{0.1, 3.35, 0}, {0.1, 2.4, 0}}, .color = 0xFF4B5563, .width = 1.5});
    scene.polylines.append(thread);

    auto hotBeaker =
        scene.root->add(Glassware::beaker(quality, {.id = QStringLiteral("hot_beaker")}));
    BeakerLiquid hotLiquid = Glassware::beakerLiquid(0xFF7FB8F0, quality, 0x99 / 255.0,
                                                     {.id = QStringLiteral("hot_liquid")});
    // As a child of the beaker, the liquid follows its tilt and its scale of 0.6.
    hotBeaker->add(hotLiquid.node);
    auto stream = std::make_shared<Polyline3D>(
        Polyline3D{.points = {{0.62, 2.21, 0}, {0.52, 1, 0}}, .color = 0x997FB8F0, .width = 6});
    scene.polylines.append(stream);

    auto steamSet = std::make_shared<Particles3D>(
        20, steamColor, ParticleOptions{.sort = ParticleSort::perParticle});
    scene.particles.append(steamSet);

    const auto chip = [](const Vec3& at) {
        return std::make_shared<Label3D>(
            Label3D{.anchor = at, .style = LabelStyle::chip, .fontSize = 12});
    };
    // The anchor is a point in the thermometer's own frame carried through its local matrix, so
    // the thermometer has to be placed first. updateScene changes only this label's text.
    auto label1 = chip(thermometer.root->local.transformPoint({0, 2.1, 0}));
    auto label2 = chip({0.6, 2.5, 0});
    scene.labels.append({label1, label2});

    m_view =
        std::make_unique<CalorimetryView>(CalorimetryView{.water = water,
                                                          .lid = lid,
                                                          .stirrer = stirrer,
                                                          .body = body,
                                                          .hotBeaker = hotBeaker,
                                                          .hotLiquid = hotLiquid,
                                                          .thermometer = std::move(thermometer),
                                                          .thread = thread,
                                                          .stream = stream,
                                                          .steam = ParticleSwarm(steamSet),
                                                          .label1 = label1,
                                                          .label2 = label2});
}

void Calorimetry::placeHotBeaker(double p, double level) {
    CalorimetryView& v = *m_view;
    // Read from right to left: the beaker is shrunk, shifted so that its pouring edge lies at the
    // origin, turned by up to 105 degrees and moved into place. The edge therefore stays at (0.62,
    // 2.21), where the stream begins, at every tilt.
    v.hotBeaker->local = Mat4::translation({0.62, 2.21, 0}) * Mat4::rotationZ(105 * pi / 180 * p) *
                         Mat4::translation({0.33, -0.51, 0}) * Mat4::scale({0.6, 0.6, 0.6});
    v.hotLiquid.node->visible = 1 - p > 0.02;
    // The level falls from 0.64 to 0.04 as p goes from 0 to 1; the line above hides the liquid
    // once 2 percent or less remains.
    v.hotLiquid.setLevel(0.04 + 0.6 * (1 - p));
    // The stream waits until the beaker has tilted by about a third. As p is eased, 0.35 is
    // reached at roughly 0.6 s of the 1.5 s.
    v.stream->visible = p > 0.35 && p < 1;
    v.stream->points = {{0.62, 2.21, 0}, {0.52, level, 0}};
}

void Calorimetry::puff(double age, double x, double y) {
    const double jitter = cosmetic().range(-0.12, 0.12);
    const double z = cosmetic().range(-0.12, 0.12);
    const double size = 0.05 + 0.03 * cosmetic().next();
    // The start height includes 0.3 * age, matching the upward speed, so a puff created at age 1
    // sits 0.3 higher, as if it had already been rising.
    m_view->steam.spawn(steamColor, size, x + jitter, y + 0.3 * age, z,
                        {.age = age, .endAlpha = 0.0, .endSize = 0.12, .life = 2, .vy = 0.3});
}

void Calorimetry::steam(double a, double level) {
    CalorimetryView& v = *m_view;
    // At 50 °C or below, the puffs still in the air vanish at once instead of fading out.
    if (m_theta2 <= 50) {
        v.steam.clear();
        return;
    }
    const double t = simTime();
    const bool immersed = t >= immersionTime;
    const bool waterBody = choiceValue(QStringLiteral("body")) == QStringLiteral("water");
    // Before immersion the steam rises over the hot beaker, whose upright position is x = 0.62 +
    // 0.33 = 0.95, or over the hanging block; afterwards it rises just above the water.
    const double x = waterBody && !immersed ? 0.95 : 0.1;
    const double y = immersed ? level + 0.05 : (waterBody ? 2.25 : 2.7);
    // With no animation time a scene past its start would show no steam, so 12 puffs are placed at
    // random ages within their 2 s life. The check for live puffs keeps repeated still frames from
    // adding more.
    if (a == 0 && v.steam.live() == 0 && t > 0) {
        for (int i = 0; i < 12; ++i)
            puff(2 * cosmetic().next(), x, y);
        v.steam.flush();
        return;
    }
    // Eight puffs per second living 2 s make about 16 at a time, within the set's 20. The cap
    // allows at most three new ones in a frame after a long pause.
    v.steamAcc = std::min(v.steamAcc + 8 * a, 3.0);
    while (v.steamAcc >= 1) {
        v.steamAcc -= 1;
        if (v.steam.full())
            break;
        puff(0, x, y);
    }
    v.steam.update(a);
}

void Calorimetry::updateScene(double dt) {
    if (!m_view)
        return;
    CalorimetryView& v = *m_view;
    const double a = animationDt(dt);
    const double t = simTime();
    const double level = waterLevel();
    // The water's foot is at 0.096, just above the inner vessel's floor, so scaling by level -
    // 0.096 puts its top at exactly level. The minimum keeps the scale from reaching zero.
    v.water->setTRS({.position = {0, 0.096, 0}, .scale = {1, std::max(level - 0.096, 0.001), 1}});
    v.thermometer.setTemperature(m_theta1);

    // The lid closes during the 1.6 s after immersion. The sine lifts it over the rim on the way:
    // halfway its height is 0.685 + 0.8 = 1.485, and it comes to rest at 1.37, just above the
    // outer wall's 1.35.
    const double s = LabMath::smoothstep(0, 1, std::clamp((t - immersionTime) / 1.6, 0.0, 1.0));
    v.lid->setTRS({.position = {1.7 * (1 - s), 1.37 * s + 0.8 * std::sin(pi * s), 0.7 * (1 - s)}});

    // Accumulating the phase, rather than taking it from the time, lets the stirrer halt where it
    // is at equilibrium and go on from there without a jump.
    if (t - immersionTime > 0 && !isFinished())
        v.stirPhase += a;
    v.stirrer->setPosition(0.3, 0.32 + 0.2 * std::sin(2 * pi * v.stirPhase), -0.1);

    const QString body = choiceValue(QStringLiteral("body"));
    const bool waterBody = body == QStringLiteral("water");
    // Set in every frame, so a change of body takes effect without rebuilding the scene.
    v.body->visible = !waterBody;
    v.hotBeaker->visible = waterBody;
    const double p = LabMath::smoothstep(0, 1, std::clamp(t / immersionTime, 0.0, 1.0));
    if (waterBody) {
        v.thread->visible = false;
        placeHotBeaker(p, level);
        v.label2->anchor = {1.25, 2.4, 0};
    } else {
        // f is the height of the block's underside, going from 2.2 down to 0.2. The centre is half
        // the 0.45 edge above it, and the thread ends at the top face, 0.45 above it.
        const double f = 2.2 - 2 * p;
        v.body->setPosition(0.1, 0.225 + f, 0);
        LabMaterial metal = look(bodyColor(body), 1, 0.2, 0.7, 40);
        metal.emissive = 0xFFF97316;
        // The glow follows the body's temperature: none up to 25 °C, 0.275 at 80 °C and the full
        // 0.35 from 95 °C.
        metal.emissiveStrength = 0.35 * std::clamp((m_theta2 - 25) / 70, 0.0, 1.0);
        v.body->material = metal;
        v.thread->points[1] = {0.1, 0.45 + f, 0};
        v.thread->visible = true;
        // placeHotBeaker controls the stream only for a water body, so it has to be hidden here in
        // case one was selected before.
        v.stream->visible = false;
        v.label2->anchor = {0.6, f + 0.35, 0};
    }
    steam(a, level);

    if (labelsDue(dt)) {
        v.label1->text =
            QStringLiteral("θ₁ = ") + LabFormat::fixed(2, m_theta1) + QStringLiteral(" °C");
        v.label2->text =
            QStringLiteral("θ₂ = ") + LabFormat::fixed(2, m_theta2) + QStringLiteral(" °C");
    }
}

} // namespace orva::experiments
