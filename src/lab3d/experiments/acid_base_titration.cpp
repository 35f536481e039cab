/*
 * Simulates pouring a base of known concentration into an acid and draws the pH curve, its slope
 * and a 3D bench. The whole state follows from the poured volume m_vb: resetState derives the
 * equivalence volume and chart grid from the parameters, then running (advance) and scrubbing
 * (scrubTo) both go through moveTo, which recomputes the pH, raises events, samples the curves and
 * refreshes markers and readouts. The scene merely reads this state: buildScene creates the view,
 * and updateScene compares the volume with the one it last showed to decide on drops, liquid level
 * and colour.
 */
#include "lab3d/experiments/acid_base_titration.h"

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
#include <array>
#include <cmath>

namespace orva::experiments {

using namespace lab3d;

namespace {

// Indexes into m_readouts, so the order must match the list built in the constructor.
enum Readout { rPh, rVb, rVeq, rNoh, rColor, rStage };
enum Chart { cPh, cDerivative };
// Indexes into the markers of the pH chart. The derivative chart has a single marker, addressed as
// 0.
enum PhMarker { mVe, mPhE, mPka };

const QString kAcid = QStringLiteral("acid");
const QString kCa = QStringLiteral("ca");
const QString kVa = QStringLiteral("va");
const QString kCb = QStringLiteral("cb");
const QString kFlow = QStringLiteral("flow");
const QString kIndicator = QStringLiteral("indicator");
const QString kStrong = QStringLiteral("strong");
const QString kWeak = QStringLiteral("weak");

// Tolerance in mL for volume comparisons, so that rounding in k * step does not skip a grid point
// or the end of the run.
constexpr double eps = 1e-9;
// Capacity in mL; pouring more than this counts as a refill in moveTo and wraps the drawn level in
// updateScene.
constexpr double buretteVolume = 50;
constexpr quint32 dropColor = 0x998B7CF0; // 0xFF8B7CF0 at alpha 0.6
constexpr double beakerBase = 0.12;
constexpr double degToRad = 3.14159265358979323846 / 180;

QString textKey(const QString& name) {
    return QStringLiteral("lab.acid-base-titration.text.") + name;
}

} // namespace

// Handles to the scene parts that change from frame to frame. It exists once buildScene has run,
// so code that can run earlier tests m_view first.
struct AcidBaseTitration::View {
    Burette burette;
    BeakerLiquid liquid;
    LcdMeter meter;
    ParticleSwarm drops;
    ParticleSwarm flashes;
    std::array<SceneNodePtr, 3> ripples;
    // Seconds since each ripple started; infinity marks one that has not been used yet.
    std::array<double, 3> rippleAges;
    std::shared_ptr<Label3D> acidLabel;
    // Poured volume at the last updateScene; the difference to m_vb is what still has to be shown
    // as drops.
    double shownVolume = 0;
    // Drops owed to the picture, one per 0.05 mL poured.
    double dropCredit = 0;
    // Drops that may be released now; it refills with animation time and so limits the rate.
    double spawnBudget = 0;
    // World height of the liquid surface, where drops land and ripples lie.
    double surface = 0;
};

// The acid, its concentration and volume and the base concentration are copied into members by
// resetState, so a change needs a reset to act. The two live entries do not: advance reads the
// flow at each step, and onLiveParamsChanged recomputes the colour.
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
    // The 40 mL end matches the defaults (twice 0.1 * 20 / 0.1 = 20 mL); resetState replaces it
    // with the real end of the run.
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
    for (LabChart& chart : m_charts) {
        // Reads m_ve and m_phE when called, so the text follows the latest reset. The captured
        // this ties the chart to this object.
        chart.summary = [this](const LabTranslate& translate) {
            return translate(QStringLiteral("lab.acid-base-titration.summary.ph_curve"),
                             {{QStringLiteral("veq"), LabFormat::fixed(2, m_ve)},
                              {QStringLiteral("phe"), LabFormat::fixed(2, m_phE)}});
        };
    }
    initialise();
}

AcidBaseTitration::~AcidBaseTitration() = default;

QStringList AcidBaseTitration::summaryReadoutKeys() const {
    return {QStringLiteral("v_eq"), QStringLiteral("ph"), QStringLiteral("vb")};
}

// A pure function of the volume and the values cached by resetState. Nothing is integrated, so
// scrubbing to a volume gives the same pH as pouring up to it.
double AcidBaseTitration::phAt(double v) const {
    return AcidBase::phTitration(m_strong, m_ca, m_cb, m_va, v);
}

