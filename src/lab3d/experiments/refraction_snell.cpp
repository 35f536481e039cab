/*
 * Simulates a light ray crossing between two media by Snell's law and shows it as a 3D scene,
 * readouts, a table and a sine chart. Either advance() sweeps the incidence angle over time or a
 * parameter change sets it; both routes then recompute the refraction angle from m_i1, m_n1 and
 * m_n2 and check for total internal reflection. An empty m_i2 means total reflection throughout.
 * The scene side only reads this state: buildScene() must have created m_view before aim() or
 * writeLabels() run, and updateScene() redraws when the angles change.
 */
#include "lab3d/experiments/refraction_snell.h"

#include "core/json/json.h"
#include "lab3d/engine/mesh_builder.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/kit_looks.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_kit.h"
#include "lab3d/experiments/kit/optics_kit.h"
#include "lab3d/experiments/lab_rounding.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orva::experiments {

using namespace lab3d;

namespace {

constexpr double degree = std::numbers::pi / 180;
// Incidence angles in degrees at which the sweep stops, tries to record and pauses. advance() uses
// the literal 6 as this array's length, so adding or removing an entry means changing those tests
// too.
constexpr double sweepTargets[] = {0, 15, 30, 45, 60, 75};
// Turning point of the sweep. It is reached after the last entry of sweepTargets, and the beam
// heads back from it without a recording or a pause.
constexpr double sweepTop = 85;
constexpr double pauseSeconds = 0.6;
constexpr double riseDegPerSecond = 5;
constexpr double returnDegPerSecond = 10;
// Shared height of the rays, the arcs, the angle labels and the normal, so they lie in one
// horizontal plane.
constexpr double beamY = 0.25;
constexpr quint32 laserRed = 0xFFFF2D2D;

// These values index m_readouts, so their order must match the readout list in the constructor.
enum Readout { rI1, rI2, rIc, rRatio, rN21, rReflect };
// Positions in the chart's series list: the recorded dots come first, then the dashed theoretical
// line.
enum Series { sMeasured, sReference };

const QString kI1 = QStringLiteral("i1");
const QString kMedium1 = QStringLiteral("medium1");
const QString kMedium2 = QStringLiteral("medium2");
const QString kRecord = QStringLiteral("record");

// The keys serve both medium choices. indexOf() and materialOf() compare against the same strings,
// and a key they don't know falls through to their defaults.
const QStringList& media() {
    static const QStringList keys{QStringLiteral("air"), QStringLiteral("water"),
                                  QStringLiteral("glass"), QStringLiteral("diamond")};
    return keys;
}

double sinDeg(double x) {
    return std::sin(x * degree);
}

// Glass, air and unknown keys share the final material. The air case has no visible effect,
// because buildScene() hides a block whose medium is air.
LabMaterial materialOf(const QString& medium) {
    const EdgeStyle edges{.color = 0x8CFFFFFF, .width = 1.2, .creaseDeg = 35};
    if (medium == QLatin1String("water")) {
        return LabMaterial{.color = 0xFF7FB8F0,
                           .opacity = 0.3,
                           .rimStrength = 0.1,
                           .specular = 0.25,
                           .shininess = 24};
    }
    if (medium == QLatin1String("diamond")) {
        return LabMaterial{.color = 0xFFF5FBFF,
                           .opacity = 0.18,
                           .edges = edges,
                           .rimStrength = 0.35,
                           .specular = 1.0,
                           .shininess = 48,
                           .fresnel = 0.6};
    }
    return LabMaterial{.color = 0xFFE6F4FF,
                       .opacity = 0.22,
                       .edges = edges,
                       .rimStrength = 0.35,
                       .specular = 0.6,
                       .shininess = 48,
                       .fresnel = 0.6};
}

// Samples 25 points on a half circle of radius 1.2, from angle 0 to pi, and extrudes the outline
// by 0.4. The sign of side picks the half: 1 passes through (0, 1.2) and -1 through (0, -1.2).
MeshPtr halfDisc(double side) {
    QList<QPointF> polygon;
    for (int k = 0; k <= 24; ++k) {
        const double theta = k * std::numbers::pi / 24;
        polygon.append({1.2 * std::cos(theta), side * 1.2 * std::sin(theta)});
    }
    return MeshBuilder::extrude(polygon, 0.4);
}

quint32 withOpacity(quint32 color, double opacity) {
    const auto alpha = static_cast<quint32>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255));
    return (alpha << 24) | (color & 0x00FFFFFFU);
}

} // namespace

