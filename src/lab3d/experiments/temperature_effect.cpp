/*
 * Simulates hydrogen peroxide decomposition at a chosen temperature and overlays the oxygen curves
 * of several runs for comparison. resetState() turns the parameters into rate constant, final
 * amount and sampling interval; advance() then moves the reaction on and records points until 99 %
 * is reached, when completeRun() stores the run. syncStored() rebuilds the stored curves, table
 * and axes from the run list and must follow each change to it. buildScene() creates the view that
 * updateScene() animates; without a view the simulation still works, as the numerical code does
 * not touch it.
 */
#include "lab3d/experiments/temperature_effect.h"

#include "core/json/json.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/acid_base.h"
#include "lab3d/experiments/kit/furniture.h"
#include "lab3d/experiments/kit/glassware.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_kit.h"
#include "lab3d/experiments/lab_rounding.h"
#include "lab3d/experiments/reaction_kinetics.h"

#include <algorithm>
#include <cmath>

namespace orva::experiments {

using namespace lab3d;

namespace {

// Indexes into m_readouts, so the order must match the initialiser list in the constructor.
enum Readout { rTemp, rK, rTHalf, rN, rRatio, rRuns };
// Stored runs use series 0 to maxRuns - 1, and the run in progress uses the one after them. The
// constructor must append its series in that order.
constexpr int currentSeries = TemperatureEffect::maxRuns;

const QString kTemp = QStringLiteral("temp");
const QString kC0 = QStringLiteral("c0");
const QString kCatalyst = QStringLiteral("catalyst");

constexpr double pi = 3.14159265358979323846;
constexpr quint32 bubbleColor = 0x8CFFFFFF; // white at alpha 0.55
constexpr quint32 steamColor = 0x40FFFFFF;  // white at alpha 0.25
// Both heights are in scene coordinates, not relative to the flask: bubbles start at the floor and
// end at the surface, a rise of 0.28.
constexpr double flaskFloor = 0.44;
constexpr double liquidSurface = 0.72;

// A temperature counts when it is at least 5 °C above the last one counted.
int countDistinct(QList<double> temps) {
    // Sorting lets one pass compare each value with the last counted one. 20, 23 and 26 count as
    // two: 23 is only 3 above 20 and is skipped, while 26 is 6 above 20. The list is a copy, so
    // the caller's order is kept.
    std::sort(temps.begin(), temps.end());
    int count = 0;
    double last = 0;
    for (double t : temps) {
        // The bound sits just under 5 so that a gap of exactly 5 is not lost to floating-point
        // rounding.
        if (count == 0 || t - last >= 4.999999999) {
            ++count;
            last = t;
        }
    }
    return count;
}

LabMaterial liquidLook(bool catalyst) {
    LabMaterial m = KitLooks::liquid(0xFFE0A53B, 128 / 255.0);
    return catalyst ? m : m.copyWith({.color = 0xFFD6E9F8, .opacity = 0x66 / 255.0});
}

} // namespace

double TemperatureRun::tHalf() const {
    // Half-life of a first-order reaction, which does not depend on the starting concentration: k
    // = 0.01 gives about 69.3 s. k must not be zero.
    return std::log(2.0) / k;
}

// Handles to the parts of the built scene that change from frame to frame. The two accumulators
// carry fractions of a particle over to the next frame, so the emission rate does not depend on
// the frame rate.
struct TemperatureEffect::View {
    HotPlate plate;
    Thermometer thermometer;
    SceneNodePtr liquid;
    ParticleSwarm bubbles;
    ParticleSwarm steam;
    std::shared_ptr<Label3D> thermometerLabel;
    std::shared_ptr<Label3D> amountLabel;
    double bubbleAcc = 0;
    double steamAcc = 0;
};

// The temperature bounds are tied to updateScene(), which maps 10 to 80 °C onto a plate heat of 0
// to 1. The lower bound on c0 keeps the final oxygen amount, which is used as a divisor, away from
// zero.
const QList<LabParam>& TemperatureEffect::parameterList() {
    static const QList<LabParam> list{
        LabParam{.key = kTemp,
                 .defaultValue = 20.0,
                 .min = 10.0,
                 .max = 80.0,
                 .step = 1.0,
                 .unit = QStringLiteral("°C")},
        LabParam{.key = kC0,
                 .defaultValue = 0.5,
                 .min = 0.1,
                 .max = 1.0,
                 .step = 0.05,
                 .unit = QStringLiteral("mol/L"),
                 .decimals = 2},
        LabParam{.key = kCatalyst, .kind = LabParamKind::toggle, .defaultValue = true},
    };
    return list;
}

TemperatureEffect::TemperatureEffect()
    : m_readouts{
          LabReadout{.key = QStringLiteral("temp"), .unit = QStringLiteral("°C"), .decimals = 0},
          LabReadout{.key = QStringLiteral("k"),
                     .unit = QStringLiteral("s⁻¹"),
                     .decimals = 3,
                     .format = LabValueFormat::scientific},
          LabReadout{
              .key = QStringLiteral("t_half"), .decimals = 2, .format = LabValueFormat::duration},
          LabReadout{.key = QStringLiteral("n_o2"),
                     .unit = QStringLiteral("mmol"),
                     .decimals = 3,
                     .primary = true},
          LabReadout{.key = QStringLiteral("x_ratio"),
                     .unit = QStringLiteral("%"),
                     .decimals = 1,
                     .format = LabValueFormat::percent,
                     .primary = true},
          LabReadout{.key = QStringLiteral("runs"), .format = LabValueFormat::integer},
      }
    , m_table{.columns = {QStringLiteral("lab.temperature-effect.table.temp"),
                          QStringLiteral("lab.temperature-effect.table.k"),
                          QStringLiteral("lab.temperature-effect.table.t_half")}} {
    LabChart chart{
        .id = QStringLiteral("overlay"),
        .x = LabAxis{.label = QStringLiteral("t"),
                     .unit = QStringLiteral("s"),
                     .max = 300.0,
                     .grow = true},
        .y =
            LabAxis{.label = QStringLiteral("n(O₂)"), .unit = QStringLiteral("mmol"), .max = 20.0}};
    // Four colours for stored runs, oldest first, then the blue series for the current run. The
    // number of colours here has to equal maxRuns.
    for (quint32 color : {0xFFE53935U, 0xFFF2650AU, 0xFF0DA066U, 0xFF5B2EF0U})
        chart.series.append(LabSeries(color, LabSeriesStyle::line, maxRunPoints));
    chart.series.append(LabSeries(0xFF0E6EF5, LabSeriesStyle::line, 400));
    chart.markers = {LabMarker{.kind = LabMarkerKind::hLine, .label = QStringLiteral("x_max")}};
    // The callback holds this, so the chart must not outlive the experiment. A run in progress
    // counts as one more curve beside the stored ones.
    chart.summary = [this](const LabTranslate& translate) {
        const int curves = int(m_runs.size()) + (inProgress() ? 1 : 0);
        return translate(QStringLiteral("lab.temperature-effect.summary.overlay"),
                         {{QStringLiteral("n"), QString::number(curves)}});
    };
    m_charts = {chart};
    initialise();
    // These starting values are for 20 °C with catalyst, the same as the parameter defaults.
    m_k = m_k20 = H2O2Kinetics::rateConstant(20, true);
    m_timeScale = std::log(100.0) / m_k20 / 36;
    m_referenceRate = m_k20 * m_xMax;
    m_sampleInterval = std::log(100.0) / m_k / 240;
    m_points = {QPointF(0, 0)};
    m_charts[0].markers[0].y = m_xMax;
    updateReadouts();
}

// Defined here because destroying the view needs the complete View type.
TemperatureEffect::~TemperatureEffect() = default;

QStringList TemperatureEffect::summaryReadoutKeys() const {
    return {QStringLiteral("runs"), QStringLiteral("t_half"), QStringLiteral("k")};
}

// Looks only at runs still in the list, so the count can drop when completeRun() discards the
// oldest one.
int TemperatureEffect::distinctTemperatures() const {
    QList<double> temps;
    for (const TemperatureRun& run : m_runs)
        temps.append(run.theta);
    return countDistinct(temps);
}

bool TemperatureEffect::isFinished() const {
    // Three well-separated temperatures are not enough while a new run is still under way; that
    // run has to complete as well.
    return m_runComplete && distinctTemperatures() >= 3;
}

int TemperatureEffect::currentStep() const {
    // Tested before the clock, because after a partial reset the time may be 0 while earlier runs
    // are still stored. The returned value indexes the four texts in defaultStepsAr().
    if (!m_runs.isEmpty() && !inProgress())
        return 3;
    if (simTime() == 0)
        return 0;
    // The observation step begins once 5 % of the final oxygen amount has formed.
    return m_x >= 0.05 * m_xMax ? 2 : 1;
}

QString TemperatureEffect::stateSummary(const LabTranslate& translate) const {
    return translate(
        QStringLiteral("lab.temperature-effect.summary.state"),
        {{QStringLiteral("T"), LabFormat::fixed(0, m_theta)},
         {QStringLiteral("n"), LabFormat::fixed(3, m_x)},
         {QStringLiteral("runs"), QString::number(std::min(distinctTemperatures(), 3))}});
}

QStringList TemperatureEffect::defaultStepsAr() const {
    return {QStringLiteral("اضبط درجة حرارة الصفيحة المسخّنة"),
            QStringLiteral("أضف الوسيط وشغّل الميقاتية"),
            QStringLiteral("تابع تطور n(O₂) حتى نهاية التفاعل"),
            QStringLiteral("أعد التجربة بدرجة حرارة أخرى وقارن المنحنيات")};
}

CameraPreset TemperatureEffect::cameraPreset() const {
    return CameraPreset{.target = {0, 1, 0},
                        .yawDeg = -20,
                        .pitchDeg = 14,
                        .distance = 5.4,
                        .fovDeg = 40,
                        .minYawDeg = -70,
                        .maxYawDeg = 70,
                        .minPitchDeg = 5,
                        .maxPitchDeg = 50};
}

CameraPreset TemperatureEffect::thumbnailCamera() const {
    // 4.59 is 85 % of the normal distance of 5.4, which makes the apparatus fill more of the small
    // picture.
    return cameraPreset().copyWith({.distance = 4.59});
}

void TemperatureEffect::prepareThumbnail() {
    // 60 °C is the lowest temperature at which updateScene() makes steam. The value is set before
    // the reset because resetState() is what copies parameters into the running state.
    setValue(kTemp, 60);
    reset();
    stepFor(5);
}

void TemperatureEffect::resetState(bool fullReset) {
    // A partial reset keeps the finished runs, which is what lets curves from different
    // temperatures be overlaid.
    if (fullReset)
        m_runs.clear();
    m_theta = numberValue(kTemp);
    m_c0 = numberValue(kC0);
    m_catalyst = boolValue(kCatalyst);
    m_k = H2O2Kinetics::rateConstant(m_theta, m_catalyst);
    // Two H₂O₂ molecules give one O₂, hence the half.
    m_xMax = m_c0 * volume / 2;
    m_x = 0;
    m_runComplete = false;
    // Arrhenius step from the rate constant at 25 °C down to 20 °C, using the activation energy
    // for the chosen catalyst setting. With the catalyst, 0.012 falls to about 0.0085 per second.
    const double k25 = m_catalyst ? 0.012 : 1e-5;
    const double ea = m_catalyst ? 50000 : 75000;
    m_k20 = k25 * std::exp(-(ea / H2O2Kinetics::gasConstant) * 5.7206488737515486e-05);
    // ln(100) / k is the time a first-order reaction needs to reach 99 %. The scale uses k at 20
    // °C rather than the run's own k, so it does not change with temperature and would not hide
    // the speed-up of a hotter run.
    m_timeScale = std::log(100.0) / m_k20 / 36;
    m_referenceRate = m_k20 * m_xMax;
    // Puts 240 samples between the start and 99 % completion whatever the rate, so slow and fast
    // runs get equally detailed curves.
    m_sampleInterval = std::log(100.0) / m_k / 240;
    // Starts at 1 because the point at time 0 is added just below.
    m_sampleIndex = 1;
    m_points = {QPointF(0, 0)};
    // syncStored() leaves the current series alone, so it has to be cleared here.
    LabSeries& current = m_charts[0].series[currentSeries];
    current.clear();
    current.add(0, 0);
    syncStored();
    m_charts[0].markers[0].y = m_xMax;
    updateReadouts();
}

void TemperatureEffect::advance(double dt) {
    m_x = H2O2Kinetics::advance(m_x, m_xMax, m_k, dt);
    const double t = simTime();
    LabChart& chart = m_charts[0];
    // One long step can pass several sample times, so the loop catches up on all of them. Each
    // amount comes from the closed formula at the exact sample time, which keeps the curve
    // independent of the step size.
    while (m_sampleIndex * m_sampleInterval <= t) {
        const double ts = m_sampleIndex * m_sampleInterval;
        const double n = m_xMax * (1 - std::exp(-m_k * ts));
        m_points.append(QPointF(ts, n));
        chart.series[currentSeries].add(ts, n);
        ++m_sampleIndex;
    }
    // The axis grows in fixed ratios, 300, 450, 675 and so on, instead of creeping along with each
    // sample.
    while (t > *chart.x.max)
        chart.x.max = *chart.x.max * 1.5;
    // An exponential approach never quite gets to its limit, so 99 % counts as the end.
    if (m_x >= 0.99 * m_xMax)
        completeRun();
    updateReadouts();
}

void TemperatureEffect::completeRun() {
    m_runComplete = true;
    const double t = simTime();
    m_points.append(QPointF(t, m_x));
    m_charts[0].series[currentSeries].add(t, m_x);

    // Rounded-up division, so that keeping every stride-th point cannot exceed maxRunPoints. With
    // a limit of 100, for example, 242 points give (242 + 99) / 100 = 3 and 81 kept points.
    const qsizetype stride = (m_points.size() + maxRunPoints - 1) / maxRunPoints;
    QList<QPointF> kept;
    for (qsizetype i = 0; i < m_points.size(); i += stride)
        kept.append(m_points[i]);
    // The stride may skip the end point, which shows when the run finished; it is added back if
    // there is room.
    if (kept.constLast() != m_points.constLast() && kept.size() < maxRunPoints)
        kept.append(m_points.constLast());

    // Compared before the new run is appended, since it would otherwise match itself.
    bool same = false;
    for (const TemperatureRun& run : std::as_const(m_runs))
        same = same || std::abs(run.theta - m_theta) < 5;
    m_runs.append(TemperatureRun{m_theta, m_c0, m_k, m_xMax, m_catalyst, kept});
    // One run is added per call, so removing one is enough. The remaining runs move down an index
    // and therefore take the colour of the run before them.
    if (m_runs.size() > maxRuns)
        m_runs.removeFirst();
    syncStored();

    // The t argument carries the half-life, not the time the run took.
    raise(QStringLiteral("run_done"),
          {{QStringLiteral("T"), LabFormat::fixed(0, m_theta)},
           {QStringLiteral("t"), LabFormat::duration(std::log(2.0) / m_k)}},
          LabEventLevel::success);
    if (same)
        raise(QStringLiteral("same_temp"), {}, LabEventLevel::warning);
    const int distinct = distinctTemperatures();
    if (distinct < 3) {
        raise(QStringLiteral("need_more"),
              {{QStringLiteral("n"), QString::number(std::min(distinct, 3))}});
    }
}

void TemperatureEffect::syncStored() {
    LabChart& chart = m_charts[0];
    // Slots without a run are cleared too, so curves disappear after a full reset.
    for (int i = 0; i < maxRuns; ++i) {
        LabSeries& series = chart.series[i];
        series.clear();
        if (i < m_runs.size()) {
            for (const QPointF& p : std::as_const(m_runs[i].points))
                series.add(p.x(), p.y());
        }
    }
    m_table.rows.clear();
    // Starts from the current run's final amount so that its x_max line fits the axis even when no
    // run is stored or the earlier ones were smaller.
    double largest = m_xMax;
    double tEnd = 0;
    for (const TemperatureRun& run : std::as_const(m_runs)) {
        m_table.rows.append({LabFormat::fixed(0, run.theta), LabFormat::sci(3, run.k),
                             LabFormat::duration(run.tHalf())});
        largest = std::max(largest, run.xMax);
        if (!run.points.isEmpty())
            tEnd = std::max(tEnd, run.points.constLast().x());
    }
    chart.y.max = LabMath::niceCeil(1.1 * largest);
    // Restarts from the default width so the axis can shrink when a long run has been dropped,
    // then grows by the same factor as in advance() until the longest stored curve fits.
    chart.x.max = 300.0;
    while (tEnd > *chart.x.max)
        chart.x.max = *chart.x.max * 1.5;
}

// Writes every readout from the current state, so it must run after the state has settled. The
// ratio divides by the final amount and the half-life by k; both must be non-zero.
void TemperatureEffect::updateReadouts() {
    m_readouts[rTemp].value = m_theta;
    m_readouts[rK].value = m_k;
    m_readouts[rTHalf].value = std::log(2.0) / m_k;
    m_readouts[rN].value = m_x;
    m_readouts[rRatio].value = 100 * m_x / m_xMax;
    m_readouts[rRuns].value = double(m_runs.size());
}

orva::Json TemperatureEffect::experimentResults() const {
    orva::Json runs = orva::Json::array();
    // Rate constants are rounded to significant digits because they span orders of magnitude: 1e-5
    // would vanish at a few fixed decimals.
    for (const TemperatureRun& run : m_runs) {
        runs.push_back(orva::Json{{"temp", run.theta},
                                  {"c0", run.c0},
                                  {"catalyst", run.catalyst},
                                  {"k", resultNumber(roundSig(4, run.k))},
                                  {"t_half_s", resultNumber(roundTo(2, run.tHalf()))}});
    }
    orva::Json out = orva::Json::object();
    out["runs"] = runs;
    out["distinct_temps"] = distinctTemperatures();
    // This is the toggle's present value, whereas each entry in runs has the setting that run
    // used.
    out["catalyst"] = boolValue(kCatalyst);
    return out;
}

int TemperatureEffect::bubbleCount() const {
    return m_view ? m_view->bubbles.live() : 0;
}

int TemperatureEffect::steamCount() const {
    return m_view ? m_view->steam.live() : 0;
}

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
                                                .material = liquidLook(true)}));
    Thermometer thermometer = Glassware::thermometer(quality);
    thermometer.attach(scene);
    thermometer.root->setTRS({.position = {0.12, 0.48, 0.05}, .roll = 0.1047});
    thermometer.syncOverlays();
    scene.root->add(Furniture::stand({-1.3, -0.4}, QStringLiteral("therm_stand"), {-1.3, -0.4},
                                     {.baseW = 0.9, .baseD = 0.7, .rodH = 3.0}));
    scene.root->add(
        Furniture::clamp(QStringLiteral("therm_clamp"), {-1.3, -0.4}, {0.12, 0.05}, 2.4));

    // The particle sets are shared between the scene, which draws them, and the swarms in the
    // view, which move them. The capacity of 120 bubbles is also the clamp in updateScene().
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
    // The anchor goes through the thermometer's transform so that the label follows the tilted
    // tube. It has to be computed after setTRS() and before the thermometer is moved into the
    // view.
    auto thermometerLabel = chip(thermometer.root->local.transformPoint({0, 2.1, 0}));
    auto amountLabel = chip({0.25, 1.58, 0.2});
    scene.labels.append({thermometerLabel, amountLabel});

    // Replaces any earlier view, whose handles belong to the previous scene contents.
    m_view = std::make_unique<View>(View{.plate = std::move(plate),
                                         .thermometer = std::move(thermometer),
                                         .liquid = liquid,
                                         .bubbles = ParticleSwarm(bubbleSet),
                                         .steam = ParticleSwarm(steamSet),
                                         .thermometerLabel = thermometerLabel,
                                         .amountLabel = amountLabel});
}