// Difference quotient over 0.05 mL on both sides. Near zero the left end is held at 0 and the
// width shrinks with it: v = 0.02 uses 0 to 0.07 and divides by 0.07. For v >= 0 the width is at
// least 0.05, so the division is defined.
double AcidBaseTitration::derivativeAt(double v) const {
    const double a = std::max(0.0, v - 0.05);
    const double b = v + 0.05;
    return (phAt(b) - phAt(a)) / (b - a);
}

QString AcidBaseTitration::colorName(double fraction) const {
    return TitrationIndicators::colorName(TitrationIndicators::parse(choiceValue(kIndicator)),
                                          fraction);
}

// Equivalence is a band of 0.05 mL on both sides, since a step rarely lands on it exactly: with
// m_ve = 20, 19.97 is at_eq and 20.06 is after_eq.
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

// The first step lasts while nothing has run or been poured; scrubbing back to 0 after a run gives
// step 1, not 0. The last step starts 1 mL before equivalence, where moveTo raises near_eq.
int AcidBaseTitration::currentStep() const {
    if (simTime() == 0 && m_vb == 0)
        return 0;
    return m_vb >= m_ve - 1 ? 2 : 1;
}

void AcidBaseTitration::scrubTo(double value) {
    // std::clamp would let a NaN through, and it would then spread to the pH and the charts.
    if (!std::isfinite(value))
        return;
    moveTo(std::clamp(value, 0.0, m_vmax));
    // Has to follow moveTo, because isFinished looks at the new volume.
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

// Resets first so that m_ve belongs to the current parameters, then stops just past equivalence,
// where the markers are visible. For a very small m_ve, scrubTo limits the target: 0.5 mL would
// ask for 1.1 and get 1.0.
void AcidBaseTitration::prepareThumbnail() {
    reset();
    scrubTo(m_ve + 0.6);
}

// Order matters here: phAt needs the cached concentrations, the markers need m_ve and its pH
// values, and the first chart point must come after the series are cleared.
void AcidBaseTitration::resetState(bool) {
    m_strong = choiceValue(kAcid) == kStrong;
    m_ca = numberValue(kCa);
    m_va = numberValue(kVa);
    m_cb = numberValue(kCb);
    // Equal amounts of acid and base, in mL because m_va is in mL: 0.1 * 20 / 0.1 = 20. The
    // parameter minimum of 0.01 keeps the divisor above zero.
    m_ve = m_ca * m_va / m_cb;
    // The run goes to twice the equivalence volume but not past 150 mL. With 0.2 mol/L, 50 mL and
    // 0.01 mol/L, m_ve is 1000 mL, so the run ends before equivalence.
    m_vmax = std::min(2 * m_ve, 150.0);
    // Time needed to pour twice m_ve at the set flow, relative to 40 s and at least 1. The
    // defaults give 40 / 0.5 / 40 = 2.
    m_timeScale = std::max(1.0, 2 * m_ve / numberValue(kFlow) / 40);

    m_vb = m_vReached = 0;
    m_ph = phAt(0);
    // Starting from the fraction at volume 0 keeps the first moveTo from seeing a colour change
    // that did not happen.
    m_fraction =
        TitrationIndicators::fraction(TitrationIndicators::parse(choiceValue(kIndicator)), m_ph);
    m_phE = phAt(m_ve);
    // Half-equivalence is kept for the weak acid alone; an empty value becomes a null result in
    // experimentResults.
    m_phHalf = m_strong ? std::nullopt : std::optional<double>(phAt(m_ve / 2));

    for (LabChart& chart : m_charts) {
        chart.series[0].clear();
        chart.x.max = m_vmax;
    }
    // A hundredth of m_ve, at least 0.1 mL: 20 mL gives steps of 0.2, 5 mL gives 0.1. This bounds
    // the regular grid to about 200 points however large m_ve is.
    m_dv = std::max(0.1, m_ve / 100);
    // Grid point 0 is added directly below, so sampling continues with number 1.
    m_k = 1;
    m_lastV = 0;
    m_lastPh = m_ph;
    addPoint(0, m_ph);
    m_charts[cDerivative].y.max.reset();

    LabChart& curve = m_charts[cPh];
    curve.markers[mVe].x = m_ve;
    curve.markers[mPhE].y = m_phE;
    curve.markers[mPka].x = m_ve / 2;
    curve.markers[mPka].y = m_phHalf.value_or(0);
    m_charts[cDerivative].markers[0].x = m_ve;
    updateMarkers();

    m_scrubber.max = m_vmax;
    m_scrubber.value = 0;
    updateReadouts();
    // A reset may come before the scene is built. Setting the shown volume to 0 as well keeps the
    // next updateScene from seeing a jump.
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
    const double speed = std::abs(m_vb - m_ve) < 1 ? 0.25 : 1.0;
    moveTo(std::min(m_vb + numberValue(kFlow) * speed * dt, m_vmax));
}

// The single place where the volume changes after a reset. Moving up raises the events passed on
// the way and extends the curves; moving back just updates the values, so the curve already drawn
// stays.
void AcidBaseTitration::moveTo(double x) {
    const double previous = m_vb;
    m_vb = x;
    m_ph = phAt(x);
    // Kept apart from m_fraction until the end, because the colour event below compares the old
    // fraction with the new one.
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
        if (crossedUp(m_fraction, f, 0.5)) {
            raise(QStringLiteral("color_change"),
                  {{QStringLiteral("color"), textKey(colorName(f))}}, LabEventLevel::success);
        }
        // Counts emptied burettes: 49.9 to 50.1 goes from 0 to 1 and asks for a refill. A jump
        // over several raises it once, and reaching the end of the run exactly raises none.
        if (std::floor(x / buretteVolume) > std::floor(previous / buretteVolume) &&
            x < m_vmax - eps)
            raise(QStringLiteral("refill"));
        sampleUpTo(x);
    }
    m_fraction = f;
    // Highest volume since the reset. Markers depend on it, so they stay visible after scrubbing
    // back.
    m_vReached = std::max(m_vReached, x);
    m_scrubber.value = x;
    updateMarkers();
    updateReadouts();
}

