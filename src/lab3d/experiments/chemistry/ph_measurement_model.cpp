/*
 * Simulates a pH-meter reading that drifts exponentially towards a computed true pH, and keeps the
 * measurements taken from it. Two values run side by side: the true pH jumps as soon as the
 * solution or concentration changes, while the displayed pH follows in advance. Actions and
 * parameter changes alter that state, and updateOutputs then copies it into the readouts and the
 * chart marker. The theory curve and the recorded dots depend on the chosen solution, so they are
 * rebuilt when it changes. Records of other solutions stay in the list and are only left off the
 * chart.
 */
#include "lab3d/experiments/chemistry/ph_measurement_model.h"

#include "core/json/json.h"
#include "core/json/json_qt.h"
#include "lab3d/experiments/chemistry/ph_measurement_scene.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_rounding.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace orva::experiments {

using namespace lab3d;

namespace {

// The values index m_readouts directly, so their order must match the list built in the
// constructor.
enum Readout { rPh, rH3o, rHo, rTau, rConc, rStability };
enum Series { sTheory, sRecorded };

const QString kSolution = QStringLiteral("solution");
const QString kConc = QStringLiteral("conc");
const QString kUniversal = QStringLiteral("universal_indicator");
const QString kRecord = QStringLiteral("record");
const QString kDilute = QStringLiteral("dilute");

// Serves both as the lower limit of the concentration parameter and as the floor below which
// canDilute refuses another tenfold step.
constexpr double minConc = 0.0001;

} // namespace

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
    // The x range is log10 of the concentration limits: 0.0001 gives -4 and 0.1 gives -1. A change
    // to those limits has to be made here and in rebuildTheory too.
    LabChart chart{.id = QStringLiteral("ph_vs_logc"),
                   .x = LabAxis{.label = QStringLiteral("log C"), .min = -4, .max = -1.0},
                   .y = LabAxis{.label = QStringLiteral("pH"), .max = 14.0}};
    // The order follows the Series enum. The capacity of 61 holds exactly the points rebuildTheory
    // adds.
    chart.series = {LabSeries(0xFF8590A8, LabSeriesStyle::dashed, 61),
                    LabSeries(0xFF0E6EF5, LabSeriesStyle::dots, maxRecords)};
    chart.markers = {LabMarker{.kind = LabMarkerKind::point}};
    chart.summary = [this](const LabTranslate& translate) {
        return translate(
            QStringLiteral("lab.ph-measurement.summary.ph_vs_logc"),
            {{QStringLiteral("solution"),
              translate(params()[0].optionKey(slug(), PhSolutions::name(solution())), {})},
             {QStringLiteral("ph"), LabFormat::fixed(2, m_displayedPh)},
             {QStringLiteral("c"), LabFormat::sci(2, conc())}});
    };
    m_charts = {chart};
    initialise();
    // m_charts has to be filled by now, because the two calls below write into its first chart.
    // The true pH also comes first, since updateOutputs derives the dissociation readout from it.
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
    // The rinse must have ended and the reading must lie within 0.01 of the true pH. The gap
    // shrinks by a factor e every 0.8 s, so a gap of 4 needs about 0.8 × ln 400 = 4.8 s before
    // recording is allowed.
    return m_immersed && m_rinse == 0 && std::abs(m_displayedPh - m_truePh) < 0.01;
}

bool PhMeasurement::canDilute() const {
    // The small relative slack lets a division that lands a rounding error below the minimum still
    // count as reaching it. From 0.01 two dilutions fit, to 0.001 and 0.0001; from 0.0005 none
    // does, as 0.00005 is below the floor.
    return conc() / 10 >= minConc * (1 - 1e-9);
}

QList<LabAction> PhMeasurement::actions() const {
    return {LabAction{.id = kRecord, .icon = QStringLiteral("playlist_add"), .enabled = stable()},
            LabAction{.id = kDilute, .icon = QStringLiteral("water_drop"), .enabled = canDilute()}};
}

