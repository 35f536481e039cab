/*
 * Simulates a hot body, or hot water, put into a calorimeter and the two temperatures drifting
 * together. resetState turns the parameters into two heat capacities, a final temperature and a
 * conductance; after immersionTime, advance computes the temperatures from a closed formula or,
 * with heat loss, through integrate, then extends the chart and the readouts. The scene holds no
 * physics of its own: updateScene places lid, body, stirrer, water and steam from simTime and the
 * current temperatures, using the handles stored by buildScene.
 */
#include "lab3d/experiments/calorimetry.h"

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

// Indexes into m_readouts, in the order of the constructor's list.
enum Readout { rTheta1, rTheta2, rThetaE, rQ1, rQ2, rQSum, rThetaMax, rT };
// Indexes into the chart's series, in the order they are assigned in the constructor.
enum Series { sWater, sBody };

const QString kM1 = QStringLiteral("m1");
const QString kT1 = QStringLiteral("t1");
const QString kBody = QStringLiteral("body");
const QString kM2 = QStringLiteral("m2");
const QString kT2 = QStringLiteral("t2");
const QString kMu = QStringLiteral("mu");
const QString kHeatLoss = QStringLiteral("heat_loss");
const QString kWater = QStringLiteral("water");

// In J/(kg K); masses are given in grams, hence the divisions by 1000 where heat capacities are
// formed.
constexpr double waterHeat = 4185;
constexpr double pi = 3.14159265358979323846;
constexpr quint32 steamColor = 0x40FFFFFF; // white at alpha 0.25

LabMaterial look(quint32 color, double opacity, double rim, double specular, double shininess) {
    return LabMaterial{.color = color,
                       .opacity = opacity,
                       .rimStrength = rim,
                       .specular = specular,
                       .shininess = shininess};
}

// Aluminium takes the final return. Water never gets here, because updateScene draws it as a
// beaker instead of a block.
quint32 bodyColor(const QString& body) {
    if (body == QStringLiteral("copper"))
        return 0xFFC77B30;
    if (body == QStringLiteral("iron"))
        return 0xFF8A8F98;
    return 0xFFC9CED6;
}

} // namespace

// Handles to the parts that updateScene moves or recolours; absent until buildScene has run.
struct Calorimetry::View {
    SceneNodePtr water;
    SceneNodePtr lid;
    SceneNodePtr stirrer;
    SceneNodePtr body;
    SceneNodePtr hotBeaker;
    BeakerLiquid hotLiquid;
    Thermometer thermometer;
    std::shared_ptr<Polyline3D> thread;
    std::shared_ptr<Polyline3D> stream;
    ParticleSwarm steam;
    std::shared_ptr<Label3D> label1;
    std::shared_ptr<Label3D> label2;
    // Stirring time in cycles, one per second. It is accumulated so that the stirrer stops where
    // it is instead of jumping.
    double stirPhase = 0;
    // Fraction of the next steam puff carried over between frames.
    double steamAcc = 0;
};

const QList<LabParam>& Calorimetry::parameterList() {
    const auto slider = [](const QString& key, double def, double min, double max,
                           const char* unit) {
        return LabParam{.key = key,
                        .defaultValue = def,
                        .min = min,
                        .max = max,
                        .step = 1.0,
                        .unit = QString::fromUtf8(unit)};
    };
    static const QList<LabParam> list = [&] {
        QList<LabParam> l{
            slider(kM1, 200, 50, 300, "g"),
            slider(kT1, 20, 10, 40, "°C"),
            LabParam{.key = kBody,
                     .kind = LabParamKind::choice,
                     .defaultValue = QStringLiteral("aluminium"),
                     .options = QStringList{kWater, QStringLiteral("aluminium"),
                                            QStringLiteral("copper"), QStringLiteral("iron")}},
            slider(kM2, 100, 50, 300, "g"),
            slider(kT2, 80, 40, 95, "°C"),
            slider(kMu, 20, 0, 50, "g"),
            LabParam{.key = kHeatLoss, .kind = LabParamKind::toggle, .defaultValue = false},
        };
        // Positions of the two masses, m1 and m2, in the list above; inserting an entry before
        // them shifts these indexes.
        l[0].step = 10.0;
        l[3].step = 10.0;
        return l;
    }();
    return list;
}

