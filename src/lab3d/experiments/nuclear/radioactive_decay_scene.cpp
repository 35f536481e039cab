// The decay scene: a cluster of nuclei that grey out as they decay, short streaks of radiation from
// each decay, a Geiger counter that flashes and the nuclide's symbol.

#include "lab3d/experiments/nuclear/radioactive_decay_scene.h"
#include "lab3d/engine/lab_color.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_kit.h"
#include "lab3d/experiments/kit/optics_kit.h"
#include "lab3d/experiments/nuclear/radioactive_decay_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orva::experiments {

using namespace lab3d;

namespace {

// Upper limit on drawn nuclei. A sample of 1000 still shows 400 spheres, while the counter prints
// m_n in full.
constexpr int shownMax = 400;
constexpr int streakCount = 40;
constexpr double streakLife = 0.35;
constexpr quint32 nucleusColor = 0xFF6D3BF5;
constexpr quint32 decayedColor = 0xFFA0A7B4;
constexpr double decayedSize = 0.056;

} // namespace

// Scatters n points inside a sphere by rejection and returns them as x, y, z triples around
// clusterCentre. The seed is fixed, so the same n gives the same layout on each build. The radius
// grows with the cube root of n, which keeps the density steady: 8 nuclei get a radius of 0.36,
// 400 get about 1.33.
std::vector<float> RadioactiveDecay::clusterPositions(int n) {
    LabRandom random(7);
    const double r = 0.18 * std::cbrt(static_cast<double>(n));
    std::vector<Vec3> placed;
    // A negative n would turn into a huge size in the cast, hence the clamp to zero; the loop
    // below then adds nothing.
    placed.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        Vec3 candidate;
        // Tries up to 200 candidates. If none fits, the last one is kept as it is, even too close
        // or outside the sphere, so the result still holds n points and the indices match those of
        // the nuclei.
        for (int attempt = 0; attempt < 200; ++attempt) {
            candidate.x = random.next() * 2 * r - r;
            candidate.y = random.next() * 2 * r - r;
            candidate.z = random.next() * 2 * r - r;
            if (candidate.lengthSquared() > r * r)
                continue;
            const bool spaced = std::all_of(placed.cbegin(), placed.cend(), [&](const Vec3& p) {
                // Squared distance against 0.126 squared, which spares a square root for each
                // pair.
                return (p - candidate).lengthSquared() >= 0.015876;
            });
            if (spaced)
                break;
        }
        placed.push_back(candidate);
    }
    std::vector<float> out;
    out.reserve(placed.size() * 3);
    for (const Vec3& p : placed) {
        out.push_back(static_cast<float>(p.x + clusterCentre.x));
        out.push_back(static_cast<float>(p.y + clusterCentre.y));
        out.push_back(static_cast<float>(p.z + clusterCentre.z));
    }
    return out;
}

