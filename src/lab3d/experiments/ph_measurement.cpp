/*
 * Simulates a pH meter whose probe dips into one of five solutions, with a reading that settles
 * exponentially onto a computed pH. Parameter changes and dilutions set the target m_truePh;
 * advance moves m_displayedPh towards it, and updateOutputs copies both into the readouts and the
 * chart marker. Recording needs a stable reading and feeds the table, the recorded dots and the
 * exported results from one list, m_records. The 3D side hangs on m_view: buildScene creates it,
 * and updateScene then moves the probe, fades the liquid and lights the lamp from the same state.
 */
#include "lab3d/experiments/ph_measurement.h"

#include "core/json/json.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/furniture.h"
#include "lab3d/experiments/kit/glassware.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_kit.h"
#include "lab3d/experiments/lab_rounding.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace orva::experiments {

using namespace lab3d;

namespace {

// The enumerators index m_readouts, so their order must match the list built in the constructor.
enum Readout { rPh, rH3o, rHo, rTau, rConc, rStability };
// Indexes into the chart's series list: the computed curve first, the recorded dots second.
enum Series { sTheory, sRecorded };

const QString kSolution = QStringLiteral("solution");
const QString kConc = QStringLiteral("conc");
const QString kUniversal = QStringLiteral("universal_indicator");
const QString kRecord = QStringLiteral("record");
const QString kDilute = QStringLiteral("dilute");

// Packed as alpha, red, green, blue. The top byte 0x73 is 115, an opacity of 115 / 255, about
// 0.45; callers split it off and pass the colour itself with alpha forced to 0xFF.
constexpr quint32 plainLiquid = 0x739CC9F0;
constexpr quint32 darkPlastic = 0xFF1F2430;
// Lower bound of both the concentration parameter and dilution, so diluting can't leave the
// parameter's range.
constexpr double minConc = 0.0001;

// The switch has no default; the final return gives a value outside the enumerators the same grey
// as nacl.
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
    return 0xFF6B7280;
}

// Blends each of the four channels linearly, alpha included, so opacity fades along with colour.
// With t = 0.5, a channel going from 115 to 255 comes out as 185. The clamp keeps a channel inside
// its byte when t lies outside 0 to 1; otherwise the bits would spill into the neighbouring
// channel.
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

// Handles into the built scene, shared with it so that later changes show up there. It exists from
// buildScene onwards, and rebuilding replaces it whole.
struct PhMeasurement::View {
    BeakerLiquid liquid;
    LcdMeter meter;
    SceneNodePtr lamp;
    SceneNodePtr probe;
    SceneNodePtr clamp;
    std::shared_ptr<Polyline3D> cable;
    QList<SceneNodePtr> bottles; // in the enumeration's order
    // Colour on the liquid now, in packed form with alpha, as are blendFrom and the target.
    quint32 shown = plainLiquid;
    quint32 blendFrom = plainLiquid;
    // Progress of the colour fade from 0 to 1; at 1 no fade is running and a new one may start.
    double blend = 1;
};

// The solution comes first because the summaries use params()[0] to translate its option names.
// Each entry is live, so a change is handled in onLiveParamsChanged without clearing the records.
const QList<LabParam>& PhMeasurement::parameterList() {
    static const QList<LabParam> list{
        LabParam{.key = kSolution,
                 .kind = LabParamKind::choice,
                 .defaultValue = QStringLiteral("ch3cooh"),
                 .options = QStringList{QStringLiteral("hcl"), QStringLiteral("ch3cooh"),
                                        QStringLiteral("nh3"), QStringLiteral("naoh"),
                                        QStringLiteral("nacl")},
                 .live = true},
        LabParam{.key = kConc,
                 .defaultValue = 0.01,
                 .min = minConc,
                 .max = 0.1,
                 .step = 0.0,
                 .unit = QStringLiteral("mol/L"),
                 .logScale = true,
                 .snap = LabSnap::oneTwoFive,
                 .decimals = 4,
                 .live = true},
        LabParam{
            .key = kUniversal, .kind = LabParamKind::toggle, .defaultValue = false, .live = true},
    };
    return list;
}

