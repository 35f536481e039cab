/*
 * Computes how far a prism turns each of seven spectral lines and sweeps the incidence to find
 * where yellow is turned least. Apex and glass give the indices, the minimum, the exit limits and
 * the theory curve; the incidence then gives one deviation per line, empty when that line cannot
 * leave through the second face. Measured points, total reflection events and readouts all read
 * those deviations, so they have to be refreshed first. The sweep and outside parameter changes
 * both follow that order. The static geometry functions trace a ray through the triangle without
 * touching this state.
 */
#include "lab3d/experiments/optics/prism_dispersion_model.h"

#include "core/json/json.h"
#include "core/json/json_qt.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_rounding.h"
#include "lab3d/experiments/optics/prism_dispersion_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orva::experiments {

using namespace lab3d;

namespace {

constexpr double degree = std::numbers::pi / 180;
constexpr double sweepSpeed = 6; // degrees per simulated second
constexpr double inf = std::numeric_limits<double>::infinity();

struct SpectralLine {
    const char* name;
    double wavelength; // nm
    quint32 color;
};

// Ordered from red to violet, which the constants yellow = 2 and violet = 6 depend on. Falling
// wavelength means rising index, so the lines towards the end are the first to be trapped.
constexpr std::array<SpectralLine, PrismDispersion::lineCount> spectrum{{
    {"red", 700, 0xFFFF2A2A},
    {"orange", 620, 0xFFFF8C1A},
    {"yellow", 580, 0xFFFFE11A},
    {"green", 530, 0xFF2BD94A},
    {"blue", 470, 0xFF2A7BFF},
    {"indigo", 440, 0xFF4B3BFF},
    {"violet", 400, 0xFF9B3BFF},
}};

// These enumerators are positions in m_readouts, chart.series and chart.markers. Adding or moving
// an entry in the constructor means changing the matching enum too.
enum Readout { rIncidence, rDYellow, rDMin, rIm, rNRed, rNViolet, rDRed, rDViolet, rDeltaD, rTir };
enum Series { sTheory, sMeasured };
enum Marker { mPoint, mDmin, mIm };

const QString kIncidence = QStringLiteral("incidence");
const QString kApex = QStringLiteral("apex");
const QString kGlass = QStringLiteral("glass");

double sinD(double x) {
    return std::sin(x * std::numbers::pi / 180);
}
// Gives NaN for arguments outside -1 to 1, so callers clamp or test the value where it can pass 1.
double asinD(double x) {
    return std::asin(x) * (180 / std::numbers::pi);
}

QPointF rotated(const QPointF& p, double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    return {p.x() * c - p.y() * s, p.x() * s + p.y() * c};
}

// The smallest incidence at which a line of index n still leaves through the second face.
double limitIncidence(double apex, double n) {
    // Works backwards from a grazing exit: the ray must meet the second face at the critical
    // angle, so it is refracted by apex minus critical at the first. Crown yellow has n = 1.517
    // and a critical angle of 41.2°; with a 60° apex that leaves 18.8° inside, or about 29.2°
    // outside. A result of 0 means the line leaves even at normal incidence, 90 that no incidence
    // lets it out.
    const double critical = asinD(1 / n);
    if (apex - critical <= 0)
        return 0;
    const double x = n * sinD(apex - critical);
    return x >= 1 ? 90 : asinD(x);
}

} // namespace

const QList<LabParam>& PrismDispersion::parameterList() {
    static const QList<LabParam> list{
        LabParam{.key = kIncidence,
                 .defaultValue = 50.0,
                 .min = 20.0,
                 .max = 80.0,
                 .step = 0.5,
                 .unit = QStringLiteral("°"),
                 .decimals = 1,
                 .live = true},
        LabParam{.key = kApex,
                 .defaultValue = 60.0,
                 .min = 30.0,
                 .max = 70.0,
                 .step = 1.0,
                 .unit = QStringLiteral("°"),
                 .decimals = 0,
                 .live = true},
        LabParam{.key = kGlass,
                 .kind = LabParamKind::choice,
                 .defaultValue = QStringLiteral("crown"),
                 .options = QStringList{QStringLiteral("crown"), QStringLiteral("flint")},
                 .live = true},
    };
    return list;
}

