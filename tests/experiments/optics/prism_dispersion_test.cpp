/*
 * Checks a prism model for seven spectral lines, both as formulas and as rays traced through a
 * triangle. Incidence can be moved live or swept automatically, and the sweep collects measured
 * points and looks for the angle of minimum deviation. Below a limiting incidence a line is
 * totally reflected at the second face and has no deviation, so deviations, readouts and markers
 * can be absent. Changing the glass restarts the collected points, whereas changing the apex angle
 * calls for a rebuilt scene.
 */
#include "core/json/json.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/registry.h"
#include "lab3d/experiments/optics/prism_dispersion_model.h"

#include "experiments/kit/circuit_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace orva::experiments;
using namespace orva::experiments::test;
using orva::Json;

namespace {

constexpr double degree = std::numbers::pi / 180;

// Gives a model that starts a new run with the given inputs; reset follows applyParams so that
// values which only take effect at a new run are in force too.
std::unique_ptr<PrismDispersion> withParams(const Json& params) {
    auto prism = std::make_unique<PrismDispersion>();
    prism->applyParams(params);
    prism->reset();
    return prism;
}

TEST(PrismDispersion, CrownGlassAtSixtyDegrees) {
    PrismDispersion prism;
    EXPECT_NEAR(prism.index(0), 1.5132, 5e-5);
    EXPECT_NEAR(prism.index(PrismDispersion::yellow), 1.5171, 5e-5);
    EXPECT_NEAR(prism.index(PrismDispersion::violet), 1.5308, 5e-5);
    EXPECT_NEAR(prism.minimumDeviation(), 38.67, 5e-3);
    // At minimum deviation the path is symmetric, so the incidence is (D + A) / 2 = (38.67 + 60) /
    // 2 = 49.34.
    EXPECT_NEAR(prism.minimumIncidence(), 49.34, 5e-3);
    // The limit is asin(n sin(A − asin(1/n))). For yellow the critical angle is 41.24°, which
    // leaves 18.76° at the first face and gives 29.21°. Violet has the larger index and is lost
    // earlier, at 30.25°.
    EXPECT_NEAR(prism.yellowLimit(), 29.21, 5e-3);
    EXPECT_NEAR(prism.violetLimit(), 30.25, 5e-3);
    EXPECT_NEAR(*prism.deviation(0), 38.34, 5e-3);
    EXPECT_NEAR(*prism.deviation(PrismDispersion::violet), 39.89, 5e-3);
    // The angular spread of the spectrum, violet minus red: 39.89 − 38.34 = 1.55.
    EXPECT_NEAR(*prism.readouts()[8].value, 1.55, 5e-3); // delta_d
    EXPECT_EQ(prism.readouts()[9].text, QStringLiteral("lab.common.text.none"));
    const LabAxis& y = prism.charts()[0].y;
    EXPECT_EQ(y.min, 35);
    EXPECT_EQ(*y.max, 65);
    EXPECT_EQ(prism.measuredPoints(), 1); // the forced point at the reset

    const auto flint = withParams(Json{{"glass", "flint"}});
    EXPECT_NEAR(flint->index(PrismDispersion::yellow), 1.6497, 5e-5);
    EXPECT_NEAR(flint->minimumDeviation(), 51.15, 5e-3);
    EXPECT_NEAR(flint->minimumIncidence(), 55.57, 5e-3);
    // The window stays 30° tall and moves with the glass: 35 to 65 for crown, 45 to 75 for flint.
    EXPECT_EQ(flint->charts()[0].y.min, 45);
    EXPECT_EQ(*flint->charts()[0].y.max, 75);
}

TEST(PrismDispersion, TheRayTraceAgreesWithTheDeviationFormula) {
    // The grid includes lines that cannot pass: at an apex of 70° the yellow limit in crown glass
    // is about 47°, so an incidence of 35° takes the branch without a deviation.
    for (const double apex : {40.0, 60.0, 70.0}) {
        for (const double i : {35.0, 50.0, 72.0}) {
            const auto prism = withParams(Json{{"apex", apex}, {"incidence", i}});
            const auto triangle = PrismDispersion::benchTriangle(apex, i);
            for (int line = 0; line < PrismDispersion::lineCount; ++line) {
                SCOPED_TRACE(testing::Message() << apex << " " << i << " " << line);
                const PrismRay ray = PrismDispersion::trace(triangle, prism->index(line));
                const auto deviation = prism->deviation(line);
                // A line without a deviation may still leave through the base after a
                // reflection inside; one with a deviation leaves through the second face.
                if (!deviation) {
                    EXPECT_TRUE(!ray.exit || ray.path.size() > 2);
                    continue;
                }
                ASSERT_TRUE(ray.exit);
                // Two points, entry and exit, mean that there was no reflection inside.
                ASSERT_EQ(ray.path.size(), 2);
                // The white beam runs along +x; the exit direction turns by the deviation.
                EXPECT_NEAR(std::abs(std::atan2(ray.exit->y(), ray.exit->x())) / degree, *deviation,
                            1e-9);
                EXPECT_NEAR(std::hypot(ray.exit->x(), ray.exit->y()), 1, 1e-12);
            }
        }
    }
    // The beam meets the entry face at the angle of incidence.
    const auto triangle = PrismDispersion::benchTriangle(60, 50);
    const QPointF normal = PrismDispersion::outward(triangle, 0);
    // The beam runs along +x, so its angle with the inward normal has the cosine −normal.x.
    EXPECT_NEAR(std::acos(-normal.x()) / degree, 50, 1e-9);
    // Beyond the critical angle nothing leaves: 1.5 → 1 at 60°.
    const QPointF into{std::sin(60 * degree), -std::cos(60 * degree)};
    // The last argument is the ratio of the index before the surface to the one behind it. With
    // 1.5 the sine outside would be 1.5 × 0.866 = 1.30, which no angle has; with 1 / 1.5 it is
    // 0.58 and the ray passes.
    EXPECT_FALSE(PrismDispersion::refract(into, {0, 1}, 1.5));
    EXPECT_TRUE(PrismDispersion::refract(into, {0, 1}, 1 / 1.5));
}

TEST(PrismDispersion, SweepFindsTheMinimumOfDeviation) {
    PrismDispersion prism;
    // 60 s is only an upper bound; the sweep ends by itself after about 16.3 s, which for 98°
    // means some 6° per second.
    prism.stepFor(60);
    EXPECT_NEAR(prism.simTime(), 16.3, 0.1);
    EXPECT_EQ(prism.sweep(), PrismDispersion::Sweep::done);
    // The sweep does not stop where it ran out but leaves the prism at the minimum, which is why
    // d_yellow_deg equals d_min_deg in the results.
    EXPECT_NEAR(prism.incidence(), prism.minimumIncidence(), 1e-12);
    EXPECT_TRUE(prism.isFinished());
    const QList<LabEvent> events = prism.drainEvents();
    ASSERT_EQ(eventIds(events), (QStringList{"min_found", "finished"}));
    EXPECT_EQ(events[0].args.value(QStringLiteral("d")), QStringLiteral("38.67"));
    // About one point per half degree over the 98 degrees of the sweep.
    EXPECT_NEAR(prism.measuredPoints(), 196, 6);
    EXPECT_EQ(prism.currentStep(), 3);

    const Json results = *prism.results();
    QStringList keys;
    for (auto it = results.begin(); it != results.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    EXPECT_EQ(keys, (QStringList{"version", "finished", "sim_time_s", "events", "glass", "apex",
                                 "incidence_final", "d_min_deg", "i_m_deg", "d_yellow_deg",
                                 "delta_d_deg", "n_red", "n_violet", "sweep_points"}));
    EXPECT_EQ(results["d_min_deg"], 38.67);
    EXPECT_EQ(results["d_yellow_deg"], 38.67);
    EXPECT_EQ(results["n_violet"], 1.5308);
}

TEST(PrismDispersion, NarrowPrismsCannotReachTheGoal) {
    const auto narrow = withParams(Json{{"apex", 32}});
    // asin(1.5171 × sin 16°) = 24.7°.
    EXPECT_LT(narrow->minimumIncidence(), 25);
    narrow->stepFor(60);
    EXPECT_EQ(narrow->sweep(), PrismDispersion::Sweep::done);
    // A completed run and a finished one differ: the sweep has ended and the run is over, but the
    // goal was not met.
    EXPECT_FALSE(narrow->isFinished());
    EXPECT_TRUE(narrow->isRunComplete());

    const auto thirty = withParams(Json{{"apex", 30}});
    // The critical angle of about 41° exceeds the apex angle of 30°, so no incidence leads to
    // total reflection at the second face and the limit is reported as 0.
    EXPECT_EQ(thirty->yellowLimit(), 0);
    EXPECT_EQ(thirty->violetLimit(), 0);
    EXPECT_EQ(thirty->charts()[0].series[0].xs.first(), 20);
    thirty->stepFor(60);
    EXPECT_EQ(thirty->charts()[0].series[1].xs.size(), thirty->measuredPoints());
    // No angle of incidence exceeds 90°, so the first point already replaces this start value.
    double lowest = 90;
    for (const double x : thirty->charts()[0].series[1].xs)
        lowest = std::min(lowest, x);
    EXPECT_NEAR(lowest, 20, 1e-6);
}

TEST(PrismDispersion, LosingLinesRaisesTirThenNoYellowEachTime) {
    PrismDispersion prism;
    // The second round shows that coming back to 60° arms both events again.
    for (int round = 0; round < 2; ++round) {
        // Violet is lost below 30.25° and yellow below 29.21°, so 30° and 29.5° lose only the
        // violet end and must raise a single event between them.
        prism.applyParams(Json{{"incidence", 30}});   // below the violet limit only
        prism.applyParams(Json{{"incidence", 29.5}}); // still only the last lines
        prism.applyParams(Json{{"incidence", 25}});   // below the yellow limit
        const QList<LabEvent> events = prism.drainEvents();
        ASSERT_EQ(eventIds(events), (QStringList{"tir", "no_yellow"}));
        EXPECT_EQ(events[0].args.value(QStringLiteral("colors")),
                  QStringLiteral("lab.prism-dispersion.text.tir_violet"));
        EXPECT_EQ(events[1].args.value(QStringLiteral("ilim")), QStringLiteral("29.21"));
        // The readout follows the present state, with red lost as well at 25°, while the event
        // above keeps the colours of the moment it was raised.
        EXPECT_EQ(prism.readouts()[9].text, QStringLiteral("tir_red"));
        EXPECT_FALSE(prism.readouts()[1].value);
        EXPECT_FALSE(prism.charts()[0].markers[0].visible);
        prism.applyParams(Json{{"incidence", 60}});
        EXPECT_TRUE(prism.drainEvents().isEmpty());
    }
    // Moved before the first step: the sweep still starts from "up".
    EXPECT_EQ(prism.sweep(), PrismDispersion::Sweep::up);
    EXPECT_GT(prism.currentStep(), 0);
}

TEST(PrismDispersion, ChangingGlassDuringTheSweepClearsThePoints) {
    PrismDispersion prism;
    prism.stepFor(3);
    EXPECT_GT(prism.measuredPoints(), 10);
    prism.applyParams(Json{{"glass", "flint"}});
    EXPECT_FALSE(prism.needsRestart());
    // The old points belong to another glass, so they are dropped and one new point is taken at
    // once, as after a reset.
    EXPECT_EQ(prism.measuredPoints(), 1);
    EXPECT_EQ(prism.sweep(), PrismDispersion::Sweep::up);
    prism.applyParams(Json{{"incidence", 70}});
    EXPECT_EQ(prism.sweep(), PrismDispersion::Sweep::manual);
    prism.applyParams(Json{{"apex", 50}});
    // The apex angle shapes the prism's mesh, so the scene has to be built again, not just
    // updated.
    EXPECT_TRUE(prism.needsRebuild());
}

TEST(PrismDispersion, SceneSpreadsTheSpectrumOnTheScreen) {
    PrismDispersion prism;
    orva::lab3d::Scene3D scene;
    LabExperiment& base = prism;
    base.buildScene(scene);
    const QSet<QString> ids = sceneIds(scene);
    for (const char* id :
         {"floor", "rail", "table", "prism", "lamp", "screen_arm", "screen", "spot_0", "spot_6"}) {
        EXPECT_TRUE(ids.contains(QLatin1String(id))) << id;
    }
    // Indices 2 to 8 hold the paths inside the glass and 9 to 15 the rays to the screen, one per
    // spectral line in both ranges.
    ASSERT_EQ(scene.polylines.size(), 16);
    // The prism's mesh stands on the traced triangle: its apex and base corners coincide.
    const auto triangle = PrismDispersion::benchTriangle(60, 50);
    const auto prismNode = scene.maybeNode(QStringLiteral("prism"));
    // Height of an equilateral prism with half-base 0.6: 0.6 / tan 30° = 1.039. The mesh is
    // centred on its centroid, so the base lies a third of the height below the origin and the
    // apex two thirds above.
    const double h = 0.6 / std::tan(30 * degree);
    const orva::lab3d::Vec3 corners[] = {{-0.6, 0, -h / 3}, {0, 0, 2 * h / 3}, {0.6, 0, -h / 3}};
    for (int k = 0; k < 3; ++k) {
        const orva::lab3d::Vec3 p = prismNode->local.transformPoint(corners[k]);
        EXPECT_NEAR(p.x, triangle[k].x(), 1e-9);
        // The bench plane's second coordinate becomes z in the scene.
        EXPECT_NEAR(p.z, triangle[k].y(), 1e-9);
    }
    for (int k = 0; k < 7; ++k) {
        EXPECT_TRUE(scene.maybeNode(QStringLiteral("spot_") + QString::number(k))->visible) << k;
        EXPECT_TRUE(scene.polylines[9 + k]->visible);
    }
    // Red is deviated least: its spot lies nearer the straight-through beam.
    const auto red = scene.maybeNode(QStringLiteral("spot_0"))->local.translationPart();
    const auto violet = scene.maybeNode(QStringLiteral("spot_6"))->local.translationPart();
    // The beam is bent towards negative z, so the smaller deviation of red is the larger signed
    // angle.
    EXPECT_GT(std::atan2(red.z, red.x), std::atan2(violet.z, violet.x));
    // At 50° the deviation is just above the minimum of 38.67° found at 49.34°.
    EXPECT_EQ(scene.labels[0]->text, QStringLiteral("D = 38.68°"));

    prism.applyParams(Json{{"incidence", 25}});
    // Parameters reach the drawing only with the next update, so even a zero time step is needed
    // before checking the scene.
    base.updateScene(0);
    // Violet no longer leaves through the second face: it is reflected onto the base.
    EXPECT_EQ(scene.polylines[2 + 6]->points.size(), 3);
    EXPECT_FALSE(scene.labels[0]->visible);
    EXPECT_TRUE(ExperimentRegistry::supports(u"prism-dispersion"));
}

} // namespace
