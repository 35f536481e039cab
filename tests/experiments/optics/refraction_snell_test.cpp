/*
 * Checks the refraction simulation in two ways: its numbers against the Snell and Fresnel formulas
 * written out again here, and its behaviour by driving it as a user would. The behaviour tests set
 * parameters, let simulated time pass with step() or stepFor(), then read rows, events, readouts,
 * results or the scene. Order matters: an angle applied before the first step leaves the model
 * idle, while one applied during the automatic sweep ends the sweep. Readouts, polylines and chart
 * series are read by index, so a new order in the model has to be followed here.
 */
#include "core/json/json.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/registry.h"
#include "lab3d/experiments/optics/refraction_snell_model.h"

#include "experiments/kit/circuit_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace orva::experiments;
using namespace orva::experiments::test;
using orva::Json;

namespace {

constexpr double radPerDegree = std::numbers::pi / 180;

// Snell's law and the Fresnel amplitude ratios in their angle forms, independent of the model.
double refracted(double i1, double n1, double n2) {
    // Takes and returns degrees. From air to glass 30° gives asin(0.5 / 1.5) = 19.47°. Beyond the
    // critical angle the argument exceeds 1 and asin() returns NaN, so callers must stay below it.
    return std::asin(n1 * std::sin(i1 * radPerDegree) / n2) / radPerDegree;
}
double fresnel(double i1, double n1, double n2) {
    // At 0° both angles are zero and the ratios below would be 0 / 0, so the limit is used: from
    // 1.0 to 1.5 it is (-0.5 / 2.5)² = 0.04.
    if (i1 == 0) {
        const double r = (n1 - n2) / (n1 + n2);
        return r * r;
    }
    const double i = i1 * radPerDegree;
    const double t = refracted(i1, n1, n2) * radPerDegree;
    const double rs = -std::sin(i - t) / std::sin(i + t);
    const double rp = std::tan(i - t) / std::tan(i + t);
    return (rs * rs + rp * rp) / 2;
}

QList<double> rowAngles(const RefractionSnell& snell) {
    QList<double> out;
    for (const SnellRow& row : snell.rows())
        out.append(row.i1);
    return out;
}

std::unique_ptr<RefractionSnell> between(const char* medium1, const char* medium2) {
    auto snell = std::make_unique<RefractionSnell>();
    snell->applyParams(Json{{"medium1", medium1}, {"medium2", medium2}});
    snell->reset();
    return snell;
}

TEST(RefractionSnell, SnellAndFresnel) {
    for (const double i1 : {0.0, 10.0, 30.0, 55.5, 80.0}) {
        EXPECT_NEAR(RefractionSnell::reflectance(i1, 1.0, 1.5), fresnel(i1, 1.0, 1.5), 1e-12);
        EXPECT_NEAR(RefractionSnell::reflectance(i1, 1.33, 2.42), fresnel(i1, 1.33, 2.42), 1e-12);
    }
    EXPECT_NEAR(RefractionSnell::reflectance(0, 1.0, 1.5), 0.04, 1e-12);
    // 1.5 · sin 60° = 1.299 is more than 1, so no ray leaves and the result is exactly 1, not
    // merely close to it.
    EXPECT_EQ(RefractionSnell::reflectance(60, 1.5, 1.0), 1);
    // At Brewster's angle only the s-polarised half reflects.
    const double brewster = std::atan(1.5) / radPerDegree;
    // atan(1.5) is 56.31° and refracts to 33.69°. The two add up to 90°, where tan(i + t) in
    // fresnel() grows without bound and the p ratio vanishes. What is left is sin 22.62° = 0.385,
    // squared and halved: about 0.074.
    const double rs = std::sin((brewster - refracted(brewster, 1, 1.5)) * radPerDegree) /
                      std::sin((brewster + refracted(brewster, 1, 1.5)) * radPerDegree);
    EXPECT_NEAR(RefractionSnell::reflectance(brewster, 1.0, 1.5), rs * rs / 2, 1e-12);
}

TEST(RefractionSnell, AirToGlassSweepRecordsSixRowsAndReturnsToThirty) {
    RefractionSnell snell;
    EXPECT_EQ(snell.currentStep(), 0);
    snell.step(1.0 / 120);
    EXPECT_NEAR(*snell.readouts()[5].value, 4.0, 1e-12); // reflect at 0°
    EXPECT_FALSE(snell.readouts()[3].value);             // no ratio at 0°
    // Far longer than the sweep. The clock stands at 26.1 s afterwards, so it stops with the
    // sweep; in manual mode it runs on.
    snell.stepFor(60);
    EXPECT_NEAR(snell.simTime(), 26.1, 0.01);
    EXPECT_EQ(snell.phase(), RefractionSnell::Phase::done);
    EXPECT_EQ(rowAngles(snell), (QList<double>{0, 15, 30, 45, 60, 75}));
    EXPECT_TRUE(snell.isFinished());
    EXPECT_DOUBLE_EQ(snell.incidence(), 30);
    EXPECT_EQ(snell.values().value(QStringLiteral("i1")), LabValue(30.0));
    EXPECT_NEAR(*snell.refraction(), 19.47, 5e-3);
    EXPECT_NEAR(*snell.refraction(), refracted(30, 1, 1.5), 1e-12);
    QStringList ids = eventIds(snell.drainEvents());
    EXPECT_EQ(ids.count(QStringLiteral("recorded")), 6);
    // "finished" comes right after the fifth record, at 60°.
    EXPECT_EQ(ids.indexOf(QStringLiteral("finished")), 5);
    // The row at 15°: sin 15° = 0.259, divided by 1.5 is 0.173, whose arcsine is 9.94°.
    EXPECT_EQ(snell.table()->rows[1], (QStringList{"15.0", "9.94", "0.259", "0.173"}));
    const LabSeries& reference = snell.charts()[0].series[1];
    EXPECT_EQ(reference.xs, (QList<double>{0, 1}));
    EXPECT_NEAR(reference.ys[1], 1 / 1.5, 1e-12);
}

TEST(RefractionSnell, LeavingTheDenserMediumReflectsTotallyBeyondTheCriticalAngle) {
    struct Case {
        const char* medium1;
        double critical;
        int rows;
    };
    // The critical angle is asin(1 / n1), so 41.81° for 1.5. The sweep records only below it:
    // glass keeps 0°, 15° and 30°, water also 45°, diamond just 0° and 15°.
    for (const Case& c :
         {Case{"glass", 41.81, 3}, Case{"water", 48.75, 4}, Case{"diamond", 24.41, 2}}) {
        SCOPED_TRACE(c.medium1);
        const auto snell = between(c.medium1, "air");
        EXPECT_NEAR(*snell->criticalAngle(), c.critical, 5e-3);
        snell->stepFor(60);
        EXPECT_EQ(snell->rows().size(), c.rows);
        EXPECT_TRUE(snell->tirSeen());
        // Fewer than five rows leave the experiment unfinished even though the sweep is over, so
        // isFinished() and isRunComplete() differ here.
        EXPECT_EQ(snell->currentStep(), 3);
        EXPECT_FALSE(snell->isFinished());
        EXPECT_TRUE(snell->isRunComplete());
    }
    const auto glass = between("glass", "air");
    glass->stepFor(11); // on the way to 45°
    const QList<LabEvent> events = glass->drainEvents();
    ASSERT_TRUE(eventIds(events).contains(QStringLiteral("tir_start")));
    EXPECT_EQ(events.last().id, QStringLiteral("tir_start"));
    EXPECT_EQ(events.last().args.value(QStringLiteral("ic")), QStringLiteral("41.81"));
    EXPECT_EQ(events.last().level, LabEventLevel::warning);
    EXPECT_EQ(glass->readouts()[1].text, QStringLiteral("tir"));
    EXPECT_DOUBLE_EQ(*glass->readouts()[5].value, 100);

    // Two rows by hand below the critical angle finish the run.
    glass->stepFor(60);
    for (const double i1 : {35.0, 40.0}) {
        glass->applyParams(Json{{"i1", i1}});
        glass->performAction(QStringLiteral("record"));
    }
    EXPECT_TRUE(glass->isFinished());
    const Json results = *glass->results();
    EXPECT_EQ(results["critical_deg"], 41.81);
    EXPECT_EQ(results["tir_seen"], true);
    EXPECT_EQ(results["rows"].size(), 5U);
}

TEST(RefractionSnell, RecordingRefusesAnAngleWithinHalfADegree) {
    RefractionSnell snell;
    snell.applyParams(Json{{"i1", 20}});
    EXPECT_EQ(snell.phase(), RefractionSnell::Phase::idle); // before the first step
    snell.performAction(QStringLiteral("record"));
    snell.applyParams(Json{{"i1", 20.0}});
    EXPECT_FALSE(snell.actions()[0].enabled);
    // Neither a disabled action nor an unknown name may add a row or an event.
    snell.performAction(QStringLiteral("record"));
    snell.performAction(QStringLiteral("nope"));
    EXPECT_EQ(snell.rows().size(), 1);
    // Exactly half a degree away is accepted: the limit itself does not count as too close. 20.5
    // has an exact binary form, so no rounding blurs the boundary.
    snell.applyParams(Json{{"i1", 20.5}});
    EXPECT_TRUE(snell.actions()[0].enabled);
    snell.performAction(QStringLiteral("record"));
    EXPECT_EQ(rowAngles(snell), (QList<double>{20, 20.5}));
    const QList<LabEvent> events = snell.drainEvents();
    EXPECT_EQ(eventIds(events), (QStringList{"recorded", "recorded"}));
    EXPECT_EQ(events[1].args.value(QStringLiteral("n")), QStringLiteral("2"));
}

TEST(RefractionSnell, MovingTheSliderDuringTheSweepSwitchesToManual) {
    RefractionSnell snell;
    snell.stepFor(4);
    snell.applyParams(Json{{"i1", 50}});
    EXPECT_EQ(snell.phase(), RefractionSnell::Phase::manual);
    const double t = snell.simTime();
    snell.stepFor(5);
    EXPECT_DOUBLE_EQ(snell.incidence(), 50); // no sweep any more
    EXPECT_GT(snell.simTime(), t);
    EXPECT_FALSE(snell.isRunComplete());
}

TEST(RefractionSnell, EqualMediaGoStraightThrough) {
    const auto snell = between("water", "water");
    snell->applyParams(Json{{"i1", 40}});
    snell->step(0.01);
    EXPECT_EQ(eventIds(snell->drainEvents()), (QStringList{"same_medium", "recorded"}));
    snell->applyParams(Json{{"i1", 40}});
    snell->stepFor(4);
    EXPECT_NEAR(*snell->refraction(), snell->incidence(), 1e-12);
    EXPECT_NEAR(*snell->readouts()[3].value, 1, 1e-12);
    EXPECT_NEAR(*snell->readouts()[5].value, 0, 1e-12);

    orva::lab3d::Scene3D scene;
    LabExperiment& base = *snell;
    base.buildScene(scene);
    base.updateScene(0);
    // The top byte of the colour is the opacity: 0.12 · 255 = 30.6, rounded to 31. The reflectance
    // of 0 alone would make the ray vanish.
    EXPECT_EQ(scene.polylines[3]->color >> 24, 31U); // reflected ray at the minimum 0.12
}

TEST(RefractionSnell, ResultsListTheFirstTwentyRows) {
    RefractionSnell snell;
    for (int k = 0; k < 25; ++k) {
        snell.applyParams(Json{{"i1", 2.0 * k}});
        snell.performAction(QStringLiteral("record"));
    }
    const Json results = *snell.results();
    QStringList keys;
    for (auto it = results.begin(); it != results.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    // The expected list is not alphabetical, so it fixes the order in which the results are
    // written.
    EXPECT_EQ(keys,
              (QStringList{"version", "finished", "sim_time_s", "events", "medium1", "medium2",
                           "rows", "ratio_mean", "n2_over_n1", "critical_deg", "tir_seen"}));
    ASSERT_EQ(results["rows"].size(), 20U);
    // Row 1 is 2°: sin 2° = 0.0349, divided by 1.5 is 0.0233, and its arcsine is 1.33°. Angles
    // keep two decimals, sines four.
    EXPECT_EQ(results["rows"][1],
              (Json{{"i1", 2.0}, {"i2", 1.33}, {"sin_i1", 0.0349}, {"sin_i2", 0.0233}}));
    EXPECT_EQ(results["ratio_mean"], 1.5); // the row at 0° is left out
    EXPECT_EQ(results["n2_over_n1"], 1.5);
    EXPECT_TRUE(results["critical_deg"].is_null());
}

TEST(RefractionSnell, SceneAimsTheBeamAtTheCentre) {
    RefractionSnell snell;
    orva::lab3d::Scene3D scene;
    LabExperiment& base = snell;
    base.buildScene(scene);
    EXPECT_EQ(scene.stage, orva::lab3d::StageStyle::studio); // the controller sets the stage
    const QSet<QString> ids = sceneIds(scene);
    for (const char* id : {"floor", "disc", "block1", "block2", "laser", "laser_arm"})
        EXPECT_TRUE(ids.contains(QLatin1String(id))) << id;
    EXPECT_FALSE(scene.maybeNode(QStringLiteral("block1"))->visible); // air
    EXPECT_TRUE(scene.maybeNode(QStringLiteral("block2"))->visible);
    ASSERT_EQ(scene.polylines.size(), 7);

    base.updateScene(0);
    const auto& refractedRay = *scene.polylines[4];
    EXPECT_TRUE(refractedRay.visible);
    const orva::lab3d::Vec3 end = refractedRay.points[1];
    // The normal runs along z and the ray goes towards negative z, so atan2(x, -z) is the angle to
    // the normal: 0 for a ray that goes straight on.
    EXPECT_NEAR(std::atan2(end.x, -end.z) / radPerDegree, refracted(30, 1, 1.5), 1e-9);
    const auto laser = scene.maybeNode(QStringLiteral("laser"));
    // The laser's +x axis points at the centre.
    const orva::lab3d::Vec3 axis = laser->local.transformDirection({1, 0, 0});
    const orva::lab3d::Vec3 toCentre =
        (orva::lab3d::Vec3{0, 0.25, 0} - laser->local.translationPart()).normalized();
    EXPECT_NEAR(axis.dot(toCentre), 1, 1e-12);

    // Changing the media asks for a new scene. 60° is beyond the 41.81° of glass, so once rebuilt
    // the scene hides the refracted ray and draws the reflected one fully opaque.
    snell.applyParams(Json{{"medium1", "glass"}, {"medium2", "air"}, {"i1", 60}});
    EXPECT_TRUE(snell.needsRebuild());
    base.buildScene(scene);
    base.updateScene(0);
    EXPECT_FALSE(scene.polylines[4]->visible);
    EXPECT_FALSE(scene.polylines[6]->visible);
    EXPECT_EQ(scene.polylines[3]->color >> 24, 255U);
    EXPECT_TRUE(ExperimentRegistry::supports(u"refraction-snell"));
}

} // namespace