// Adds the grid points up to x that are still missing. m_k persists between calls, so going back
// and forth does not sample a volume twice. With steps of 0.2, a jump from 0 to 0.5 adds 0.2 and
// 0.4 and leaves m_k at 3. Multiplying instead of summing keeps rounding errors from building up.
void AcidBaseTitration::sampleUpTo(double x) {
    while (m_k * m_dv <= x + eps) {
        if (m_k * m_dv > m_vmax + eps)
            break;
        addSample(m_k * m_dv);
        ++m_k;
    }
    // The end may fall between grid points: m_ve = 160 gives steps of 1.6, whose last point is
    // 148.8, so 150 is added here. The test on m_lastV prevents a second point at the same place.
    if (x >= m_vmax - eps && m_lastV < m_vmax - eps)
        addSample(m_vmax);
}

// Fills the gap since the previous sample before adding the new one, so volumes enter the series
// in rising order. The last sample is replaced at the end because refine starts from it.
void AcidBaseTitration::addSample(double v) {
    const double p = phAt(v);
    refine(m_lastV, m_lastPh, v, p, 0);
    addPoint(v, p);
    m_lastV = v;
    m_lastPh = p;
}

// Halves an interval while the pH differs by more than 0.25 across it, at most four times deep,
// which adds up to 15 inner points and cuts a 0.2 mL step down to 0.0125. Left half, middle, right
// half is the order that keeps volumes rising; the end points are left to the caller.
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
    // mol/L times mL gives mmol: 0.1 * 20 = 2.
    m_readouts[rNoh].value = m_cb * m_vb;
    m_readouts[rColor].text = colorName(m_fraction);
    m_readouts[rStage].text = titrationStage();
}

void AcidBaseTitration::onLiveParamsChanged(const QStringList& keys) {
    if (keys.contains(kIndicator)) {
        // Set directly rather than through moveTo, so switching the indicator recolours the liquid
        // without raising a color_change event.
        m_fraction = TitrationIndicators::fraction(
            TitrationIndicators::parse(choiceValue(kIndicator)), m_ph);
    }
    updateReadouts();
}

orva::Json AcidBaseTitration::experimentResults() const {
    orva::Json out = orva::Json::object();
    out["acid"] = (choiceValue(kAcid)).toStdString();
    out["indicator"] = (choiceValue(kIndicator)).toStdString();
    out["c_a"] = m_ca;
    out["v_a"] = m_va;
    out["c_b"] = m_cb;
    out["v_eq_ml"] = resultNumber(roundTo(2, m_ve));
    out["ph_eq"] = resultNumber(roundTo(2, m_phE));
    out["ph_half_eq"] = m_phHalf ? resultNumber(roundTo(2, *m_phHalf)) : orva::Json();
    out["vb_ml"] = resultNumber(roundTo(2, m_vb));
    out["ph_final"] = resultNumber(roundTo(2, m_ph));
    return out;
}