// The wavelength is converted to micrometres because b is in square micrometres. Crown at 400 nm
// gives 1.5046 + 0.0042 / 0.16 = 1.53085. Any name other than "flint" is treated as crown, and the
// wavelength must not be zero.
double PrismDispersion::indexOf(const QString& glass, double wavelengthNm) {
    const bool flint = glass == QLatin1String("flint");
    const double a = flint ? 1.62 : 1.5046;
    const double b = flint ? 0.01 : 0.0042;
    const double micrometres = wavelengthNm / 1000;
    return a + b / (micrometres * micrometres);
}

// Builds an isosceles triangle with a base of 1.2 around its centroid, then turns it about that
// point. The beam stays along +x and the prism rotates instead: the normal of face 0 starts at
// 180° - apex/2, and adding phi brings it to 180° - incidence. For 60° and 50°, phi is -20° and
// the normal points to 130°, which is 50° from the reversed beam.
PrismDispersion::Triangle PrismDispersion::benchTriangle(double apexDeg, double incidenceDeg) {
    const double h = 0.6 / std::tan(apexDeg / 2 * degree);
    const double phi = (apexDeg / 2 - incidenceDeg) * degree;
    return {rotated({-0.6, -h / 3}, phi), rotated({0, 2 * h / 3}, phi),
            rotated({0.6, -h / 3}, phi)};
}

// Face k runs from corner k to the next. The corners go clockwise, so a left turn of the edge
// points out of the glass; the opposite winding would flip every normal.
QPointF PrismDispersion::outward(const Triangle& triangle, int face) {
    const QPointF e = triangle[static_cast<std::size_t>((face + 1) % 3)] -
                      triangle[static_cast<std::size_t>(face)];
    const double length = std::hypot(e.x(), e.y());
    return QPointF(-e.y(), e.x()) / length;
}

// Snell's law in vector form. Both vectors must have unit length, the normal must point against
// the ray, and eta is the index on the near side over that on the far side.
std::optional<QPointF> PrismDispersion::refract(const QPointF& direction, const QPointF& normal,
                                                double eta) {
    const double c = -QPointF::dotProduct(direction, normal);
    // The squared cosine of the refracted angle; below zero there is no refracted ray, which is
    // total reflection. Leaving glass of 1.517 at 45° gives 1 - 2.30 * 0.5 = -0.15.
    const double k = 1 - eta * eta * (1 - c * c);
    if (k < 0)
        return std::nullopt;
    return direction * eta + normal * (eta * c - std::sqrt(k));
}

// Solves origin + t * direction = a + u * e for each edge and keeps the smallest t ahead of the
// ray. skipFace leaves out the face the ray starts on, which rounding could otherwise report as a
// hit at almost zero distance.
std::optional<PrismHit> PrismDispersion::nearestHit(const Triangle& triangle, const QPointF& origin,
                                                    const QPointF& direction, int skipFace) {
    std::optional<PrismHit> best;
    double bestT = inf;
    for (int k = 0; k < 3; ++k) {
        if (k == skipFace)
            continue;
        const QPointF a = triangle[static_cast<std::size_t>(k)];
        const QPointF e = triangle[static_cast<std::size_t>((k + 1) % 3)] - a;
        const double den = direction.x() * e.y() - direction.y() * e.x();
        // The ray runs parallel to this edge, and the divisions below would blow up.
        if (std::abs(den) < 1e-12)
            continue;
        const double t = (e.y() * (a.x() - origin.x()) - e.x() * (a.y() - origin.y())) / den;
        const double u =
            ((a.x() - origin.x()) * direction.y() - (a.y() - origin.y()) * direction.x()) / den;
        // The small slack on u keeps a ray aimed at a corner from slipping between two edges.
        // Writing the test on t as a negation also rejects NaN.
        if (!(t > 1e-9) || u < -1e-9 || u > 1 + 1e-9)
            continue;
        if (t < bestT) {
            bestT = t;
            best = PrismHit{origin + direction * t, k};
        }
    }
    return best;
}

