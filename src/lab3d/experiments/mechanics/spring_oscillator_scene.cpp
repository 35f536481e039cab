// The spring oscillator's bench: a track on two feet, a wall, a coil spring from the wall to a
// blue block, a centimetre ruler, the dashed equilibrium mark and a velocity arrow. Nothing in
// it depends on a parameter, so it is built once and only moved.

#include "lab3d/experiments/mechanics/spring_oscillator_scene.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/experiments/kit/lab_kit.h"
#include "lab3d/experiments/mechanics/spring_oscillator_model.h"

#include <numbers>

namespace orva::experiments {

using namespace lab3d;

namespace {

// One centimetre is 0.1 unit, the spacing of the ruler's ticks and labels; change them together or
// the block no longer reads true.
constexpr double unitsPerMetre = 10;
// The block's centre: half its height of 0.5 below this is 0.8, the top of the track.
constexpr double blockY = 1.05;
// The wall is 0.3 thick and centred at −3.2, so its right face is at −3.2 + 0.15.
constexpr double wallFace = -3.05;
constexpr double blockHalfWidth = 0.3;

// Left to right keeps a minus sign in front of its digits even in a right-to-left interface.
std::shared_ptr<Label3D> plainLabel(const Vec3& anchor, const QString& text, double fontSize) {
    return std::make_shared<Label3D>(Label3D{.anchor = anchor,
                                             .text = text,
                                             .style = LabelStyle::plain,
                                             .direction = Qt::LeftToRight,
                                             .visible = true,
                                             .occludable = false,
                                             .fontSize = fontSize});
}

// A centimetre value as the ruler prints it, with a true minus sign.
QString rulerText(int cm) {
    return cm < 0 ? QStringLiteral("\u2212") + QString::number(-cm) : QString::number(cm);
}

} // namespace

void SpringOscillator::buildScene(Scene3D& scene, MeshQuality quality) {
    const LabMaterial trackLook = KitLooks::metal(0xFFC9CED6);
    const LabMaterial whiteLook = KitLooks::plastic(0xFFF3F5F8);

    // Clearing first lets a second build replace the first instead of adding to it.
    scene.clear();
    LabKit::floor(scene);

    scene.root
        ->add(SceneNode::create({.id = QStringLiteral("track"),
                                 .mesh = MeshBuilder::box(7, 0.3, 0.6, {.seg = 6}),
                                 .material = trackLook}))
        ->setPosition(-0.5, 0.5, 0);
    for (const double x : {-3.6, 2.6}) {
        scene.root
            ->add(
                SceneNode::create({.mesh = MeshBuilder::box(0.3, 0.5, 0.5), .material = trackLook}))
            ->setPosition(x, 0, 0);
    }
    scene.root
        ->add(SceneNode::create({.id = QStringLiteral("wall"),
                                 .mesh = MeshBuilder::box(0.3, 1.6, 1.2),
                                 .material = whiteLook}))
        ->setPosition(-3.2, 0, 0);

    // The length 2.75 is the gap at equilibrium, from the wall's face at −3.05 to the block's left
    // face at −0.3. updateScene() changes it from there.
    auto helix = MeshBuilder::helix(quality, 14, 2.75, 0.12, 14, 0.012);
    auto spring = scene.root->add(SceneNode::create(
        {.id = QStringLiteral("spring"), .mesh = helix, .material = KitLooks::metal(0xFFD9DEE5)}));
    // The quarter turn lays the upright coil along +x, with its fixed end on the wall, so changing
    // its length moves just the block's end.
    spring->setTRS({.position = {wallFace, blockY, 0}, .roll = -std::numbers::pi / 2});

    auto block = scene.root->add(
        SceneNode::create({.id = QStringLiteral("block"),
                           .mesh = MeshBuilder::box(0.6, 0.5, 0.6, {.centered = true}),
                           .material = KitLooks::plastic(0xFF2563EB)}));
    // Equilibrium is a placeholder pose; updateScene() moves the block to the model's position.
    block->setPosition(0, blockY, 0);

    scene.polylines.append(std::make_shared<Polyline3D>(Polyline3D::segment(
        {0, 0.8, 0}, {0, 1.6, 0}, Dash{.on = 6, .off = 4}, RenderLayer::overlay)));

    // Its depth runs from z = 0.3, the block's front face, to 0.6, so the block slides behind it
    // without overlap.
    scene.root
        ->add(SceneNode::create({.id = QStringLiteral("ruler"),
                                 .mesh = MeshBuilder::box(6, 0.02, 0.3),
                                 .material = whiteLook}))
        ->setPosition(-0.5, 0.8, 0.45);
    auto ticks = std::make_shared<Lines3D>(Lines3D{.color = 0xFF1F2430, .width = 1});
    // 61 ticks from −35 to 25 cm, two end points of three floats each.
    ticks->positions.reserve(61 * 6);
    for (int i = -35; i <= 25; ++i) {
        const float x = static_cast<float>(0.1 * i);
        // Every fifth centimetre gets a longer tick. Ticks start at the ruler's front edge and lie
        // 0.002 above its top to stay visible.
        const float l = i % 5 == 0 ? 0.15F : 0.08F;
        ticks->positions.insert(ticks->positions.end(), {x, 0.822F, 0.6F, x, 0.822F, 0.6F - l});
    }
    scene.lines.append(ticks);

    scene.labels.append(plainLabel({0, 1.68, 0}, QStringLiteral("O"), 12));
    for (const int cm : {-10, -5, 0, 5, 10})
        scene.labels.append(plainLabel({0.1 * cm, 0.84, 0.66}, rulerText(cm), 10));

    auto arrow = scene.root->add(ArrowNode::create(KitLooks::plastic(0xFF0DA066)));

    // The helix mesh is kept rather than its node, because the spring changes length but not
    // place.
    m_view = std::make_unique<SpringOscillatorView>(
        SpringOscillatorView{.block = block, .spring = helix, .velocity = arrow});
}

// The elapsed time is ignored: the pose follows from the model's state alone, so repeated calls
// are harmless.
void SpringOscillator::updateScene(double) {
    if (!m_view)
        return;
    // At 5 cm the block sits at 0.5 and the spring is 0.5 − 0.3 + 3.05 = 3.25 long. At −10 cm, the
    // largest amplitude offered, 1.75 still remains.
    const double x = unitsPerMetre * m_y[0];
    m_view->block->setPosition(x, blockY, 0);
    // From the wall's face to the block's left face.
    m_view->spring->setLength(x - blockHalfWidth - wallFace);
    // Three units per m/s, drawn above the block's top at 1.3. The default's peak speed of 0.316
    // m/s gives an arrow of 0.95, and it shrinks to nothing at the turning points.
    m_view->velocity->setVector({x, 1.45, 0}, {3 * m_y[1], 0, 0});
}

} // namespace orva::experiments