// In J/(kg K). Names other than the three metals fall through to water.
double Calorimetry::specificHeat(const QString& body) {
    if (body == QStringLiteral("aluminium"))
        return 900;
    if (body == QStringLiteral("copper"))
        return 385;
    if (body == QStringLiteral("iron"))
        return 450;
    return waterHeat;
}

Calorimetry::Calorimetry()
    : m_readouts{
          LabReadout{.key = QStringLiteral("theta1"),
                     .unit = QStringLiteral("°C"),
                     .decimals = 2,
                     .primary = true},
          LabReadout{.key = QStringLiteral("theta2"),
                     .unit = QStringLiteral("°C"),
                     .decimals = 2,
                     .primary = true},
          LabReadout{.key = QStringLiteral("theta_e"), .unit = QStringLiteral("°C"), .decimals = 2},
          LabReadout{.key = QStringLiteral("q1"), .unit = QStringLiteral("J"), .decimals = 0},
          LabReadout{.key = QStringLiteral("q2"), .unit = QStringLiteral("J"), .decimals = 0},
          LabReadout{.key = QStringLiteral("q_sum"), .unit = QStringLiteral("J"), .decimals = 1},
          LabReadout{
              .key = QStringLiteral("theta_max"), .unit = QStringLiteral("°C"), .decimals = 2},
          LabReadout{.key = QStringLiteral("t"), .decimals = 2, .format = LabValueFormat::duration},
      } {
    LabChart chart{
        .id = QStringLiteral("temps"),
        .x = LabAxis{.label = QStringLiteral("t"),
                     .unit = QStringLiteral("s"),
                     .max = 60.0,
                     .grow = true},
        .y = LabAxis{
            .label = QStringLiteral("θ"), .unit = QStringLiteral("°C"), .min = 15, .max = 85.0}};
    chart.series = {LabSeries(0xFF0A8FE8), LabSeries(0xFFDE2D4C)};
    chart.markers = {LabMarker{.kind = LabMarkerKind::hLine, .label = QStringLiteral("θ_e")}};
    chart.summary = [this](const LabTranslate& translate) {
        return translate(QStringLiteral("lab.calorimetry.summary.temps"),
                         {{QStringLiteral("te"), LabFormat::fixed(2, m_thetaE)}});
    };
    m_charts = {chart};
    initialise();
    // The default parameters' state until the first reset.
    m_c1 = (200 + 20) * waterHeat / 1000;
    // With the defaults the capacities are 220 g * 4185 / 1000 = 920.7 J/K and 90 J/K, which puts
    // the final temperature at 25614 / 1010.7, about 25.34 °C.
    m_c2 = 100 * 900 / 1000.0;
    m_thetaE = (m_c1 * 20 + m_c2 * 80) / (m_c1 + m_c2);
    m_g = 1 / (8 * (1 / m_c1 + 1 / m_c2));
    m_charts[0].markers[0].y = m_thetaE;
    updateReadouts();
}

Calorimetry::~Calorimetry() = default;

QStringList Calorimetry::summaryReadoutKeys() const {
    return {QStringLiteral("theta_e"), QStringLiteral("theta1"), QStringLiteral("q_sum")};
}

bool Calorimetry::isFinished() const {
    if (simTime() - immersionTime <= 0)
        return false;
    if (m_heatLoss)
        return std::abs(m_theta1 - m_theta2) < 0.05;
    return std::abs(m_theta1 - m_thetaE) < 0.05 && std::abs(m_theta2 - m_thetaE) < 0.05;
}

int Calorimetry::currentStep() const {
    const double t = simTime();
    if (t == 0)
        return 0;
    if (t < immersionTime)
        return 1;
    return isFinished() ? 3 : 2;
}

QString Calorimetry::stateSummary(const LabTranslate& translate) const {
    return translate(QStringLiteral("lab.calorimetry.summary.state"),
                     {{QStringLiteral("t1"), LabFormat::fixed(2, m_theta1)},
                      {QStringLiteral("t2"), LabFormat::fixed(2, m_theta2)},
                      {QStringLiteral("te"), LabFormat::fixed(2, m_thetaE)}});
}

