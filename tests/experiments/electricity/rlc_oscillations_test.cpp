/*
 * Checks a simulated RLC discharge against closed-form physics, then checks what the finished run
 * reports about itself. Parameters go in through applyParams, a reset starts a fresh run with
 * them, and stepFor carries it forward until it stops by itself; events, results, charts and
 * readouts are then read from the stopped run. The charge is compared with a separate reference
 * curve, so an integrator error cannot hide in the expected values. The default figures all follow
 * from 0.1 H, 10 µF, 10 Ω and 6 V. The last test drives the 3D scene from the same model.
 */
#include "core/json/json.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/electricity/rlc_oscillations_model.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/registry.h"

#include "experiments/kit/circuit_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace orva::experiments;
using namespace orva::experiments::test;
using orva::Json;

namespace {

// The series RLC discharge q(t) from q(0) = Q0, i(0) = 0, in its three regimes, written
// independently of the model.
double dampedCharge(double l, double c, double r, double q0, double t) {
    // Both roots of the characteristic equation are -alpha ± sqrt(d), so the sign of d alone picks
    // the regime.
    const double alpha = r / (2 * l);
    const double w0sq = 1 / (l * c);
    const double d = alpha * alpha - w0sq;
    // The tolerance is relative to w0sq because d carries its units. Near d = 0 both other
    // branches divide by a root close to zero, so the limit formula has to take over before they
    // lose precision.
    if (std::abs(d) < 1e-9 * w0sq)
        return q0 * (1 + alpha * t) * std::exp(-alpha * t);
    // Underdamped: the sine term cancels the slope that the exponential gives at t = 0, which
    // keeps i(0) = 0. With r = 0 it vanishes and leaves q0 cos(w t).
    if (d < 0) {
        const double w = std::sqrt(-d);
        return q0 * std::exp(-alpha * t) * (std::cos(w * t) + alpha / w * std::sin(w * t));
    }
    // Overdamped: at t = 0 the bracket is r2 - r1, giving q0, and its slope is r2 r1 - r1 r2 = 0,
    // so both starting conditions hold.
    const double s = std::sqrt(d);
    const double r1 = -alpha + s, r2 = -alpha - s;
    return q0 * (r2 * std::exp(r1 * t) - r1 * std::exp(r2 * t)) / (r2 - r1);
}

// The reset comes after applyParams so that the run starts from the new values rather than from
// the state built with the defaults.
std::unique_ptr<RlcOscillations> withParams(const Json& params) {
    auto rlc = std::make_unique<RlcOscillations>();
    rlc->applyParams(params);
    rlc->reset();
    return rlc;
}

// Critical resistance is 2 sqrt(L / C): 2 sqrt(0.1 / 1e-5) = 200 and 2 sqrt(0.01 / 1e-4) = 20. The
// regime called critical is a narrow band around it, about 1% wide on the low side, and not a
// single value.
TEST(RlcOscillations, RegimeTable) {
    const double rc = RlcOscillations::criticalResistance(0.1, 10 * 1e-6);
    const double small = RlcOscillations::criticalResistance(0.01, 100 * 1e-6);
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double r;
        double rc;
        RlcRegime regime;
    };
    // 198 against 200 and 0.99 * 20 against 20 are both nominally 1% low, yet they fall on
    // different sides of the edge. Rounding decides there, so keep the products written as they
    // are. A NaN resistance ends up as aperiodic.
    for (const Case& c :
         {Case{198, rc, RlcRegime::pseudo}, Case{199, rc, RlcRegime::critical},
          Case{200, rc, RlcRegime::critical}, Case{19, small, RlcRegime::pseudo},
          Case{20, small, RlcRegime::critical}, Case{21, small, RlcRegime::aperiodic},
          Case{0.99 * 20, 20, RlcRegime::critical}, Case{nan, rc, RlcRegime::aperiodic}}) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(RlcOscillations::regimeOf(c.r, c.rc), c.regime);
    }
}

TEST(RlcOscillations, DefaultsAndStepping) {
    RlcOscillations rlc;
    // 2π sqrt(0.1 × 1e-5) s is 6.283 ms.
    EXPECT_NEAR(rlc.naturalPeriod() * 1000, 6.283, 1e-3);
    EXPECT_NEAR(rlc.criticalResistance(), 200, 1e-9);
    EXPECT_EQ(rlc.regime(), RlcRegime::pseudo);
    // 10 µF at 6 V holds 60 µC, and half of 10 µF times 6² is 0.18 mJ.
    EXPECT_NEAR(rlc.charge(), 60e-6, 1e-15);
    EXPECT_NEAR(rlc.initialEnergy(), 0.18e-3, 1e-15);
    EXPECT_NEAR(rlc.timeScale(), 3.1416e-3, 1e-6);
    // The time scale is half a period, so this step is T0 / 240, and 17 substeps cut it to T0 /
    // 4080. A tiny step must still give one substep, never zero.
    EXPECT_EQ(RlcOscillations::substeps(rlc.timeScale() / 120, rlc.naturalPeriod()), 17);
    EXPECT_EQ(RlcOscillations::substeps(1e-9, rlc.naturalPeriod()), 1);
    // The time axis is in milliseconds and spans ten natural periods; the energy axis is in
    // millijoules and leaves 10% above the initial 0.18.
    EXPECT_NEAR(*rlc.charts()[0].x.max, 62.83, 0.01);
    EXPECT_NEAR(*rlc.charts()[1].y.max, 0.198, 1e-9);
}