void AcidBaseTitration::buildScene(Scene3D& scene, MeshQuality quality) {
    scene.clear();
    sceneBuilt();
    LabKit::floor(scene, {.gridStep = 0.5});
    LabKit::blobShadow(*scene.root, 1.5, 0.9, 0.2, 0);
    LabKit::blobShadow(*scene.root, 0.6, 0.3, 2.05, 0.2);
    scene.root->add(Furniture::stand({0.2, 0}, QStringLiteral("stand"), {-0.7, -0.2}));
    scene.root->add(Furniture::clamp(QStringLiteral("clamp"), {-0.7, -0.2}, {0.55, -0.2}, 4.7));

    Burette burette = Glassware::burette(quality);
    burette.place(0.55, 1.22, -0.2);
    burette.attach(scene);

    auto beaker = scene.root->add(Glassware::beaker(quality, {.id = QStringLiteral("beaker")}));
    // The beaker, the burette and the drops spawned in updateScene share x = 0.55 and z = -0.2;
    // move them together.
    beaker->setPosition(0.55, beakerBase, -0.2);
    BeakerLiquid liquid = Glassware::beakerLiquid(0xFFFFFFFF, quality, 0.35);
    beaker->add(liquid.node);

    auto dropSet = std::make_shared<Particles3D>(
        12, dropColor,
        ParticleOptions{.shading = ParticleShading::glossy, .sort = ParticleSort::perParticle});
    auto flashSet = std::make_shared<Particles3D>(4, 0xFFFFFFFF, ParticleOptions{});
    scene.particles.append({dropSet, flashSet});

    std::array<SceneNodePtr, 3> ripples;
    LabMaterial rippleLook = KitLooks::glow(0xFFFFFFFF);
    rippleLook.doubleSided = true;
    rippleLook.opacity = 0.5;
    for (int i = 0; i < 3; ++i) {
        ripples[i] =
            scene.root->add(SceneNode::create({.id = QStringLiteral("ripple") + QString::number(i),
                                               .mesh = MeshBuilder::ring(quality, 0.03, 0.04, 24),
                                               .material = rippleLook,
                                               .visible = false}));
    }

    LcdMeter meter = Furniture::lcdMeter(QStringLiteral("pH"), QStringLiteral("meter"));
    meter.place(2.05, 0, 0.2, {.yawDeg = -20});
    meter.attach(scene);

    auto probe = scene.root->add(SceneNode::create({.id = QStringLiteral("probe")}));
    probe->setTRS({.position = {0.85, 0.18, -0.05}, .roll = -8 * degToRad});
    probe->add(
        SceneNode::create({.id = QStringLiteral("probe.body"),
                           .mesh = MeshBuilder::cylinder(12, 1.1, 0.04, 0.04, {.q = quality}),
                           .material = KitLooks::plastic(0xFF1F2430)}));
    probe->add(SceneNode::create(
        {.id = QStringLiteral("probe.tip"),
         .mesh = MeshBuilder::uvSphere(quality, 0.05, {.heightSeg = 8, .widthSeg = 12}),
         .material = KitLooks::glass()}));

    auto cable = std::make_shared<Polyline3D>();
    cable->points.resize(14);
    cable->color = 0xFF111827;
    cable->width = 3;
    const double tilt = 8 * degToRad;
    // Starts at the top of the tilted probe: 1.1 long at 8 degrees from (0.85, 0.18) ends near
    // (1.00, 1.27). A change to the probe's length, place or roll has to be repeated here.
    cableBetween(cable->points, {0.85 + 1.1 * std::sin(tilt), 0.18 + 1.1 * std::cos(tilt), -0.05},
                 {2.05, 1.35, 0.2}, 0.6);
    scene.polylines.append(cable);

    const auto chip = [](const Vec3& at, const QString& text) {
        return std::make_shared<Label3D>(
            Label3D{.anchor = at, .text = text, .style = LabelStyle::chip, .fontSize = 12});
    };
    auto baseLabel = chip({0.55, 3.1, -0.2}, QStringLiteral("NaOH"));
    baseLabel->offset = {-30, 0};
    auto acidLabel = chip({0.55, 1.05, 0.35},
                          PhSolutions::formula(m_strong ? PhSolution::hcl : PhSolution::ch3cooh));
    scene.labels.append({baseLabel, acidLabel});

    // Taking the current volume as already shown keeps a scene built in mid-run from releasing
    // drops for what was poured before. Infinite ages keep the ripples hidden and make them the
    // first to be reused.
    m_view = std::make_unique<View>(View{.burette = std::move(burette),
                                         .liquid = liquid,
                                         .meter = std::move(meter),
                                         .drops = ParticleSwarm(dropSet),
                                         .flashes = ParticleSwarm(flashSet),
                                         .ripples = ripples,
                                         .rippleAges = {INFINITY, INFINITY, INFINITY},
                                         .acidLabel = acidLabel,
                                         .shownVolume = m_vb});
}

