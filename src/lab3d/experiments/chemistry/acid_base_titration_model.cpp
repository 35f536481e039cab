/*
 * Runs the titration as a function of one number, the added base volume, from which pH, indicator
 * state, readouts and chart markers are recomputed. Both the timed run (advance) and the slider
 * (scrubTo) end in moveTo, which raises events and extends the curves when the volume grows.
 * resetState must come before either, since it copies the parameters into members and derives the
 * equivalence volume, range and sampling step from them. The charts keep the furthest volume
 * reached, while the readouts follow the current one.
 */
#include "lab3d/experiments/chemistry/acid_base_titration_model.h"

#include "core/json/json.h"
#include "core/json/json_qt.h"
#include "lab3d/experiments/chemistry/acid_base_titration_scene.h"
#include "lab3d/experiments/kit/acid_base.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_rounding.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orva::experiments {

using namespace lab3d;

namespace {

// Indexes into m_readouts, so the order must match the list built in the constructor.
enum Readout { rPh, rVb, rVeq, rNoh, rColor, rStage };
enum Chart { cPh, cDerivative };
// Indexes into the markers of the pH curve only. The derivative chart has a single marker and is
// addressed with a plain 0.
enum PhMarker { mVe, mPhE, mPka };

const QString kAcid = QStringLiteral("acid");
const QString kCa = QStringLiteral("ca");
const QString kVa = QStringLiteral("va");
const QString kCb = QStringLiteral("cb");
const QString kFlow = QStringLiteral("flow");
const QString kIndicator = QStringLiteral("indicator");
const QString kStrong = QStringLiteral("strong");
const QString kWeak = QStringLiteral("weak");

// Tolerance in mL for volume comparisons, so that rounding in a product such as m_k * m_dv cannot
// lose a sample or keep the run from ending.
constexpr double eps = 1e-9;

QString textKey(const QString& name) {
    return QStringLiteral("lab.acid-base-titration.text.") + name;
}

} // namespace

// Entries marked live are read from the parameter store whenever they are needed, while the others
// are copied into members by resetState. The minimums of cb and flow lie above zero because
// resetState divides by both.
const QList<LabParam>& AcidBaseTitration::parameterList() {
    static const QList<LabParam> list{
        LabParam{.key = kAcid,
                 .kind = LabParamKind::choice,
                 .defaultValue = kWeak,
                 .options = QStringList{kStrong, kWeak}},
        LabParam{.key = kCa,
                 .defaultValue = 0.1,
                 .min = 0.01,
                 .max = 0.2,
                 .step = 0.01,
                 .unit = QStringLiteral("mol/L"),
                 .decimals = 2},
        LabParam{.key = kVa,
                 .defaultValue = 20.0,
                 .min = 10.0,
                 .max = 50.0,
                 .step = 1.0,
                 .unit = QStringLiteral("mL")},
        LabParam{.key = kCb,
                 .defaultValue = 0.1,
                 .min = 0.01,
                 .max = 0.2,
                 .step = 0.01,
                 .unit = QStringLiteral("mol/L"),
                 .decimals = 2},
        LabParam{.key = kFlow,
                 .defaultValue = 0.5,
                 .min = 0.1,
                 .max = 2.0,
                 .step = 0.1,
                 .unit = QStringLiteral("mL/s"),
                 .decimals = 1,
                 .live = true},
        LabParam{.key = kIndicator,
                 .kind = LabParamKind::choice,
                 .defaultValue = QStringLiteral("phenolphthalein"),
                 .options = QStringList{QStringLiteral("phenolphthalein"), QStringLiteral("bbt"),
                                        QStringLiteral("helianthine")},
                 .live = true},
    };
    return list;
}

