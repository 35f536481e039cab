/*
 * Flies satellites at a given altitude and a given multiple of the circular speed, and compares
 * each run with orbital theory. The shape, the outcome and some events are fixed as soon as the
 * run is reset, while the measured period, the crash point and the drawn path come from the ticked
 * integration. The tests therefore read the predicted orbit first and then run until a revolution,
 * an impact or a distance limit ends the run. Bound, crashing and escaping launches are covered,
 * along with rounding, camera distance and path size.
 */
#include "lab3d/experiments/mechanics/satellite_orbit_model.h"

#include "core/json/json.h"

#include "flight_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace orva::experiments;
using namespace orva::experiments::test;
using orva::Json;

namespace {

using std::numbers::pi;
// Taken from the model so that the expected values use the same constants; a change there moves
// both sides.
constexpr double GM = SatelliteOrbit::GM;
constexpr double R = SatelliteOrbit::earthRadius;

// Both steps are needed: the new values take effect for a run at the reset, which can also raise
// events at once.
void configureOrbit(SatelliteOrbit& e, double altitudeKm, double speedFactor) {
    e.applyParams({{"altitude", altitudeKm}, {"speed_factor", speedFactor}});
    e.reset();
}

TEST(SatelliteOrbit, DefaultOrbitFigures) {
    SatelliteOrbit e;
    const SatelliteOrbitShape& o = e.orbit();
    // The circular speed √(GM/r0) at r0 = 6371 + 400 = 6771 km.
    EXPECT_NEAR(o.vc, 7672.6, 0.05);
    ASSERT_TRUE(o.period);
    EXPECT_NEAR(*o.period, 5544.9, 0.05);
    EXPECT_EQ(o.ecc, 0);
    EXPECT_EQ(e.outcome(), "orbit");
    // One revolution is played in 20 s of lab time: 5544.9 / 20 ≈ 277.2.
    EXPECT_NEAR(e.timeScale(), 277.2, 0.05);
    // The time axis is in minutes; 5544.9 s is 92.4 min, so it ends at 100.
    EXPECT_EQ(e.charts()[0].x.max, 100);
    EXPECT_EQ(e.charts()[0].y.max, 500);
    EXPECT_EQ(e.charts()[1].y.max, 10);
    // Kepler's constant T²/a³ equals 4π²/GM, which depends on the Earth alone and not on the
    // orbit.
    EXPECT_NEAR(*readoutOf(e, "kepler3"), 9.904e-14, 0.0005e-14);
    EXPECT_FALSE(readoutOf(e, "period_meas").has_value());
    EXPECT_EQ(e.currentStep(), 0);
    EXPECT_TRUE(drainedIds(e).isEmpty());
}

// One revolution flown tick by tick lasts Kepler's period 2π√(a³/GM), circular or not.
TEST(SatelliteOrbit, MeasuredPeriodFollowsKeplersThirdLaw) {
    struct Case {
        double altitude, f;
    };
    // A factor above 1 launches from the lowest point and one below 1 from the highest. The case
    // with 0.9 starts at 10000 km so that its periapsis, about 11140 km from the centre, stays
    // clear of the surface.
    for (const Case c : {Case{400, 1}, Case{400, 1.2}, Case{10000, 0.9}, Case{2000, 1.05}}) {
        SCOPED_TRACE(testing::Message() << c.altitude << " km, f = " << c.f);
        SatelliteOrbit e;
        configureOrbit(e, c.altitude, c.f);
        const SatelliteOrbitShape& o = e.orbit();
        ASSERT_TRUE(o.a && o.period);
        EXPECT_NEAR(*o.period / (2 * pi * std::sqrt(*o.a * *o.a * *o.a / GM)), 1, 1e-12);
        EXPECT_NEAR(*readoutOf(e, "kepler3"), 4 * pi * pi / GM, 1e-25);
        // Launching at right angles to the radius gives e = |f² - 1|, for example 0.44 at f = 1.2.
        EXPECT_NEAR(o.ecc, std::abs(c.f * c.f - 1), 1e-15);

        // Stops just short of a full turn; the second run of 0.05 periods then carries the
        // satellite past the starting direction, where the period is measured.
        runTicks(e, 0.99 * *o.period);
        EXPECT_FALSE(e.measuredPeriod()) << "no period before the turn is complete";
        EXPECT_EQ(e.currentStep(), 2);
        const QStringList ids = runTicks(e, 0.05 * *o.period);
        EXPECT_EQ(ids, (QStringList{"revolution", "finished"}));
        ASSERT_TRUE(e.measuredPeriod());
        EXPECT_NEAR(*e.measuredPeriod() / *o.period, 1, 2e-5);
        EXPECT_EQ(readoutOf(e, "period_meas"), e.measuredPeriod());
        EXPECT_EQ(e.currentStep(), 3);
        // Back where it started: the integration kept the orbit.
        EXPECT_NEAR(std::hypot(e.x() - o.r0, e.y()) / o.r0, 0, 1e-3);
        const Json r = *e.results();
        EXPECT_EQ(r["outcome"], "orbit");
        EXPECT_NEAR(r["period_measured_s"].get<double>(), *o.period, 2e-5 * *o.period);
    }
}

TEST(SatelliteOrbit, NearlyGeostationaryOrbitIsAnnounced) {
    SatelliteOrbit e;
    configureOrbit(e, 35800, 1);
    EXPECT_NEAR(*e.orbit().period - SatelliteOrbit::siderealDay, 21, 1);
    // Raised by the reset itself, since the period is known before any step is taken.
    EXPECT_EQ(drainedIds(e), QStringList{"geostationary"});
    configureOrbit(e, 30000, 1);
    EXPECT_TRUE(drainedIds(e).isEmpty());
}

TEST(SatelliteOrbit, TooSlowALaunchCrashesOntoTheSurface) {
    SatelliteOrbit e;
    configureOrbit(e, 400, 0.95);
    // a = r0 / (2 - f²) = 6771 / 1.0975 ≈ 6169 km, so the periapsis is 2a - r0 ≈ 5568 km, below
    // the surface at 6371 km. That is why the outcome is known before the flight.
    EXPECT_NEAR(*e.orbit().periapsis / 1000, 5568, 1);
    EXPECT_EQ(e.outcome(), "crash");
    const QStringList ids = runTicks(e, 1e6);
    EXPECT_EQ(ids, (QStringList{"crash", "finished"}));
    EXPECT_TRUE(e.isFinished());
    // The run ends on the surface and not inside it, so the last step has to be cut at the impact.
    EXPECT_NEAR(e.r(), R, 1e-6);
    EXPECT_NEAR(std::hypot(e.x(), e.y()), R, 1e-6);
    EXPECT_FALSE(e.measuredPeriod());
    const double t = e.simTime();
    e.step(10);
    EXPECT_EQ(e.simTime(), t);
    EXPECT_EQ(e.results()->at("outcome"), "crash");
}

// The escape speed √2·v_c separates bound orbits from escapes, and an escaping satellite keeps
// its energy on the way out.
TEST(SatelliteOrbit, EscapeAtTheEscapeSpeed) {
    // 1.41 is just under √2: e = 1.9881 - 1 = 0.9881, still an ellipse, but with a period of about
    // 49 days.
    const SatelliteOrbitShape nearly = SatelliteOrbit::orbitOf(400, 1.41);
    EXPECT_FALSE(nearly.escapes);
    EXPECT_NEAR(nearly.ecc, 0.9881, 1e-12);
    EXPECT_NEAR(*nearly.period, 4.27e6, 0.01e6);
    EXPECT_FALSE(SatelliteOrbit::orbitOf(400, std::sqrt(2.0) - 1e-9).escapes);
    EXPECT_TRUE(SatelliteOrbit::orbitOf(400, std::sqrt(2.0) + 1e-9).escapes);

    for (const double f : {1.42, 1.5}) {
        SCOPED_TRACE(f);
        SatelliteOrbit e;
        configureOrbit(e, 400, f);
        const SatelliteOrbitShape& o = e.orbit();
        EXPECT_TRUE(o.escapes);
        EXPECT_EQ(e.outcome(), "escape");
        const QList<LabEvent> raised = e.drainEvents();
        ASSERT_EQ(raised.size(), 1);
        EXPECT_EQ(raised[0].id, "escape");
        // √2 · 7.6726 km/s = 10.851 km/s, passed as text already rounded for display.
        EXPECT_EQ(raised[0].args.value("vesc"), "10.851");
        EXPECT_FALSE(readoutOf(e, "period_kepler").has_value());
        EXPECT_FALSE(readoutOf(e, "kepler3").has_value());

        EXPECT_EQ(runTicks(e, 1e9), QStringList{"finished"});
        EXPECT_GT(e.r(), 12 * o.r0);
        // The run ends once the distance passes 12 launch radii; the margin up to 12.1 allows for
        // the last step overshooting.
        EXPECT_LT(e.r(), 12.1 * o.r0);
        // Energy conservation gives the speed expected at the final distance: v² = v0² - 2GM(1/r0
        // - 1/r).
        const double v = std::sqrt(o.v0 * o.v0 - 2 * GM * (1 / o.r0 - 1 / e.r()));
        EXPECT_NEAR(e.speed() / v, 1, 1e-6);
        const Json r = *e.results();
        EXPECT_TRUE(r["a_km"].is_null());
        EXPECT_TRUE(r["period_kepler_s"].is_null());
        EXPECT_TRUE(r["period_measured_s"].is_null());
        EXPECT_TRUE(r["kepler3"].is_null());
        EXPECT_EQ(r["outcome"], "escape");
    }
}

TEST(SatelliteOrbit, ResultsParametersAndCamera) {
    SatelliteOrbit e;
    Json r = *e.results();
    EXPECT_EQ(keysOf(r),
              (QStringList{"version", "finished", "sim_time_s", "events", "altitude_km",
                           "speed_factor", "v0_kms", "vc_kms", "e", "a_km", "period_kepler_s",
                           "period_measured_s", "kepler3", "outcome"}));
    EXPECT_EQ(r["vc_kms"], 7.673);
    EXPECT_EQ(r["a_km"], 6771);
    EXPECT_EQ(r["period_kepler_s"], 5544.9);
    EXPECT_EQ(r["kepler3"], 9.904e-14);
    EXPECT_TRUE(r["period_measured_s"].is_null());

    // The distance is in Earth radii: 1.05 · 1.15 · 6771 / 6371 / sin 20° ≈ 3.752.
    EXPECT_NEAR(e.cameraPreset().distance, 3.752, 1e-3);
    EXPECT_EQ(e.applyParams({{"speed_factor", 1.2}, {"altitude", "high"}}),
              QSet<QString>{"speed_factor"});
    EXPECT_TRUE(e.needsRestart());
    EXPECT_TRUE(e.needsRebuild());
    // The camera follows the new values before the restart.
    const double apoapsis = SatelliteOrbit::orbitOf(400, 1.2).apoapsis.value();
    // The farthest point sets the distance: at f = 1.2 it lies about 17411 km out, which gives
    // about 9.65 instead of 3.75.
    EXPECT_NEAR(e.cameraPreset().distance, 1.05 * 1.15 * apoapsis / R / std::sin(pi / 9), 1e-9);
    e.reset();
    EXPECT_FALSE(e.needsRestart());
    // The reset clears the restart flag only; the request to rebuild the scene stays pending.
    EXPECT_TRUE(e.needsRebuild());
    EXPECT_NEAR(e.thumbnailPreRollSeconds(), 0.35 * *e.orbit().period, 1e-9);
}

TEST(SatelliteOrbit, SamplesAtMost600PerRevolutionAndKeeps720PathPoints) {
    SatelliteOrbit e;
    configureOrbit(e, 400, 1.3);
    runTicks(e, 1e9);
    ASSERT_TRUE(e.measuredPeriod());
    // The launch point, one sample per 1/600 of the period and the final state.
    EXPECT_GE(e.path().size() / 2, 600);
    EXPECT_LE(e.path().size() / 2, 602);
    EXPECT_EQ(e.path().last(), e.y() / R);

    configureOrbit(e, 400, 1.5);
    runTicks(e, 1e9);
    // The cap counts numbers, two for each point.
    EXPECT_EQ(e.path().size(), SatelliteOrbit::maxPathNumbers);
    // The second-to-last number is the current x, so a full path gives up older points and keeps
    // the newest one.
    EXPECT_EQ(e.path()[e.path().size() - 2], e.x() / R);
    // The time axis grew past the run.
    EXPECT_GE(*e.charts()[0].x.max, e.simTime() / 60);
}

} // namespace