// The readouts must be listed in the order of the Readout enumerators, since updateOutputs writes
// them by index.
PhMeasurement::PhMeasurement()
    : m_readouts{
          LabReadout{.key = QStringLiteral("ph"), .decimals = 2, .primary = true},
          LabReadout{.key = QStringLiteral("h3o"),
                     .unit = QStringLiteral("mol/L"),
                     .decimals = 3,
                     .format = LabValueFormat::scientific},
          LabReadout{.key = QStringLiteral("ho"),
                     .unit = QStringLiteral("mol/L"),
                     .decimals = 3,
                     .format = LabValueFormat::scientific},
          LabReadout{.key = QStringLiteral("tau_f"),
                     .unit = QStringLiteral("%"),
                     .decimals = 1,
                     .format = LabValueFormat::percent,
                     .primary = true},
          LabReadout{.key = QStringLiteral("conc"),
                     .unit = QStringLiteral("mol/L"),
                     .decimals = 2,
                     .format = LabValueFormat::scientific},
          LabReadout{.key = QStringLiteral("stability"),
                     .decimals = 2,
                     .format = LabValueFormat::text},
      }
    , m_table{.columns = {QStringLiteral("lab.ph-measurement.table.solution"),
                          QStringLiteral("lab.ph-measurement.table.conc"),
                          QStringLiteral("lab.ph-measurement.table.ph"),
                          QStringLiteral("lab.ph-measurement.table.tau")},
              .maxRows = maxRecords} {
    // The x limits are the decimal logarithms of the concentration bounds: 0.0001 gives -4 and 0.1
    // gives -1.
    LabChart chart{.id = QStringLiteral("ph_vs_logc"),
                   .x = LabAxis{.label = QStringLiteral("log C"), .min = -4, .max = -1.0},
                   .y = LabAxis{.label = QStringLiteral("pH"), .max = 14.0}};
    // Order follows the Series enumerators. The size 61 equals the number of points rebuildTheory
    // adds, and the dots have room for as many records as are kept.
    chart.series = {LabSeries(0xFF8590A8, LabSeriesStyle::dashed, 61),
                    LabSeries(0xFF0E6EF5, LabSeriesStyle::dots, maxRecords)};
    chart.markers = {LabMarker{.kind = LabMarkerKind::point}};
    // Captures this and reads the values when called, so the summary follows the current solution
    // and reading rather than those at construction.
    chart.summary = [this](const LabTranslate& translate) {
        return translate(
            QStringLiteral("lab.ph-measurement.summary.ph_vs_logc"),
            {{QStringLiteral("solution"),
              translate(params()[0].optionKey(slug(), PhSolutions::name(solution())), {})},
             {QStringLiteral("ph"), LabFormat::fixed(2, m_displayedPh)},
             {QStringLiteral("c"), LabFormat::sci(2, conc())}});
    };
    // The chart has to be stored before rebuildTheory and updateOutputs run, because both index
    // m_charts[0].
    m_charts = {chart};
    initialise();
    m_truePh = AcidBase::phSolution(solution(), conc());
    rebuildTheory();
    updateOutputs();
}

PhMeasurement::~PhMeasurement() = default;

PhSolution PhMeasurement::solution() const {
    return PhSolutions::parse(choiceValue(kSolution));
}

double PhMeasurement::conc() const {
    return numberValue(kConc);
}

QStringList PhMeasurement::summaryReadoutKeys() const {
    return {QStringLiteral("ph"), QStringLiteral("tau_f"), QStringLiteral("conc")};
}

bool PhMeasurement::stable() const {
    return m_immersed && m_rinse == 0 && std::abs(m_displayedPh - m_truePh) < 0.01;
}