// The values given here are starting contents; resetState replaces the volume limits and the
// computed readouts.
AcidBaseTitration::AcidBaseTitration()
    : m_readouts{
          LabReadout{.key = QStringLiteral("ph"), .decimals = 2, .primary = true, .value = 7.0},
          LabReadout{.key = QStringLiteral("vb"),
                     .unit = QStringLiteral("mL"),
                     .decimals = 2,
                     .primary = true,
                     .value = 0.0},
          LabReadout{.key = QStringLiteral("v_eq"),
                     .unit = QStringLiteral("mL"),
                     .decimals = 2,
                     .value = 20.0},
          LabReadout{.key = QStringLiteral("n_oh"),
                     .unit = QStringLiteral("mmol"),
                     .decimals = 3,
                     .value = 0.0},
          LabReadout{.key = QStringLiteral("color"),
                     .decimals = 2,
                     .format = LabValueFormat::text,
                     .text = QStringLiteral("colorless")},
          LabReadout{.key = QStringLiteral("stage"),
                     .decimals = 2,
                     .format = LabValueFormat::text,
                     .text = QStringLiteral("before_eq")},
      }
    , m_scrubber{.key = QStringLiteral("vb"),
                 .min = 0,
                 .max = 40,
                 .step = 0.1,
                 .unit = QStringLiteral("mL"),
                 .value = 0} {
    const auto volumeAxis = [] {
        return LabAxis{.label = QStringLiteral("V_b"), .unit = QStringLiteral("mL"), .max = 40.0};
    };
    LabChart curve{.id = QStringLiteral("ph_curve"),
                   .x = volumeAxis(),
                   .y = LabAxis{.label = QStringLiteral("pH"), .max = 14.0}};
    curve.series = {LabSeries(0xFF0E6EF5)};
    curve.markers = {
        LabMarker{.kind = LabMarkerKind::vLine, .label = QStringLiteral("V_E"), .visible = false},
        LabMarker{.kind = LabMarkerKind::hLine, .label = QStringLiteral("pH_E"), .visible = false},
        LabMarker{.kind = LabMarkerKind::point, .label = QStringLiteral("pKa"), .visible = false}};
    LabChart derivative{
        .id = QStringLiteral("derivative"),
        .x = volumeAxis(),
        .y = LabAxis{.label = QStringLiteral("dpH/dV"), .unit = QStringLiteral("mL\u207B\u00B9")}};
    derivative.series = {LabSeries(0xFFF2650A)};
    derivative.markers = {
        LabMarker{.kind = LabMarkerKind::vLine, .label = QStringLiteral("V_E"), .visible = false}};
    m_charts = {curve, derivative};
    // Both charts share one summary text. The lambda reads m_ve and m_phE when it is called, so
    // the text follows later resets, but its captured pointer ties every copy of a chart to the
    // lifetime of this object.
    for (LabChart& chart : m_charts) {
        chart.summary = [this](const LabTranslate& translate) {
            return translate(QStringLiteral("lab.acid-base-titration.summary.ph_curve"),
                             {{QStringLiteral("veq"), LabFormat::fixed(2, m_ve)},
                              {QStringLiteral("phe"), LabFormat::fixed(2, m_phE)}});
        };
    }
    // Comes last, when readouts, charts and scrubber are filled in. From this constructor virtual
    // calls reach this class's overrides, which they would not do from a base constructor.
    initialise();
}

// Defined here because the unique_ptr member needs the complete view type to delete it, and the
// header only declares that type.
AcidBaseTitration::~AcidBaseTitration() = default;

QStringList AcidBaseTitration::summaryReadoutKeys() const {
    return {QStringLiteral("v_eq"), QStringLiteral("ph"), QStringLiteral("vb")};
}

// Depends on the members copied by resetState, not on the live parameter values, so a whole run
// uses one set of concentrations.
double AcidBaseTitration::phAt(double v) const {
    return AcidBase::phTitration(m_strong, m_ca, m_cb, m_va, v);
}

// Central difference over 0.1 mL. Near zero the left end is cut off at 0, so at v = 0 the slope is
// taken from 0 to 0.05 mL, and dividing by the actual width b - a keeps it correct.
double AcidBaseTitration::derivativeAt(double v) const {
    const double a = std::max(0.0, v - 0.05);
    const double b = v + 0.05;
    return (phAt(b) - phAt(a)) / (b - a);
}

QString AcidBaseTitration::colorName(double fraction) const {
    return TitrationIndicators::colorName(TitrationIndicators::parse(choiceValue(kIndicator)),
                                          fraction);
}

// Treats 0.05 mL either side of equivalence as being at it: with m_ve = 20 that is about 19.95 to
// 20.05 mL. The returned names also serve as suffixes of translation keys in stateSummary.
QString AcidBaseTitration::titrationStage() const {
    if (m_vb < m_ve - 0.05)
        return QStringLiteral("before_eq");
    if (m_vb <= m_ve + 0.05)
        return QStringLiteral("at_eq");
    return QStringLiteral("after_eq");
}

