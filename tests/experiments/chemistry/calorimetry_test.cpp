/*
 * Checks the heat exchange between a hot body and the water of a calorimeter, with and without
 * loss to the room, and the scene that shows it. A run lowers the body until 1.5 s of simulated
 * time, then lets both temperatures approach each other until the gap is small enough to finish.
 * The expected numbers come from the energy balance, so the tests compare the model with closed
 * formulas or with a sum made alongside the run. Parameters and reset come before stepping, except
 * for the thumbnail, which does its own pre-roll.
 */
#include "lab3d/experiments/chemistry/calorimetry_model.h"

#include "chemistry_test_support.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace orva::experiments;
using namespace orva::experiments::test;
using orva::Json;

TEST(Calorimetry, DefaultRunConvergesOnTheMixtureTemperature) {
    Calorimetry c;
    startRun(c);
    EXPECT_NEAR(c.c1(), 920.7, 1e-9);
    EXPECT_NEAR(c.c2(), 90, 1e-9);
    // The balance is the mean weighted by heat capacity: (920.7·20 + 90·80) / 1010.7 = 25.34 °C.
    EXPECT_NEAR(c.thetaE(), 25.34, 0.005);
    // Nothing moves before immersion.
    c.stepFor(1.4);
    EXPECT_DOUBLE_EQ(c.theta2(), 80);
    EXPECT_DOUBLE_EQ(*c.readouts()[7].value, 0);
    EXPECT_EQ(c.currentStep(), 1);

    const Played run = play(c);
    EXPECT_EQ(run.ids, (QStringList{"immersed", "equilibrium", "finished"}));
    EXPECT_EQ(run.events[1].args.value("te"), QStringLiteral("25.34"));
    // |θ2 − θe| = 54.66 e^(−τ/8) < 0.05 from τ = 8 ln(1093.2) ≈ 55.9 s.
    const double tau = c.simTime() - 1.5;
    // The end is noticed only when a step finishes, so the time may be late by up to one step of
    // 1/60 s.
    EXPECT_NEAR(tau, 8 * std::log((80 - c.thetaE()) / 0.05), 1.0 / 60 + 1e-9);
    // The heat given by the body is the heat taken by the water.
    EXPECT_NEAR(c.q1() + c.q2(), 0, 1e-9);
    EXPECT_EQ(c.charts()[0].x.max, 60.0);
    EXPECT_EQ(c.currentStep(), 3);

    const Json results = *c.results();
    EXPECT_EQ(jsonKeys(results),
              (QStringList{"version", "finished", "sim_time_s", "events", "m1", "t1", "body", "c2",
                           "m2", "t2", "mu", "heat_loss", "theta_e_theory", "theta_final", "q1_j",
                           "q2_j", "q_lost_j"}));
    // The result holds the specific heat, 900 J per kg and kelvin, whereas c2() is the capacity of
    // the whole body: 0.1 kg · 900 = 90 J/K.
    EXPECT_EQ(results["c2"], 900.0);
    EXPECT_EQ(results["theta_e_theory"], 25.34);
    EXPECT_TRUE(results["q_lost_j"].is_null());
}

TEST(Calorimetry, EqualTemperaturesFinishAtImmersion) {
    Calorimetry c;
    // With no difference to even out, the gap is already below 0.05 °C at immersion, so all three
    // events come together and in the usual order.
    startRun(c, Json{{"t1", 40.0}, {"t2", 40.0}});
    const Played run = play(c);
    EXPECT_EQ(run.ids, (QStringList{"immersed", "equilibrium", "finished"}));
    EXPECT_EQ(run.events[1].args.value("te"), QStringLiteral("40.00"));
    EXPECT_NEAR(run.steps, 91, 1); // the first step of 1/60 s that ends after 1.5 s
}