// Follows the horizontal beam from the middle of face 0. At each face it meets inside, the ray
// either refracts out and ends the trace or is mirrored and goes on. After three reflections it
// gives up with exit empty, and path holds four points.
PrismRay PrismDispersion::trace(const Triangle& triangle, double n) {
    QPointF p = (triangle[0] + triangle[1]) / 2;
    PrismRay ray{{p}, std::nullopt};
    std::optional<QPointF> entered = refract({1, 0}, outward(triangle, 0), 1 / n);
    if (!entered)
        return ray;
    QPointF d = *entered;
    int lastFace = 0;
    for (int bounce = 0; bounce < 3; ++bounce) {
        const std::optional<PrismHit> hit = nearestHit(triangle, p, d, lastFace);
        if (!hit)
            return ray;
        p = hit->point;
        lastFace = hit->face;
        ray.path.append(p);
        const QPointF normal = outward(triangle, hit->face);
        // refract wants the normal against the ray, and from inside the outward normal points
        // along it, hence the minus sign. The ratio is n here and 1 / n on entry.
        if (const std::optional<QPointF> out = refract(d, -normal, n)) {
            ray.exit = *out;
            return ray;
        }
        // Reverses the part of d along the normal and keeps the rest, so the length stays 1.
        d = d - normal * (2 * QPointF::dotProduct(d, normal));
    }
    return ray;
}

quint32 PrismDispersion::lineColor(int line) {
    return spectrum[static_cast<std::size_t>(line)].color;
}

PrismDispersion::PrismDispersion()
    : m_readouts{
          LabReadout{.key = QStringLiteral("incidence"),
                     .unit = QStringLiteral("°"),
                     .decimals = 1,
                     .format = LabValueFormat::angle,
                     .primary = true},
          LabReadout{.key = QStringLiteral("d_yellow"),
                     .unit = QStringLiteral("°"),
                     .decimals = 2,
                     .format = LabValueFormat::angle,
                     .primary = true},
          LabReadout{.key = QStringLiteral("d_min"),
                     .unit = QStringLiteral("°"),
                     .decimals = 2,
                     .format = LabValueFormat::angle},
          LabReadout{.key = QStringLiteral("i_m"),
                     .unit = QStringLiteral("°"),
                     .decimals = 2,
                     .format = LabValueFormat::angle},
          LabReadout{.key = QStringLiteral("n_red"), .decimals = 4},
          LabReadout{.key = QStringLiteral("n_violet"), .decimals = 4},
          LabReadout{.key = QStringLiteral("d_red"),
                     .unit = QStringLiteral("°"),
                     .decimals = 2,
                     .format = LabValueFormat::angle},
          LabReadout{.key = QStringLiteral("d_violet"),
                     .unit = QStringLiteral("°"),
                     .decimals = 2,
                     .format = LabValueFormat::angle},
          LabReadout{.key = QStringLiteral("delta_d"),
                     .unit = QStringLiteral("°"),
                     .decimals = 2,
                     .format = LabValueFormat::angle},
          LabReadout{.key = QStringLiteral("tir"), .decimals = 2, .format = LabValueFormat::text},
      } {
    LabChart chart{
        .id = QStringLiteral("d_of_i"),
        .x =
            LabAxis{
                .label = QStringLiteral("i"), .unit = QStringLiteral("°"), .min = 20, .max = 80.0},
        .y = LabAxis{
            .label = QStringLiteral("D"), .unit = QStringLiteral("°"), .min = 35, .max = 65.0}};
    chart.series = {LabSeries(0xFF8590A8, LabSeriesStyle::dashed, 121),
                    LabSeries(0xFFD38C08, LabSeriesStyle::dots, 240)};
    chart.markers = {LabMarker{.kind = LabMarkerKind::point, .color = 0xFFD38C08},
                     LabMarker{.kind = LabMarkerKind::hLine, .label = QStringLiteral("D_min")},
                     LabMarker{.kind = LabMarkerKind::vLine, .label = QStringLiteral("i_m")}};
    // The callback captures this and reads the deviations when it is called, so it gives current
    // values but must not outlive the experiment.
    chart.summary = [this](const LabTranslate& translate) {
        const auto red = deviation(0);
        const auto violetD = deviation(violet);
        return translate(
            QStringLiteral("lab.prism-dispersion.summary.chart"),
            {{QStringLiteral("dmin"), LabFormat::fixed(2, m_dmin)},
             {QStringLiteral("im"), LabFormat::fixed(2, m_im)},
             {QStringLiteral("dd"),
              red && violetD ? LabFormat::fixed(2, *violetD - *red) : LabFormat::dash}});
    };
    m_charts = {chart};
    // A nonzero index until recomputeOptics fills in the real ones, since the formulas divide by
    // it. The charts and readouts are also in place before initialise, because resetState writes
    // into both.
    m_indices.fill(1.5);
    initialise();
}

