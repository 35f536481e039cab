/*
 * Computes where a ray goes at a plane boundary between two media and runs a timed sweep of the
 * incidence angle. Changes of angle or medium go through updateOptics, which leaves m_i2 empty
 * under total reflection; checkTir, canRecord and the readouts take their cue from that. advance
 * raises the angle from 0 to 85°, recording on the way, then returns to 30°, while moving the
 * angle parameter during a sweep switches to manual. A recorded row goes to the result list, the
 * table and the chart together. The indexes from updateMedia must be current before updateOptics
 * runs.
 */
#include "lab3d/experiments/optics/refraction_snell_model.h"

#include "core/json/json.h"
#include "core/json/json_qt.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_rounding.h"
#include "lab3d/experiments/optics/refraction_snell_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orva::experiments {

using namespace lab3d;

namespace {

constexpr double degree = std::numbers::pi / 180;
// Angles at which the sweep pauses and tries to record. advance has their count written in as 6,
// so adding or removing one means changing it there too.
constexpr double sweepTargets[] = {0, 15, 30, 45, 60, 75};
constexpr double sweepTop = 85;
constexpr double pauseSeconds = 0.6;
constexpr double riseDegPerSecond = 5;
constexpr double returnDegPerSecond = 10;

// These values index m_readouts, so their order must match the list built in the constructor.
enum Readout { rI1, rI2, rIc, rRatio, rN21, rReflect };
enum Series { sMeasured, sReference };

const QString kI1 = QStringLiteral("i1");
const QString kMedium1 = QStringLiteral("medium1");
const QString kMedium2 = QStringLiteral("medium2");
const QString kRecord = QStringLiteral("record");

const QStringList& media() {
    static const QStringList keys{QStringLiteral("air"), QStringLiteral("water"),
                                  QStringLiteral("glass"), QStringLiteral("diamond")};
    return keys;
}

double sinDeg(double x) {
    return std::sin(x * degree);
}

} // namespace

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

// Anything not named here, air included, counts as 1.0, so an unknown key gives no error.
double RefractionSnell::indexOf(const QString& medium) {
    if (medium == QLatin1String("water"))
        return 1.33;
    if (medium == QLatin1String("glass"))
        return 1.5;
    if (medium == QLatin1String("diamond"))
        return 2.42;
    return 1.0;
}

// Gets the refraction angle from Snell's law, then averages the squared Fresnel amplitudes of both
// polarisations. Straight on from 1.0 to 1.5, both amplitudes are -0.5 / 2.5 = -0.2, so the result
// is 0.04.
double RefractionSnell::reflectance(double i1, double n1, double n2) {
    const double a = i1 * degree;
    const double s = std::sin(a) * n1 / n2;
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
    LabChart chart{.id = QStringLiteral("sin_plot"),
                   .x = LabAxis{.label = QStringLiteral("sin i₁"), .min = 0, .max = 1.0},
                   .y = LabAxis{.label = QStringLiteral("sin i₂"), .min = 0, .max = 1.0}};
    chart.series = {LabSeries(0xFF0E6EF5, LabSeriesStyle::dots, 60),
                    LabSeries(0xFF8590A8, LabSeriesStyle::dashed, 2)};
    chart.summary = [this](const LabTranslate& translate) {
        return translate(QStringLiteral("lab.refraction-snell.summary.chart"),
                         {{QStringLiteral("s"), LabFormat::fixed(3, m_n1 / m_n2)}});
    };
    // resetState and updateMedia reach into m_charts[0], so the chart has to be stored before
    // initialise runs.
    m_charts = {chart};
    initialise();
}

// Defined here because the header only declares RefractionSnellView, and unique_ptr needs the full
// type to delete it.
RefractionSnell::~RefractionSnell() = default;

QStringList RefractionSnell::summaryReadoutKeys() const {
    return {QStringLiteral("n21"), QStringLiteral("ratio"), QStringLiteral("ic"),
            QStringLiteral("reflect")};
}