// The small relative tolerance absorbs rounding in the division, so 0.001 can still be diluted to
// 0.0001. From 0.0005 the result would be 0.00005, which is refused.
bool PhMeasurement::canDilute() const {
    return conc() / 10 >= minConc * (1 - 1e-9);
}

QList<LabAction> PhMeasurement::actions() const {
    return {LabAction{.id = kRecord, .icon = QStringLiteral("playlist_add"), .enabled = stable()},
            LabAction{.id = kDilute, .icon = QStringLiteral("water_drop"), .enabled = canDilute()}};
}

// Checks the same conditions that actions() reports as enabled, so a request arriving after the
// state has changed is ignored. An unknown id also returns before the refresh.
void PhMeasurement::performAction(const QString& id) {
    if (id == kRecord && stable())
        record();
    else if (id == kDilute && canDilute())
        dilute();
    else
        return;
    updateOutputs();
    checkFinished();
    refreshLabels();
}

// Derives the step from the state instead of storing it: 0 until the probe is down, 1 until
// something is recorded, 2 until there has been a dilution and two records are held, then 3. The
// numbers match positions in defaultStepsAr.
int PhMeasurement::currentStep() const {
    if (!m_immersed)
        return 0;
    if (m_records.isEmpty())
        return 1;
    if (m_dilutions == 0 || m_records.size() < 2)
        return 2;
    return 3;
}

// Takes the stability text from the readout, so it relies on updateOutputs having filled it; the
// constructor already does that once.
QString PhMeasurement::stateSummary(const LabTranslate& translate) const {
    return translate(
        QStringLiteral("lab.ph-measurement.summary.state"),
        {{QStringLiteral("solution"),
          translate(params()[0].optionKey(slug(), PhSolutions::name(solution())), {})},
         {QStringLiteral("ph"), LabFormat::fixed(2, m_displayedPh)},
         {QStringLiteral("stability"), translate(*m_readouts[rStability].textKey(slug()), {})}});
}

QStringList PhMeasurement::defaultStepsAr() const {
    return {QStringLiteral("اغمر مسرى جهاز pH متر في المحلول"),
            QStringLiteral("انتظر استقرار القراءة ثم سجّل القياس"),
            QStringLiteral("مدّد المحلول 10 مرات وأعد القياس"),
            QStringLiteral("قارن بين الحمض القوي والحمض الضعيف")};
}

CameraPreset PhMeasurement::cameraPreset() const {
    return CameraPreset{.target = {0.2, 0.7, -0.3},
                        .yawDeg = -10,
                        .pitchDeg = 18,
                        .distance = 5.6,
                        .fovDeg = 40,
                        .minYawDeg = -70,
                        .maxYawDeg = 70,
                        .minPitchDeg = 5,
                        .maxPitchDeg = 60};
}

// The distance 4.48 is 0.8 times the normal 5.6, which brings the bench closer in the small
// picture.
CameraPreset PhMeasurement::thumbnailCamera() const {
    return cameraPreset().copyWith(
        {.target = Vec3{0.6, 0.6, 0}, .yawDeg = -15, .pitchDeg = 15, .distance = 4.48});
}

// Skips the descent and the settling by writing their end state directly. With the displayed pH
// equal to the target, the readouts show a stable measurement.
void PhMeasurement::prepareThumbnail() {
    reset();
    m_travel = 1;
    m_immersed = true;
    m_displayedPh = m_truePh;
    updateOutputs();
}

// Returns to a raised probe and a reading of 7, from which the first measurement settles. The
// records are emptied before the table and the dots are rebuilt from them, and the target pH is
// recomputed before updateOutputs reads it.
void PhMeasurement::resetState(bool) {
    m_truePh = AcidBase::phSolution(solution(), conc());
    m_displayedPh = 7;
    m_travel = 0;
    m_immersed = false;
    m_rinse = 0;
    m_records.clear();
    m_recordCount = 0;
    m_dilutions = 0;
    m_strongVsWeak = false;
    rebuildTable();
    rebuildTheory();
    syncRecorded();
    updateOutputs();
}