// Defined here, where the scene header is included, because destroying the unique_ptr needs the
// complete PrismDispersionView.
PrismDispersion::~PrismDispersion() = default;

QStringList PrismDispersion::summaryReadoutKeys() const {
    return {QStringLiteral("d_min"), QStringLiteral("i_m"), QStringLiteral("delta_d"),
            QStringLiteral("n_violet")};
}

bool PrismDispersion::isRunComplete() const {
    return m_sweep == Sweep::done || (m_sweep == Sweep::manual && m_goalReached);
}

// Step 3 needs measured points more than 5° on both sides of the minimum. For crown at 60°, i_m is
// about 49.3°, so one point has to lie below 44.3° and another above 54.3°.
int PrismDispersion::currentStep() const {
    if (simTime() <= 0 && !m_incidenceMoved)
        return 0;
    if (m_points <= 3)
        return 1;
    const bool below = m_lowestPoint < m_im - 5;
    const bool above = m_highestPoint > m_im + 5;
    if (below && above)
        return 3;
    return below || above ? 2 : 1;
}

QString PrismDispersion::stateSummary(const LabTranslate& translate) const {
    const auto d = deviation(yellow);
    return translate(QStringLiteral("lab.prism-dispersion.summary.state"),
                     {{QStringLiteral("i"), LabFormat::fixed(1, m_i)},
                      {QStringLiteral("d"), d ? LabFormat::angle(*d, 2) : LabFormat::dash},
                      {QStringLiteral("dmin"), LabFormat::fixed(2, m_dmin)}});
}

QStringList PrismDispersion::defaultStepsAr() const {
    return {QStringLiteral("وجّه حزمة الضوء الأبيض نحو الوجه الأول للموشور"),
            QStringLiteral("لاحظ تبدد الضوء إلى ألوان الطيف على الشاشة"),
            QStringLiteral("غيّر زاوية الورود i وراقب زاوية الانحراف D"),
            QStringLiteral("حدّد الوضع الذي يكون فيه الانحراف أصغريًا")};
}

CameraPreset PrismDispersion::cameraPreset() const {
    return {.target = {0.6, 0.9, -0.4},
            .yawDeg = -25,
            .pitchDeg = 34,
            .distance = 8.5,
            .fovDeg = 40,
            .minYawDeg = -90,
            .maxYawDeg = 90,
            .minPitchDeg = 10,
            .maxPitchDeg = 80,
            .minDistanceFactor = 0.8,
            .maxDistanceFactor = 1.6,
            .panLimitFactor = 0.5};
}

CameraPreset PrismDispersion::thumbnailCamera() const {
    return cameraPreset().copyWith({.pitchDeg = 40, .distance = 8.5 * 0.85});
}