bool AcidBaseTitration::isFinished() const {
    return m_vb >= m_vmax - eps;
}

// Gives 0 only for an untouched run; scrubbing back to zero after time has passed gives 1 or 2
// instead. The last step starts 1 mL before equivalence, so at 19 mL when m_ve is 20.
int AcidBaseTitration::currentStep() const {
    if (simTime() == 0 && m_vb == 0)
        return 0;
    return m_vb >= m_ve - 1 ? 2 : 1;
}

void AcidBaseTitration::scrubTo(double value) {
    // A NaN would pass through std::clamp unchanged and end up in the volume, the pH and the
    // readouts, so non-finite input is dropped and the state stays as it was.
    if (!std::isfinite(value))
        return;
    moveTo(std::clamp(value, 0.0, m_vmax));
    checkFinished();
    refreshLabels();
}

QString AcidBaseTitration::stateSummary(const LabTranslate& translate) const {
    return translate(QStringLiteral("lab.acid-base-titration.summary.state"),
                     {{QStringLiteral("ph"), LabFormat::fixed(2, m_ph)},
                      {QStringLiteral("vb"), LabFormat::fixed(2, m_vb)},
                      {QStringLiteral("stage"), translate(textKey(titrationStage()), {})}});
}

QStringList AcidBaseTitration::defaultStepsAr() const {
    return {QStringLiteral("اختر المحلول المناسب"), QStringLiteral("أضف تدريجيًا المحلول المعايِر"),
            QStringLiteral("راقب تغيّر pH ولون الكاشف")};
}

CameraPreset AcidBaseTitration::cameraPreset() const {
    return CameraPreset{.target = {0.7, 3.0, -0.2},
                        .yawDeg = -15,
                        .pitchDeg = 10,
                        .distance = 10.2,
                        .fovDeg = 40,
                        .minYawDeg = -60,
                        .maxYawDeg = 60,
                        .minPitchDeg = 5,
                        .maxPitchDeg = 35};
}

CameraPreset AcidBaseTitration::thumbnailCamera() const {
    return cameraPreset().copyWith(
        {.target = Vec3{0.6, 2.3, -0.2}, .yawDeg = -22, .distance = 8.4});
}

// Stops 0.6 mL past equivalence, so the sampled curve includes the jump and the equivalence
// markers show. For a small m_ve the clamp in scrubTo shortens this: with m_ve = 0.5 the range
// ends at 1 mL.
void AcidBaseTitration::prepareThumbnail() {
    reset();
    scrubTo(m_ve + 0.6);
}