QStringList Calorimetry::defaultStepsAr() const {
    return {QStringLiteral("ضع كتلة m₁ من الماء في المسعر وسجّل درجة حرارتها θ₁"),
            QStringLiteral("سخّن الجسم إلى θ₂ ثم اغمره بسرعة في الماء"),
            QStringLiteral("حرّك الخليط وتابع قراءة المحرار"),
            QStringLiteral("سجّل θ_e وتحقّق أن Q₁ + Q₂ = 0")};
}

CameraPreset Calorimetry::cameraPreset() const {
    return CameraPreset{.target = {0.3, 1, 0},
                        .yawDeg = -20,
                        .pitchDeg = 16,
                        .distance = 6.2,
                        .fovDeg = 40,
                        .minYawDeg = -80,
                        .maxYawDeg = 80,
                        .minPitchDeg = 5,
                        .maxPitchDeg = 60};
}

CameraPreset Calorimetry::thumbnailCamera() const {
    return cameraPreset().copyWith({.pitchDeg = 18, .distance = 5.27});
}

// Recomputes everything that depends on the parameters, so advance and updateReadouts can rely on
// cached values. m_thetaE has to exist before the chart marker and the readouts use it.
void Calorimetry::resetState(bool) {
    const double c2 = specificHeat(choiceValue(kBody));
    // The calorimeter's own heat capacity enters as mu grams of extra water that shares the
    // water's temperature.
    m_c1 = (numberValue(kM1) + numberValue(kMu)) * waterHeat / 1000;
    m_c2 = numberValue(kM2) * c2 / 1000;
    m_t1 = numberValue(kT1);
    m_t2 = numberValue(kT2);
    // Mean of the starting temperatures weighted by heat capacity, which is where heat given and
    // heat taken balance.
    m_thetaE = (m_c1 * m_t1 + m_c2 * m_t2) / (m_c1 + m_c2);
    // Conductance in W/K that makes the temperature difference decay with a time constant of 8 s
    // for any pair of capacities, since its rate is m_g * (1 / m_c1 + 1 / m_c2). The defaults give
    // about 10.2. The 8 in advance must stay equal to this one.
    m_g = 1 / (8 * (1 / m_c1 + 1 / m_c2));
    m_heatLoss = boolValue(kHeatLoss);
    m_theta1 = m_thetaMax = m_t1;
    m_theta2 = m_t2;
    // Starting point for integrate, which carries on from m_state at each step; without this a new
    // run would continue from the old temperatures.
    m_state = {m_t1, m_t2};
    m_samples = 0;

    LabChart& chart = m_charts[0];
    for (LabSeries& s : chart.series)
        s.clear();
    chart.x.max = 60.0;
    chart.y.min = std::min(m_t1, m_t2) - 5;
    chart.y.max = std::max(m_t1, m_t2) + 5;
    chart.markers[0].y = m_thetaE;
    updateReadouts();
}

// Nothing changes until immersion. simTime is taken as the end of the step, so the step covers the
// span from tau - dt to tau.
void Calorimetry::advance(double dt) {
    const double tau = simTime() - immersionTime;
    if (tau < 0)
        return;
    const double before = tau - dt;
    // True just for the step that reaches or crosses the moment of immersion, so the event is
    // raised once per run.
    if (before < 0)
        raise(QStringLiteral("immersed"));
    if (m_heatLoss) {
        // Cuts off the part of the first step that lies before immersion, during which no heat
        // flows.
        integrate(std::max(before, 0.0), tau);
    } else {
        // Evaluated from the starting values each time, so no error builds up and the step size
        // has no influence. At tau = 8 with the defaults the body is at 25.34 + 54.66 * 0.368,
        // about 45.45 °C, and the water at about 23.38.
        const double e = std::exp(-tau / 8);
        m_theta1 = m_thetaE + (m_t1 - m_thetaE) * e;
        m_theta2 = m_thetaE + (m_t2 - m_thetaE) * e;
    }
    // Matters with heat loss, where the water warms to a peak and then cools.
    m_thetaMax = std::max(m_thetaMax, m_theta1);

    LabChart& chart = m_charts[0];
    // Sample n is due at n / 30 s, which limits the series to about 30 points per second whatever
    // the frame rate. The point is stored at the real tau, not at the due time.
    while (m_samples / 30.0 <= tau) {
        chart.series[sWater].add(tau, m_theta1);
        chart.series[sBody].add(tau, m_theta2);
        ++m_samples;
    }
    // Grows in steps of one half: 60, 90, 135 s. The axis maximum must hold a value here; the
    // constructor and resetState both set one.
    while (tau > *chart.x.max)
        chart.x.max = *chart.x.max * 1.5;
    updateReadouts();
}