// Moves the probe down first, then lets the reading approach its target.
void PhMeasurement::advance(double dt) {
    if (m_immersed) {
        // Exact exponential decay of the gap with a time constant of 0.8 seconds, so two half
        // steps give the same result as one full step. A gap of 3.6 shrinks to about 1.32 after
        // 0.8 seconds. The reading keeps settling during a rinse as well.
        m_displayedPh = m_truePh + (m_displayedPh - m_truePh) * std::exp(-dt / 0.8);
        if (m_rinse > 0) {
            m_rinse -= dt;
            // Snaps a tiny remainder or an overshoot to exactly zero, which stable() and
            // probeHeight() depend on.
            if (m_rinse <= 1e-9)
                m_rinse = 0;
        }
    } else {
        m_travel += dt;
        // The threshold sits just below 1 because summed steps can fall short: ten steps of 0.1
        // add up to slightly less than 1 in floating point.
        if (m_travel >= 0.999999999)
            m_immersed = true;
    }
    updateOutputs();
}

// Starts the lift-and-lower movement, or restarts one in progress. Before the first immersion
// there is nothing to lift, so the call does nothing.
void PhMeasurement::rinse() {
    if (m_immersed)
        m_rinse = rinseSeconds;
}

// Reached from performAction once stable() holds.
void PhMeasurement::record() {
    const PhSolution s = solution();
    // Stores the pH as displayed, rounded to two decimals, so that table, dots and results agree
    // with what was read. The tau value comes from the exact target instead.
    const double ph = LabFormat::fixed(2, m_displayedPh).toDouble();
    m_records.append(PhRecord{s, conc(), ph, PhSolutions::tauF(s, std::pow(10.0, -m_truePh))});
    // Drops the oldest record once the list is over its limit. m_recordCount isn't reduced, so
    // event numbers keep rising.
    if (m_records.size() > maxRecords)
        m_records.removeFirst();
    ++m_recordCount;
    rebuildTable();
    syncRecorded();
    raise(QStringLiteral("recorded"), {{QStringLiteral("n"), QString::number(m_recordCount)}},
          LabEventLevel::success);
    // The comparison event is raised at most once between resets.
    if (m_strongVsWeak)
        return;
    // Looks for an hcl record and a ch3cooh record at the same concentration, in whichever order
    // they were taken. Both must still be in the list.
    for (const PhRecord& strong : std::as_const(m_records)) {
        if (strong.solution != PhSolution::hcl)
            continue;
        for (const PhRecord& weak : std::as_const(m_records)) {
            // Compares with a relative tolerance, so 0.01 reached by diluting 0.1 matches 0.01
            // chosen directly despite rounding.
            if (weak.solution == PhSolution::ch3cooh &&
                std::abs(strong.conc - weak.conc) <= 1e-9 * strong.conc) {
                m_strongVsWeak = true;
                raise(QStringLiteral("strong_vs_weak"), {}, LabEventLevel::success);
                return;
            }
        }
    }
}

// The caller checks canDilute first. The parameter has to be set before the target pH is
// recomputed, since conc() reads it back; going from 0.01 to 0.001 mol/L is one dilution. The
// rinse then blocks recording until the probe is back down.
void PhMeasurement::dilute() {
    setValue(kConc, conc() / 10);
    ++m_dilutions;
    m_truePh = AcidBase::phSolution(solution(), conc());
    rinse();
    raise(QStringLiteral("diluted"), {{QStringLiteral("c"), LabFormat::sci(2, conc())}});
}