// The square root spreads bubbles evenly over the disc: a draw of 0.25 gives half the radius,
// which encloses a quarter of the area. The draws go into locals first because C++ does not fix
// the evaluation order of function arguments. Needs a built view.
void TemperatureEffect::spawnBubble(double y) {
    const double u1 = cosmetic().next();
    const double u2 = cosmetic().next();
    const double u3 = cosmetic().next();
    const double r = 0.4 * std::sqrt(u1);
    const double phi = 2 * pi * u2;
    m_view->bubbles.spawn(bubbleColor, 0.012 + 0.016 * u3, r * std::cos(phi), y, r * std::sin(phi),
                          {.vy = 0.9});
}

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
    View& v = *m_view;
    const double a = animationDt(dt);
    v.plate.setHeat((m_theta - 10) / 70);
    v.thermometer.setTemperature(m_theta);
    if (v.liquid->material)
        *v.liquid->material = liquidLook(m_catalyst);

    const bool running = inProgress();
    // Present reaction rate relative to the initial rate at 20 °C: 1 at the start of such a run,
    // higher when hotter, and falling as the peroxide is used up.
    const double d = m_referenceRate > 0 ? m_k * (m_xMax - m_x) / m_referenceRate : 0.0;
    const bool hot = m_theta >= 60;
    // Normal animation. It also applies at a zero time step if particles exist, so a paused
    // picture keeps them instead of being filled again.
    if (dt != 0 || v.bubbles.live() > 0 || v.steam.live() > 0) {
        if (!running)
            v.bubbles.clear();
        // A relative rate of 1 means 300 bubbles per second, about 5 per frame at 60 frames per
        // second, and the rate is capped at 400. Limiting the accumulator to 10 prevents a burst
        // after a long frame.
        v.bubbleAcc = running ? std::min(v.bubbleAcc + std::min(300 * d, 400.0) * a, 10.0) : 0.0;
        while (v.bubbleAcc >= 1) {
            v.bubbleAcc -= 1;
            if (v.bubbles.full())
                break;
            spawnBubble(flaskFloor);
        }
        v.bubbles.update(a, {.ceiling = liquidSurface});
        v.steamAcc = hot ? std::min(v.steamAcc + 12 * a, 3.0) : 0.0;
        while (v.steamAcc >= 1) {
            v.steamAcc -= 1;
            if (v.steam.full())
                break;
            spawnSteam(0);
        }
        v.steam.update(a);
    } else {
        // With no time step and no particles, the scene is filled at once as if it had been
        // running for a while, which gives still pictures their bubbles and steam.
        const double rate = std::min(300 * (running ? d : 0.0), 400.0);
        // Rate times rise time gives the number in flight: 300 × 0.28 / 0.9 is about 93. At the
        // cap of 400 it would be 124, so the clamp to the swarm's capacity matters.
        const int n =
            std::clamp(int(std::lround(rate * (liquidSurface - 0.38 - 0.06) / 0.9)), 0, 120);
        for (int i = 0; i < n; ++i)
            spawnBubble(flaskFloor + cosmetic().next() * (liquidSurface - flaskFloor));
        if (hot) {
            // Ages spread over the two-second life make the puffs look like a steady plume.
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