TEST(RlcOscillations, ChargeFollowsTheDampedOscillatorInEveryRegime) {
    struct Case {
        const char* name;
        Json params;
    };
    // The critical case has 2 sqrt(0.01 / 1e-4) = 20 Ω, exactly its resistance. In the aperiodic
    // one the critical value is 2 sqrt(0.05 / 1e-5), about 141 Ω, well under 200.
    for (const Case& c :
         {Case{"pseudo", Json::object()}, Case{"lossless", Json{{"resistance", 0}}},
          Case{"critical", Json{{"inductance", 0.01}, {"capacitance", 100}, {"resistance", 20}}},
          Case{"aperiodic", Json{{"resistance", 200}, {"inductance", 0.05}}}}) {
        SCOPED_TRACE(c.name);
        const auto rlc = withParams(c.params);
        const double l = std::get<double>(rlc->values().value(QStringLiteral("inductance")));
        const double cap =
            std::get<double>(rlc->values().value(QStringLiteral("capacitance"))) * 1e-6;
        const double r = std::get<double>(rlc->values().value(QStringLiteral("resistance")));
        // The supply stays at its default of 6 V in these cases.
        const double q0 = cap * 6;
        for (const double periods : {0.1, 0.37, 1.5, 3.2}) {
            // The periods are absolute times, so the time already simulated is subtracted. The
            // comparison below uses simTime() rather than the requested time, and a run that has
            // stopped early ends the loop.
            rlc->stepFor(periods * rlc->naturalPeriod() - rlc->simTime());
            if (rlc->isRunComplete())
                break;
            EXPECT_NEAR(rlc->charge(), dampedCharge(l, cap, r, q0, rlc->simTime()), q0 * 1e-9);
        }
    }
}