// Just the apex changes the prism's outline. In benchTriangle the incidence is a plain rotation,
// and the glass alters nothing but the indices.
QSet<QString> PrismDispersion::rebuildKeys() const {
    return {kApex};
}

// m_i is set first because recomputeOptics also computes the deviations from it. m_lastFirstTir is
// assigned directly instead of through checkTir, so a start with trapped lines raises no event.
void PrismDispersion::resetState() {
    m_i = numberValue(kIncidence);
    m_sweep = Sweep::up;
    m_incidenceMoved = false;
    m_goalReached = false;
    recomputeOptics();
    clearSweep();
    m_lastFirstTir = firstTir();
    recordPoint(true);
    updateReadouts();
}

void PrismDispersion::recomputeOptics() {
    m_a = numberValue(kApex);
    m_glass = choiceValue(kGlass);
    for (int k = 0; k < lineCount; ++k)
        m_indices[static_cast<std::size_t>(k)] =
            indexOf(m_glass, spectrum[static_cast<std::size_t>(k)].wavelength);
    const double n = index(yellow);
    // At minimum deviation the ray crosses the prism symmetrically, with a refraction angle of
    // half the apex, so sin(i_m) = n * sin(A / 2) and D_min = 2 * i_m - A. Crown yellow at 60°
    // gives 0.7585, hence i_m of about 49.3° and D_min of about 38.7°. The min keeps asin in
    // range.
    const double s = std::min(1.0, n * sinD(m_a / 2));
    m_dmin = 2 * asinD(s) - m_a;
    m_im = asinD(s);
    m_yellowLimit = limitIncidence(m_a, n);
    m_violetLimit = limitIncidence(m_a, index(violet));
    computeDeviations();

    LabChart& chart = m_charts[0];
    LabSeries& theory = chart.series[sTheory];
    theory.clear();
    // The curve starts where yellow first gets out, or at the axis start of 20° if that is higher,
    // so its 121 samples are not spent on incidences without a deviation.
    const double h = std::max(20.0, m_yellowLimit);
    double dmax = m_dmin;
    for (int j = 0; j <= 120; ++j) {
        const double ij = h + j * (80 - h) / 120;
        const double r = asinD(sinD(ij) / n);
        // The first point sits on the yellow limit, where the exit is grazing and x is 1 up
        // to rounding; it belongs on the curve.
        const double x = n * sinD(m_a - r);
        if (x > 1 + 1e-12)
            continue;
        const double d = ij + asinD(std::min(x, 1.0)) - m_a;
        theory.add(ij, d);
        dmax = std::max(dmax, d);
    }
    // Leaves a margin of 2° and widens to multiples of 5. Crown at 60° runs from about 38.7° to
    // 59.2°, which gives an axis from 35 to 65.
    chart.y.min = std::floor((m_dmin - 2) / 5) * 5;
    chart.y.max = std::ceil((dmax + 2) / 5) * 5;
    chart.markers[mDmin].y = m_dmin;
    chart.markers[mIm].x = m_im;
    ++m_opticsVersion;
}

// Refracts at the first face, takes apex minus r1 as the angle at the second, and x as the sine of
// the exit angle. Above 1 the line is totally reflected and has no deviation. Yellow in crown at i
// = 50° and apex 60° has r1 of 30.3° and leaves at 48.7°, so D is about 38.7°. Needs m_i, m_a and
// m_indices to be current.
void PrismDispersion::computeDeviations() {
    for (int k = 0; k < lineCount; ++k) {
        const double nk = index(k);
        const double r1 = asinD(sinD(m_i) / nk);
        const double x = nk * sinD(m_a - r1);
        m_deviations[static_cast<std::size_t>(k)] =
            x > 1 ? std::nullopt : std::optional(asinD(x) + m_i - m_a);
    }
}