// Rebuilds the scene from nothing and keeps in m_view the handles that change later. The view has
// to exist before restartView, which dereferences it and gives the nuclei, streaks, label and
// counter their starting state.
void RadioactiveDecay::buildScene(Scene3D& scene, MeshQuality quality) {
    scene.clear();
    sceneBuilt();
    LabKit::floor(scene);
    scene.root->add(SceneNode::create(
        {.id = QStringLiteral("dish"),
         .mesh = MeshBuilder::lathe(
             {{0, 0}, {1.5, 0}, {1.6, 0.08}, {1.6, 0.14}, {1.5, 0.14}, {1.45, 0.06}, {0, 0.06}},
             {.q = quality, .seg = 40}),
         .material = KitLooks::metal(0xFFAEB8C4)}));

    const int shownCount = std::min(m_n0, shownMax);
    auto nuclei = std::make_shared<Particles3D>(shownMax, nucleusColor,
                                                ParticleOptions{.size = 0.07,
                                                                .shading = ParticleShading::glossy,
                                                                .layer = RenderLayer::world,
                                                                .sort = ParticleSort::perParticle});
    scene.particles.append(nuclei);

    // A fixed pool of lines, created hidden and reused by spawn. Each needs its two points from
    // the start, because writeStreak assigns them by index.
    std::vector<RadioactiveDecayStreak> streaks(streakCount);
    for (RadioactiveDecayStreak& streak : streaks) {
        streak.line = std::make_shared<Polyline3D>(Polyline3D{
            .points = QList<Vec3>(2), .color = 0xFFFFFFFF, .width = 2, .visible = false});
        scene.polylines.append(streak.line);
    }

    LcdMeter counter = Furniture::lcdMeter(QStringLiteral("N"), QStringLiteral("counter"));
    counter.place(2.2, 0, 0.4, {.yawDeg = -25});
    counter.attach(scene);

    auto tube = scene.root->add(SceneNode::create({.id = QStringLiteral("gm_tube")}));
    tube->setTRS({.position = {1.7, 1.6, 0.3}, .yaw = BenchPlane::yawAlongX(1.7, 0.3)});
    tube->add(SceneNode::create({.id = QStringLiteral("gm_tube.body"),
                                 .mesh = MeshBuilder::cylinder(16, 1.2, 0.12, 0.12, {.q = quality}),
                                 .material = KitLooks::metal(0xFF4B5563)}))
        ->setTRS({.roll = -std::numbers::pi / 2});
    tube->add(SceneNode::create({.id = QStringLiteral("gm_tube.window"),
                                 .mesh = MeshBuilder::disc(16, 0.12, quality),
                                 .material = KitLooks::plastic(0xFFF3F5F8)}))
        ->setTRS({.position = {-0.002, 0, 0}, .roll = std::numbers::pi / 2});

    // The height repeats the radius formula of clusterPositions and adds 0.4, so the symbol clears
    // the cluster at any size; change the two together.
    auto symbol = std::make_shared<Label3D>(
        Label3D{.anchor = {0, clusterCentre.y + 0.4 + 0.18 * std::cbrt(double(shownCount)), 0},
                .text = m_nuclide.symbol,
                .style = LabelStyle::chip,
                .fontSize = 12});
    scene.labels.append(symbol);

    // The values follow the field order of RadioactiveDecayView. The flash fields keep their
    // defaults, and a cooldown of 1 lets the very first decay flash at once.
    m_view = std::make_unique<RadioactiveDecayView>(RadioactiveDecayView{
        nuclei, clusterPositions(shownCount), std::vector<quint8>(std::size_t(shownCount), 1),
        std::move(streaks), std::move(counter), symbol});
    restartView();
}

// Writes the shown flag and the particle together. updateScene compares that flag with the model
// to find changes, so a particle altered elsewhere would go out of step.
void RadioactiveDecay::showNucleus(int i, bool alive) {
    RadioactiveDecayView& v = *m_view;
    const auto k = static_cast<std::size_t>(i) * 3;
    v.shown[static_cast<std::size_t>(i)] = alive ? 1 : 0;
    v.nuclei->setParticle(i, v.positions[k], v.positions[k + 1], v.positions[k + 2],
                          alive ? ParticleSlot{}
                                : ParticleSlot{.color = decayedColor, .size = decayedSize});
}

// Swaps in a changed copy of the panel's material and leaves the old object untouched for any
// other node that holds it. Strength 0 ends the flash.
void RadioactiveDecay::setFlash(double strength) {
    const SceneNodePtr& panel = m_view->counter.panel;
    if (panel && panel->material) {
        panel->material =
            panel->material->copyWith({.emissive = 0xFFFFFFFF, .emissiveStrength = strength});
    }
}

// Brings the existing view back in line with the model without rebuilding meshes. The number of
// nuclei comes from v.shown, so it stays as buildScene set it.
void RadioactiveDecay::restartView() {
    RadioactiveDecayView& v = *m_view;
    const int shownCount = static_cast<int>(v.shown.size());
    for (int i = 0; i < shownCount; ++i)
        showNucleus(i, isAlive(i));
    v.nuclei->count = shownCount;
    for (RadioactiveDecayStreak& streak : v.streaks) {
        streak.line->visible = false;
        streak.age = std::numeric_limits<double>::infinity();
    }
    v.symbol->text = m_nuclide.symbol;
    v.counter.value->text = QString::number(m_n);
    v.flashTimer = 0;
    setFlash(0);
}

