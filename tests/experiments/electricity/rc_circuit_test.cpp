/*
 * Checks the charging and discharging of a capacitor through a resistor against closed-form
 * solutions written here, not taken from the model. Most checks step a circuit to a simulated time
 * with runTo, then compare voltages, readouts, chart samples and events at the time actually
 * reached. Moving the switch takes effect during a run and starts a new transient from the present
 * voltage, whereas other circuit values need a reset. Events wait in a queue until drainEvents, so
 * a test drains it before the part it wants to look at. The last test builds the bench and follows
 * its lever and glow.
 */
#include "core/json/json.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/electricity/rc_circuit_model.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/registry.h"

#include "experiments/kit/circuit_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orva::experiments;
using namespace orva::experiments::test;
using orva::Json;

namespace {

// The charging and discharging solutions of the circuit, written independently of the model.
double charged(double e, double tau, double t) {
    // Assumes an empty capacitor at t = 0. With e = 6 and t = tau it gives 6 * (1 - exp(-1)) =
    // 3.793.
    return e * (1 - std::exp(-t / tau));
}

// Steps the way the clock does until the simulated time reaches t.
void runTo(RcCircuit& rc, double t) {
    // The target t is absolute, but stepFor takes a duration, so the time already run is taken
    // off. Targets must therefore rise within a test. Callers read simTime() back for exact
    // comparisons, since the run may not land precisely on t.
    rc.stepFor(t - rc.simTime());
}

// Looks a readout up by key, so the tests do not depend on the display order. An unknown key
// throws, which fails the test instead of comparing the wrong quantity.
const LabReadout& readout(const RcCircuit& rc, const char* key) {
    for (const LabReadout& r : rc.readouts()) {
        if (r.key == QLatin1String(key))
            return r;
    }
    throw std::out_of_range(key);
}

TEST(RcCircuit, DefaultsChargeWithATimeConstantOfOneSecond) {
    RcCircuit rc;
    EXPECT_DOUBLE_EQ(rc.tau(), 1);
    // Half a simulated second passes per real second, so one time constant takes two real seconds
    // to watch.
    EXPECT_DOUBLE_EQ(rc.timeScale(), 0.5);
    EXPECT_EQ(rc.currentStep(), 0);
    const LabChart& uc = rc.charts()[0];
    EXPECT_EQ(uc.id, QStringLiteral("uc_t"));
    EXPECT_EQ(uc.x.unit, QStringLiteral("s"));
    EXPECT_DOUBLE_EQ(*uc.x.max, 10);
    // The axes leave 10 % above the largest value: 1.1 * 6 V here, and 1.1 * 6 V / 10 kΩ = 0.66 mA
    // for the current, which also needs the negative side because a discharge reverses it.
    EXPECT_DOUBLE_EQ(*uc.y.max, 6.6);
    EXPECT_DOUBLE_EQ(rc.charts()[1].y.min, -0.66);
    EXPECT_DOUBLE_EQ(*rc.charts()[1].y.max, 0.66);
    EXPECT_EQ(uc.series[0].xs, QList<double>{0}); // the sample at t = 0
}

TEST(RcCircuit, ChargeFollowsTheExponentialClosedForm) {
    RcCircuit rc;
    for (const double t : {0.25, 0.7, 1.6, 3.2, 4.9}) {
        runTo(rc, t);
        SCOPED_TRACE(t);
        const double u = charged(6, 1, rc.simTime());
        EXPECT_NEAR(rc.capacitorVoltage(), u, 1e-12);
        // The readouts use display units: the factor 1000 turns amperes into milliamperes here and
        // joules into millijoules for the energy below, and the ratio is in percent.
        EXPECT_NEAR(*readout(rc, "i").value, (6 - u) / 10000 * 1000, 1e-12);
        EXPECT_NEAR(*readout(rc, "ur").value, 6 - u, 1e-9);
        EXPECT_NEAR(*readout(rc, "ec").value, 0.5 * 100e-6 * u * u * 1000, 1e-12);
        EXPECT_NEAR(*readout(rc, "ratio").value, 100 * u / 6, 1e-9);
    }
    // Every sample lies on the curve, about 48 per time constant.
    const LabSeries& series = rc.charts()[0].series[0];
    EXPECT_NEAR(series.xs.size(), 4.9 * 48, 3);
    for (qsizetype k = 0; k < series.xs.size(); ++k)
        EXPECT_NEAR(series.ys[k], charged(6, 1, series.xs[k]), 1e-12);
}

TEST(RcCircuit, TauReachedAtOneTimeConstantAndChargedWithFinishedAtFive) {
    RcCircuit rc;
    // Just short of one time constant, so that the queue holds the starting event alone and the
    // next drain shows what crossing 1 s adds.
    runTo(rc, 0.99);
    EXPECT_EQ(eventIds(rc.drainEvents()), QStringList{"charging"});
    EXPECT_EQ(rc.currentStep(), 1);
    runTo(rc, 1.0);
    const QList<LabEvent> tau = rc.drainEvents();
    ASSERT_EQ(eventIds(tau), QStringList{"tau_reached"});
    // The texts are rounded for display: 3.7927 V becomes 3.793, and 63.21 % becomes 63.2.
    EXPECT_EQ(tau[0].args.value(QStringLiteral("u")), QStringLiteral("3.793"));
    EXPECT_EQ(tau[0].args.value(QStringLiteral("p")), QStringLiteral("63.2"));
    EXPECT_EQ(tau[0].level, LabEventLevel::success);
    runTo(rc, 1.1);
    EXPECT_EQ(rc.currentStep(), 2);

    runTo(rc, 4.99);
    EXPECT_FALSE(rc.isFinished());
    // Three clock steps in one are 3 * 0.5 / 120 = 0.0125 s, enough to get from 4.99 past 5. Both
    // closing events must come out of that single step, in this order.
    rc.step(rc.timeScale() / 120 * 3); // crosses 5 s in one step
    EXPECT_EQ(eventIds(rc.drainEvents()), (QStringList{"charged", "finished"}));
    EXPECT_TRUE(rc.isRunComplete());

    // The clock stops at the completion, 5 s in, with nothing raised twice.
    RcCircuit clocked;
    // Far more time is asked for than the run needs; stepFor gives up the rest once the run is
    // complete.
    clocked.stepFor(60);
    EXPECT_NEAR(clocked.simTime(), 5, 1e-9);
    EXPECT_EQ(eventIds(clocked.drainEvents()),
              (QStringList{"charging", "tau_reached", "charged", "finished"}));
}

TEST(RcCircuit, SmallComponentsUseMillisecondAxes) {
    RcCircuit rc;
    EXPECT_EQ(rc.applyParams(Json{{"resistance", 100}, {"capacitance", 1}}).size(), 2);
    EXPECT_TRUE(rc.needsRestart());
    EXPECT_TRUE(rc.needsRebuild());
    // New component values wait for this reset, which is why the time constant and axes are
    // checked after it.
    rc.reset();
    // 100 Ω * 1 µF = 1e-4 s. The time axis spans ten time constants, 1e-3 s, and is shown as 1 ms;
    // the current axis ends at 1.1 * 6 V / 100 Ω = 66 mA.
    EXPECT_DOUBLE_EQ(rc.tau(), 1e-4);
    const LabAxis& x = rc.charts()[0].x;
    EXPECT_EQ(x.unit, QStringLiteral("ms"));
    EXPECT_NEAR(*x.max, 1, 1e-12);
    EXPECT_DOUBLE_EQ(*rc.charts()[1].y.max, 66);
    runTo(rc, 2e-4);
    const LabSeries& series = rc.charts()[0].series[0];
    EXPECT_NEAR(series.xs.last(), 0.2, 1e-9); // milliseconds
    EXPECT_NEAR(series.ys.last(), charged(6, 1e-4, 2e-4), 1e-9);
}

TEST(RcCircuit, SwitchingToDischargeAtTwoSeconds) {
    RcCircuit rc;
    rc.applyParams(Json{{"show_tau", true}});
    runTo(rc, 2);
    rc.drainEvents();
    // Two time constants give 6 * (1 - exp(-2)) = 5.188 V. This is the starting value of the whole
    // discharge, so it is kept before the switch moves.
    const double u0 = rc.capacitorVoltage();
    EXPECT_NEAR(u0, 5.188, 5e-4);

    EXPECT_EQ(rc.applyParams(Json{{"switch", "discharge"}}), QSet<QString>{"switch"});
    EXPECT_FALSE(rc.needsRestart());
    EXPECT_EQ(eventIds(rc.drainEvents()), QStringList{"discharging"});
    EXPECT_EQ(rc.switchCount(), 1);
    EXPECT_EQ(rc.currentStep(), 3);
    // The capacitor now drives the current backwards: -5.188 V / 10 kΩ = -0.519 mA.
    EXPECT_NEAR(*readout(rc, "i").value, -0.519, 5e-4);
    const LabMarker& level = rc.charts()[0].markers[1];
    EXPECT_TRUE(level.visible);
    EXPECT_EQ(level.label, QStringLiteral("0.37 u\u209B"));
    // The level line uses the rounded factor 0.37, about 1.920 V, while the time-constant marker
    // below sits on the curve itself at exp(-1), about 1.909 V. The two heights are not
    // interchangeable.
    EXPECT_NEAR(level.y, 0.37 * u0, 1e-12);
    const LabMarker& tau = rc.charts()[0].markers[0];
    EXPECT_NEAR(tau.x, rc.simTime() + 1, 1e-12);
    EXPECT_NEAR(tau.y, u0 * std::exp(-1.0), 1e-12);

    // Decay times count from the moment of switching, not from the start of the run.
    const double ts = rc.simTime();
    runTo(rc, ts + 0.5);
    EXPECT_NEAR(rc.capacitorVoltage(), u0 * std::exp(-(rc.simTime() - ts)), 1e-12);
    EXPECT_NEAR(rc.current(), -rc.capacitorVoltage() / 10000, 1e-15);
    runTo(rc, ts + 1);
    EXPECT_EQ(eventIds(rc.drainEvents()), QStringList{"tau_reached"});
    // The charge lasted just two time constants, so this settled discharge is the first to finish
    // the experiment.
    runTo(rc, ts + 5);
    EXPECT_EQ(eventIds(rc.drainEvents()), (QStringList{"discharged", "finished"}));

    // A switch after the finish keeps the clock going until the new transient settles.
    rc.applyParams(Json{{"switch", "charge"}});
    // Being complete belongs to the current transient and is cleared by the switch; being finished
    // stays true, so the event list below has no second "finished".
    EXPECT_FALSE(rc.isRunComplete());
    EXPECT_TRUE(rc.isFinished());
    rc.stepFor(60);
    EXPECT_NEAR(rc.simTime(), ts + 10, 1e-6);
    EXPECT_EQ(eventIds(rc.drainEvents()), (QStringList{"charging", "tau_reached", "charged"}));
}

TEST(RcCircuit, SwitchingBackAndForthBeforeFiveTauDoesNotFinish) {
    RcCircuit rc;
    for (int k = 0; k < 4; ++k) {
        // Each position is held for 3 s, short of the 5 s needed to settle. The total of 12 s must
        // not count, because the wait begins again at each change.
        runTo(rc, rc.simTime() + 3);
        rc.applyParams(Json{{"switch", k % 2 == 0 ? "discharge" : "charge"}});
    }
    EXPECT_FALSE(rc.isFinished());
    EXPECT_EQ(rc.switchCount(), 4);
    // The same position again changes nothing.
    rc.applyParams(Json{{"switch", "charge"}});
    EXPECT_EQ(rc.switchCount(), 4);
}

TEST(RcCircuit, ARunStartedAtDischargeKeepsAnEmptyCapacitor) {
    RcCircuit rc;
    rc.applyParams(Json{{"switch", "discharge"}});
    rc.reset();
    EXPECT_EQ(rc.currentStep(), 3);
    rc.stepFor(60);
    EXPECT_NEAR(rc.simTime(), 5, 1e-9);
    // The exact comparison holds because a decay from zero stays at zero. The events are driven by
    // elapsed time, so "tau_reached" and "discharged" still come although no voltage changes.
    EXPECT_EQ(rc.capacitorVoltage(), 0);
    EXPECT_EQ(eventIds(rc.drainEvents()), (QStringList{"tau_reached", "discharged", "finished"}));
}

TEST(RcCircuit, ShowTauTogglesTheConstructionWithoutARestart) {
    RcCircuit rc;
    runTo(rc, 0.5);
    // The reference is kept across the parameter changes below, so it sees the construction appear
    // and vanish in the same chart.
    const LabChart& chart = rc.charts()[0];
    EXPECT_TRUE(chart.series[1].xs.isEmpty());
    EXPECT_FALSE(chart.markers[0].visible);
    rc.applyParams(Json{{"show_tau", true}});
    EXPECT_FALSE(rc.needsRestart());
    // The construction is the tangent at the start of the charge: from (0, 0) at slope E / τ it
    // reaches E = 6 V after one time constant of 1 s.
    EXPECT_EQ(chart.series[1].xs, (QList<double>{0, 1}));
    EXPECT_EQ(chart.series[1].ys, (QList<double>{0, 6}));
    EXPECT_TRUE(chart.markers[0].visible);
    EXPECT_NEAR(chart.markers[0].y, charged(6, 1, 1), 1e-12);
    EXPECT_EQ(chart.markers[1].label, QStringLiteral("0.63 E"));
    // The level uses the rounded 0.63, giving 3.78 V, slightly below the marker on the curve at
    // 3.793 V.
    EXPECT_DOUBLE_EQ(chart.markers[1].y, 0.63 * 6);
    rc.applyParams(Json{{"show_tau", false}});
    EXPECT_TRUE(chart.series[1].xs.isEmpty());
    EXPECT_FALSE(chart.markers[0].visible || chart.markers[1].visible);
    EXPECT_NEAR(rc.simTime(), 0.5, 1e-9);
}

TEST(RcCircuit, ParametersRestartAndRebuildAsListed) {
    RcCircuit rc;
    rc.applyParams(Json{{"emf", 9}});
    EXPECT_TRUE(rc.needsRestart());
    // The supply voltage alters no geometry, so a restart is enough for it; the components below
    // also ask for a rebuild.
    EXPECT_FALSE(rc.needsRebuild());
    // Log sliders snap to their series.
    EXPECT_EQ(rc.applyParams(Json{{"resistance", 4600}, {"capacitance", 400}}).size(), 2);
    EXPECT_EQ(rc.values().value(QStringLiteral("resistance")), LabValue(4700.0));
    EXPECT_EQ(rc.values().value(QStringLiteral("capacitance")), LabValue(470.0));
    EXPECT_TRUE(rc.needsRebuild());
}

TEST(RcCircuit, ResultsKeysInOrder) {
    RcCircuit rc;
    runTo(rc, 1.0);
    rc.applyParams(Json{{"switch", "discharge"}});
    runTo(rc, 1.5);
    const Json results = *rc.results();
    QStringList keys;
    for (auto it = results.begin(); it != results.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    // The keys are not alphabetical, so this also fixes the order in which the model inserts them.
    EXPECT_EQ(keys, (QStringList{"version", "finished", "sim_time_s", "events", "emf", "resistance",
                                 "capacitance_uf", "tau_s", "uc_final", "switch_count",
                                 "last_switch", "ec_final_mj"}));
    // The results list the events of the run so far, the switch included.
    EXPECT_EQ(results["events"], Json::array({"charging", "tau_reached", "discharging"}));
    EXPECT_EQ(results["tau_s"], 1.0);
    EXPECT_EQ(results["capacitance_uf"], 100.0);
    EXPECT_EQ(results["switch_count"], 1);
    EXPECT_EQ(results["last_switch"], "discharge");
    const double u = rc.capacitorVoltage();
    // The voltage is stored to three decimals, so it is rounded the same way before an exact
    // comparison; the energy is allowed half a unit of its third decimal instead.
    EXPECT_EQ(results["uc_final"], std::round(u * 1000) / 1000);
    EXPECT_NEAR(results["ec_final_mj"].get<double>(), 0.5 * 100e-6 * u * u * 1000, 5e-4);
}

TEST(RcCircuit, SceneHasTheBenchAndClosedElectronLoops) {
    // The pieces of each path must join end to end and return to the start, or the electrons would
    // jump across a gap.
    EXPECT_TRUE(isClosedLoop(RcCircuit::chargeLoopPieces()));
    EXPECT_TRUE(isClosedLoop(RcCircuit::dischargeLoopPieces()));

    const auto created = ExperimentRegistry::create(u"rc-circuit");
    ASSERT_TRUE(created);
    LabExperiment& rc = *created;
    orva::lab3d::Scene3D scene;
    rc.applyParams(Json{{"resistance", 4700}});
    rc.reset();
    rc.buildScene(scene);
    // Building the scene clears the request that the new resistance had raised.
    EXPECT_FALSE(rc.needsRebuild());
    const QSet<QString> ids = sceneIds(scene);
    for (const char* id :
         {"floor", "board", "supply", "switch", "switch.lever", "resistor", "capacitor",
          "capacitor.top", "voltmeter", "wire_plus", "wire_common", "wire_rc", "wire_minus_a",
          "wire_minus_b", "wire_contact2", "probe_plus", "probe_minus"}) {
        EXPECT_TRUE(ids.contains(QLatin1String(id))) << id;
    }
    ASSERT_EQ(scene.particles.size(), 1);
    EXPECT_EQ(scene.particles[0]->count, 32);

    // A frame of zero length brings the label texts up to date without moving any animation.
    rc.updateScene(0);
    QStringList texts;
    for (const auto& label : scene.labels)
        texts.append(label->text);
    EXPECT_TRUE(texts.contains(QStringLiteral("R = 4.7 kΩ")));
    EXPECT_TRUE(texts.contains(QStringLiteral("C = 100 µF")));
    EXPECT_TRUE(texts.contains(QStringLiteral("E = 6 V")));
    EXPECT_TRUE(texts.contains(QStringLiteral("0.00 V")));

    // The lever swings over to the discharge contact over a few frames; the capacitor glows.
    rc.stepFor(1);
    rc.applyParams(Json{{"switch", "discharge"}});
    const auto lever = scene.maybeNode(QStringLiteral("switch.lever"));
    ASSERT_TRUE(lever);
    // Follows a point 0.4 along the lever; its z falls from the charge contact and ends negative
    // at the discharge contact. The middle reading, after 0.1 s, shows that the lever moves
    // gradually instead of jumping.
    const double before = lever->local.transformPoint({-0.4, 0, 0}).z;
    rc.updateScene(0.1);
    const double during = lever->local.transformPoint({-0.4, 0, 0}).z;
    rc.updateScene(0.1);
    rc.updateScene(0.1);
    const double after = lever->local.transformPoint({-0.4, 0, 0}).z;
    EXPECT_GT(before, during);
    EXPECT_GT(during, after);
    EXPECT_LT(after, 0);
    const auto top = scene.maybeNode(QStringLiteral("capacitor.top"));
    // The glow is in proportion to the voltage, reaching 0.4 at the full 6 V. The cast is needed
    // because the registry hands out the base class; the slug makes it an RcCircuit.
    EXPECT_NEAR(top->material->emissiveStrength,
                0.4 * static_cast<RcCircuit&>(rc).capacitorVoltage() / 6, 1e-12);
}

} // namespace