// Energy falls as exp(-R t / L) = exp(-100 t), reaching 1% at about 46 ms, or 7.3 periods. The
// charge rises through zero near 0.75, 1.75, up to 6.75 periods, which bounds six full ones.
TEST(RlcOscillations, DefaultRunEndsWhenTheEnergyIsGone) {
    RlcOscillations rlc;
    rlc.stepFor(1e3);
    const double t0 = rlc.naturalPeriod();
    EXPECT_NEAR(rlc.simTime() / t0, 7.3, 0.05);
    EXPECT_LT(rlc.energy(), 0.01 * rlc.initialEnergy());
    EXPECT_EQ(rlc.measuredPeriods(), 6);
    ASSERT_TRUE(rlc.measuredPeriod());
    // Damping stretches the period by 1 / sqrt(1 - (alpha / w0)²); with alpha = 50 and w0 = 1000
    // that is 1.00125.
    EXPECT_NEAR(*rlc.measuredPeriod() / t0, 1.0013, 1e-4);
    const QList<LabEvent> events = rlc.drainEvents();
    EXPECT_EQ(eventIds(events),
              (QStringList{"regime_info", "period_measured", "energy_gone", "finished"}));
    EXPECT_EQ(events[0].args.value(QStringLiteral("regime")),
              QStringLiteral("lab.rlc-oscillations.text.pseudo"));
    EXPECT_EQ(events[0].args.value(QStringLiteral("R")), QStringLiteral("10"));
    EXPECT_EQ(events[0].args.value(QStringLiteral("rc")), QStringLiteral("200.0"));
    EXPECT_EQ(rlc.currentStep(), 3);

    // The key list is compared in order and is not alphabetical, so it pins the order in which the
    // results are written as well as their names.
    const Json results = *rlc.results();
    QStringList keys;
    for (auto it = results.begin(); it != results.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    EXPECT_EQ(keys, (QStringList{"version", "finished", "sim_time_s", "events", "inductance",
                                 "capacitance_uf", "resistance", "emf", "t0_ms", "period_ms",
                                 "regime", "rc_ohm", "periods", "energy_ratio_final"}));
    EXPECT_EQ(results["t0_ms"], 6.2832);
    EXPECT_EQ(results["regime"], "pseudo");
    EXPECT_EQ(results["rc_ohm"], 200.0);
    EXPECT_EQ(results["periods"], 6);
    EXPECT_LE(results["energy_ratio_final"].get<double>(), 0.01);
}

// Without losses the energy never falls, so the count of periods has to end the run. A cosine
// first rises through zero at 0.75 T0, and ten periods later the time is 10.75 T0.
TEST(RlcOscillations, LosslessRunMeasuresTenPeriods) {
    const auto rlc = withParams(Json{{"resistance", 0}});
    rlc->stepFor(1e3);
    EXPECT_NEAR(rlc->simTime() / rlc->naturalPeriod(), 10.75, 0.01);
    EXPECT_NEAR(*rlc->measuredPeriod() / rlc->naturalPeriod(), 1, 1e-6);
    EXPECT_NEAR(rlc->energy() / rlc->initialEnergy(), 1, 1e-6);
    EXPECT_EQ(eventIds(rlc->drainEvents()),
              (QStringList{"regime_info", "period_measured", "ten_periods", "finished"}));
}

// With 0.02 H the critical resistance is about 89 Ω, so both values lie above it. The charge then
// never oscillates, and the period must be absent everywhere: null in the results, empty in the
// readout and chart, and a dash in the summary.
TEST(RlcOscillations, CriticalAndAperiodicRunsHaveNoPeriod) {
    for (const double r : {200.0, 120.0}) {
        SCOPED_TRACE(r);
        const auto rlc = withParams(Json{{"resistance", r}, {"inductance", 0.02}});
        EXPECT_NE(rlc->regime(), RlcRegime::pseudo);
        rlc->stepFor(1e3);
        EXPECT_TRUE(rlc->isFinished());
        EXPECT_FALSE(rlc->measuredPeriod());
        EXPECT_FALSE(rlc->readouts()[3].value);
        EXPECT_TRUE(rlc->charts()[0].series[1].xs.isEmpty());
        const Json results = *rlc->results();
        EXPECT_TRUE(results["period_ms"].is_null());
        EXPECT_EQ(results["periods"], 0);
        const QString summary =
            rlc->charts()[0].summary([](const QString& key, const LabArgs& args) {
                return key + QLatin1Char(':') + args.value(QStringLiteral("T"));
            });
        EXPECT_TRUE(summary.endsWith(LabFormat::dash));
    }
}

TEST(RlcOscillations, ParametersAndScene) {
    RlcOscillations rlc;
    // New component values only call for a restart; a resistance of zero also changes which parts
    // are drawn, so it calls for a rebuild.
    rlc.applyParams(Json{{"inductance", 0.2}, {"emf", 9}});
    EXPECT_TRUE(rlc.needsRestart());
    EXPECT_FALSE(rlc.needsRebuild());
    rlc.applyParams(Json{{"resistance", 0}});
    EXPECT_TRUE(rlc.needsRebuild());
    rlc.reset();

    EXPECT_TRUE(isClosedLoop(RlcOscillations::loopPieces()));
    orva::lab3d::Scene3D scene;
    LabExperiment& base = rlc;
    base.buildScene(scene);
    const QSet<QString> ids = sceneIds(scene);
    for (const char* id :
         {"floor", "board", "supply", "switch", "capacitor", "coil", "resistor", "voltmeter",
          "bar_ec", "bar_el", "wire_plus", "wire_common", "wire_minus", "wire_cap_minus",
          "wire_resistor", "wire_coil", "wire_coil_minus"}) {
        EXPECT_TRUE(ids.contains(QLatin1String(id))) << id;
    }
    // With no resistance a plain wire stands in for the resistor.
    EXPECT_FALSE(ids.contains(QStringLiteral("resistor.body")));
    EXPECT_TRUE(scene.maybeNode(QStringLiteral("resistor"))->mesh);

    // Element (1, 1) of the local matrix is the bar's vertical scale. The node pointer is kept
    // across updateScene, which must therefore change this node and not replace it.
    const auto ecBar = scene.maybeNode(QStringLiteral("bar_ec"));
    EXPECT_NEAR(ecBar->local.at(1, 1), 1.2, 1e-12); // all the energy in the capacitor
    // A quarter period into a lossless run the energy has moved to the coil. The capacitor bar
    // shrinks to its minimum scale of 0.002 instead of zero.
    base.stepFor(rlc.naturalPeriod() / 4);
    base.updateScene(0.1);
    const auto lever = scene.maybeNode(QStringLiteral("switch.lever"));
    EXPECT_GT(ecBar->local.at(1, 1), 0.002 - 1e-12);
    EXPECT_LT(ecBar->local.at(1, 1), 0.1);
    EXPECT_NEAR(scene.maybeNode(QStringLiteral("bar_el"))->local.at(1, 1), 1.2, 0.05);
    base.updateScene(0.3);
    EXPECT_LT(lever->local.transformPoint({-0.4, 0, 0}).z, 0); // at contact 2
    EXPECT_TRUE(ExperimentRegistry::supports(u"rlc-oscillations"));
}

} // namespace