// Exists only going into the optically thinner medium: glass to air gives asin(1 / 1.5) ≈ 41.8°.
// Equal indexes give none.
std::optional<double> RefractionSnell::criticalAngle() const {
    if (m_n1 > m_n2)
        return std::asin(m_n2 / m_n1) / degree;
    return std::nullopt;
}

QList<LabAction> RefractionSnell::actions() const {
    return {LabAction{kRecord, QStringLiteral("playlist_add"), canRecord()}};
}

void RefractionSnell::performAction(const QString& id) {
    if (id != kRecord)
        return;
    if (record()) {
        checkFinished();
        updateReadouts();
    }
}

// The sweep must have come back to 30°; a manual run needs at least five rows.
bool RefractionSnell::isRunComplete() const {
    return m_phase == Phase::done || (m_phase == Phase::manual && m_rows.size() > 4);
}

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

// The scene is rebuilt for these, because buildScene picks the material and visibility of the
// blocks from the media.
QSet<QString> RefractionSnell::rebuildKeys() const {
    return {kMedium1, kMedium2};
}

void RefractionSnell::resetState() {
    m_i1 = numberValue(kI1);
    m_phase = Phase::idle;
    m_nextTarget = 0;
    m_pauseLeft = 0;
    m_rows.clear();
    m_table.rows.clear();
    m_charts[0].series[sMeasured].clear();
    m_tirSeen = false;
    // The order matters: updateMedia supplies the indexes for updateOptics, which in turn supplies
    // m_i2.
    updateMedia();
    updateOptics();
    // Taken from the starting state, so that a start already beyond the critical angle, such as
    // diamond to air at 30° (critical 24.4°), does not count as entering total reflection.
    m_tirAtLastCheck = !m_i2;
    updateReadouts();
}

void RefractionSnell::updateMedia() {
    m_n1 = indexOf(choiceValue(kMedium1));
    m_n2 = indexOf(choiceValue(kMedium2));
    // The reference line has slope n1 / n2 and is cut where sin i₂ reaches 1. Air to glass it ends
    // at (1, 0.667), glass to air at (0.667, 1).
    const double x = std::min(1.0, m_n2 / m_n1);
    LabSeries& reference = m_charts[0].series[sReference];
    reference.clear();
    reference.add(0, 0);
    reference.add(x, m_n1 / m_n2 * x);
}

// Snell's law: 30° from air into glass gives s = 0.5 / 1.5 ≈ 0.333 and an angle of 19.47°. An s
// above 1 has no solution, and the empty m_i2 is how the other methods recognise total reflection.
void RefractionSnell::updateOptics() {
    const double s = m_n1 * sinDeg(m_i1) / m_n2;
    if (s > 1)
        m_i2.reset();
    else
        m_i2 = std::asin(s) / degree;
}