// Handles to the scene objects that change after the build, so aim() and writeLabels() can update
// them in place. buildScene() fills the fields by position, and many neighbours share a type, so a
// reordering here would compile yet swap objects.
struct RefractionSnell::View {
    SceneNodePtr laser;
    SceneNodePtr arm;
    std::shared_ptr<Polyline3D> glow;
    std::shared_ptr<Polyline3D> incident;
    std::shared_ptr<Polyline3D> reflected;
    std::shared_ptr<Polyline3D> refracted;
    std::shared_ptr<Polyline3D> i1Arc;
    std::shared_ptr<Polyline3D> i2Arc;
    std::shared_ptr<Label3D> i1Label;
    std::shared_ptr<Label3D> i2Label;
    std::shared_ptr<Label3D> medium1Label;
    std::shared_ptr<Label3D> medium2Label;
    // The angles last drawn by aim(). Starting them at NaN makes a view that was never aimed count
    // as out of date in updateScene().
    double aimedI1 = std::numeric_limits<double>::quiet_NaN();
    std::optional<double> aimedI2 = std::numeric_limits<double>::quiet_NaN();
};

// The 89° upper limit keeps the cosine of the incidence angle above zero, which keeps the
// denominators in reflectance() positive.
const QList<LabParam>& RefractionSnell::parameterList() {
    static const QList<LabParam> list{
        LabParam{.key = kI1,
                 .defaultValue = 30.0,
                 .min = 0.0,
                 .max = 89.0,
                 .step = 0.5,
                 .unit = QStringLiteral("°"),
                 .decimals = 1,
                 .live = true},
        LabParam{.key = kMedium1,
                 .kind = LabParamKind::choice,
                 .defaultValue = QStringLiteral("air"),
                 .options = media(),
                 .live = true},
        LabParam{.key = kMedium2,
                 .kind = LabParamKind::choice,
                 .defaultValue = QStringLiteral("glass"),
                 .options = media(),
                 .live = true},
    };
    return list;
}

// Unknown keys get 1.0, the same as air, so the result is never zero and can be used as a divisor.
double RefractionSnell::indexOf(const QString& medium) {
    if (medium == QLatin1String("water"))
        return 1.33;
    if (medium == QLatin1String("glass"))
        return 1.5;
    if (medium == QLatin1String("diamond"))
        return 2.42;
    return 1.0;
}

// Averages the Fresnel power reflectances of the two polarisations, giving a fraction from 0 to 1
// for unpolarised light. From air into glass at 0° both amplitudes have size 0.5 / 2.5 = 0.2, so
// the result is 0.04.
double RefractionSnell::reflectance(double i1, double n1, double n2) {
    const double a = i1 * degree;
    const double s = std::sin(a) * n1 / n2;
    // Beyond the critical angle there is no refracted ray and asin would return NaN, so full
    // reflection is returned first.
    if (s > 1)
        return 1;
    const double t = std::asin(s);
    const double rs = (n1 * std::cos(a) - n2 * std::cos(t)) / (n1 * std::cos(a) + n2 * std::cos(t));
    const double rp = (n1 * std::cos(t) - n2 * std::cos(a)) / (n1 * std::cos(t) + n2 * std::cos(a));
    return (rs * rs + rp * rp) / 2;
}

