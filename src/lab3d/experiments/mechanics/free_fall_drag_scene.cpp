// The free-fall column: a tall glass tube on its base filled with water or oil (empty for
// air), the ball with its chronophotography images every 0.1 s, the weight, buoyancy and drag
// arrows, a ruler graduated every 10 cm and a chip with the speed.

#include "lab3d/experiments/mechanics/free_fall_drag_scene.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/glassware.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_kit.h"
#include "lab3d/experiments/mechanics/free_fall_drag_model.h"

#include <algorithm>

namespace orva::experiments {

using namespace lab3d;

namespace {

// The 2 m column spans 5 scene units, from releaseHeight 5.4 down to 0.4. The fluid, the ruler and
// its graduations are written with those lengths as plain numbers, so changing either constant
// means changing them as well.
constexpr double unitsPerMetre = 2.5;
constexpr double releaseHeight = 5.4;
constexpr double labelInterval = 0.1;
constexpr quint32 ballGrey = 0xFF9CA3AF;

// The ball is drawn larger than to scale so that a 1 cm ball still shows.
double visualRadius(double radiusCm) {
    // At true scale 1 cm would be 0.025 units, so the factor draws the ball 2.5 times too large. A
    // 2 cm radius gives 0.125, and the lower bound of 0.08 takes over below 1.28 cm.
    return std::max(0.0625 * radiusCm, 0.08);
}

// The model counts distance downward and the scene counts height upward: 0 m fallen gives 5.4 and
// 2 m gives 0.4.
double heightOf(double fallen) {
    return releaseHeight - unitsPerMetre * fallen;
}

std::shared_ptr<Label3D> label(const Vec3& anchor, const QString& text, LabelStyle style,
                               double fontSize, QPointF offset = {}) {
    return std::make_shared<Label3D>(Label3D{.anchor = anchor,
                                             .text = text,
                                             .style = style,
                                             .offset = offset,
                                             .direction = Qt::LeftToRight,
                                             .visible = true,
                                             .occludable = false,
                                             .fontSize = fontSize});
}

} // namespace

// Everything that depends on the fluid or the radius is made here, and the parts that move are
// handed to m_view, through which updateScene moves them at each frame.
void FreeFallDrag::buildScene(Scene3D& scene, MeshQuality quality) {
    const QString fluid = m_params.text(QStringLiteral("fluid"));
    const double r = visualRadius(m_params.number(QStringLiteral("radius"), 2));

    scene.clear();
    LabKit::floor(scene);
    scene.root->add(Glassware::fluidTube(quality));
    // Air leaves the tube empty. A key that is neither air nor oil gets the water look, which
    // agrees with the fallback of modelOf.
    if (fluid != QLatin1String("air")) {
        const LabMaterial look = fluid == QLatin1String("oil") ? KitLooks::liquid(0xFFE8C25A, 0.45)
                                                               : KitLooks::liquid(0xFF9CC9F0, 0.3);
        scene.root
            ->add(SceneNode::create(
                {.id = QStringLiteral("fluid"),
                 .mesh = MeshBuilder::cylinder(28, 5, 0.375, 0.375, {.q = quality}),
                 .material = look}))
            ->setPosition(0, 0.4, 0);
    }
    auto ball = scene.root->add(SceneNode::create({.id = QStringLiteral("ball"),
                                                   .mesh = MeshBuilder::uvSphere(quality, r),
                                                   .material = KitLooks::metal(ballGrey)}));

    // The capacity is the same maxStrobes that bounds the model's list, so updateScene can use a
    // strobe's index as its particle index. The colour keeps the ball's RGB and replaces its alpha
    // with 0x59, about 35 %.
    auto strobes =
        std::make_shared<Particles3D>(maxStrobes, (ballGrey & 0x00FFFFFFU) | 0x59000000U,
                                      ParticleOptions{.size = r,
                                                      .shading = ParticleShading::glossy,
                                                      .layer = RenderLayer::world,
                                                      .sort = ParticleSort::perParticle});
    scene.particles.append(strobes);

    // The order is weight, buoyancy, drag; updateScene picks the arrows by index.
    std::array<std::shared_ptr<ArrowNode>, 3> arrows;
    const quint32 arrowColors[] = {0xFFDE2D4C, 0xFF0A8FE8, 0xFFF2650A};
    for (int i = 0; i < 3; ++i)
        arrows[i] = scene.root->add(ArrowNode::create(KitLooks::plastic(arrowColors[i])));

    scene.root
        ->add(SceneNode::create({.id = QStringLiteral("ruler"),
                                 .mesh = MeshBuilder::box(0.06, 5, 0.2),
                                 .material = KitLooks::plastic(0xFFF3F5F8)}))
        ->setPosition(0.62, 0.4, 0);
    auto ticks = std::make_shared<Lines3D>(Lines3D{.color = 0xFF1F2430, .width = 1});
    ticks->positions.reserve(21 * 6);
    // A tick every 0.25 units is one every 10 cm, which makes 21 with both ends. Every fifth is
    // twice as long and marks 0.5 m, where the labels below stand, 1.25 units apart. Each tick is
    // two points of three floats, hence the reserve.
    for (int i = 0; i <= 20; ++i) {
        const auto y = static_cast<float>(releaseHeight - 0.25 * i);
        const float l = i % 5 == 0 ? 0.06F : 0.03F;
        ticks->positions.insert(ticks->positions.end(), {0.59F, y, 0.101F, 0.59F + l, y, 0.101F});
    }
    scene.lines.append(ticks);
    const QString marks[] = {QStringLiteral("0"), QStringLiteral("0.5"), QStringLiteral("1"),
                             QStringLiteral("1.5"), QStringLiteral("2 m")};
    for (int i = 0; i < 5; ++i)
        scene.labels.append(
            label({0.74, releaseHeight - 1.25 * i, 0.1}, marks[i], LabelStyle::plain, 10));

    // The offset grows with the ball so that the chip stays clear of it: a drawn radius of 0.125
    // gives 29.
    auto speedLabel = label({}, {}, LabelStyle::chip, 12, {40 * r + 24, 0});
    scene.labels.append(speedLabel);

    m_view = std::make_unique<FreeFallDragView>(FreeFallDragView{
        .ball = ball, .strobes = strobes, .arrows = arrows, .speedLabel = speedLabel});
    // The rebuild request is cleared last, once the scene matches the parameters.
    m_params.clearRebuild();
}

void FreeFallDrag::updateScene(double dt) {
    // Until buildScene has run there are no handles to move.
    if (!m_view)
        return;
    FreeFallDragView& view = *m_view;
    const double y = heightOf(m_y[0]);
    view.ball->setPosition(0, y, 0);

    // The first particles are overwritten in place and the count is set afterwards, so images left
    // from a longer earlier fall are no longer counted after a restart.
    for (int i = 0; i < m_strobes.size(); ++i)
        view.strobes->setParticle(i, 0, heightOf(m_strobes[i]), 0);
    view.strobes->count = static_cast<int>(m_strobes.size());

    // The upward forces are drawn in proportion to the weight, which is one unit long.
    const double w = m_model.weight;
    // Buoyancy and drag share the weight's scale, so at terminal speed their two lengths add up to
    // 1, and a floating ball has a buoyancy arrow at least as long as the weight's. The side
    // offsets of 0.18 keep the arrows from overlapping.
    view.arrows[0]->setVector({0, y, 0}, {0, -1, 0});
    view.arrows[1]->setVector({-0.18, y, 0}, {0, m_model.buoyancy / w, 0});
    view.arrows[2]->setVector({0.18, y, 0}, {0, drag() / w, 0});

    view.labelClock += dt;
    // The chip's text and anchor are refreshed at most every 0.1 s, unless labelsDirty asks for it
    // at once, as it does on the first frame after a build.
    if (!view.labelsDirty && view.labelClock < labelInterval)
        return;
    view.labelsDirty = false;
    view.labelClock = 0;
    view.speedLabel->anchor = {0, y, 0};
    view.speedLabel->text =
        QStringLiteral("v = ") + LabFormat::fixed(3, m_y[1]) + QStringLiteral(" m/s");
}

} // namespace orva::experiments