void AcidBaseTitration::resetState(bool) {
    m_strong = choiceValue(kAcid) == kStrong;
    m_ca = numberValue(kCa);
    m_va = numberValue(kVa);
    m_cb = numberValue(kCb);
    // Equal amounts of acid and base: 0.1 mol/L * 20 mL / 0.1 mol/L = 20 mL. Everything below
    // builds on this value, so the parameters are copied first.
    m_ve = m_ca * m_va / m_cb;
    // The range is twice the equivalence volume, capped at 150 mL. When m_ve exceeds 150 the run
    // ends before equivalence and its markers stay hidden.
    m_vmax = std::min(2 * m_ve, 150.0);
    // Time to pour 2 * m_ve at the set flow, relative to 40 s and never below 1. For 20 mL at 0.5
    // mL/s that is 80 / 40 = 2. A live change of flow leaves it as it is until the next reset.
    m_timeScale = std::max(1.0, 2 * m_ve / numberValue(kFlow) / 40);

    m_vb = m_vReached = 0;
    m_ph = phAt(0);
    m_fraction =
        TitrationIndicators::fraction(TitrationIndicators::parse(choiceValue(kIndicator)), m_ph);
    m_phE = phAt(m_ve);
    // A half-neutralised weak acid holds about as much acid as conjugate base, so its pH lies
    // close to the pKa. A strong acid has no such point and the value stays empty.
    m_phHalf = m_strong ? std::nullopt : std::optional<double>(phAt(m_ve / 2));

    for (LabChart& chart : m_charts) {
        chart.series[0].clear();
        chart.x.max = m_vmax;
    }
    // Grid step of the curve: 0.2 mL for m_ve = 20, giving 200 steps over 40 mL. The floor of 0.1
    // mL applies when m_ve is below 10.
    m_dv = std::max(0.1, m_ve / 100);
    // The point at volume 0 is added below, so the grid goes on from index 1, and the last-sample
    // pair must describe that same point for refine to start from it.
    m_k = 1;
    m_lastV = 0;
    m_lastPh = m_ph;
    addPoint(0, m_ph);
    m_charts[cDerivative].y.max.reset();

    LabChart& curve = m_charts[cPh];
    curve.markers[mVe].x = m_ve;
    curve.markers[mPhE].y = m_phE;
    curve.markers[mPka].x = m_ve / 2;
    // The 0 used for a strong acid is never displayed, because updateMarkers keeps this marker
    // hidden in that case.
    curve.markers[mPka].y = m_phHalf.value_or(0);
    m_charts[cDerivative].markers[0].x = m_ve;
    updateMarkers();

    m_scrubber.max = m_vmax;
    m_scrubber.value = 0;
    updateReadouts();
    // The model also works with no view attached. When there is one, its drops and flashes from
    // the previous run are discarded.
    if (m_view) {
        m_view->shownVolume = 0;
        m_view->dropCredit = 0;
        m_view->drops.clear();
        m_view->flashes.clear();
    }
    if (m_ve > buretteVolume) {
        raise(QStringLiteral("veq_large"), {{QStringLiteral("veq"), LabFormat::fixed(2, m_ve)}},
              LabEventLevel::warning);
    }
}

void AcidBaseTitration::advance(double dt) {
    // Within 1 mL of equivalence the flow falls to a quarter, which resolves the steep jump in
    // finer steps: at 0.5 mL/s and dt = 0.1, 0.0125 mL instead of 0.05. The choice uses the volume
    // before the step.
    const double speed = std::abs(m_vb - m_ve) < 1 ? 0.25 : 1.0;
    moveTo(std::min(m_vb + numberValue(kFlow) * speed * dt, m_vmax));
}

// Expects x already limited to 0..m_vmax, as both callers do. Moving backwards updates the state
// but raises no events and adds no samples.
void AcidBaseTitration::moveTo(double x) {
    const double previous = m_vb;
    m_vb = x;
    m_ph = phAt(x);
    const double f =
        TitrationIndicators::fraction(TitrationIndicators::parse(choiceValue(kIndicator)), m_ph);
    if (x > previous) {
        if (!m_strong && crossedUp(previous, x, m_ve / 2)) {
            raise(QStringLiteral("half_eq"),
                  {{QStringLiteral("ph"), LabFormat::fixed(2, m_phHalf.value_or(0))}});
        }
        if (crossedUp(previous, x, m_ve - 1))
            raise(QStringLiteral("near_eq"));
        if (crossedUp(previous, x, m_ve)) {
            raise(QStringLiteral("equivalence"),
                  {{QStringLiteral("veq"), LabFormat::fixed(2, m_ve)},
                   {QStringLiteral("ph"), LabFormat::fixed(2, m_phE)}},
                  LabEventLevel::success);
        }
        // m_fraction must still hold the value from before the move here, which is why it is
        // assigned only after this block. The message names the colour for the new fraction f.
        if (crossedUp(m_fraction, f, 0.5)) {
            raise(QStringLiteral("color_change"),
                  {{QStringLiteral("color"), textKey(colorName(f))}}, LabEventLevel::success);
        }
        // Compares the number of whole burette fillings before and after: going from 49.9 to 50.1
        // mL moves it from 0 to 1. One long jump over several fillings raises a single event, and
        // arriving at the end of the range raises none.
        if (std::floor(x / buretteVolume) > std::floor(previous / buretteVolume) &&
            x < m_vmax - eps)
            raise(QStringLiteral("refill"));
        sampleUpTo(x);
    }
    m_fraction = f;
    // Must precede updateMarkers, which reads it. As a maximum it keeps the markers visible when
    // the volume is scrubbed back.
    m_vReached = std::max(m_vReached, x);
    m_scrubber.value = x;
    updateMarkers();
    updateReadouts();
}