RefractionSnell::RefractionSnell()
    : m_readouts{
          LabReadout{.key = QStringLiteral("i1"),
                     .unit = QStringLiteral("°"),
                     .decimals = 1,
                     .format = LabValueFormat::angle,
                     .primary = true},
          LabReadout{.key = QStringLiteral("i2"),
                     .unit = QStringLiteral("°"),
                     .decimals = 2,
                     .format = LabValueFormat::text,
                     .primary = true},
          LabReadout{.key = QStringLiteral("ic"),
                     .unit = QStringLiteral("°"),
                     .decimals = 2,
                     .format = LabValueFormat::angle},
          LabReadout{.key = QStringLiteral("ratio"), .decimals = 3},
          LabReadout{.key = QStringLiteral("n21"), .decimals = 3},
          LabReadout{.key = QStringLiteral("reflect"),
                     .unit = QStringLiteral("%"),
                     .decimals = 1,
                     .format = LabValueFormat::percent},
      }
    , m_table{.columns = {QStringLiteral("i1"), QStringLiteral("i2"), QStringLiteral("sin_i1"),
                          QStringLiteral("sin_i2")},
              .maxRows = 12} {
    // The chart must be in m_charts before resetState() or updateMedia() run, since both index
    // m_charts[0].
    LabChart chart{.id = QStringLiteral("sin_plot"),
                   .x = LabAxis{.label = QStringLiteral("sin i₁"), .min = 0, .max = 1.0},
                   .y = LabAxis{.label = QStringLiteral("sin i₂"), .min = 0, .max = 1.0}};
    chart.series = {LabSeries(0xFF0E6EF5, LabSeriesStyle::dots, 60),
                    LabSeries(0xFF8590A8, LabSeriesStyle::dashed, 2)};
    // The lambda captures this and reads the indices when called, so the quoted slope follows
    // later changes of medium. It also ties the chart to this object's address and lifetime.
    chart.summary = [this](const LabTranslate& translate) {
        return translate(QStringLiteral("lab.refraction-snell.summary.chart"),
                         {{QStringLiteral("s"), LabFormat::fixed(3, m_n1 / m_n2)}});
    };
    m_charts = {chart};
    initialise();
}

RefractionSnell::~RefractionSnell() = default;

QStringList RefractionSnell::summaryReadoutKeys() const {
    return {QStringLiteral("n21"), QStringLiteral("ratio"), QStringLiteral("ic"),
            QStringLiteral("reflect")};
}

// Total reflection needs a denser first medium, so equal or rising indices give no value. Glass to
// air gives asin(1 / 1.5), about 41.81°.
std::optional<double> RefractionSnell::criticalAngle() const {
    if (m_n1 > m_n2)
        return std::asin(m_n2 / m_n1) / degree;
    return std::nullopt;
}

QList<LabAction> RefractionSnell::actions() const {
    return {LabAction{kRecord, QStringLiteral("playlist_add"), canRecord()}};
}

// After a successful recording, the finish check and the readouts are brought up to date; a
// refused one changes nothing.
void RefractionSnell::performAction(const QString& id) {
    if (id != kRecord)
        return;
    if (record()) {
        checkFinished();
        updateReadouts();
    }
}

// A sweep is complete once it has returned to 30°. In manual mode completion takes at least five
// recorded rows.
bool RefractionSnell::isRunComplete() const {
    return m_phase == Phase::done || (m_phase == Phase::manual && m_rows.size() > 4);
}

// Tests the most advanced stage first, so the first match wins. Four rows or a total reflection
// seen on the way give the last step, even if the beam refracts again afterwards.
int RefractionSnell::currentStep() const {
    if (m_rows.size() >= 4 || m_tirSeen)
        return 3;
    if (!m_rows.isEmpty())
        return 2;
    return m_phase != Phase::idle ? 1 : 0;
}