void PhMeasurement::performAction(const QString& id) {
    // The conditions behind the enabled flags are tested again, so a call for a disabled action or
    // an unknown id returns without touching the outputs.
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

int PhMeasurement::currentStep() const {
    if (!m_immersed)
        return 0;
    if (m_records.isEmpty())
        return 1;
    // Step 2 lasts until there is at least one dilution and a second record, in either order.
    if (m_dilutions == 0 || m_records.size() < 2)
        return 2;
    return 3;
}

QString PhMeasurement::stateSummary(const LabTranslate& translate) const {
    return translate(
        QStringLiteral("lab.ph-measurement.summary.state"),
        {{QStringLiteral("solution"),
          translate(params()[0].optionKey(slug(), PhSolutions::name(solution())), {})},
         {QStringLiteral("ph"), LabFormat::fixed(2, m_displayedPh)},
         {QStringLiteral("stability"), translate(*m_readouts[rStability].textKey(slug()), {})}});
}

// The four entries line up with the indices 0 to 3 that currentStep returns.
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

CameraPreset PhMeasurement::thumbnailCamera() const {
    return cameraPreset().copyWith(
        {.target = Vec3{0.6, 0.6, 0}, .yawDeg = -15, .pitchDeg = 15, .distance = 4.48});
}

void PhMeasurement::prepareThumbnail() {
    reset();
    // Skips the dip and the settling time: the probe is down and the reading equals the true pH
    // that reset has just computed, so stable() holds at once. Setting these before reset would
    // lose them.
    m_travel = 1;
    m_immersed = true;
    m_displayedPh = m_truePh;
    updateOutputs();
}

// The flag is ignored, so either kind of reset clears the records, the counters and the one-time
// strong and weak comparison.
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

void PhMeasurement::advance(double dt) {
    if (m_immersed) {
        // The exact exponential is used instead of a linear step, so the result doesn't depend on
        // how time is sliced: two steps of 0.4 s leave the same gap as one of 0.8 s, about 37 % of
        // it. It keeps running during a rinse.
        m_displayedPh = m_truePh + (m_displayedPh - m_truePh) * std::exp(-dt / 0.8);
        if (m_rinse > 0) {
            m_rinse -= dt;
            // Clears the rounding residue as well as a negative remainder, because stable()
            // compares the timer with exactly zero.
            if (m_rinse <= 1e-9)
                m_rinse = 0;
        }
    } else {
        // Travel counts seconds and the dip takes one. The limit sits just under 1 so that many
        // small steps whose sum falls short by a rounding error still finish on time. Until then
        // the reading doesn't move.
        m_travel += dt;
        if (m_travel >= 0.999999999)
            m_immersed = true;
    }
    updateOutputs();
}

void PhMeasurement::rinse() {
    // Before the first immersion there is nothing to lift out, so the request is dropped. During a
    // rinse it starts the full time again.
    if (m_immersed)
        m_rinse = rinseSeconds;
}

void PhMeasurement::record() {
    const PhSolution s = solution();
    // Stores the two-decimal value the meter shows, so table, chart and results agree with what
    // was read. The dissociation degree is taken from the unrounded true pH instead.
    const double ph = LabFormat::fixed(2, m_displayedPh).toDouble();
    m_records.append(PhRecord{s, conc(), ph, PhSolutions::tauF(s, std::pow(10.0, -m_truePh))});
    // Only the latest 12 records are kept, but the counter goes on: after the 13th the list holds
    // 12 and m_recordCount is 13. That keeps isFinished from depending on the trimmed list.
    if (m_records.size() > maxRecords)
        m_records.removeFirst();
    ++m_recordCount;
    rebuildTable();
    syncRecorded();
    raise(QStringLiteral("recorded"), {{QStringLiteral("n"), QString::number(m_recordCount)}},
          LabEventLevel::success);
    // The comparison is announced once, until a reset clears the flag.
    if (m_strongVsWeak)
        return;
    // Looks for an hcl and a ch3cooh record at the same concentration, whichever was taken first.
    // The relative tolerance lets a value reached by dividing by ten match one that was set
    // directly.
    for (const PhRecord& strong : std::as_const(m_records)) {
        if (strong.solution != PhSolution::hcl)
            continue;
        for (const PhRecord& weak : std::as_const(m_records)) {
            if (weak.solution == PhSolution::ch3cooh &&
                std::abs(strong.conc - weak.conc) <= 1e-9 * strong.conc) {
                m_strongVsWeak = true;
                raise(QStringLiteral("strong_vs_weak"), {}, LabEventLevel::success);
                return;
            }
        }
    }
}

// The concentration is read back after setValue, so the true pH follows the stored value. The
// displayed pH is left alone and drifts from the old reading. The theory curve stays valid because
// it covers the whole concentration range.
void PhMeasurement::dilute() {
    setValue(kConc, conc() / 10);
    ++m_dilutions;
    m_truePh = AcidBase::phSolution(solution(), conc());
    rinse();
    raise(QStringLiteral("diluted"), {{QStringLiteral("c"), LabFormat::sci(2, conc())}});
}

void PhMeasurement::onLiveParamsChanged(const QStringList& keys) {
    if (keys.contains(kSolution) || keys.contains(kConc))
        m_truePh = AcidBase::phSolution(solution(), conc());
    // A new solution also needs the probe rinsed, another curve and another selection of dots; a
    // new concentration alone only moves the true pH.
    if (keys.contains(kSolution)) {
        rinse();
        rebuildTheory();
        syncRecorded();
    }
    updateOutputs();
}

void PhMeasurement::rebuildTheory() {
    LabSeries& theory = m_charts[0].series[sTheory];
    theory.clear();
    const PhSolution s = solution();
    // Sixty steps of 0.05 cover -4 to -1 with both ends included. For example, i = 20 gives x =
    // -3, which is 0.001 mol/L.
    for (int i = 0; i <= 60; ++i) {
        const double x = -4 + 0.05 * i;
        theory.add(x, AcidBase::phSolution(s, std::pow(10.0, x)));
    }
}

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
        // Strong acid and base get a fixed text whatever tauF holds. The others show their stored
        // degree as a percentage, or a dash when there is none.
        if (r.solution == PhSolution::hcl || r.solution == PhSolution::naoh)
            tau = QStringLiteral("≈ 100 %");
        else if (r.tauF)
            tau = LabFormat::percent(100 * *r.tauF);
        m_table.rows.append({PhSolutions::formula(r.solution), LabFormat::sci(2, r.conc),
                             LabFormat::fixed(2, r.ph), tau});
    }
}