// Because the index rises towards violet, the line returned and those after it are trapped
// together: 6 means violet alone, lineCount means that all lines get out.
int PrismDispersion::firstTir() const {
    for (int k = 0; k < lineCount; ++k) {
        if (!deviation(k))
            return k;
    }
    return lineCount;
}

// Raises events on a change, not on a state, so lines that stay trapped do not repeat the warning
// at each step. A single jump from all lines free to yellow trapped raises both events.
void PrismDispersion::checkTir() {
    const int f = firstTir();
    if (f < lineCount && m_lastFirstTir == lineCount) {
        raise(QStringLiteral("tir"),
              {{QStringLiteral("colors"),
                QStringLiteral("lab.prism-dispersion.text.tir_") +
                    QLatin1String(spectrum[static_cast<std::size_t>(f)].name)}},
              LabEventLevel::warning);
    }
    if (f <= yellow && m_lastFirstTir > yellow) {
        raise(QStringLiteral("no_yellow"),
              {{QStringLiteral("ilim"), LabFormat::fixed(2, m_yellowLimit)}},
              LabEventLevel::warning);
    }
    m_lastFirstTir = f;
}

void PrismDispersion::recordPoint(bool force) {
    const std::optional<double> dy = deviation(yellow);
    if (!dy)
        return;
    // A forced point is dropped just when it repeats the last incidence; others must lie half a
    // degree away. The limit sits a hair below 0.5 so that steps of exactly 0.5 are not lost to
    // rounding.
    if (force ? m_lastPoint == m_i
              : (!std::isnan(m_lastPoint) && std::abs(m_i - m_lastPoint) < 0.499999999)) {
        return;
    }
    m_charts[0].series[sMeasured].add(m_i, *dy);
    ++m_points;
    m_lastPoint = m_i;
    m_lowestPoint = std::min(m_lowestPoint, m_i);
    m_highestPoint = std::max(m_highestPoint, m_i);
}

// NaN marks that no point exists yet. The infinities let the first point set both extremes and
// keep the range tests in currentStep and goalReached false until then.
void PrismDispersion::clearSweep() {
    m_charts[0].series[sMeasured].clear();
    m_points = 0;
    m_lastPoint = std::numeric_limits<double>::quiet_NaN();
    m_lowestPoint = inf;
    m_highestPoint = -inf;
}

// Also writes the value back to the parameter, so it agrees with the swept angle. Deviations come
// before the point and the check, which would otherwise use those of the previous angle.
void PrismDispersion::setIncidence(double x) {
    m_i = x;
    writeValue(kIncidence, x);
    computeDeviations();
    recordPoint();
    checkTir();
}

// Compares deviations rather than angles, as the curve is flat near its minimum: for crown at 60°,
// an incidence 0.7° off i_m changes D by about 0.01°.
bool PrismDispersion::goalReached() const {
    const std::optional<double> dy = deviation(yellow);
    return m_lowestPoint < m_im - 5 && m_highestPoint > m_im + 5 && dy &&
           std::abs(*dy - m_dmin) < 0.5;
}

// Spends a budget of degrees on the sweep: up to 80°, down to half a degree above the violet limit
// but not below 20°, then to the minimum. What is left after reaching a target goes to the next
// leg, so a long step loses no travel: 6° from 78° on the way up ends at 76° on the way down.
void PrismDispersion::advance(double dt) {
    double x = sweepSpeed * dt;
    while (x > 0 && m_sweep != Sweep::done && m_sweep != Sweep::manual) {
        const double target = m_sweep == Sweep::up     ? 80.0
                              : m_sweep == Sweep::down ? std::max(20.0, m_violetLimit + 0.5)
                                                       : m_im;
        const double c = target - m_i;
        if (std::abs(c) > x) {
            setIncidence(m_i + (c > 0 ? x : -x));
            x = 0;
        } else {
            setIncidence(target);
            m_sweep = m_sweep == Sweep::up     ? Sweep::down
                      : m_sweep == Sweep::down ? Sweep::toMin
                                               : Sweep::done;
            x -= std::abs(c);
        }
    }
    // The minimum may lie within half a degree of the last point, so it is forced in. Later calls
    // at the same angle add nothing.
    if (m_sweep == Sweep::done)
        recordPoint(true);
    // The goal is not tested during the automatic legs, so passing the minimum on the way down
    // does not end the run. Once set, the flag holds until resetState.
    if (!m_goalReached && (m_sweep == Sweep::done || m_sweep == Sweep::manual) && goalReached())
        m_goalReached = true;
    updateReadouts();
}