QString RefractionSnell::stateSummary(const LabTranslate& translate) const {
    return translate(QStringLiteral("lab.refraction-snell.summary.state"),
                     {{QStringLiteral("i1"), LabFormat::fixed(1, m_i1)},
                      {QStringLiteral("i2"),
                       m_i2 ? LabFormat::angle(*m_i2, 2)
                            : translate(QStringLiteral("lab.refraction-snell.text.tir"), {})},
                      {QStringLiteral("n"), QString::number(m_rows.size())}});
}

QStringList RefractionSnell::defaultStepsAr() const {
    return {QStringLiteral("اختر الوسطين وشغّل الليزر"),
            QStringLiteral("وجّه الحزمة نحو مركز القرص بزاوية ورود i₁"),
            QStringLiteral("اقرأ زاوية الانكسار i₂ على القرص المدرّج وسجّل القياس"),
            QStringLiteral("زد i₁ تدريجيًا ولاحظ الانعكاس الكلي")};
}

CameraPreset RefractionSnell::cameraPreset() const {
    return {.target = {0, 0.2, 0},
            .yawDeg = 0,
            .pitchDeg = 62,
            .distance = 6.2,
            .fovDeg = 40,
            .minYawDeg = -60,
            .maxYawDeg = 60,
            .minPitchDeg = 25,
            .maxPitchDeg = 85,
            .minDistanceFactor = 0.8,
            .maxDistanceFactor = 1.6,
            .panLimitFactor = 0.5};
}

CameraPreset RefractionSnell::thumbnailCamera() const {
    return cameraPreset().copyWith({.yawDeg = 0, .pitchDeg = 62, .distance = 6.2 * 0.9});
}

QSet<QString> RefractionSnell::rebuildKeys() const {
    return {kMedium1, kMedium2};
}

// Order matters here: updateMedia() supplies the indices that updateOptics() divides by, and the
// readouts need the results of both.
void RefractionSnell::resetState() {
    m_i1 = numberValue(kI1);
    m_phase = Phase::idle;
    m_nextTarget = 0;
    m_pauseLeft = 0;
    m_rows.clear();
    m_table.rows.clear();
    m_charts[0].series[sMeasured].clear();
    m_tirSeen = false;
    updateMedia();
    updateOptics();
    // Takes the starting condition as already known, so a reset into total reflection raises no
    // tir_start; only a later crossing does.
    m_tirAtLastCheck = !m_i2;
    updateReadouts();
}

// Besides the indices, this redraws the reference line sin i₂ = (n₁/n₂) sin i₁.
void RefractionSnell::updateMedia() {
    m_n1 = indexOf(choiceValue(kMedium1));
    m_n2 = indexOf(choiceValue(kMedium2));
    // Ends the line where it would leave the unit square. Glass to air stops at x = 0.667 with y =
    // 1, while air to glass runs to x = 1 with y = 0.667.
    const double x = std::min(1.0, m_n2 / m_n1);
    LabSeries& reference = m_charts[0].series[sReference];
    reference.clear();
    reference.add(0, 0);
    reference.add(x, m_n1 / m_n2 * x);
}

// Solves Snell's law for the refraction angle. Air to glass at 30° gives s = 0.5 / 1.5 = 0.333 and
// i₂ of about 19.47°; glass to air at 45° gives s = 1.06, so m_i2 is emptied.
void RefractionSnell::updateOptics() {
    const double s = m_n1 * sinDeg(m_i1) / m_n2;
    if (s > 1)
        m_i2.reset();
    else
        m_i2 = std::asin(s) / degree;
}

// Raises the event on the change into total reflection, not on each frame spent there. Leaving
// that state rearms it. It must run after updateOptics(), because it judges by m_i2.
void RefractionSnell::checkTir() {
    const bool tir = !m_i2;
    if (tir && !m_tirAtLastCheck) {
        m_tirSeen = true;
        // Total reflection implies n₁ > n₂, so criticalAngle() has a value here and the 90 is only
        // a fallback.
        raise(QStringLiteral("tir_start"),
              {{QStringLiteral("ic"), LabFormat::fixed(2, criticalAngle().value_or(90))}},
              LabEventLevel::warning);
    }
    m_tirAtLastCheck = tir;
}