// Advances both temperatures with fourth-order Runge-Kutta in substeps of at most 1/120 s, so
// accuracy does not depend on the frame time. An empty span leaves the state as it is.
void Calorimetry::integrate(double from, double to) {
    const double h = to - from;
    if (h <= 0)
        return;
    // The small subtraction keeps rounding from adding a substep: 1/60 s should give 2, not 3.
    const int n = std::max(1, int(std::ceil(h / (1.0 / 120) - 1e-9)));
    const double step = h / n;
    // The water gains heat from the body and loses 1.5 W per degree above a 20 °C surrounding;
    // below 20 the same term warms it. The body exchanges heat with the water alone. Dividing by
    // the capacities turns watts into degrees per second.
    const auto rhs = [this](double, std::span<const double> y, std::span<double> out) {
        out[0] = (m_g * (y[1] - y[0]) - 1.5 * (y[0] - 20)) / m_c1;
        out[1] = m_g * (y[0] - y[1]) / m_c2;
    };
    for (int i = 0; i < n; ++i)
        rk4Step(m_state, rhs, m_scratch, from + i * step, step);
    m_theta1 = m_state[0];
    m_theta2 = m_state[1];
}

// With heat loss the theoretical m_thetaE is not where the run ends, so the mean of the two nearly
// equal temperatures is reported, followed by a note with the heat balance.
void Calorimetry::onFinished() {
    raise(QStringLiteral("equilibrium"),
          {{QStringLiteral("te"),
            LabFormat::fixed(2, m_heatLoss ? (m_theta1 + m_theta2) / 2 : m_thetaE)}},
          LabEventLevel::success);
    if (m_heatLoss) {
        raise(QStringLiteral("loss_note"),
              {{QStringLiteral("q"), LabFormat::fixed(1, q1() + q2())}}, LabEventLevel::warning);
    }
}

void Calorimetry::updateReadouts() {
    m_readouts[rTheta1].value = m_theta1;
    m_readouts[rTheta2].value = m_theta2;
    m_readouts[rThetaE].value = m_thetaE;
    m_readouts[rQ1].value = q1();
    m_readouts[rQ2].value = q2();
    m_readouts[rQSum].value = q1() + q2();
    m_readouts[rThetaMax].value = m_thetaMax;
    // Counts from immersion and stays at 0 before it.
    m_readouts[rT].value = std::max(simTime() - immersionTime, 0.0);
}

orva::Json Calorimetry::experimentResults() const {
    orva::Json out = orva::Json::object();
    out["m1"] = numberValue(kM1);
    out["t1"] = numberValue(kT1);
    out["body"] = (choiceValue(kBody)).toStdString();
    out["c2"] = specificHeat(choiceValue(kBody));
    out["m2"] = numberValue(kM2);
    out["t2"] = numberValue(kT2);
    out["mu"] = numberValue(kMu);
    out["heat_loss"] = boolValue(kHeatLoss);
    out["theta_e_theory"] = resultNumber(roundTo(2, m_thetaE));
    out["theta_final"] = resultNumber(roundTo(2, (m_theta1 + m_theta2) / 2));
    out["q1_j"] = resultNumber(roundTo(1, q1()));
    out["q2_j"] = resultNumber(roundTo(1, q2()));
    // The loss is what is missing from the balance, with its sign turned; without heat loss the
    // entry is null.
    out["q_lost_j"] = m_heatLoss ? resultNumber(roundTo(1, -(q1() + q2()))) : orva::Json();
    return out;
}

// Height of the water surface: 200 g gives 0.12 + 0.36 = 0.48. Hot water adds its mass gradually
// while it is poured, so 100 g more ends at 0.66. The largest masses reach 1.2, below the inner
// vessel's rim at 1.3.
double Calorimetry::waterLevel() const {
    const double pour = std::clamp(simTime() / immersionTime, 0.0, 1.0);
    const bool waterBody = choiceValue(kBody) == kWater;
    return 0.12 + 0.0018 * (numberValue(kM1) + (waterBody ? numberValue(kM2) * pour : 0.0));
}

int Calorimetry::steamCount() const {
    return m_view ? m_view->steam.live() : 0;
}