TEST(Calorimetry, HeatLossLeavesTheBalanceShort) {
    Calorimetry c;
    startRun(c, Json{{"heat_loss", true}});
    // Energy balance: what water and body lost together went to the room at 1.5 W per kelvin
    // above 20 °C, summed here along the water's temperature step by step.
    QStringList ids;
    QList<LabEvent> events;
    double toRoom = 0;
    // The same step as in play, whose loop is written out here because the water's temperature is
    // needed before and after each step.
    const double h = c.timeScale() / 120;
    while (!c.isRunComplete()) {
        const double before = c.theta1();
        c.step(h);
        // The mean of both ends of the step is the trapezoid rule. While the water is still at 20
        // °C the term is zero, so the time before immersion adds nothing.
        toRoom += 1.5 * ((before + c.theta1()) / 2 - 20) * h;
        for (const LabEvent& e : c.drainEvents()) {
            ids.append(e.id);
            events.append(e);
        }
    }
    EXPECT_EQ(ids, (QStringList{"immersed", "equilibrium", "loss_note", "finished"}));
    EXPECT_NEAR(c.simTime() - 1.5, 239, 1);
    // The loss explains the final temperature: 1564 J / 1010.7 J/K ≈ 1.55 K, and 25.34 − 1.55 ≈
    // 23.8 °C. The water's peak, 25.06, also stays below the ideal value.
    EXPECT_NEAR((c.theta1() + c.theta2()) / 2, 23.8, 0.05);
    EXPECT_LT(c.theta1(), c.thetaE());
    EXPECT_NEAR(c.thetaMax(), 25.06, 0.01);
    // The event gives the heat with a minus sign, as leaving the system, while the result gives
    // the lost amount as positive; hence the sign change in the comparison further down.
    EXPECT_TRUE(events[2].args.value("q").startsWith('-'));

    const Json results = *c.results();
    EXPECT_NEAR(results["q_lost_j"].get<double>(), 1564, 1);
    EXPECT_NEAR(results["q_lost_j"].get<double>(), toRoom, 0.5);
    EXPECT_EQ(results["q_lost_j"].get<double>(),
              -std::stod(events[2].args.value("q").toStdString()));
    // The chart's axis grew 60 → 90 → 135 → 202.5 → 303.75 while its y range stayed put.
    EXPECT_DOUBLE_EQ(*c.charts()[0].x.max, 303.75);
    EXPECT_DOUBLE_EQ(c.charts()[0].y.min, 15);
    EXPECT_DOUBLE_EQ(*c.charts()[0].y.max, 85);
}

TEST(Calorimetry, SceneLowersTheBodyAndShowsSteamAfterPreRoll) {
    Calorimetry c;
    c.applyParams(defaultsWith(c));
    c.prepareThumbnail();
    // 5.5 s is 4 s after immersion, so the body is at 25.34 + 54.66·e^(−4/8) = 58.49 °C, the value
    // its label shows.
    EXPECT_NEAR(c.simTime(), 5.5, 1e-9);
    EXPECT_NEAR(c.theta2(), 58.49, 0.01);
    orva::lab3d::Scene3D scene;
    c.buildScene(scene);
    // No frame time passes in these updates, so lid, body and steam have to be in place from the
    // model's state alone.
    c.updateScene(0);
    c.updateScene(0);
    EXPECT_EQ(c.steamCount(), 12);
    const auto lid = scene.maybeNode(QStringLiteral("lid"));
    EXPECT_NEAR(lid->local.translationPart().y, 1.37, 1e-9);
    const auto body = scene.maybeNode(QStringLiteral("body"));
    EXPECT_TRUE(body->visible);
    EXPECT_NEAR(body->local.translationPart().y, 0.425, 1e-9);
    EXPECT_FALSE(scene.maybeNode(QStringLiteral("hot_beaker"))->visible);
    EXPECT_EQ(scene.labels.last()->text, QStringLiteral("θ₂ = 58.49 °C"));

    Calorimetry w;
    startRun(w, Json{{"body", "water"}});
    EXPECT_DOUBLE_EQ(w.c2(), 100 * 4185 / 1000.0);
    orva::lab3d::Scene3D pour;
    w.buildScene(pour);
    // One second is still before the exchange starts at 1.5 s, so the beaker of hot water that
    // replaces the solid body is in view.
    w.stepFor(1);
    w.updateScene(1.0 / 60);
    EXPECT_FALSE(pour.maybeNode(QStringLiteral("body"))->visible);
    EXPECT_TRUE(pour.maybeNode(QStringLiteral("hot_beaker"))->visible);
}