// Reports only the change into total reflection, not each step taken within it. Dropping back
// below the critical angle arms it again.
void RefractionSnell::checkTir() {
    const bool tir = !m_i2;
    if (tir && !m_tirAtLastCheck) {
        m_tirSeen = true;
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

bool RefractionSnell::canRecord() const {
    if (!m_i2)
        return false;
    return std::none_of(m_rows.cbegin(), m_rows.cend(),
                        [this](const SnellRow& row) { return std::abs(row.i1 - m_i1) < 0.5; });
}

bool RefractionSnell::record() {
    if (!canRecord())
        return false;
    const double i2 = *m_i2;
    // The row is added before the event is raised, so the n it reports counts the new one. The row
    // keeps full precision; only the table text is rounded.
    m_rows.append({m_i1, i2});
    m_table.rows.append({LabFormat::fixed(1, m_i1), LabFormat::fixed(2, i2),
                         LabFormat::fixed(3, sinDeg(m_i1)), LabFormat::fixed(3, sinDeg(i2))});
    m_charts[0].series[sMeasured].add(sinDeg(m_i1), sinDeg(i2));
    raise(QStringLiteral("recorded"), {{QStringLiteral("n"), QString::number(m_rows.size())}},
          LabEventLevel::success);
    return true;
}

// The result of record is ignored: under total reflection nothing is stored, but the sweep still
// pauses and goes on.
void RefractionSnell::arrive() {
    record();
    m_phase = Phase::pause;
    m_pauseLeft = pauseSeconds;
}

void RefractionSnell::advance(double dt) {
    // The first step jumps to 0° and records there, whatever angle was set.
    if (m_phase == Phase::idle) {
        if (choiceValue(kMedium1) == choiceValue(kMedium2))
            raise(QStringLiteral("same_medium"));
        setI1(0);
        arrive();
    }
    // Spends dt across as many phases as it covers, so a long step makes the same stops as many
    // short ones. At 14° with dt 0.5, reaching 15° takes 0.2 and the pause gets the other 0.3.
    // Manual and done consume no time.
    while (dt > 1e-12 && m_phase != Phase::done && m_phase != Phase::manual) {
        switch (m_phase) {
        case Phase::pause: {
            const double m = std::min(dt, m_pauseLeft);
            m_pauseLeft -= m;
            dt -= m;
            if (m_pauseLeft <= 1e-12)
                m_phase = Phase::up;
            break;
        }
        case Phase::up: {
            // m_nextTarget is the index of the stop last reached, so the aim is the one after it;
            // past index 5 it is sweepTop.
            const double target = m_nextTarget + 1 < 6 ? sweepTargets[m_nextTarget + 1] : sweepTop;
            const double needed = (target - m_i1) / riseDegPerSecond;
            if (dt < needed) {
                m_i1 += riseDegPerSecond * dt;
                writeValue(kI1, m_i1);
                updateOptics();
                checkTir();
                dt = 0;
            } else {
                // Landing on the exact target keeps the rounding errors of the small steps out of
                // the recorded angles.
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
    // At 0° both sines are 0, so the ratio is left empty instead of 0 / 0.
    m_readouts[rRatio].value =
        m_i2 && m_i1 > 0 ? std::optional(sinDeg(m_i1) / sinDeg(*m_i2)) : std::nullopt;
    m_readouts[rN21].value = m_n2 / m_n1;
    m_readouts[rReflect].value = reflectance(m_i1, m_n1, m_n2) * 100;
}

void RefractionSnell::onLiveParamsChanged(const QStringList& keys) {
    if (keys.contains(kMedium1) || keys.contains(kMedium2)) {
        updateMedia();
        if (choiceValue(kMedium1) == choiceValue(kMedium2))
            raise(QStringLiteral("same_medium"));
    }
    // Moving the angle by hand during a sweep ends it, because advance skips its loop in manual.
    // Before the start or after the end the phase stays as it is.
    if (keys.contains(kI1)) {
        m_i1 = numberValue(kI1);
        if (m_phase != Phase::idle && m_phase != Phase::done)
            m_phase = Phase::manual;
    }
    updateOptics();
    checkTir();
    updateReadouts();
}

orva::Json RefractionSnell::experimentResults() const {
    orva::Json rows = orva::Json::array();
    double ratioSum = 0;
    int ratioCount = 0;
    // Only the first 20 rows are written out, but the mean covers the later ones too. Rows at 0°
    // are left out of it, since their ratio would be 0 / 0.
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
        if (row.i1 > 0) {
            ratioSum += sinDeg(row.i1) / sinDeg(row.i2);
            ++ratioCount;
        }
    }
    const std::optional<double> critical = criticalAngle();
    orva::Json out = orva::Json::object();
    out["medium1"] = choiceValue(kMedium1);
    out["medium2"] = choiceValue(kMedium2);
    out["rows"] = std::move(rows);
    out["ratio_mean"] =
        ratioCount > 0 ? resultNumber(roundTo(3, ratioSum / ratioCount)) : orva::Json(nullptr);
    out["n2_over_n1"] = resultNumber(roundTo(3, m_n2 / m_n1));
    out["critical_deg"] = critical ? resultNumber(roundTo(2, *critical)) : orva::Json(nullptr);
    out["tir_seen"] = m_tirSeen;
    return out;
}

} // namespace orva::experiments
