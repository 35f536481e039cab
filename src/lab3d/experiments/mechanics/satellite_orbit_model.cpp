/*
 * Simulates a satellite launched sideways from a chosen altitude and times one revolution against
 * the period of its predicted conic. restart() turns the two parameters into that conic, places
 * the satellite at (r0, 0) and resets charts, path and events. step() integrates the motion,
 * watches for a full turn, a crash or an escape, then hands the new state to sample() and
 * updateReadouts(). The conic in m_orbit stays fixed until the next restart(), so analytic values
 * stand beside integrated ones. The model computes in metres and seconds and converts on output.
 */
#include "lab3d/experiments/mechanics/satellite_orbit_model.h"

#include "core/json/json.h"
#include "core/json/json_qt.h"
#include "lab3d/engine/lab_math.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_rounding.h"
#include "lab3d/experiments/kit/mechanics_support.h"
#include "lab3d/experiments/mechanics/satellite_orbit_scene.h"

#include <cmath>
#include <numbers>

namespace orva::experiments {

namespace {

using std::numbers::pi;
constexpr double twoPi = 2 * pi;
constexpr double R = SatelliteOrbit::earthRadius;

// These values index m_readouts, so their order must match the readout list in the constructor; an
// entry inserted there shifts all that follow.
enum Readout { rAltitude, rV, rVc, rPeriodKepler, rPeriodMeas, rEcc, rA, rKepler3, rT };
// Indexes m_charts, in the order the constructor fills it.
enum Chart { altitudeChart, speedChart };

const QList<LabParam>& parameterList() {
    static const QList<LabParam> list{
        LabParam{.key = QStringLiteral("altitude"),
                 .defaultValue = 400.0,
                 .min = 200.0,
                 .max = 36000.0,
                 .step = 100.0,
                 .unit = QStringLiteral("km"),
                 .logScale = true,
                 .decimals = 0},
        LabParam{.key = QStringLiteral("speed_factor"),
                 .defaultValue = 1.0,
                 .min = 0.8,
                 .max = 1.5,
                 .step = 0.01,
                 .unit = QString(),
                 .decimals = 2},
    };
    return list;
}

// The axis limits set here are starting values: restart() fits both to the orbit, and sample()
// stretches x when a run outlasts it.
LabChart timeChart(const char* id, const char* label, const char* unit, double yMax,
                   quint32 color) {
    return LabChart{.id = QString::fromLatin1(id),
                    .x = LabAxis{.label = QStringLiteral("t"),
                                 .unit = QStringLiteral("min"),
                                 .max = 100,
                                 .grow = true},
                    .y = LabAxis{.label = QString::fromLatin1(label),
                                 .unit = QString::fromLatin1(unit),
                                 .max = yMax},
                    .series = {LabSeries(color, LabSeriesStyle::line, 600)}};
}

// The angle difference brought into (−π, π].
double wrapped(double delta) {
    // fmod keeps the sign of its first argument, so a negative remainder is lifted by a turn
    // below. For delta = −1.9π: −0.9π, then 1.1π, then 0.1π.
    double d = std::fmod(delta + pi, twoPi);
    if (d < 0)
        d += twoPi;
    d -= pi;
    return d == -pi ? pi : d;
}

// T²/a³ in s²/m³. As orbitOf() derives the period from a, a bound orbit gives 4π²/GM, about
// 9.904e-14, whatever the launch; an escape has neither value and yields nullopt.
std::optional<double> kepler3(const SatelliteOrbitShape& orbit) {
    if (!orbit.period || !orbit.a)
        return std::nullopt;
    return *orbit.period * *orbit.period / (*orbit.a * *orbit.a * *orbit.a);
}

std::optional<double> scaled(const std::optional<double>& x, double factor) {
    return x ? std::optional(*x * factor) : std::nullopt;
}

} // namespace

// With f the speed factor, the energy is GM/r0 · (f²/2 − 1), so the launch escapes from f = √2 on.
// At 400 km and f = 1, r0 is 6771 km, vc about 7.673 km/s and the period about 5545 s. With f =
// 1.2, ecc is 0.44, a is 1.786 r0, the periapsis is r0 and the apoapsis 2.571 r0.
SatelliteOrbitShape SatelliteOrbit::orbitOf(double altitudeKm, double speedFactor) {
    SatelliteOrbitShape o;
    o.r0 = altitudeKm * 1000 + R;
    o.vc = std::sqrt(GM / o.r0);
    o.v0 = speedFactor * o.vc;
    o.energy = o.v0 * o.v0 / 2 - GM / o.r0;
    o.circularPeriod = twoPi * std::sqrt(o.r0 * o.r0 * o.r0 / GM);
    // A tangential launch point is an apsis.
    o.ecc = std::abs(speedFactor * speedFactor - 1);
    // Zero energy, the parabola, counts as an escape too; this also keeps the division by the
    // energy below away from zero.
    if (o.energy >= 0) {
        o.escapes = true;
        return o;
    }
    const double a = -GM / (2 * o.energy);
    o.a = a;
    o.apoapsis = a * (1 + o.ecc);
    o.periapsis = a * (1 - o.ecc);
    o.period = twoPi * std::sqrt(a * a * a / GM);
    return o;
}

SatelliteOrbit::SatelliteOrbit()
    : MechanicsExperiment(LabParamState(parameterList(), {QStringLiteral("altitude"),
                                                          QStringLiteral("speed_factor")}),
                          {mechanics::readout("altitude", "km", 0, LabValueFormat::fixed, true),
                           mechanics::readout("v", "km/s", 3, LabValueFormat::fixed, true),
                           mechanics::readout("vc", "km/s", 3, LabValueFormat::fixed),
                           mechanics::readout("period_kepler", "", 2, LabValueFormat::duration),
                           mechanics::readout("period_meas", "", 2, LabValueFormat::duration),
                           mechanics::readout("ecc", "", 3, LabValueFormat::fixed),
                           mechanics::readout("a", "km", 0, LabValueFormat::fixed),
                           mechanics::readout("kepler3", "s²/m³", 4, LabValueFormat::scientific),
                           mechanics::readout("t", "", 2, LabValueFormat::duration)}) {
    // The lambda keeps the this pointer, so a chart's summary must not be called after the
    // experiment is destroyed.
    const auto summary = [this](const LabTranslate& translate) { return chartSummary(translate); };
    m_charts = {timeChart("altitude", "h", "km", 500, 0xFF4278B1),
                timeChart("speed", "v", "km/s", 10, 0xFFF2650A)};
    for (LabChart& chart : m_charts)
        chart.summary = summary;
    // Must come after m_charts is filled, because restart() indexes both charts and clears their
    // series.
    restart();
}

// Defined here rather than in the header, which only forward-declares SatelliteOrbitView:
// unique_ptr needs the complete type to delete it.
SatelliteOrbit::~SatelliteOrbit() = default;

QStringList SatelliteOrbit::summaryReadoutKeys() const {
    return {QStringLiteral("period_kepler"), QStringLiteral("period_meas"), QStringLiteral("ecc"),
            QStringLiteral("kepler3")};
}

double SatelliteOrbit::speed() const {
    return std::sqrt(m_vx * m_vx + m_vy * m_vy);
}

// The launch goes towards −y, so y is negated to make the angle grow along the motion. Just past
// the −x half-axis atan2 jumps from π to −π while m_turns goes from 0 to 1, and the sum stays
// continuous.
double SatelliteOrbit::sweptAngle() const {
    return twoPi * m_turns + std::atan2(-m_y, m_x);
}

void SatelliteOrbit::restart() {
    m_orbit = orbitOf(m_params.number(QStringLiteral("altitude"), 400),
                      m_params.number(QStringLiteral("speed_factor"), 1));
    const SatelliteOrbitShape& o = m_orbit;
    if (o.escapes)
        m_outcome = QStringLiteral("escape");
    else if (*o.periapsis < R)
        m_outcome = QStringLiteral("crash");
    else
        m_outcome = QStringLiteral("orbit");
    // An escape has no period of its own; the circular one then sets the playback speed, the time
    // axis and the sampling.
    const double period = o.periodOrCircular();
    m_timeScale = period / 20;
    // At 400 km the base sub-step is about 5545 / 20000 = 0.28 s; step() scales it with the
    // distance.
    m_baseSubStep = o.circularPeriod / 20000;

    m_x = o.r0;
    m_y = 0;
    m_vx = 0;
    m_vy = -o.v0;
    // Sets m_r and the acceleration for the new position; the first half kick in step() and the
    // sample() below rely on them.
    updateAcceleration();

    m_time = 0;
    m_turns = 0;
    m_measuredPeriod.reset();
    m_ended = false;
    m_finished = false;
    m_path.clear();
    m_events.clear();
    m_params.clearRestart();
    m_sampleInterval = period / 600;

    using lab3d::LabMath::niceCeil;
    for (LabChart& chart : m_charts) {
        chart.x.max = niceCeil(period / 60);
        chart.series[0].clear();
    }
    // Highest point of the run: the apoapsis, or for an escape the 12 r0 at which step() stops.
    const double top = o.escapes ? 12 * o.r0 : *o.apoapsis;
    m_charts[altitudeChart].y.max = niceCeil(1.1 * (top - R) / 1000);
    // Speed peaks at the lowest point. That is r0 when launched at or above vc, otherwise the
    // periapsis, but no lower than the surface, where a crash ends the run. The next line gets the
    // speed there from energy conservation, v = √(2(E + GM/r)).
    const double rFast = o.v0 >= o.vc ? o.r0 : std::max(o.periapsis.value_or(R), R);
    m_charts[speedChart].y.max = niceCeil(1.1 * std::sqrt(2 * (o.energy + GM / rFast)) / 1000);

    // Zero lets the sample at t = 0 through, so charts and path start at the launch point. It must
    // follow the clearing of both.
    m_nextSample = 0;
    sample();
    updateReadouts();

    // Raised after m_events.clear(), which would otherwise drop them.
    if (o.escapes) {
        m_events.raise(
            {QStringLiteral("escape"),
             {{QStringLiteral("vesc"), LabFormat::fixed(3, std::sqrt(2.0) * o.vc / 1000)}},
             LabEventLevel::warning});
    } else if (std::abs(*o.period - siderealDay) < 600 && o.ecc < 0.01) {
        m_events.raise({QStringLiteral("geostationary"), {}, LabEventLevel::info});
    }
    // There is no view until buildScene() has run, as during the call from the constructor.
    if (m_view)
        m_view->restart();
}

void SatelliteOrbit::updateAcceleration() {
    const double r2 = m_x * m_x + m_y * m_y;
    m_r = std::sqrt(r2);
    const double k = -GM / (r2 * m_r);
    m_ax = k * m_x;
    m_ay = k * m_y;
}

void SatelliteOrbit::end() {
    m_ended = true;
    m_finished = true;
}

// Adaptive kick-drift-kick velocity Verlet. Near the launch point of an orbit close to escape a
// clock tick takes thousands of sub-steps, so the loop works on locals, allocates nothing and
// takes one square root for r, one for the sub-step length and one division for the pull.
void SatelliteOrbit::step(double dt) {
    // The negated comparison rejects NaN as well as zero and negative values. Once a run has
    // ended, only restart() lets it move again.
    if (!(dt > 0) || !std::isfinite(dt) || m_ended)
        return;
    const double t0 = m_time;
    const double r0 = m_orbit.r0;
    const double escapeRadius = 12 * r0;
    const bool escapes = m_orbit.escapes;
    // h₀ = base · (r/r₀)^1.5 = stepPerR15 · r·√r
    const double stepPerR15 = m_baseSubStep / (r0 * std::sqrt(r0));
    double x = m_x, y = m_y, vx = m_vx, vy = m_vy, ax = m_ax, ay = m_ay, r = m_r;
    double done = 0;
    bool last = false;
    while (!last && !m_ended) {
        const double rest = dt - done;
        const double nominal = stepPerR15 * r * std::sqrt(r);
        // Splits the remaining time into equal parts no longer than the nominal length, and does
        // so anew on each pass as r changes. With 1.0 s left and 0.28 s nominal, 3.57 rounds up to
        // 4 and h is 0.25 s. The 1e-9 keeps rounding noise from adding a part, and the maximum
        // keeps n from reaching 0.
        const double n = std::max(std::ceil(rest / nominal - 1e-9), 1.0);
        const double h = rest / n;
        last = n == 1;

        const double xBefore = x, yBefore = y;
        vx += ax * h / 2;
        vy += ay * h / 2;
        x += vx * h;
        y += vy * h;
        const double r2 = x * x + y * y;
        r = std::sqrt(r2);
        // The pull is taken after the drift, since the second half kick needs it at the new
        // position; the next pass reuses it for its first half kick.
        const double pull = -GM / (r2 * r);
        ax = pull * x;
        ay = pull * y;
        vx += ax * h / 2;
        vy += ay * h / 2;
        // The last sub-step lands on dt itself, so rounding in the summed sub-steps does not leak
        // into m_time.
        const double doneAfter = last ? dt : done + h;

        // The polar angle atan2(−y, x) changes half-plane only where y changes sign: there the
        // swept angle may pass a whole turn, or the angle wraps from +π to −π.
        if ((yBefore <= 0) != (y <= 0)) {
            const double before = std::atan2(-yBefore, xBefore);
            const double after = std::atan2(-y, x);
            const double swept = twoPi * m_turns + before;
            const double sweptAfter = swept + wrapped(after - before);
            if (!escapes && swept < twoPi && twoPi <= sweptAfter) {
                // Interpolates linearly within the sub-step. If swept is 0.0001 short of 2π and
                // sweptAfter 0.0003 past it, a quarter of h is added, so the measured period is
                // finer than the step length.
                m_measuredPeriod = t0 + done + h * (twoPi - swept) / (sweptAfter - swept);
                m_events.raise({QStringLiteral("revolution"),
                                {{QStringLiteral("T"), LabFormat::duration(*m_measuredPeriod)}},
                                LabEventLevel::success});
                end();
                m_events.raise({QStringLiteral("finished"), {}, LabEventLevel::success});
            }
            m_turns = static_cast<int>(std::lround((sweptAfter - after) / twoPi));
        }

        // Skipped when a revolution has just ended the run, so a run finishes once. A crash moves
        // the point back along its radius onto the surface, which makes the final altitude 0.
        if (!m_ended && r < R) {
            x *= R / r;
            y *= R / r;
            r = R;
            m_events.raise({QStringLiteral("crash"), {}, LabEventLevel::warning});
            end();
            m_events.raise({QStringLiteral("finished"), {}, LabEventLevel::success});
        } else if (!m_ended && escapes && r > escapeRadius) {
            end();
            m_events.raise({QStringLiteral("finished"), {}, LabEventLevel::success});
        }
        done = doneAfter;
    }
    m_x = x;
    m_y = y;
    m_vx = vx;
    m_vy = vy;
    m_ax = ax;
    m_ay = ay;
    m_r = r;
    // When the run ends inside the tick, done is less than dt and the clock stops at that
    // sub-step.
    m_time = t0 + done;
    sample();
    updateReadouts();
}

void SatelliteOrbit::sample() {
    // Samples are a 600th of the period apart, but the end of a run is recorded even when it falls
    // between two of them.
    if (m_time < m_nextSample - 1e-9 && !m_ended)
        return;
    const double minutes = m_time / 60;
    m_charts[altitudeChart].series[0].add(minutes, (m_r - R) / 1000);
    m_charts[speedChart].series[0].add(minutes, speed() / 1000);
    m_path.append(m_x / R);
    m_path.append(m_y / R);
    // The limit of 1440 numbers is 720 points. Numbers are added in pairs and the limit is even,
    // so trimming the front keeps x and y aligned.
    if (m_path.size() > maxPathNumbers)
        m_path.remove(0, m_path.size() - maxPathNumbers);
    m_nextSample += m_sampleInterval;
    // After a step longer than the interval the schedule restarts from now instead of catching up:
    // with interval 9 and m_time 30, a due time of 18 becomes 39.
    if (m_nextSample <= m_time)
        m_nextSample = m_time + m_sampleInterval;
    for (LabChart& chart : m_charts) {
        if (chart.x.max && minutes > *chart.x.max)
            chart.x.max = lab3d::LabMath::niceCeil(1.2 * minutes);
    }
}

void SatelliteOrbit::updateReadouts() {
    const SatelliteOrbitShape& o = m_orbit;
    m_readouts[rAltitude].value = (m_r - R) / 1000;
    m_readouts[rV].value = speed() / 1000;
    m_readouts[rVc].value = o.vc / 1000;
    // The optional values are copied as they are, so they stay absent for an escape, and the
    // measured period until a revolution completes.
    m_readouts[rPeriodKepler].value = o.period;
    m_readouts[rPeriodMeas].value = m_measuredPeriod;
    m_readouts[rEcc].value = o.ecc;
    m_readouts[rA].value = scaled(o.a, 1e-3);
    m_readouts[rKepler3].value = kepler3(o);
    m_readouts[rT].value = m_time;
}

int SatelliteOrbit::currentStep() const {
    if (m_finished)
        return 3;
    if (!(m_time > 0))
        return 0;
    // π/10 is 18° of travel since launch.
    return std::abs(sweptAngle()) >= pi / 10 ? 2 : 1;
}

QString SatelliteOrbit::stateSummary(const LabTranslate& translate) const {
    return translate(QStringLiteral("lab.satellite-orbit.summary.state"),
                     {{QStringLiteral("h"), LabFormat::fixed(0, (m_r - R) / 1000)},
                      {QStringLiteral("v"), LabFormat::fixed(3, speed() / 1000)}});
}

QString SatelliteOrbit::chartSummary(const LabTranslate& translate) const {
    const std::optional<double> k = kepler3(m_orbit);
    return translate(QStringLiteral("lab.satellite-orbit.summary.chart"),
                     {{QStringLiteral("T"),
                       m_orbit.period ? LabFormat::duration(*m_orbit.period) : LabFormat::dash},
                      {QStringLiteral("k"), k ? LabFormat::sci(4, *k) : LabFormat::dash}});
}

std::optional<orva::Json> SatelliteOrbit::results() const {
    const SatelliteOrbitShape& o = m_orbit;
    // An absent value is written as JSON null, so the key is present in both cases.
    const auto rounded = [](int decimals, const std::optional<double>& x) {
        return x ? resultNumber(roundTo(decimals, *x)) : orva::Json(nullptr);
    };
    const std::optional<double> k = kepler3(o);
    orva::Json r = resultsHead();
    r["altitude_km"] = m_params.number(QStringLiteral("altitude"));
    r["speed_factor"] = m_params.number(QStringLiteral("speed_factor"));
    r["v0_kms"] = labRound(o.v0 / 1000, 3);
    r["vc_kms"] = labRound(o.vc / 1000, 3);
    r["e"] = labRound(o.ecc, 4);
    r["a_km"] = rounded(0, scaled(o.a, 1e-3));
    r["period_kepler_s"] = rounded(1, o.period);
    r["period_measured_s"] = rounded(1, m_measuredPeriod);
    r["kepler3"] = k ? resultNumber(roundSig(4, *k)) : orva::Json(nullptr);
    // Decided from the conic in restart(), so it is already set before the satellite has moved.
    r["outcome"] = m_outcome;
    return r;
}

QStringList SatelliteOrbit::defaultStepsAr() const {
    return {QStringLiteral("اختر ارتفاع المدار h"),
            QStringLiteral("حدّد سرعة القذف الأفقية v₀ = f·v_c"),
            QStringLiteral("تابع المدار وقِس الدور T"),
            QStringLiteral("تحقّق من القانون الثالث لكبلر T²/a³ = ثابت")};
}

lab3d::CameraPreset SatelliteOrbit::cameraPreset() const {
    const SatelliteOrbitShape o = orbitOf(m_params.number(QStringLiteral("altitude"), 400),
                                          m_params.number(QStringLiteral("speed_factor"), 1));
    // Radius to keep in view, in Earth radii: 1.15 · 1.063 = 1.22 for the circular orbit at 400
    // km.
    const double extent =
        o.escapes ? 4 * o.r0 / R : 1.15 * std::max(o.apoapsis.value_or(o.r0), o.r0) / R;
    const double fit = std::min(2 * std::atan(1.08 * std::tan(20 * pi / 180)), 40 * pi / 180);
    // A sphere of radius extent touches a cone of half-angle fit/2 at extent / sin(fit/2). The
    // 1.08 term gives about 42.9°, so fit is capped at 40° and 400 km yields a distance of about
    // 3.75.
    const double distance = 1.05 * extent / std::sin(fit / 2);
    return {.target = {0, 0, 0},
            .yawDeg = -20,
            .pitchDeg = 25,
            .distance = distance,
            .fovDeg = 40,
            .minPitchDeg = 5,
            .maxPitchDeg = 85,
            .minDistanceFactor = 1.3 / distance + 0.1,
            .maxDistanceFactor = 1.6,
            .panLimitFactor = 0.1,
            .autoRotateDegPerSec = 2};
}

lab3d::CameraPreset SatelliteOrbit::thumbnailCamera() const {
    const lab3d::CameraPreset preset = cameraPreset();
    return preset.copyWith({.yawDeg = -20, .pitchDeg = 30, .distance = preset.distance * 0.9});
}

double SatelliteOrbit::thumbnailPreRollSeconds() const {
    // On a circular orbit this is 126° of travel.
    return 0.35 * m_orbit.periodOrCircular();
}

} // namespace orva::experiments