// A new concentration moves the target alone, and the reading drifts to it. A new solution also
// rinses the probe and redraws the curve and the dots, which belong to one solution at a time.
// Toggling the indicator needs nothing here beyond the refresh, as updateScene picks up the
// colour.
void PhMeasurement::onLiveParamsChanged(const QStringList& keys) {
    if (keys.contains(kSolution) || keys.contains(kConc))
        m_truePh = AcidBase::phSolution(solution(), conc());
    if (keys.contains(kSolution)) {
        rinse();
        rebuildTheory();
        syncRecorded();
    }
    updateOutputs();
}

// Samples the model at 61 evenly spaced values of log C, from -4 at i = 0 to -1 at i = 60. At i =
// 20, x is -3 and the concentration 0.001 mol/L.
void PhMeasurement::rebuildTheory() {
    LabSeries& theory = m_charts[0].series[sTheory];
    theory.clear();
    const PhSolution s = solution();
    for (int i = 0; i <= 60; ++i) {
        const double x = -4 + 0.05 * i;
        theory.add(x, AcidBase::phSolution(s, std::pow(10.0, x)));
    }
}

// Plots the records of the current solution, so the dots belong to the curve shown. Those of other
// solutions stay in m_records and reappear when their solution is chosen again.
void PhMeasurement::syncRecorded() {
    LabSeries& recorded = m_charts[0].series[sRecorded];
    recorded.clear();
    const PhSolution s = solution();
    for (const PhRecord& r : std::as_const(m_records)) {
        if (r.solution == s)
            recorded.add(std::log10(r.conc), r.ph);
    }
}

void PhMeasurement::rebuildTable() {
    m_table.rows.clear();
    for (const PhRecord& r : std::as_const(m_records)) {
        QString tau = LabFormat::dash;
        // For these two the cell is a fixed text, not the stored fraction. The others show the
        // stored value as a percentage, or a dash if there is none.
        if (r.solution == PhSolution::hcl || r.solution == PhSolution::naoh)
            tau = QStringLiteral("≈ 100 %");
        else if (r.tauF)
            tau = LabFormat::percent(100 * *r.tauF);
        m_table.rows.append({PhSolutions::formula(r.solution), LabFormat::sci(2, r.conc),
                             LabFormat::fixed(2, r.ph), tau});
    }
}

// Must run after each change to the pH values, the parameters or the probe state, because the
// readouts and the marker hold copies.
void PhMeasurement::updateOutputs() {
    // Both ion concentrations follow the moving reading through the ionic product 1e-14: a
    // displayed pH of 3 gives 1e-3 and 1e-11 mol/L.
    const double h3o = std::pow(10.0, -m_displayedPh);
    m_readouts[rPh].value = m_displayedPh;
    m_readouts[rH3o].value = h3o;
    m_readouts[rHo].value = 1e-14 / h3o;
    // Uses the target pH, so this percentage is final at once while the displayed pH still
    // settles. An empty result leaves the readout without a value.
    const std::optional<double> tau = PhSolutions::tauF(solution(), std::pow(10.0, -m_truePh));
    m_readouts[rTau].value = tau ? std::optional<double>(100 * *tau) : std::nullopt;
    m_readouts[rConc].value = conc();
    m_readouts[rStability].text = stable() ? QStringLiteral("stable") : QStringLiteral("settling");
    LabMarker& marker = m_charts[0].markers[0];
    marker.x = std::log10(conc());
    marker.y = m_displayedPh;
    marker.label = LabFormat::fixed(2, m_displayedPh);
}

// Writes the kept records oldest first, with the tau fraction rounded to four significant digits
// or an empty Json value if absent. The records total counts each recording since the reset, so it
// can exceed the number of rows.
orva::Json PhMeasurement::experimentResults() const {
    orva::Json rows = orva::Json::array();
    for (const PhRecord& r : m_records) {
        rows.push_back(
            orva::Json{{"solution", (PhSolutions::name(r.solution)).toStdString()},
                       {"c", r.conc},
                       {"ph", r.ph},
                       {"tau_f", r.tauF ? resultNumber(roundSig(4, *r.tauF)) : orva::Json()}});
    }
    orva::Json out = orva::Json::object();
    out["rows"] = rows;
    out["records"] = m_recordCount;
    out["dilutions"] = m_dilutions;
    out["last_solution"] = (PhSolutions::name(solution())).toStdString();
    return out;
}