void RefractionSnell::setI1(double x) {
    m_i1 = x;
    writeValue(kI1, x);
    updateOptics();
    checkTir();
}

// Refuses a measurement with no refracted ray, or one closer than 0.5° to a recorded angle. With
// 30.0 recorded, 30.4 is refused and 30.5 is accepted.
bool RefractionSnell::canRecord() const {
    if (!m_i2)
        return false;
    return std::none_of(m_rows.cbegin(), m_rows.cend(),
                        [this](const SnellRow& row) { return std::abs(row.i1 - m_i1) < 0.5; });
}

// Stores one measurement in three forms: full precision in m_rows for the results and the
// duplicate test, formatted text in the table, and a pair of sines in the chart. canRecord()
// guarantees that m_i2 holds a value before it is read.
bool RefractionSnell::record() {
    if (!canRecord())
        return false;
    const double i2 = *m_i2;
    m_rows.append({m_i1, i2});
    m_table.rows.append({LabFormat::fixed(1, m_i1), LabFormat::fixed(2, i2),
                         LabFormat::fixed(3, sinDeg(m_i1)), LabFormat::fixed(3, sinDeg(i2))});
    m_charts[0].series[sMeasured].add(sinDeg(m_i1), sinDeg(i2));
    raise(QStringLiteral("recorded"), {{QStringLiteral("n"), QString::number(m_rows.size())}},
          LabEventLevel::success);
    return true;
}

// The pause follows even when record() refuses, so stops inside total reflection take as long as
// the others.
void RefractionSnell::arrive() {
    record();
    m_phase = Phase::pause;
    m_pauseLeft = pauseSeconds;
}

// The first call in the idle phase starts the run at 0°, replacing the chosen angle. A full sweep
// takes 17 s rising, six pauses of 0.6 s and 5.5 s returning, 26.1 s in total. In the done and
// manual phases only the readouts are refreshed.
void RefractionSnell::advance(double dt) {
    if (m_phase == Phase::idle) {
        if (choiceValue(kMedium1) == choiceValue(kMedium2))
            raise(QStringLiteral("same_medium"));
        setI1(0);
        arrive();
    }
    // One call may cross several phases, with unused time carried into the next, so the motion
    // doesn't depend on the frame rate. With dt = 1 on the first call, 0.6 s goes to the pause and
    // the remaining 0.4 s raises the beam to 2°.
    while (dt > 1e-12 && m_phase != Phase::done && m_phase != Phase::manual) {
        switch (m_phase) {
        case Phase::pause: {
            const double m = std::min(dt, m_pauseLeft);
            m_pauseLeft -= m;
            dt -= m;
            // The tolerance absorbs floating-point residue from repeated subtraction, which could
            // otherwise leave a tiny pause pending.
            if (m_pauseLeft <= 1e-12)
                m_phase = Phase::up;
            break;
        }
        case Phase::up: {
            // m_nextTarget is the index of the stop last reached, so the beam heads for the entry
            // after it. At index 5 there is no such entry and the target becomes 85°.
            const double target = m_nextTarget + 1 < 6 ? sweepTargets[m_nextTarget + 1] : sweepTop;
            const double needed = (target - m_i1) / riseDegPerSecond;
            if (dt < needed) {
                m_i1 += riseDegPerSecond * dt;
                writeValue(kI1, m_i1);
                updateOptics();
                checkTir();
                dt = 0;
            } else {
                // Sets the exact target rather than adding a step, so rounding errors don't build
                // up and the recorded angles are exactly the listed ones.
                setI1(target);
                dt -= needed;
                if (m_nextTarget + 1 >= 6) {
                    m_phase = Phase::back;
                } else {
                    ++m_nextTarget;
                    arrive();
                }
            }
            break;
        }
        // Falls from 85° to 30° at twice the rising speed, without recording. Coming back below
        // the critical angle makes m_i2 available again through updateOptics().
        case Phase::back: {
            const double needed = (m_i1 - 30) / returnDegPerSecond;
            if (dt < needed) {
                m_i1 -= returnDegPerSecond * dt;
                writeValue(kI1, m_i1);
                updateOptics();
                checkTir();
                dt = 0;
            } else {
                setI1(30);
                m_phase = Phase::done;
                dt -= needed;
            }
            break;
        }
        default:
            dt = 0;
            break;
        }
    }
    updateReadouts();
}

