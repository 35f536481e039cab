/*
 * Checks the current in a coil circuit whose switch either connects the supply or lets the current
 * die away through a diode. The expected curves come from formulas written here and are compared
 * at the simulated time actually reached. The switch acts during a run: the current carries on
 * from its present value while the coil voltage may jump. Running with stepFor stops at
 * completion, but direct calls to step go further, which some tests use to get closer to the
 * steady state.
 */
#include "core/json/json.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/electricity/rl_circuit_model.h"
#include "lab3d/experiments/kit/registry.h"

#include "experiments/kit/circuit_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orva::experiments;
using namespace orva::experiments::test;
using orva::Json;

namespace {

// With 0.5 H and 100 Ω + 10 Ω this is 4.545 ms, and the current below tends to 54.545 mA. Both
// resistances count, as they are in series.
constexpr double tau0 = 0.5 / 110; // L / (R + r) at the defaults
constexpr double i0 = 6.0 / 110;   // E / (R + r)

// The current's rise and decay, written independently of the model.
double rising(double finalCurrent, double start, double tau, double t) {
    // The distance to the final value shrinks by exp(-t / tau), so the same formula serves a start
    // from zero and one from a current still flowing.
    return finalCurrent + (start - finalCurrent) * std::exp(-t / tau);
}

void runTo(RlCircuit& rl, double t) {
    rl.stepFor(t - rl.simTime());
}

TEST(RlCircuit, DefaultsRiseTowardsEOverRPlusR) {
    RlCircuit rl;
    EXPECT_NEAR(rl.tau(), 4.545e-3, 1e-6);
    EXPECT_NEAR(rl.finalCurrent() * 1000, 54.545, 1e-3);
    EXPECT_NEAR(rl.timeScale(), 0.00227, 1e-5);
    const LabChart& current = rl.charts()[0];
    EXPECT_EQ(current.x.unit, QStringLiteral("ms"));
    // Ten time constants, shown in milliseconds.
    EXPECT_NEAR(*current.x.max, 45.45, 0.01);
    EXPECT_NEAR(*current.y.max, 1.1 * i0 * 1000, 1e-9);
    EXPECT_TRUE(current.markers[0].visible);
    EXPECT_NEAR(current.markers[0].y, i0 * 1000, 1e-9);
    EXPECT_DOUBLE_EQ(rl.charts()[1].y.min, -6.6);

    for (const double t : {0.3, 1.0, 2.2, 4.1}) {
        runTo(rl, t * tau0);
        SCOPED_TRACE(t);
        const double i = rising(i0, 0, tau0, rl.simTime());
        EXPECT_NEAR(rl.current(), i, 1e-12);
        // The coil voltage is what the 100 Ω resistor leaves of the 6 V, so it includes the drop
        // across the coil's own 10 Ω. It tends to 0.545 V, not to zero.
        EXPECT_NEAR(rl.coilVoltage(), 6 - 100 * i, 1e-9);
        EXPECT_NEAR(*rl.readouts()[5].value, 0.5 * 0.5 * i * i * 1000, 1e-9); // "el"
    }
    const LabSeries& series = rl.charts()[0].series[0];
    for (qsizetype k = 0; k < series.xs.size(); ++k)
        EXPECT_NEAR(series.ys[k], rising(i0, 0, tau0, series.xs[k] / 1000) * 1000, 1e-9);
}

TEST(RlCircuit, EventsOfTheRise) {
    RlCircuit rl;
    runTo(rl, tau0);
    const QList<LabEvent> events = rl.drainEvents();
    ASSERT_EQ(eventIds(events), (QStringList{"closed", "tau_reached"}));
    // 54.545 mA * (1 - exp(-1)) = 34.479 mA.
    EXPECT_EQ(events[1].args.value(QStringLiteral("i")), QStringLiteral("34.479"));
    const LabMarker& tau = rl.charts()[0].markers[1];
    EXPECT_TRUE(tau.visible);
    EXPECT_NEAR(tau.x, tau0 * 1000, 1e-9);

    rl.stepFor(60);
    EXPECT_NEAR(rl.simTime(), 5 * tau0, 1e-9);
    const QList<LabEvent> end = rl.drainEvents();
    ASSERT_EQ(eventIds(end), (QStringList{"steady", "finished"}));
    // The text gives the limit E / (R + r). The current after five time constants is still about
    // 0.7 % lower, at 54.18 mA.
    EXPECT_EQ(end[0].args.value(QStringLiteral("I")), QStringLiteral("54.545"));
    EXPECT_TRUE(rl.isRunComplete());
}

TEST(RlCircuit, OpeningTheSwitchDecaysThroughTheDiode) {
    RlCircuit rl;
    rl.stepFor(60);
    // The extra steps bring the run to 13 time constants. Opening at five would give -5.418 V,
    // outside the tolerance of the -5.455 V check.
    for (int k = 0; k < 8; ++k) // on to steady state: stepping goes on past the finish
        rl.step(tau0);
    rl.drainEvents();
    const double atOpening = rl.current();
    const double ts = rl.simTime();
    rl.applyParams(Json{{"switch", "open"}});
    EXPECT_EQ(eventIds(rl.drainEvents()), QStringList{"opened"});
    EXPECT_FALSE(rl.needsRestart());
    // The current cannot jump, so at the instant of opening it still flows through the 100 Ω
    // resistor. With the supply gone, the coil must drive it, and its voltage turns negative.
    EXPECT_DOUBLE_EQ(rl.coilVoltage(), -100 * atOpening);
    EXPECT_NEAR(rl.coilVoltage(), -5.455, 5e-3);
    EXPECT_FALSE(rl.charts()[0].markers[1].visible);
    EXPECT_FALSE(rl.isRunComplete());

    for (const double t : {0.5, 1.0, 3.0}) {
        runTo(rl, ts + t * tau0);
        // The decay keeps the same time constant because the current still passes through both
        // resistances.
        EXPECT_NEAR(rl.current(), atOpening * std::exp(-(rl.simTime() - ts) / tau0), 1e-12);
        EXPECT_DOUBLE_EQ(rl.coilVoltage(), -100 * rl.current());
    }
    // One τ after opening the marker shows again, without an event.
    EXPECT_TRUE(rl.charts()[0].markers[1].visible);
    rl.stepFor(60);
    // The experiment finished during the rise, so the settled decay adds no event, though the run
    // counts as complete again.
    EXPECT_TRUE(rl.drainEvents().isEmpty());
    EXPECT_TRUE(rl.isRunComplete());
    EXPECT_EQ(rl.currentStep(), 3);
}

TEST(RlCircuit, ClosingAgainRisesFromTheCurrentValue) {
    RlCircuit rl;
    rl.stepFor(60);
    rl.applyParams(Json{{"switch", "open"}});
    // One time constant of decay leaves about 19.9 mA, well above zero, so a rise wrongly
    // restarted from zero would show.
    runTo(rl, rl.simTime() + tau0);
    const double start = rl.current();
    const double ts = rl.simTime();
    rl.applyParams(Json{{"switch", "closed"}});
    EXPECT_EQ(rl.switchCount(), 2);
    // Half a time constant later the current is about 54.5 - 34.6 * exp(-0.5) = 33.6 mA.
    runTo(rl, ts + 0.5 * tau0);
    EXPECT_NEAR(rl.current(), rising(i0, start, tau0, rl.simTime() - ts), 1e-12);
    EXPECT_GT(rl.current(), start);
}

TEST(RlCircuit, ARunStartedOpenStaysAtRestAndFinishesAfterFiveTau) {
    RlCircuit rl;
    rl.applyParams(Json{{"switch", "open"}});
    rl.reset();
    EXPECT_EQ(rl.currentStep(), 3);
    // One second is far beyond five time constants, 22.7 ms, so the stop comes from the run
    // completing. With no current there is no "steady" event, just the finish.
    rl.stepFor(1);
    EXPECT_NEAR(rl.simTime(), 5 * tau0, 1e-9);
    EXPECT_EQ(rl.current(), 0);
    EXPECT_EQ(eventIds(rl.drainEvents()), QStringList{"finished"});
    EXPECT_TRUE(rl.isRunComplete());
}

TEST(RlCircuit, LampBrightnessIsTheSquareOfTheCurrentRatio) {
    RlCircuit rl;
    // A single large step is exact here because the model follows the closed form instead of
    // adding up small increments.
    rl.step(std::log(2.0) * tau0); // i = I / 2
    EXPECT_NEAR(rl.current(), i0 / 2, 1e-12);
    EXPECT_NEAR(rl.lampBrightness(), 0.25, 1e-9);

    orva::lab3d::Scene3D scene;
    rl.buildScene(scene);
    rl.updateScene(0);
    const auto bulb = scene.maybeNode(QStringLiteral("lamp.bulb"));
    ASSERT_TRUE(bulb);
    // At half current the bulb's glow is 0.6 * 0.25 = 0.15.
    EXPECT_NEAR(bulb->material->emissiveStrength, 0.6 * rl.lampBrightness(), 1e-12);
}

TEST(RlCircuit, ParametersResultsAndScene) {
    RlCircuit rl;
    rl.applyParams(Json{{"inductance", 0.2}, {"coil_r", 5}, {"emf", 9}});
    EXPECT_TRUE(rl.needsRestart());
    EXPECT_FALSE(rl.needsRebuild());
    // Of the four values changed here, the resistance is the one that asks for new geometry; 455
    // is stored as 460.
    rl.applyParams(Json{{"resistance", 455}});
    EXPECT_TRUE(rl.needsRebuild());
    EXPECT_EQ(rl.values().value(QStringLiteral("resistance")), LabValue(460.0));
    rl.reset();
    // 0.2 H / (460 Ω + 5 Ω) = 0.43011 ms, and the largest current is 9 V / 465 Ω = 19.355 mA, as
    // the rounded results below show.
    EXPECT_NEAR(rl.tau(), 0.2 / 465, 1e-15);
    runTo(rl, rl.tau());

    const Json results = *rl.results();
    QStringList keys;
    for (auto it = results.begin(); it != results.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    EXPECT_EQ(keys, (QStringList{"version", "finished", "sim_time_s", "events", "emf", "resistance",
                                 "inductance", "coil_r", "tau_s", "i_max_ma", "i_final_ma",
                                 "switch_count", "last_switch"}));
    EXPECT_EQ(results["tau_s"], 0.0004301);
    EXPECT_EQ(results["i_max_ma"], 19.355);
    EXPECT_EQ(results["last_switch"], "closed");

    // Closed and open positions send the electrons along different paths, and each must join up
    // into a loop.
    EXPECT_TRUE(isClosedLoop(RlCircuit::closedLoopPieces()));
    EXPECT_TRUE(isClosedLoop(RlCircuit::openLoopPieces()));
    orva::lab3d::Scene3D scene;
    LabExperiment& base = rl;
    base.buildScene(scene);
    const QSet<QString> ids = sceneIds(scene);
    for (const char* id :
         {"floor",       "board",          "supply",      "switch",       "switch.lever",
          "resistor",    "coil",           "diode",       "lamp",         "lamp.bulb",
          "ammeter",     "wire_plus",      "wire_a",      "wire_a_r",     "wire_a_diode",
          "wire_r_coil", "wire_coil_lamp", "wire_lamp_b", "wire_b_diode", "wire_minus"}) {
        EXPECT_TRUE(ids.contains(QLatin1String(id))) << id;
    }
    EXPECT_EQ(scene.particles.size(), 2); // the electrons and the lamp's halo
    // The labels are read after a frame update so that they show the present values.
    base.updateScene(0);
    QStringList texts;
    for (const auto& label : scene.labels)
        texts.append(label->text);
    for (const char* text : {"L = 0.20 H", "R = 460 Ω", "r = 5 Ω", "9.0 V"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(ExperimentRegistry::supports(u"rl-circuit"));
}

} // namespace