// Starts a streak at nucleus i in a random direction, using the first hidden line as a free slot.
// With all 40 in flight the decay gets no streak, though its nucleus still turns grey.
void RadioactiveDecay::spawn(int i) {
    RadioactiveDecayView& v = *m_view;
    const auto free =
        std::find_if(v.streaks.begin(), v.streaks.end(),
                     [](const RadioactiveDecayStreak& s) { return !s.line->visible; });
    if (free == v.streaks.end())
        return;
    // A uniform height y with a uniform angle phi spreads directions evenly over the sphere; two
    // uniform angles would crowd the poles. With y = 0.6, s is 0.8 and the vector has length 1.
    // The max stops rounding from giving a negative root.
    const double y = 2 * cosmetic().next() - 1;
    const double phi = cosmetic().range(0, 2 * std::numbers::pi);
    const double s = std::sqrt(std::max(1 - y * y, 0.0));
    const auto k = static_cast<std::size_t>(i) * 3;
    free->origin = {v.positions[k], v.positions[k + 1], v.positions[k + 2]};
    free->direction = {s * std::cos(phi), y, s * std::sin(phi)};
    const bool alpha = m_nuclide.alphaEmitter;
    free->color = alpha ? 0xFFF59E0B : 0xFF38BDF8;
    free->length = alpha ? 0.9 : 1.4;
    free->line->width = alpha ? 4 : 2;
    free->age = 0;
    free->line->visible = true;
    // Overwrites the points and colour left by the line's previous flight before it can be drawn.
    writeStreak(*free);
}

// Slides a segment along the direction while it fades. Halfway through its life f is 0.5, so the
// tail is at 0.15 and the head at 0.75 of the length, with half the opacity. The clamps hold the
// tail at the nucleus early on and the head at full reach late.
void RadioactiveDecay::writeStreak(RadioactiveDecayStreak& streak) {
    const double f = std::clamp(streak.age / streakLife, 0.0, 1.0);
    const Vec3 reach = streak.direction * streak.length;
    streak.line->points[0] = streak.origin + reach * std::max(f - 0.35, 0.0);
    streak.line->points[1] = streak.origin + reach * std::min(0.25 + f, 1.0);
    streak.line->color =
        LabColor::argb((1 - f) * 255, LabColor::redOf(streak.color),
                       LabColor::greenOf(streak.color), LabColor::blueOf(streak.color));
}

// Compares each nucleus's shown flag with the model. A fresh decay greys the nucleus and fires a
// streak; a nucleus that is alive again just gets its colour back. Does nothing until buildScene
// has made the view.
void RadioactiveDecay::updateScene(double dt) {
    if (!m_view)
        return;
    RadioactiveDecayView& v = *m_view;
    bool decayed = false;
    for (int i = 0; i < static_cast<int>(v.shown.size()); ++i) {
        const bool shownAlive = v.shown[static_cast<std::size_t>(i)] != 0;
        if (shownAlive && !isAlive(i)) {
            showNucleus(i, false);
            spawn(i);
            decayed = true;
        } else if (!shownAlive && isAlive(i)) {
            showNucleus(i, true);
        }
    }
    for (RadioactiveDecayStreak& streak : v.streaks) {
        if (!streak.line->visible)
            continue;
        streak.age += dt;
        if (streak.age >= streakLife)
            streak.line->visible = false;
        else
            writeStreak(streak);
    }
    // Flashes start at least 0.1 apart and last about 0.06, so rapid decays make the panel flicker
    // instead of glowing steadily. A decay inside the cooldown falls through to the branch that
    // runs the current flash down.
    v.flashCooldown += dt;
    if (decayed && v.flashCooldown >= 0.1) {
        v.flashCooldown = 0;
        v.flashTimer = 0.06;
        setFlash(0.3);
    } else if (v.flashTimer > 0) {
        v.flashTimer -= dt;
        if (v.flashTimer <= 0)
            setFlash(0);
    }
    if (labelsDue(dt))
        v.counter.value->text = QString::number(m_n);
}

} // namespace orva::experiments