// Called for each drop that reaches the surface. It restarts the ripple that has run longest, and
// near the end point, from 2 mL before equivalence until the indicator has half turned, adds a
// short-lived flash in the indicator's base colour.
void AcidBaseTitration::landed(double x, double z) {
    View& v = *m_view;
    int oldest = 0;
    for (int i = 1; i < 3; ++i) {
        if (v.rippleAges[i] > v.rippleAges[oldest])
            oldest = i;
    }
    v.rippleAges[oldest] = 0;
    if (m_vb > m_ve - 2 && m_fraction < 0.5) {
        const quint32 base =
            TitrationIndicators::baseColor(TitrationIndicators::parse(choiceValue(kIndicator)));
        v.flashes.spawn((base & 0x00FFFFFFU) | 0x99000000U, 0.12, x, v.surface - 0.03, z,
                        {.endAlpha = 0.0, .endSize = 0.25, .life = 0.6});
    }
}

void AcidBaseTitration::updateScene(double dt) {
    if (!m_view)
        return;
    View& v = *m_view;
    const double a = animationDt(dt);

    // The level wraps at each refill: 60 mL poured shows 1 - 10 / 50 = 0.8, and exactly 50 shows a
    // full burette.
    v.burette.setFill(1 - std::fmod(m_vb, buretteVolume) / buretteVolume);
    const double delta = m_vb - v.shownVolume;
    v.shownVolume = m_vb;
    v.burette.setOpen(delta > 1e-12);
    if (delta > 1e-12) {
        // The cap keeps a long scrub from causing a shower: 10 mL would be 200 drops but leaves 4.
        v.dropCredit = std::min(4.0, v.dropCredit + delta / 0.05);
    } else if (delta < 0) {
        // Going back in volume cancels drops that are owed or still falling.
        v.dropCredit = 0;
        v.drops.clear();
    }

    // 40 mL in total gives 0.36; the cap of 0.78 is reached near 87 mL and holds the liquid at
    // that height from there on.
    const double height = std::min((m_va + m_vb) * 0.009, 0.78);
    v.liquid.setLevel(height + 0.036);
    const quint32 color = TitrationIndicators::colorAt(
        TitrationIndicators::parse(choiceValue(kIndicator)), m_fraction);
    // The indicator colour carries its strength in the alpha byte, which is passed on separately
    // as opacity.
    v.liquid.setColor(color | 0xFF000000U, (color >> 24) / 255.0);
    v.surface = height + 0.036 + beakerBase;

    // At most 15 drops per second: a 1/60 s frame adds 0.25, so one drop every four frames. Credit
    // that cannot be spent yet waits for later frames.
    v.spawnBudget = std::min(2.0, v.spawnBudget + 15 * a);
    while (v.dropCredit >= 1 && v.spawnBudget >= 1 && !v.drops.full()) {
        const double r1 = cosmetic().next();
        const double r2 = cosmetic().next();
        v.drops.spawn(dropColor, 0.03, 0.55 + 0.008 * r1 - 0.004, 1.2, -0.2 + 0.008 * r2 - 0.004);
        v.dropCredit -= 1;
        v.spawnBudget -= 1;
    }
    // Needs this frame's surface height as the floor. It runs before the ripples and flashes are
    // updated, so those started by landed are advanced in the same frame.
    v.drops.update(a, {.floor = v.surface, .gravity = 12},
                   [this](double x, double z) { landed(x, z); });

    for (int i = 0; i < 3; ++i) {
        double& age = v.rippleAges[i];
        age += a;
        SceneNode& ripple = *v.ripples[i];
        // A ripple lives half a second, widening to ten times its size while fading to zero.
        // Adding time to an infinite age leaves it infinite, so unused ripples stay hidden.
        ripple.visible = age < 0.5;
        if (ripple.visible) {
            ripple.setTRS({.position = {0.55, v.surface + 0.002, -0.2},
                           .scale = {1 + 18 * age, 1, 1 + 18 * age}});
            ripple.alpha = 1 - age / 0.5;
        }
    }
    v.flashes.update(a);

    if (labelsDue(dt)) {
        v.meter.value->text = LabFormat::fixed(2, m_ph);
        v.acidLabel->text = PhSolutions::formula(m_strong ? PhSolution::hcl : PhSolution::ch3cooh);
    }
}

} // namespace orva::experiments