void RefractionSnell::updateReadouts() {
    m_readouts[rI1].value = m_i1;
    m_readouts[rI2].value = m_i2;
    m_readouts[rI2].text = m_i2 ? LabFormat::angle(*m_i2, 2) : QStringLiteral("tir");
    m_readouts[rIc].value = criticalAngle();
    // The ratio is left out at 0°, where it would be 0 / 0, and during total reflection, where
    // there is no refracted angle.
    m_readouts[rRatio].value =
        m_i2 && m_i1 > 0 ? std::optional(sinDeg(m_i1) / sinDeg(*m_i2)) : std::nullopt;
    m_readouts[rN21].value = m_n2 / m_n1;
    m_readouts[rReflect].value = reflectance(m_i1, m_n1, m_n2) * 100;
}

// New indices are loaded before the optics are recomputed, so a combined change of medium and
// angle is evaluated once with the new values.
void RefractionSnell::onLiveParamsChanged(const QStringList& keys) {
    if (keys.contains(kMedium1) || keys.contains(kMedium2)) {
        updateMedia();
        if (choiceValue(kMedium1) == choiceValue(kMedium2))
            raise(QStringLiteral("same_medium"));
    }
    if (keys.contains(kI1)) {
        m_i1 = numberValue(kI1);
        // Changing the angle during a sweep hands control to the user, and advance() then stops
        // moving the beam. Before a start or after completion the phase is kept.
        if (m_phase != Phase::idle && m_phase != Phase::done)
            m_phase = Phase::manual;
    }
    updateOptics();
    checkTir();
    updateReadouts();
}

// The row list is capped at the first 20 entries, but the mean ratio covers later rows too. Values
// that don't exist, such as a critical angle when n₁ ≤ n₂, are written as null.
orva::Json RefractionSnell::experimentResults() const {
    orva::Json rows = orva::Json::array();
    double ratioSum = 0;
    int ratioCount = 0;
    for (qsizetype k = 0; k < m_rows.size(); ++k) {
        const SnellRow& row = m_rows[k];
        if (k < 20) {
            orva::Json entry = orva::Json::object();
            entry["i1"] = resultNumber(roundTo(2, row.i1));
            entry["i2"] = resultNumber(roundTo(2, row.i2));
            entry["sin_i1"] = resultNumber(roundTo(4, sinDeg(row.i1)));
            entry["sin_i2"] = resultNumber(roundTo(4, sinDeg(row.i2)));
            rows.push_back(std::move(entry));
        }
        // A row taken at 0° would contribute 0 / 0 and turn the mean into NaN.
        if (row.i1 > 0) {
            ratioSum += sinDeg(row.i1) / sinDeg(row.i2);
            ++ratioCount;
        }
    }
    const std::optional<double> critical = criticalAngle();
    orva::Json out = orva::Json::object();
    out["medium1"] = choiceValue(kMedium1).toStdString();
    out["medium2"] = choiceValue(kMedium2).toStdString();
    out["rows"] = std::move(rows);
    out["ratio_mean"] =
        ratioCount > 0 ? resultNumber(roundTo(3, ratioSum / ratioCount)) : orva::Json(nullptr);
    out["n2_over_n1"] = resultNumber(roundTo(3, m_n2 / m_n1));
    out["critical_deg"] = critical ? resultNumber(roundTo(2, *critical)) : orva::Json(nullptr);
    out["tir_seen"] = m_tirSeen;
    return out;
}

