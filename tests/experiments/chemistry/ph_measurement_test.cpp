/*
 * Checks a pH meter whose probe is lowered into a solution, settles on a reading and lets it be
 * recorded, diluted or compared with another solution. The displayed value approaches the true one
 * gradually, and recording is offered only once it is stable, so the tests step or settle before
 * they record. Changing the solution or diluting it starts a rinse that lifts the probe and lowers
 * it again, after which the reading has to settle anew. Records feed the table, the chart and the
 * results, and their number decides when the run counts as finished.
 */
#include "lab3d/experiments/chemistry/ph_measurement_model.h"

#include "chemistry_test_support.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orva::experiments;
using namespace orva::experiments::test;
using orva::Json;

namespace {

// An id that is not offered at all counts as disabled, just like an action that is present but
// switched off.
bool enabled(const PhMeasurement& m, const QString& id) {
    for (const LabAction& a : m.actions()) {
        if (a.id == id)
            return a.enabled;
    }
    return false;
}

// Steps of 1/120 s until the reading is stable; the simulated time it took.
double settle(PhMeasurement& m) {
    const double start = m.simTime();
    // The loop gives up after 3600 steps, 30 s of simulated time, so a reading that never settles
    // cannot hang the test. If it is stable already, no step is taken and the result is 0.
    for (int i = 0; i < 120 * 30 && !m.stable(); ++i)
        m.step(1.0 / 120);
    return m.simTime() - start;
}

} // namespace

TEST(PhMeasurement, ProbeGoesDownAndTheReadingSettles) {
    PhMeasurement m;
    startRun(m);
    EXPECT_NEAR(m.truePh(), 3.39, 0.005);
    // The dissociated share is 10^(−3.39) / 0.01 ≈ 0.041, or 4.1 percent.
    EXPECT_NEAR(*m.readouts()[3].value, 4.1, 0.05); // tau_f in percent
    EXPECT_EQ(m.currentStep(), 0);
    EXPECT_DOUBLE_EQ(m.probeHeight(), 1.25);

    // Lowering takes one second, 120 steps. One step short of that the probe is not yet immersed
    // and the display still shows its starting value of 7.
    for (int i = 0; i < 119; ++i)
        m.step(1.0 / 120);
    EXPECT_FALSE(m.immersed());
    EXPECT_DOUBLE_EQ(m.displayedPh(), 7);
    m.step(1.0 / 120);
    EXPECT_TRUE(m.immersed());
    EXPECT_DOUBLE_EQ(m.probeHeight(), 0.2);
    EXPECT_EQ(m.currentStep(), 1);
    EXPECT_FALSE(enabled(m, "record"));

    // First-order settling: |7 − 3.39| e^(−t/0.8) < 0.01 from t ≈ 4.71 s.
    EXPECT_NEAR(settle(m), 0.8 * std::log((7 - m.truePh()) / 0.01), 1.0 / 120 + 1e-9);
    EXPECT_TRUE(enabled(m, "record"));
    EXPECT_EQ(m.readouts()[5].text, QStringLiteral("stable"));
    EXPECT_TRUE(m.drainEvents().isEmpty());
}

TEST(PhMeasurement, DilutionRinsesAndResettles) {
    PhMeasurement m;
    startRun(m);
    m.stepFor(1);
    settle(m);
    // Recording comes first because diluting makes the reading unstable; it also puts one event
    // ahead of diluted in the queue.
    m.performAction("record");
    m.performAction("dilute");
    const QList<LabEvent> events = m.drainEvents();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[1].id, QStringLiteral("diluted"));
    EXPECT_EQ(events[1].args.value("c"), QStringLiteral("1.0×10⁻³"));
    // Diluting divides the concentration by ten, 0.01 to 0.001, and writes it back into the
    // parameter without asking for a restart.
    EXPECT_DOUBLE_EQ(std::get<double>(m.values().value("conc")), 0.001);
    EXPECT_FALSE(m.needsRestart());
    EXPECT_DOUBLE_EQ(m.rinseTimer(), 1.2);
    EXPECT_NEAR(m.truePh(), AcidBase::phSolution(PhSolution::ch3cooh, 0.001), 1e-12);
    EXPECT_FALSE(enabled(m, "record"));

    m.step(0.6);
    EXPECT_NEAR(m.probeHeight(), 1.25, 1e-9); // out of the liquid at the rinse's middle
    // The second half of the 1.2 s rinse brings the probe back down. The reading still has to
    // settle before it can be recorded.
    m.step(0.6);
    EXPECT_DOUBLE_EQ(m.rinseTimer(), 0);
    EXPECT_DOUBLE_EQ(m.probeHeight(), 0.2);
    settle(m);
    EXPECT_TRUE(enabled(m, "record"));
    m.performAction("record");
    EXPECT_EQ(m.currentStep(), 3);

    // 0.001 still dilutes to the lowest 0.0001; from there, and from 0.0005, no further.
    EXPECT_TRUE(enabled(m, "dilute"));
    // Clears the earlier events, so that the empty queue below shows that the refused dilution
    // raised nothing.
    m.drainEvents();
    // A tenth of 0.0005 would be 0.00005, below the lowest concentration of 0.0001.
    m.applyParams(Json{{"conc", 0.0005}});
    EXPECT_FALSE(enabled(m, "dilute"));
    m.performAction("dilute");
    EXPECT_TRUE(m.drainEvents().isEmpty());
}

