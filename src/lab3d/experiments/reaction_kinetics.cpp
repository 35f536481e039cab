/*
 * Models hydrogen peroxide decomposing at a first-order rate while the oxygen is collected over
 * water. resetState turns the parameters into the constants of a run, advance steps the oxygen
 * amount m_x and adds curve points, and the readouts, markers and results derive from these
 * values. The scene reads them too: buildScene creates m_view, then updateScene sets the water
 * level and keeps the bubble streams in proportion to the current rate. Amounts are in mmol and
 * volumes in mL, so their quotient is directly in mol/L.
 */
#include "lab3d/experiments/reaction_kinetics.h"

#include "core/json/json.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/acid_base.h"
#include "lab3d/experiments/kit/furniture.h"
#include "lab3d/experiments/kit/glassware.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_kit.h"
#include "lab3d/experiments/lab_rounding.h"

#include <algorithm>
#include <cmath>

namespace orva::experiments {

using namespace lab3d;

namespace {

// Indexes into m_readouts, in the order the constructor lists them.
enum Readout { rT, rN, rRatio, rV, rVVol, rTHalf, rVO2, rK, rC };
enum Chart { cAmount, cRate };
// Indexes into the markers of the amount chart; the rate chart has none.
enum Marker { mXMax, mHalfTime, mHalfLine };

const QString kC0 = QStringLiteral("c0");
const QString kVolume = QStringLiteral("volume");
const QString kTemp = QStringLiteral("temp");
const QString kCatalyst = QStringLiteral("catalyst");

constexpr double pi = 3.14159265358979323846;
constexpr double molarVolume = 24;               // mL per mmol
constexpr quint32 flaskBubbleColor = 0x8CFFFFFF; // white at alpha 0.55
constexpr quint32 gasBubbleColor = 0x99FFFFFF;   // white at alpha 0.6

// With the catalyst the liquid keeps the amber base look; without it the copy is pale blue and
// more transparent, 0x66 / 255 = 0.4 against about 0.5.
LabMaterial liquidLook(bool catalyst) {
    LabMaterial m = KitLooks::liquid(0xFFE0A53B, 128 / 255.0);
    return catalyst ? m : m.copyWith({.color = 0xFFD6E9F8, .opacity = 0x66 / 255.0});
}

// Linear from volume in mL to liquid height in scene units: 20 mL gives 0.22, 40 mL gives 0.34 and
// 100 mL gives 0.7.
double flaskLevel(double volume) {
    return 0.1 + 0.006 * volume;
}

// Corner points rounded with short quadratic arcs, for the delivery tube.
QList<Vec3> roundedPath(const QList<Vec3>& p) {
    // Without an inner point there is no corner to round.
    if (p.size() < 3)
        return p;
    QList<Vec3> out{p.first()};
    for (qsizetype i = 1; i + 1 < p.size(); ++i) {
        const Vec3 u = p[i - 1] - p[i];
        const Vec3 w = p[i + 1] - p[i];
        // The arc starts at most halfway along the shorter neighbouring segment, so arcs at
        // adjacent corners can't overlap, and at most 0.15 from the corner. The divisions below
        // need neighbouring points to be distinct.
        const double r = std::min(std::min(u.length(), w.length()) / 2, 0.15);
        const Vec3 a = p[i] + u * (r / u.length());
        const Vec3 b = p[i] + w * (r / w.length());
        // The middle point is the quadratic Bézier curve at its halfway parameter, with weights
        // 1/4, 1/2 and 1/4 and the corner as control point. Each corner becomes three points, so a
        // path of five points grows to eleven.
        out.append({a, a * 0.25 + p[i] * 0.5 + b * 0.25, b});
    }
    out.append(p.last());
    return out;
}

} // namespace

// Arrhenius law relative to 25 °C. The long constant is 1 / 298.15, so at 25 °C the exponent
// vanishes and the result is k25 itself: 0.012 per second with the catalyst, 1200 times the value
// without it. The catalysed case also has the lower activation energy, so it reacts less strongly
// to temperature.
double H2O2Kinetics::rateConstant(double celsius, bool catalyst) {
    const double k25 = catalyst ? 0.012 : 1e-5;
    const double ea = catalyst ? 50000 : 75000;
    return k25 * std::exp(-(ea / gasConstant) * (1 / (celsius + 273.15) - 0.0033540164346805303));
}

// Exact first-order solution over the step, so the result doesn't depend on how time is divided,
// and a long step approaches xMax without passing it.
double H2O2Kinetics::advance(double x, double xMax, double k, double dt) {
    return xMax - (xMax - x) * std::exp(-k * dt);
}

// Scene handles plus what must survive between frames: the level and quality the liquid mesh was
// built with, and the bubble accumulators.
struct ReactionKinetics::View {
    SceneNodePtr liquid;
    double level = -1;
    MeshQuality quality = MeshQuality::high;
    SceneNodePtr cylinderWater;
    ParticleSwarm flask;
    ParticleSwarm gas;
    std::shared_ptr<Label3D> timeLabel;
    std::shared_ptr<Label3D> gasLabel;
    // Fractions of a bubble still owed, carried over so that the spawn rate doesn't depend on the
    // frame rate.
    double flaskAcc = 0;
    double gasAcc = 0;
};

// None of these is marked live; resetState reads them into the constants of a run. The lower
// bounds keep the initial amount above zero, at least 0.1 * 20 = 2 mmol, which the divisions by
// m_xMax and m_v rely on.
const QList<LabParam>& ReactionKinetics::parameterList() {
    static const QList<LabParam> list{
        LabParam{.key = kC0,
                 .defaultValue = 0.5,
                 .min = 0.1,
                 .max = 1.0,
                 .step = 0.05,
                 .unit = QStringLiteral("mol/L"),
                 .decimals = 2},
        LabParam{.key = kVolume,
                 .defaultValue = 40.0,
                 .min = 20.0,
                 .max = 100.0,
                 .step = 5.0,
                 .unit = QStringLiteral("mL")},
        LabParam{.key = kTemp,
                 .defaultValue = 25.0,
                 .min = 10.0,
                 .max = 60.0,
                 .step = 1.0,
                 .unit = QStringLiteral("°C")},
        LabParam{.key = kCatalyst, .kind = LabParamKind::toggle, .defaultValue = true},
    };
    return list;
}

// The readouts follow the Readout enumerators, because updateReadouts assigns by index.
ReactionKinetics::ReactionKinetics()
    : m_readouts{
          LabReadout{.key = QStringLiteral("t"), .decimals = 2, .format = LabValueFormat::duration},
          LabReadout{.key = QStringLiteral("n_o2"),
                     .unit = QStringLiteral("mmol"),
                     .decimals = 3,
                     .primary = true},
          LabReadout{.key = QStringLiteral("x_ratio"),
                     .unit = QStringLiteral("%"),
                     .decimals = 1,
                     .format = LabValueFormat::percent,
                     .primary = true},
          LabReadout{.key = QStringLiteral("v"),
                     .unit = QStringLiteral("mmol/s"),
                     .decimals = 3,
                     .format = LabValueFormat::scientific},
          LabReadout{.key = QStringLiteral("v_vol"),
                     .unit = QStringLiteral("mol·L⁻¹·s⁻¹"),
                     .decimals = 3,
                     .format = LabValueFormat::scientific},
          LabReadout{
              .key = QStringLiteral("t_half"), .decimals = 2, .format = LabValueFormat::duration},
          LabReadout{.key = QStringLiteral("v_o2"), .unit = QStringLiteral("mL"), .decimals = 1},
          LabReadout{.key = QStringLiteral("k"),
                     .unit = QStringLiteral("s⁻¹"),
                     .decimals = 3,
                     .format = LabValueFormat::scientific},
          LabReadout{
              .key = QStringLiteral("c_h2o2"), .unit = QStringLiteral("mol/L"), .decimals = 4},
      } {
    // Gives each chart its own axis object with the same 300-second start; advance lengthens both
    // together.
    const auto timeAxis = [] {
        return LabAxis{
            .label = QStringLiteral("t"), .unit = QStringLiteral("s"), .max = 300.0, .grow = true};
    };
    LabChart amount{
        .id = QStringLiteral("n_o2"),
        .x = timeAxis(),
        .y =
            LabAxis{.label = QStringLiteral("n(O₂)"), .unit = QStringLiteral("mmol"), .max = 20.0}};
    amount.series = {LabSeries(0xFF0E6EF5, LabSeriesStyle::line, 400)};
    // Order follows the Marker enumerators. The two half-time markers stay hidden until
    // updateMarkers finds that the half-life has passed.
    amount.markers = {
        LabMarker{.kind = LabMarkerKind::hLine, .label = QStringLiteral("x_max")},
        LabMarker{.kind = LabMarkerKind::vLine, .label = QStringLiteral("t½"), .visible = false},
        LabMarker{.kind = LabMarkerKind::hLine, .visible = false}};
    LabChart rate{
        .id = QStringLiteral("rate"),
        .x = timeAxis(),
        .y = LabAxis{.label = QStringLiteral("v"), .unit = QStringLiteral("mmol/s"), .max = 0.2}};
    rate.series = {LabSeries(0xFFF2650A, LabSeriesStyle::line, 400)};
    m_charts = {amount, rate};
    for (LabChart& chart : m_charts) {
        // Both charts share the same summary, which reads m_xMax and the half-life when it is
        // called.
        chart.summary = [this](const LabTranslate& translate) {
            return translate(QStringLiteral("lab.reaction-kinetics.summary.n_o2"),
                             {{QStringLiteral("xmax"), LabFormat::fixed(3, m_xMax)},
                              {QStringLiteral("th"), LabFormat::duration(halfLife())}});
        };
    }
    initialise();
    // Uses the same formulas as resetState and divides by m_k, so the rate constant has to be set
    // by this point.
    m_timeScale = std::log(100.0) / m_k / 24;
    m_sampleInterval = std::log(100.0) / m_k / 240;
    m_charts[cAmount].markers[mXMax].y = m_xMax;
    updateReadouts();
}

ReactionKinetics::~ReactionKinetics() = default;

double ReactionKinetics::halfLife() const {
    return std::log(2.0) / m_k;
}

QStringList ReactionKinetics::summaryReadoutKeys() const {
    return {QStringLiteral("t_half"), QStringLiteral("n_o2"), QStringLiteral("k")};
}

// Step 0 lasts until time starts. The half-way test comes before the 5 % test because it also
// satisfies it; the numbers match positions in defaultStepsAr.
int ReactionKinetics::currentStep() const {
    if (simTime() == 0)
        return 0;
    if (m_x >= 0.5 * m_xMax)
        return 3;
    return m_x >= 0.05 * m_xMax ? 2 : 1;
}

QString ReactionKinetics::stateSummary(const LabTranslate& translate) const {
    return translate(QStringLiteral("lab.reaction-kinetics.summary.state"),
                     {{QStringLiteral("t"), LabFormat::duration(simTime())},
                      {QStringLiteral("n"), LabFormat::fixed(3, m_x)},
                      {QStringLiteral("p"), LabFormat::percent(100 * m_x / m_xMax)}});
}

QStringList ReactionKinetics::defaultStepsAr() const {
    return {QStringLiteral("اسكب حجمًا V من الماء الأكسجيني في الدورق"),
            QStringLiteral("أضف الوسيط (شوارد الحديد الثلاثي Fe³⁺) وشغّل الميقاتية"),
            QStringLiteral("اجمع غاز O₂ المنطلق في المخبار المدرّج بإزاحة الماء"),
            QStringLiteral("ارسم المنحنى n(O₂) = f(t) وحدّد t½")};
}

CameraPreset ReactionKinetics::cameraPreset() const {
    return CameraPreset{.target = {0.1, 1, 0},
                        .yawDeg = -15,
                        .pitchDeg = 12,
                        .distance = 7.2,
                        .fovDeg = 40,
                        .minYawDeg = -70,
                        .maxYawDeg = 70,
                        .minPitchDeg = 5,
                        .maxPitchDeg = 45};
}

// The distance 6.12 is 0.85 times the normal 7.2.
CameraPreset ReactionKinetics::thumbnailCamera() const {
    return cameraPreset().copyWith({.yawDeg = -10, .distance = 6.12});
}

// Runs one half-life from a fresh start, so the picture has half of the final gas collected.
void ReactionKinetics::prepareThumbnail() {
    reset();
    stepFor(halfLife());
}

// The steps build on each other: m_v and m_k first, then the initial amount, the maximum and the
// initial rate, and after those the charts and readouts that use them.
void ReactionKinetics::resetState(bool) {
    m_v = numberValue(kVolume);
    m_k = H2O2Kinetics::rateConstant(numberValue(kTemp), boolValue(kCatalyst));
    // mol/L times mL gives mmol: 0.5 * 40 = 20.
    m_n0 = numberValue(kC0) * m_v;
    // Two molecules of peroxide yield one of oxygen, so 20 mmol gives at most 10 mmol. With k =
    // 0.012 the initial rate m_v0 is then 0.12 mmol/s.
    m_xMax = m_n0 / 2;
    m_x = 0;
    m_v0 = m_xMax * m_k;
    // ln(100) / k is the time to reach 99 %, about 384 seconds for k = 0.012. That gives a scale
    // of about 16 and a sample every 1.6 seconds. Tying both to k gives slow and fast runs the
    // same number of samples up to that point, 240.
    m_timeScale = std::log(100.0) / m_k / 24;
    m_sampleInterval = std::log(100.0) / m_k / 240;
    // Starts at 1 because the point at t = 0 is added by hand just below.
    m_sampleIndex = 1;

    m_charts[cAmount].series[0].clear();
    m_charts[cAmount].series[0].add(0, 0);
    m_charts[cRate].series[0].clear();
    m_charts[cRate].series[0].add(0, m_v0);
    // Undoes the lengthening that advance applied during the previous run.
    for (LabChart& chart : m_charts)
        chart.x.max = 300.0;
    // Leaves about a tenth of headroom above the maximum, rounded up to an even limit.
    m_charts[cAmount].y.max = LabMath::niceCeil(1.1 * m_xMax);
    m_charts[cRate].y.max = 1.1 * m_v0;

    QList<LabMarker>& markers = m_charts[cAmount].markers;
    markers[mXMax].y = m_xMax;
    markers[mHalfTime].x = halfLife();
    markers[mHalfLine].y = m_xMax / 2;
    updateMarkers();
    updateReadouts();
    // Without the catalyst the half-life is hours long, for example about 19 hours at 25 °C, so
    // the user is told at the start.
    if (!boolValue(kCatalyst)) {
        raise(QStringLiteral("slow_no_catalyst"),
              {{QStringLiteral("t"), LabFormat::duration(halfLife())}}, LabEventLevel::warning);
    }
}

void ReactionKinetics::advance(double dt) {
    const double next = H2O2Kinetics::advance(m_x, m_xMax, m_k, dt);
    // Compares the amounts before and after the step, so it has to come before m_x is overwritten.
    // The event is raised in the step that passes half of the maximum.
    if (crossedUp(m_x, next, m_xMax / 2)) {
        raise(QStringLiteral("half_reaction"),
              {{QStringLiteral("t"), LabFormat::duration(halfLife())}}, LabEventLevel::success);
    }
    m_x = next;
    const double t = simTime();
    // Samples lie at fixed multiples of the interval, whatever the step size; a long step adds
    // several. Computing each time from the index avoids the drift of repeated addition.
    while (m_sampleIndex * m_sampleInterval <= t) {
        const double ts = m_sampleIndex * m_sampleInterval;
        // Evaluates the closed formula at the sample's own time, since m_x already belongs to the
        // end of the step.
        const double n = m_xMax * (1 - std::exp(-m_k * ts));
        m_charts[cAmount].series[0].add(ts, n);
        m_charts[cRate].series[0].add(ts, m_k * (m_xMax - n));
        ++m_sampleIndex;
    }
    for (LabChart& chart : m_charts) {
        // Grows by half until the time fits, from 300 to 450 to 675. A default run reaching 99 %
        // at about 384 seconds ends on an axis of 450.
        while (t > *chart.x.max)
            chart.x.max = *chart.x.max * 1.5;
    }
    updateMarkers();
    updateReadouts();
}

// Adds the exact end point to both curves, because the last regular sample can lie before the
// finish.
void ReactionKinetics::onFinished() {
    const double t = simTime();
    m_charts[cAmount].series[0].add(t, m_x);
    m_charts[cRate].series[0].add(t, m_k * (m_xMax - m_x));
    raise(QStringLiteral("done99"), {}, LabEventLevel::success);
}

// Shows the vertical and the horizontal half-time line together, from the half-life onwards.
void ReactionKinetics::updateMarkers() {
    const bool reached = simTime() >= halfLife();
    m_charts[cAmount].markers[mHalfTime].visible = reached;
    m_charts[cAmount].markers[mHalfLine].visible = reached;
}

void ReactionKinetics::updateReadouts() {
    // First-order rate: it is proportional to the oxygen still to come, starts at m_v0 and falls
    // towards zero.
    const double v = m_k * (m_xMax - m_x);
    m_readouts[rT].value = simTime();
    m_readouts[rN].value = m_x;
    m_readouts[rRatio].value = 100 * m_x / m_xMax;
    m_readouts[rV].value = v;
    // mmol/s per mL equals mol/L per second: 0.12 / 40 = 0.003.
    m_readouts[rVVol].value = v / m_v;
    m_readouts[rTHalf].value = halfLife();
    // The full gas volume, not limited to what the drawn cylinder can hold.
    m_readouts[rVO2].value = molarVolume * m_x;
    m_readouts[rK].value = m_k;
    // Each mmol of oxygen has used up two of peroxide. From 20 mmol in 40 mL this falls from 0.5
    // mol/L to 0 as m_x goes from 0 to 10.
    m_readouts[rC].value = (m_n0 - 2 * m_x) / m_v;
}

// The rate values are rounded by significant digits because they span several orders of magnitude;
// fixed decimals would wipe out a k of about 1e-5. The amounts and the half-life use fixed
// decimals.
orva::Json ReactionKinetics::experimentResults() const {
    orva::Json out = orva::Json::object();
    out["c0"] = numberValue(kC0);
    out["volume"] = numberValue(kVolume);
    out["temp"] = numberValue(kTemp);
    out["catalyst"] = boolValue(kCatalyst);
    out["k"] = resultNumber(roundSig(4, m_k));
    out["t_half_s"] = resultNumber(roundTo(2, halfLife()));
    out["x_max_mmol"] = resultNumber(roundTo(3, m_xMax));
    out["n_o2_mmol"] = resultNumber(roundTo(3, m_x));
    out["v0_mmol_s"] = resultNumber(roundSig(4, m_v0));
    return out;
}

// Returns zero while no scene has been built, as does gasBubbles.
int ReactionKinetics::flaskBubbles() const {
    return m_view ? m_view->flask.live() : 0;
}

int ReactionKinetics::gasBubbles() const {
    return m_view ? m_view->gas.live() : 0;
}

// Water left in the inverted cylinder, from 2.27 with no gas down to 0.15 at 250 mL; 120 mL leaves
// about 1.25. The cap is needed because the strongest, largest sample gives 50 mmol, or 1200 mL.
double ReactionKinetics::cylinderWaterHeight() const {
    const double gas = std::min(molarVolume * m_x, 250.0);
    return 2.27 - 2.12 * gas / 250;
}

// Takes the liquid level from m_v, so the run's constants must be set before it is called.
// Bubbles, label texts for time and gas, and the water height are left to updateScene.
void ReactionKinetics::buildScene(Scene3D& scene, MeshQuality quality) {
    scene.clear();
    sceneBuilt();
    LabKit::floor(scene);
    LabKit::blobShadow(*scene.root, 0.7, 0.7, -1.4, 0);
    LabKit::blobShadow(*scene.root, 1, 0.7, 1.2, 0);

    auto flask = scene.root->add(Glassware::erlenmeyer(quality));
    flask->setPosition(-1.4, 0, 0);
    const double level = flaskLevel(m_v);
    // Starts with the catalyst look whatever the toggle says; updateScene sets the actual look.
    auto liquid = flask->add(SceneNode::create({.id = QStringLiteral("liquid"),
                                                .mesh = Glassware::erlenmeyerLiquid(quality, level),
                                                .material = liquidLook(true)}));
    scene.root
        ->add(
            SceneNode::create({.id = QStringLiteral("stopper"),
                               .mesh = MeshBuilder::cylinder(16, 0.18, 0.14, 0.17, {.q = quality}),
                               .material = KitLooks::plastic(0xFF2B2F38)}))
        ->setPosition(-1.4, 1.12, 0);
    // The path rises from the stopper, crosses over, drops into the trough and ends under the
    // cylinder at x = 1.2, where the gas bubbles start.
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
    // The mesh is one unit high, so updateScene can use the water height directly as the vertical
    // scale.
    auto cylinderWater = cylinder.root->add(
        SceneNode::create({.id = QStringLiteral("cyl_water"),
                           .mesh = MeshBuilder::cylinder(20, 1, 0.255, 0.255, {.q = quality}),
                           .material = KitLooks::liquid(0xFFCFE3F5, 0.3)}));
    scene.root->add(Furniture::stand({2.3, -0.6}, QStringLiteral("cyl_stand"), {2.3, -0.6},
                                     {.baseW = 1.0, .baseD = 0.8, .rodH = 2.8}));
    scene.root->add(Furniture::clamp(QStringLiteral("cyl_clamp"), {2.3, -0.6}, {1.2, 0.0}, 1.8));

    const ParticleOptions bubbleLook{.shading = ParticleShading::glossy,
                                     .sort = ParticleSort::perParticle};
    // The capacities 120 and 30 are repeated as upper limits in preWarm and have to change
    // together with them.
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

    m_view = std::make_unique<View>(View{.liquid = liquid,
                                         .level = level,
                                         .quality = quality,
                                         .cylinderWater = cylinderWater,
                                         .flask = ParticleSwarm(flaskSet),
                                         .gas = ParticleSwarm(gasSet),
                                         .timeLabel = timeLabel,
                                         .gasLabel = gasLabel});
}

// Places a bubble at random in a disc of radius 0.4 around the flask's axis, with a size from
// 0.012 to 0.028. The square root spreads bubbles evenly over the area; without it they would
// crowd the centre. Drawing the numbers into variables first fixes their order, which C++ leaves
// open between function arguments.
void ReactionKinetics::spawnFlaskBubble(double y) {
    const double u1 = cosmetic().next();
    const double u2 = cosmetic().next();
    const double u3 = cosmetic().next();
    const double r = 0.4 * std::sqrt(u1);
    const double phi = 2 * pi * u2;
    m_view->flask.spawn(flaskBubbleColor, 0.012 + 0.016 * u3, -1.4 + r * std::cos(phi), y,
                        r * std::sin(phi), {.vy = 0.9});
}

void ReactionKinetics::spawnGasBubble(double x, double y, double z) {
    m_view->gas.spawn(gasBubbleColor, 0.03, x, y, z, {.vy = 2});
}

// Fills both streams as if they had been running, for a still picture that has no earlier frames.
// The count is spawn rate times rise time: at level 0.34 the depth is 0.28, so a rate of 1 gives
// 300 * 0.28 / 0.9, about 93 bubbles, spread over the depth. The factors 300, 40, 0.9 and 2 repeat
// the spawn rates and speeds used elsewhere here.
void ReactionKinetics::preWarm(double level, double surface, double rate) {
    const double depth = level - 0.06;
    const int n1 = std::clamp(int(std::lround(300 * rate * depth / 0.9)), 0, 120);
    for (int i = 0; i < n1; ++i)
        spawnFlaskBubble(0.06 + cosmetic().next() * depth);
    const double column = surface - 0.12;
    const int n2 = std::clamp(int(std::lround(40 * rate * column / 2)), 0, 30);
    for (int i = 0; i < n2; ++i) {
        const double u1 = cosmetic().next();
        const double u2 = cosmetic().next();
        const double u3 = cosmetic().next();
        spawnGasBubble(1.2 + u2 * 0.1 - 0.05, 0.12 + u1 * column, u3 * 0.1 - 0.05);
    }
    // Called once after both loops, when the bubbles of both swarms have been placed.
    m_view->flask.flush();
    m_view->gas.flush();
}

void ReactionKinetics::updateScene(double dt) {
    if (!m_view)
        return;
    View& v = *m_view;
    const double a = animationDt(dt);
    const double level = flaskLevel(m_v);
    // The mesh is rebuilt when the volume has changed, not each frame.
    if (level != v.level) {
        v.liquid->mesh = Glassware::erlenmeyerLiquid(v.quality, level);
        v.level = level;
    }
    const bool catalyst = boolValue(kCatalyst);
    if (v.liquid->material)
        *v.liquid->material = liquidLook(catalyst);

    const double h = cylinderWaterHeight();
    v.cylinderWater->setTRS({.scale = {1, std::max(h, 0.001), 1}});

    // Bubbling stops at 99 % of the maximum, the same point the time scale is based on.
    const bool reacting = simTime() > 0 && m_x < 0.99 * m_xMax;
    // Rate relative to the start, which equals 1 - m_x / m_xMax: 1 at the beginning, 0.5 after one
    // half-life. The guard avoids a division by zero.
    const double rate = m_v0 > 0 ? m_k * (m_xMax - m_x) / m_v0 : 0.0;
    if (reacting) {
        // The cylinder stands at y = 0.15, so its water height is shifted by that much to get a
        // scene coordinate.
        const double surface = h + 0.15;
        // A zero step with no bubbles alive means a still picture, which is filled by preWarm.
        // Once bubbles exist, a zero step leaves them as they are instead of adding another batch.
        if (dt != 0 || v.flask.live() > 0) {
            // At full rate a step of 0.016 adds 4.8: four bubbles appear and 0.8 is carried over.
            // The limit of 10 prevents a burst after a long frame or while the swarm is full.
            v.flaskAcc = std::min(v.flaskAcc + 300 * rate * a, 10.0);
            while (v.flaskAcc >= 1) {
                v.flaskAcc -= 1;
                if (v.flask.full())
                    break;
                spawnFlaskBubble(0.06);
            }
            // Works like the flask stream but slower, up to 40 bubbles per second; the same step
            // adds 0.64, so some frames spawn none.
            v.gasAcc = std::min(v.gasAcc + 40 * rate * a, 4.0);
            while (v.gasAcc >= 1) {
                v.gasAcc -= 1;
                if (v.gas.full())
                    break;
                const double u1 = cosmetic().next();
                const double u2 = cosmetic().next();
                spawnGasBubble(1.2 + u1 * 0.1 - 0.05, 0.12, u2 * 0.1 - 0.05);
            }
            // Each stream gets its own water surface as ceiling: the liquid level in the flask,
            // the sinking water line in the cylinder.
            v.flask.update(a, {.ceiling = level});
            v.gas.update(a, {.ceiling = surface});
        } else {
            preWarm(level, surface, rate);
        }
    } else {
        // Covers the time before the start, after a reset and past 99 %, so no bubbles are left
        // over from an earlier phase.
        v.flask.clear();
        v.gas.clear();
    }

    // Texts are refreshed when labelsDue allows it, not necessarily each frame. The gas label
    // shows the full volume, even beyond the 250 mL where the drawn water level stops.
    if (labelsDue(dt)) {
        v.timeLabel->text = QStringLiteral("t = ") + LabFormat::duration(simTime());
        v.gasLabel->text = QStringLiteral("V(O₂) = ") + LabFormat::fixed(1, molarVolume * m_x) +
                           QStringLiteral(" mL");
    }
}

} // namespace orva::experiments