void PrismDispersion::onFinished() {
    raise(QStringLiteral("min_found"), {{QStringLiteral("d"), LabFormat::fixed(2, m_dmin)}},
          LabEventLevel::success);
}

// A new apex or glass makes the old points belong to another curve, so they are cleared. Moving
// the incidence after the start hands the sweep over to the user; before the start the automatic
// sweep stays on, and a finished sweep stays finished.
void PrismDispersion::onLiveParamsChanged(const QStringList& keys) {
    if (keys.contains(kApex) || keys.contains(kGlass)) {
        recomputeOptics();
        clearSweep();
    }
    if (keys.contains(kIncidence)) {
        m_i = numberValue(kIncidence);
        if (simTime() > 0 && m_sweep != Sweep::done)
            m_sweep = Sweep::manual;
        m_incidenceMoved = true;
        computeDeviations();
    }
    // Forced when the list is empty, so a new curve gets its first point straight away.
    recordPoint(m_points == 0);
    checkTir();
    updateReadouts();
}

// Copies the model into the readouts and the chart's moving point. Trapped lines give empty
// values, delta_d needs both red and violet, and the point is hidden while yellow has no
// deviation.
void PrismDispersion::updateReadouts() {
    const auto dy = deviation(yellow);
    const auto red = deviation(0);
    const auto violetD = deviation(violet);
    m_readouts[rIncidence].value = m_i;
    m_readouts[rDYellow].value = dy;
    m_readouts[rDMin].value = m_dmin;
    m_readouts[rIm].value = m_im;
    m_readouts[rNRed].value = index(0);
    m_readouts[rNViolet].value = index(violet);
    m_readouts[rDRed].value = red;
    m_readouts[rDViolet].value = violetD;
    m_readouts[rDeltaD].value = red && violetD ? std::optional(*violetD - *red) : std::nullopt;
    const int f = firstTir();
    m_readouts[rTir].text =
        f == lineCount
            ? QStringLiteral("lab.common.text.none")
            : QStringLiteral("tir_") + QLatin1String(spectrum[static_cast<std::size_t>(f)].name);
    LabMarker& point = m_charts[0].markers[mPoint];
    point.visible = dy.has_value();
    if (dy) {
        point.x = m_i;
        point.y = *dy;
        point.label = LabFormat::angle(*dy, 2);
    }
}

// Angles are rounded to two decimals and indices to four. A trapped line is reported as null,
// which keeps it apart from a real deviation of zero.
orva::Json PrismDispersion::experimentResults() const {
    const auto dy = deviation(yellow);
    const auto red = deviation(0);
    const auto violetD = deviation(violet);
    orva::Json out = orva::Json::object();
    out["glass"] = m_glass;
    out["apex"] = m_a;
    out["incidence_final"] = resultNumber(roundTo(2, m_i));
    out["d_min_deg"] = resultNumber(roundTo(2, m_dmin));
    out["i_m_deg"] = resultNumber(roundTo(2, m_im));
    out["d_yellow_deg"] = dy ? resultNumber(roundTo(2, *dy)) : orva::Json(nullptr);
    out["delta_d_deg"] =
        red && violetD ? resultNumber(roundTo(2, *violetD - *red)) : orva::Json(nullptr);
    out["n_red"] = resultNumber(roundTo(4, index(0)));
    out["n_violet"] = resultNumber(roundTo(4, index(violet)));
    out["sweep_points"] = m_points;
    return out;
}

} // namespace orva::experiments