void PhMeasurement::updateOutputs() {
    // The ion concentrations come from the displayed pH and so drift with it, while the degree
    // below uses the true pH and jumps at once. A reading of 3 gives 1e-3 for H₃O⁺ and 1e-14 /
    // 1e-3 = 1e-11 for HO⁻.
    const double h3o = std::pow(10.0, -m_displayedPh);
    m_readouts[rPh].value = m_displayedPh;
    m_readouts[rH3o].value = h3o;
    m_readouts[rHo].value = 1e-14 / h3o;
    const std::optional<double> tau = PhSolutions::tauF(solution(), std::pow(10.0, -m_truePh));
    m_readouts[rTau].value = tau ? std::optional<double>(100 * *tau) : std::nullopt;
    m_readouts[rConc].value = conc();
    m_readouts[rStability].text = stable() ? QStringLiteral("stable") : QStringLiteral("settling");
    LabMarker& marker = m_charts[0].markers[0];
    // The logarithm needs a positive concentration, which the parameter's minimum provides.
    marker.x = std::log10(conc());
    marker.y = m_displayedPh;
    marker.label = LabFormat::fixed(2, m_displayedPh);
}

orva::Json PhMeasurement::experimentResults() const {
    orva::Json rows = orva::Json::array();
    for (const PhRecord& r : m_records) {
        // The degree is exported as a fraction with four significant digits, not as the percentage
        // used in the table. Rows stop at the 12 kept records, whereas the count below includes
        // the dropped ones.
        rows.push_back(
            orva::Json{{"solution", PhSolutions::name(r.solution)},
                       {"c", r.conc},
                       {"ph", r.ph},
                       {"tau_f", r.tauF ? resultNumber(roundSig(4, *r.tauF)) : orva::Json()}});
    }
    orva::Json out = orva::Json::object();
    out["rows"] = rows;
    out["records"] = m_recordCount;
    out["dilutions"] = m_dilutions;
    out["last_solution"] = PhSolutions::name(solution());
    return out;
}

} // namespace orva::experiments