// Rebuilds the scene from scratch for the current media and replaces m_view, so the new view
// doesn't point at objects from an earlier build.
void RefractionSnell::buildScene(Scene3D& scene, MeshQuality quality) {
    scene.clear();
    sceneBuilt();
    LabKit::floor(scene, {.color = 0xFF101A2E, .gridColor = 0xFF22324D});
    OpticsKit::protractorDisc(quality).attach(scene);

    const QString medium1 = choiceValue(kMedium1);
    const QString medium2 = choiceValue(kMedium2);
    auto block1 = scene.root->add(SceneNode::create({.id = QStringLiteral("block1"),
                                                     .mesh = halfDisc(1),
                                                     .material = materialOf(medium1),
                                                     .visible = medium1 != QLatin1String("air")}));
    block1->setPosition(0, 0.03, 0);
    auto block2 = scene.root->add(SceneNode::create({.id = QStringLiteral("block2"),
                                                     .mesh = halfDisc(-1),
                                                     .material = materialOf(medium2),
                                                     .visible = medium2 != QLatin1String("air")}));
    block2->setPosition(0, 0.03, 0);
    auto laser = scene.root->add(OpticsKit::laser(quality));
    auto arm = scene.root->add(
        SceneNode::create({.id = QStringLiteral("laser_arm"),
                           .mesh = MeshBuilder::box(2.3, 0.04, 0.08, {.centered = true}),
                           .material = KitLooks::metal(0xFF4B5563)}));

    // The dashed normal to the boundary, along z through the centre, from which both angles are
    // measured.
    scene.polylines.append(std::make_shared<Polyline3D>(Polyline3D::segment(
        {0, beamY, -2}, {0, beamY, 2}, Dash{.on = 6, .off = 4}, RenderLayer::overlay)));
    auto glow = rayLine(withOpacity(laserRed, 0.25), {.width = 8});
    auto incident = rayLine(laserRed);
    auto reflected = rayLine(laserRed);
    auto refracted = rayLine(laserRed);
    // aim() writes points 0 to 15 of both arcs by index, so the 16 here must agree with its loops.
    auto i1Arc = rayLine(0xFFF2650A, {.points = 16, .width = 2});
    auto i2Arc = rayLine(0xFF38BDF8, {.points = 16, .width = 2});
    scene.polylines.append({glow, incident, reflected, refracted, i1Arc, i2Arc});

    const auto chip = [](const Vec3& anchor) {
        return std::make_shared<Label3D>(Label3D{.anchor = anchor,
                                                 .style = LabelStyle::chip,
                                                 .direction = Qt::LeftToRight,
                                                 .occludable = false,
                                                 .fontSize = 12});
    };
    auto i1Label = chip({});
    auto i2Label = chip({});
    auto medium1Label = chip({0, 0.55, 1.45});
    auto medium2Label = chip({0, 0.55, -1.45});
    scene.labels.append({i1Label, i2Label, medium1Label, medium2Label});

    m_view = std::make_unique<View>(View{laser, arm, glow, incident, reflected, refracted, i1Arc,
                                         i2Arc, i1Label, i2Label, medium1Label, medium2Label});
    // Needs m_view to be set. Aiming and labelling at once gives the rays, arcs and label texts
    // their content before the first updateScene().
    aim();
    writeLabels();
}