// m_k persists between calls, so going back and forward again over a sampled stretch adds nothing
// twice. Volumes are computed as m_k * m_dv rather than summed, which avoids accumulating rounding
// error.
void AcidBaseTitration::sampleUpTo(double x) {
    while (m_k * m_dv <= x + eps) {
        if (m_k * m_dv > m_vmax + eps)
            break;
        addSample(m_k * m_dv);
        ++m_k;
    }
    // The range need not be a multiple of m_dv, so the end point is added separately. The test on
    // m_lastV prevents a duplicate when the grid already landed there or the end is reached again.
    if (x >= m_vmax - eps && m_lastV < m_vmax - eps)
        addSample(m_vmax);
}

void AcidBaseTitration::addSample(double v) {
    const double p = phAt(v);
    // Intermediate points go in before the new one, because the series is filled in order of
    // increasing volume.
    refine(m_lastV, m_lastPh, v, p, 0);
    addPoint(v, p);
    m_lastV = v;
    m_lastPh = p;
}

// Halves an interval while the pH differs by more than 0.25 across it, adding at most 15 inner
// points (1 + 2 + 4 + 8) over four levels. Flat stretches thus stay sparse and the jump gets
// dense. Left half, midpoint, right half is the order that keeps volumes ascending.
void AcidBaseTitration::refine(double a, double pa, double b, double pb, int depth) {
    if (depth >= 4 || std::abs(pb - pa) <= 0.25)
        return;
    const double m = (a + b) / 2;
    const double pm = phAt(m);
    refine(a, pa, m, pm, depth + 1);
    addPoint(m, pm);
    refine(m, pm, b, pb, depth + 1);
}

void AcidBaseTitration::addPoint(double v, double p) {
    m_charts[cPh].series[0].add(v, p);
    m_charts[cDerivative].series[0].add(v, derivativeAt(v));
}

void AcidBaseTitration::updateMarkers() {
    const bool pastEq = m_vReached >= m_ve;
    LabChart& curve = m_charts[cPh];
    curve.markers[mVe].visible = pastEq;
    curve.markers[mPhE].visible = pastEq;
    curve.markers[mPka].visible = !m_strong && m_vReached >= m_ve / 2;
    m_charts[cDerivative].markers[0].visible = pastEq;
}

void AcidBaseTitration::updateReadouts() {
    m_readouts[rPh].value = m_ph;
    m_readouts[rVb].value = m_vb;
    m_readouts[rVeq].value = m_ve;
    // mol/L times mL gives mmol directly: 0.1 * 20 = 2 mmol.
    m_readouts[rNoh].value = m_cb * m_vb;
    m_readouts[rColor].text = colorName(m_fraction);
    m_readouts[rStage].text = titrationStage();
}

void AcidBaseTitration::onLiveParamsChanged(const QStringList& keys) {
    // A new indicator changes the fraction but not the pH. It is recomputed before updateReadouts,
    // which would otherwise pair the new indicator's colours with the old fraction. No colour
    // event is raised, since moveTo is not involved.
    if (keys.contains(kIndicator)) {
        m_fraction = TitrationIndicators::fraction(
            TitrationIndicators::parse(choiceValue(kIndicator)), m_ph);
    }
    updateReadouts();
}

orva::Json AcidBaseTitration::experimentResults() const {
    orva::Json out = orva::Json::object();
    out["acid"] = choiceValue(kAcid);
    out["indicator"] = choiceValue(kIndicator);
    out["c_a"] = m_ca;
    out["v_a"] = m_va;
    out["c_b"] = m_cb;
    out["v_eq_ml"] = resultNumber(roundTo(2, m_ve));
    out["ph_eq"] = resultNumber(roundTo(2, m_phE));
    // The key is written for a strong acid too, with a default-constructed Json in place of a
    // number.
    out["ph_half_eq"] = m_phHalf ? resultNumber(roundTo(2, *m_phHalf)) : orva::Json();
    out["vb_ml"] = resultNumber(roundTo(2, m_vb));
    // The pH at the current volume, so after scrubbing back it is not the pH at the furthest point
    // reached.
    out["ph_final"] = resultNumber(roundTo(2, m_ph));
    return out;
}

} // namespace orva::experiments