// Builds the still parts and stores handles to the moving ones, whose final positions come from
// updateScene. Clearing the scene first and replacing m_view at the end allows it to be called
// again, for example at another quality.
void Calorimetry::buildScene(Scene3D& scene, MeshQuality quality) {
    scene.clear();
    sceneBuilt();
    LabKit::floor(scene);
    LabKit::blobShadow(*scene.root, 0.9, 0.9, 0, 0);
    LabKit::blobShadow(*scene.root, 0.5, 0.4, 1.6, -0.6);

    // Profiles are radius and height pairs going round the cross-section; vessels list the outer
    // wall upwards and the inner wall back down, which gives them thickness.
    const auto lathe = [quality](const QList<QPointF>& profile) {
        return MeshBuilder::lathe(profile, {.q = quality});
    };
    const auto add = [&](const char* id, MeshPtr mesh, const LabMaterial& material) {
        return scene.root->add(SceneNode::create(
            {.id = QLatin1String(id), .mesh = std::move(mesh), .material = material}));
    };
    LabMaterial outer = KitLooks::glass();
    add("outer",
        lathe(
            {{0, 0}, {0.76, 0}, {0.78, 0.02}, {0.78, 1.35}, {0.75, 1.35}, {0.75, 0.05}, {0, 0.05}}),
        outer);
    LabMaterial inner = look(0xFFC9CED6, 0.3, 0.3, 0.6, 24);
    inner.fresnel = 0.4;
    add("inner",
        lathe({{0, 0.08}, {0.6, 0.08}, {0.6, 1.3}, {0.585, 1.3}, {0.585, 0.095}, {0, 0.095}}),
        inner);
    // Modelled with height 1 so that updateScene can set the depth by scaling y alone.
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

    // The upper end stays under the clamp; updateScene moves the second point with the body.
    auto thread = std::make_shared<Polyline3D>(
        Polyline3D{.points = {{0.1, 3.35, 0}, {0.1, 2.4, 0}}, .color = 0xFF4B5563, .width = 1.5});
    scene.polylines.append(thread);

    auto hotBeaker =
        scene.root->add(Glassware::beaker(quality, {.id = QStringLiteral("hot_beaker")}));
    BeakerLiquid hotLiquid = Glassware::beakerLiquid(0xFF7FB8F0, quality, 0x99 / 255.0,
                                                     {.id = QStringLiteral("hot_liquid")});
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
    // Taken from the thermometer's transform, so it has to come after setTRS above.
    auto label1 = chip(thermometer.root->local.transformPoint({0, 2.1, 0}));
    auto label2 = chip({0.6, 2.5, 0});
    scene.labels.append({label1, label2});

    m_view = std::make_unique<View>(View{.water = water,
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

// Tips the beaker by progress p from 0 to 1. Read from right to left, the matrices shrink it, move
// the pouring point to the origin, turn it by up to 105 degrees and carry it to (0.62, 2.21),
// which is also where the stream begins; change both together.
void Calorimetry::placeHotBeaker(double p, double level) {
    View& v = *m_view;
    v.hotBeaker->local = Mat4::translation({0.62, 2.21, 0}) * Mat4::rotationZ(105 * pi / 180 * p) *
                         Mat4::translation({0.33, -0.51, 0}) * Mat4::scale({0.6, 0.6, 0.6});
    // The last 2 percent are hidden rather than drawn as a thin film in a tipped beaker.
    v.hotLiquid.node->visible = 1 - p > 0.02;
    v.hotLiquid.setLevel(0.04 + 0.6 * (1 - p));
    // Liquid runs after the beaker has tilted far enough and stops once it is empty. The lower end
    // follows the rising water level.
    v.stream->visible = p > 0.35 && p < 1;
    v.stream->points = {{0.62, 2.21, 0}, {0.52, level, 0}};
}

// Starts one steam puff that is already age seconds old. It is raised by the 0.3 per second it
// would have climbed: an age of 1 puts it 0.3 higher.
void Calorimetry::puff(double age, double x, double y) {
    const double jitter = cosmetic().range(-0.12, 0.12);
    const double z = cosmetic().range(-0.12, 0.12);
    const double size = 0.05 + 0.03 * cosmetic().next();
    m_view->steam.spawn(steamColor, size, x + jitter, y + 0.3 * age, z,
                        {.age = age, .endAlpha = 0.0, .endSize = 0.12, .life = 2, .vy = 0.3});
}

void Calorimetry::steam(double a, double level) {
    View& v = *m_view;
    // Steam is shown above 50 °C; puffs still in the air vanish as soon as the body cools to that.
    if (m_theta2 <= 50) {
        v.steam.clear();
        return;
    }
    const double t = simTime();
    const bool immersed = t >= immersionTime;
    const bool waterBody = choiceValue(kBody) == kWater;
    // The source is the body's place or, for hot water still being poured, the tipped beaker.
    // After immersion it moves to just above the water surface.
    const double x = waterBody && !immersed ? 0.95 : 0.1;
    const double y = immersed ? level + 0.05 : (waterBody ? 2.25 : 2.7);
    // With no animation time, as in a still picture, steam would never build up. Twelve puffs with
    // random ages within their 2 s life stand in for a plume that has been rising for a while.
    if (a == 0 && v.steam.live() == 0 && t > 0) {
        for (int i = 0; i < 12; ++i)
            puff(2 * cosmetic().next(), x, y);
        v.steam.flush();
        return;
    }
    // Eight puffs per second; the cap of 3 prevents a burst after a long frame.
    v.steamAcc = std::min(v.steamAcc + 8 * a, 3.0);
    while (v.steamAcc >= 1) {
        v.steamAcc -= 1;
        if (v.steam.full())
            break;
        puff(0, x, y);
    }
    v.steam.update(a);
}

// Derives positions from the simulation time and temperatures, so a jump in time shows the right
// picture at once. Just the stirring and the steam accumulate animation time.
void Calorimetry::updateScene(double dt) {
    if (!m_view)
        return;
    View& v = *m_view;
    const double a = animationDt(dt);
    const double t = simTime();
    const double level = waterLevel();
    // The water rests just above the inner floor at 0.095. The lower bound keeps the scale from
    // becoming zero or negative.
    v.water->setTRS({.position = {0, 0.096, 0}, .scale = {1, std::max(level - 0.096, 0.001), 1}});
    v.thermometer.setTemperature(m_theta1);

    // The lid moves on during the 1.6 s after immersion: from beside the vessel at (1.7, 0, 0.7),
    // along an arc that is at 1.485 halfway, to 1.37 above the outer rim at 1.35.
    const double s = LabMath::smoothstep(0, 1, std::clamp((t - immersionTime) / 1.6, 0.0, 1.0));
    v.lid->setTRS({.position = {1.7 * (1 - s), 1.37 * s + 0.8 * std::sin(pi * s), 0.7 * (1 - s)}});

    if (t - immersionTime > 0 && !isFinished())
        v.stirPhase += a;
    v.stirrer->setPosition(0.3, 0.32 + 0.2 * std::sin(2 * pi * v.stirPhase), -0.1);

    const QString body = choiceValue(kBody);
    const bool waterBody = body == kWater;
    v.body->visible = !waterBody;
    v.hotBeaker->visible = waterBody;
    // Eased progress of lowering or pouring, complete at the moment the heat exchange starts.
    const double p = LabMath::smoothstep(0, 1, std::clamp(t / immersionTime, 0.0, 1.0));
    if (waterBody) {
        v.thread->visible = false;
        placeHotBeaker(p, level);
        v.label2->anchor = {1.25, 2.4, 0};
    } else {
        // Height of the block's underside, from 2.2 down to 0.2. The block is centred on its
        // origin, so half its side of 0.45 is added for the position and the whole side for the
        // thread's end.
        const double f = 2.2 - 2 * p;
        v.body->setPosition(0.1, 0.225 + f, 0);
        LabMaterial metal = look(bodyColor(body), 1, 0.2, 0.7, 40);
        metal.emissive = 0xFFF97316;
        // Glow grows from nothing at 25 °C to 0.35 at 95: a body at 80 gets 0.35 * 55 / 70 =
        // 0.275.
        metal.emissiveStrength = 0.35 * std::clamp((m_theta2 - 25) / 70, 0.0, 1.0);
        v.body->material = metal;
        v.thread->points[1] = {0.1, 0.45 + f, 0};
        v.thread->visible = true;
        // Both branches set the visibility of thread and stream, because the body can change on a
        // reset without the scene being rebuilt.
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