TEST(PhMeasurement, RecordsCompareStrongAndWeakAndKeepTwelve) {
    PhMeasurement m;
    startRun(m, Json{{"solution", "hcl"}});
    m.stepFor(1);
    settle(m);
    m.performAction("record");
    // The strong acid is already recorded at the same concentration, so the weak acid's record
    // completes the pair and raises the comparison once.
    m.applyParams(Json{{"solution", "ch3cooh"}});
    EXPECT_DOUBLE_EQ(m.rinseTimer(), 1.2);
    m.stepFor(1.2);
    settle(m);
    m.performAction("record");
    EXPECT_EQ(drainIds(m), (QStringList{"recorded", "recorded", "strong_vs_weak"}));
    EXPECT_NEAR(*m.records()[1].tauF, 0.041, 0.001);
    // The displayed reading is recorded: stable means within 0.01 of the true 2.00, from above.
    EXPECT_EQ(m.table()->rows[0], (QStringList{"HCl", "1.0×10⁻²", "2.01", "≈ 100 %"}));

    // With the two records above this makes 13, one more than the table holds. The oldest row,
    // HCl, drops out and CH₃COOH moves to the front.
    for (int i = 0; i < 11; ++i)
        m.performAction("record");
    const QStringList ids = drainIds(m);
    EXPECT_FALSE(ids.contains("strong_vs_weak"));
    EXPECT_EQ(ids.count("finished"), 1);
    EXPECT_EQ(ids.indexOf("finished"), 1); // right after the third "recorded"
    EXPECT_TRUE(m.isFinished());
    EXPECT_EQ(m.table()->rows.size(), 12);
    EXPECT_EQ(m.table()->rows[0][0], QStringLiteral("CH₃COOH"));
    EXPECT_EQ(m.charts()[0].series[1].xs.size(), 12);

    const double t = m.simTime();
    // Finished is only a milestone here: the clock keeps advancing after it, so more readings can
    // be taken.
    m.step(0.5);
    EXPECT_GT(m.simTime(), t); // the run never completes

    const Json results = *m.results();
    EXPECT_EQ(jsonKeys(results), (QStringList{"version", "finished", "sim_time_s", "events", "rows",
                                              "records", "dilutions", "last_solution"}));
    // The count covers all 13 recordings, while rows holds just the 12 that were kept.
    EXPECT_EQ(results["records"], 13);
    EXPECT_EQ(results["rows"].size(), 12u);
    EXPECT_EQ(results["rows"][0]["solution"], "ch3cooh");
    EXPECT_EQ(results["rows"][0]["tau_f"], 0.04083);
}

TEST(PhMeasurement, NeutralSaltHasNoDissociationRatio) {
    PhMeasurement m;
    startRun(m, Json{{"solution", "nacl"}});
    EXPECT_NEAR(m.truePh(), 7, 1e-9);
    EXPECT_FALSE(m.readouts()[3].value);
    // The true pH equals the starting display of 7, so the reading is stable as soon as the probe
    // is down and settle is not needed.
    m.stepFor(1.5);
    m.performAction("record");
    EXPECT_EQ(m.table()->rows[0][3], QStringLiteral("—"));
    EXPECT_TRUE(m.results()->at("rows")[0]["tau_f"].is_null());
}

TEST(PhMeasurement, UniversalIndicatorColoursTheLiquid) {
    PhMeasurement m;
    startRun(m, Json{{"solution", "hcl"}, {"conc", 0.1}});
    orva::lab3d::Scene3D scene;
    m.buildScene(scene);
    const auto liquid = scene.maybeNode(QStringLiteral("liquid"));
    ASSERT_TRUE(liquid);
    // The colour is copied before the indicator goes in, since the material is changed in place.
    const quint32 plain = liquid->material->color;
    m.applyParams(Json{{"universal_indicator", true}});
    m.updateScene(1.0 / 60); // paused: the colour jumps
    EXPECT_EQ(m.liquidTarget(), UniversalIndicator::colorAt(1.0));
    // The target is combined with a full alpha byte, so the liquid is opaque whatever alpha the
    // indicator colour carries.
    EXPECT_EQ(liquid->material->color, m.liquidTarget() | 0xFF000000U);
    EXPECT_NE(liquid->material->color, plain);
    // No step has been taken, so the probe is still above the liquid and the lamp for a stable
    // reading shows its unlit grey.
    const auto lamp = scene.maybeNode(QStringLiteral("meter.stable"));
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->material->color, 0xFF4B5563U);
}