// Height runs from 1.25 raised to 0.2 immersed. During a rinse, e is the time since it began: the
// probe rises until 0.6 seconds and is lowered until 1.2. At e = 0.3 the eased fraction is 0.5 and
// the height 0.725. Both halves give 1.25 at e = 0.6, so the movement has no jump.
double PhMeasurement::probeHeight() const {
    if (!m_immersed)
        return 1.25 - 1.05 * LabMath::smoothstep(0, 1, m_travel);
    if (m_rinse <= 0)
        return 0.2;
    const double e = rinseSeconds - m_rinse;
    if (e < 0.6)
        return 0.2 + 1.05 * LabMath::smoothstep(0, 0.6, e);
    return 1.25 - 1.05 * LabMath::smoothstep(0.6, 1.2, e);
}

// The indicator colour follows the target pH, not the displayed one, so the liquid changes without
// waiting for the meter to settle.
quint32 PhMeasurement::liquidTarget() const {
    return boolValue(kUniversal) ? UniversalIndicator::colorAt(m_truePh) : plainLiquid;
}

// Rebuilds everything from the current state, so it also works in the middle of a run. m_view is
// assigned near the end, and placeProbe can't be called before that.
void PhMeasurement::buildScene(Scene3D& scene, MeshQuality quality) {
    scene.clear();
    sceneBuilt();
    LabKit::floor(scene);
    LabKit::blobShadow(*scene.root, 0.65, 0.65, 0, 0);
    LabKit::blobShadow(*scene.root, 0.6, 0.3, 1.55, 0.25);

    auto beaker = scene.root->add(Glassware::beaker(quality, {.id = QStringLiteral("beaker")}));
    BeakerLiquid liquid = Glassware::beakerLiquid(plainLiquid | 0xFF000000U, quality, 0x73 / 255.0);
    liquid.setLevel(0.55);
    beaker->add(liquid.node);

    LcdMeter meter = Furniture::lcdMeter(QStringLiteral("pH"), QStringLiteral("meter"));
    meter.place(1.55, 0, 0.25, {.yawDeg = -20});
    meter.attach(scene);
    // Added under the meter's root, so the position below is in the meter's own coordinates and
    // turns with it. Grey is the unlit state.
    auto lamp = meter.root->add(SceneNode::create(
        {.id = QStringLiteral("meter.stable"),
         .mesh = MeshBuilder::uvSphere(quality, 0.025, {.heightSeg = 6, .widthSeg = 10}),
         .material = KitLooks::glow(0xFF4B5563)}));
    lamp->setPosition(0.33, 1.28, 0.17);

    scene.root->add(Furniture::stand({-0.85, -0.35}, QStringLiteral("probe_stand"), {-0.85, -0.35},
                                     {.baseW = 0.9, .baseD = 0.7, .rodH = 2.8}));
    auto clamp = scene.root->add(Furniture::clamp(QStringLiteral("probe_clamp"), {-0.85, -0.35},
                                                  {0.15, 0.1}, probeHeight() + 1.6));

    const LabMaterial glass = KitLooks::glass();
    const LabMaterial dark = KitLooks::plastic(darkPlastic);
    // An empty parent for the four parts; moving this one node moves the whole probe.
    auto probe = scene.root->add(SceneNode::create({.id = QStringLiteral("probe")}));
    const auto part = [&](const char* id, MeshPtr mesh, const LabMaterial& look, double y) {
        probe
            ->add(SceneNode::create(
                {.id = QLatin1String(id), .mesh = std::move(mesh), .material = look}))
            ->setPosition(0, y, 0);
    };
    part("probe.bulb", MeshBuilder::uvSphere(quality, 0.075, {.heightSeg = 10, .widthSeg = 14}),
         glass, 0.075);
    part("probe.glass", MeshBuilder::cylinder(14, 1.2, 0.06, 0.06, {.q = quality}), glass, 0.075);
    part("probe.inner", MeshBuilder::cylinder(8, 1.1, 0.025, 0.025, {.q = quality}), dark, 0.12);
    part("probe.cap", MeshBuilder::cylinder(14, 0.2, 0.07, 0.07, {.q = quality}), dark, 1.275);

    // The points are sized here and filled by placeProbe. The scene and the view share the object,
    // so later changes to the points reach the drawing.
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
    // Bottles are appended in the order of PhSolutions::all, which updateScene uses to match an
    // index to its solution. They stand 0.8 apart starting at -1.6, so index 2 is at x = 0.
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

    // Starting with shown equal to the target and blend at 1 means a rebuilt scene shows the right
    // colour immediately, without a fade.
    const quint32 target = liquidTarget();
    m_view = std::make_unique<View>(View{.liquid = liquid,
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
    placeProbe();
}

// Dereferences m_view unchecked, so callers make sure it exists. The clamp stays 1.6 above the
// probe, the same offset as in buildScene.
void PhMeasurement::placeProbe() {
    View& v = *m_view;
    const double y = probeHeight();
    v.probe->setPosition(0.15, y, 0.1);
    v.clamp->setPosition(-0.85, y + 1.6, -0.35);
    // The cable starts at the top of the cap, 1.275 + 0.2 = 1.475 above the probe's origin. The
    // other end is a point in the meter's coordinates and has to be transformed, since the meter
    // is shifted and turned.
    cableBetween(v.cable->points, {0.15, y + 1.475, 0.1},
                 v.meter.root->local.transformPoint({0, 1.35, 0}), 0.4);
}

void PhMeasurement::updateScene(double dt) {
    if (!m_view)
        return;
    View& v = *m_view;
    const double a = animationDt(dt);
    placeProbe();

    const quint32 target = liquidTarget();
    // The shown colour differs from the target throughout a fade, so the test on blend keeps a
    // running fade from restarting each frame.
    if (target != v.shown && v.blend >= 1) {
        v.blendFrom = v.shown;
        v.blend = 0;
    }
    // A fade lasts 0.4 seconds of animation time: a step of 0.1 adds 0.25. With a zero step the
    // colour goes straight to the target.
    v.blend = a > 0 ? std::min(1.0, v.blend + a / 0.4) : 1.0;
    v.shown = v.blend < 1 ? mixColor(v.blendFrom, target, v.blend) : target;
    v.liquid.setColor(v.shown | 0xFF000000U, (v.shown >> 24) / 255.0);

    v.lamp->material = KitLooks::glow(stable() ? 0xFF22C55E : 0xFF4B5563);

    const PhSolution chosen = solution();
    // Heights are set for each bottle, so the previously chosen one sinks back when another is
    // raised by 0.12.
    for (int i = 0; i < v.bottles.size(); ++i) {
        const PhSolution s = PhSolutions::all[i];
        v.bottles[i]->setPosition(0.8 * i - 1.6, 0.08 + (s == chosen ? 0.12 : 0.0), -1.3);
        for (const SceneNodePtr& child : std::as_const(v.bottles[i]->children)) {
            // The cap is found by its id, built from the bottle's own. Its material is replaced by
            // an altered copy, which leaves the former material object untouched.
            if (child->id == QStringLiteral("bottle_") + PhSolutions::name(s) + ".cap" &&
                child->material) {
                child->material = child->material->copyWith(
                    {.emissive = bottleCap(s), .emissiveStrength = s == chosen ? 0.3 : 0.0});
            }
        }
    }

    if (labelsDue(dt))
        v.meter.value->text = LabFormat::fixed(2, m_displayedPh);
}

} // namespace orva::experiments