// Places the beam in the x-z plane with the first medium on the +z side and the boundary at z = 0.
// At 30° the laser sits at x = -1.15, z = 1.99, the reflected ray leaves towards +x, +z, and the
// refracted ray towards +x, -z.
void RefractionSnell::aim() {
    View& v = *m_view;
    v.aimedI1 = m_i1;
    v.aimedI2 = m_i2;
    const double a = m_i1 * degree;
    v.laser->setTRS({.position = {-2.3 * std::sin(a), beamY, 2.3 * std::cos(a)},
                     .yaw = std::atan2(std::cos(a), std::sin(a))});
    // The arm is 2.3 long and centred at half the laser's distance, so it reaches from the disc
    // centre to the laser. Its yaw is half a turn from the laser's.
    v.arm->setTRS({.position = {-1.15 * std::sin(a), 0.05, 1.15 * std::cos(a)},
                   .yaw = std::atan2(-std::cos(a), -std::sin(a))});
    const Vec3 centre{0, beamY, 0};
    // The ray begins at radius 2.0, which is 0.3 closer to the centre than the laser's position.
    const Vec3 start{-(2.3 - 0.3) * std::sin(a), beamY, (2.3 - 0.3) * std::cos(a)};
    v.glow->points = {start, centre};
    v.incident->points = {start, centre};
    const double r = reflectance(m_i1, m_n1, m_n2);
    v.reflected->points = {centre, {2.2 * std::sin(a), beamY, 2.2 * std::cos(a)}};
    // The opacity follows the reflectance but never drops below 0.12, so the weak reflection of
    // about 4% from air to glass stays visible.
    v.reflected->color = withOpacity(laserRed, std::clamp(r, 0.12, 1.0));
    for (int k = 0; k < 16; ++k) {
        // Dividing by 15 puts the first point on the normal and the sixteenth exactly on the ray.
        // The label sits on the bisector, at a / 2.
        const double angle = k * a / 15;
        v.i1Arc->points[k] = {-0.7 * std::sin(angle), beamY, 0.7 * std::cos(angle)};
    }
    v.i1Label->anchor = {-0.95 * std::sin(a / 2), beamY, 0.95 * std::cos(a / 2)};
    const bool through = m_i2.has_value();
    v.refracted->visible = through;
    v.i2Arc->visible = through;
    v.i2Label->visible = through;
    // During total reflection the refracted ray, its arc and its label are hidden and keep their
    // old geometry, since there is no angle to place them by.
    if (through) {
        const double b = *m_i2 * degree;
        v.refracted->points = {centre, {2.2 * std::sin(b), beamY, -2.2 * std::cos(b)}};
        v.refracted->color = withOpacity(laserRed, std::clamp(1 - r, 0.0, 1.0));
        for (int k = 0; k < 16; ++k) {
            const double angle = k * b / 15;
            v.i2Arc->points[k] = {0.7 * std::sin(angle), beamY, -0.7 * std::cos(angle)};
        }
        v.i2Label->anchor = {0.95 * std::sin(b / 2), beamY, -0.95 * std::cos(b / 2)};
    }
}

// Geometry is recomputed as soon as an angle changes, while label texts wait for labelsDue().
// Before the scene is built there is nothing to update.
void RefractionSnell::updateScene(double dt) {
    if (!m_view)
        return;
    const bool sameI2 = m_view->aimedI2 == m_i2; // NaN never equals; two nones do
    if (m_view->aimedI1 != m_i1 || !sameI2)
        aim();
    if (labelsDue(dt))
        writeLabels();
}

void RefractionSnell::writeLabels() {
    View& v = *m_view;
    v.i1Label->text = QStringLiteral("i₁ = ") + LabFormat::angle(m_i1, 1);
    v.i2Label->text = m_i2 ? QStringLiteral("i₂ = ") + LabFormat::angle(*m_i2, 1) : QString();
    v.medium1Label->text =
        QStringLiteral("lab.refraction-snell.opt.medium1.") + choiceValue(kMedium1);
    v.medium2Label->text =
        QStringLiteral("lab.refraction-snell.opt.medium2.") + choiceValue(kMedium2);
}

} // namespace orva::experiments
