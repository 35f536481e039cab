// The projectile and satellite scenes: what they build and how the handles follow the model.

#include "lab3d/engine/arrow_node.h"
#include "lab3d/engine/overlays.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/mechanics/projectile_motion_model.h"
#include "lab3d/experiments/mechanics/projectile_motion_scene.h"
#include "lab3d/experiments/mechanics/satellite_orbit_model.h"
#include "lab3d/experiments/mechanics/satellite_orbit_scene.h"

#include "../../lab3d/lab3d_test_support.h"
#include "flight_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace orva::experiments;
using namespace orva::experiments::test;
using namespace orva::lab3d;
using orva::lab3d::test::nearVec;

namespace {

using std::numbers::pi;
constexpr double R = SatelliteOrbit::earthRadius;

// Gives the position in the parent's frame, which is the scene position only while the parents
// carry no transform of their own.
Vec3 positionOf(const SceneNode& node) {
    return node.local.translationPart();
}

// Collects the arrows among the root's direct children, in child order; an arrow nested deeper is
// not found. The tests pick arrows by index, so the order in which a scene adds them to the root
// is part of what they rely on.
QList<std::shared_ptr<ArrowNode>> arrowsOf(const Scene3D& scene) {
    QList<std::shared_ptr<ArrowNode>> arrows;
    for (const SceneNodePtr& node : scene.root->children) {
        if (auto arrow = std::dynamic_pointer_cast<ArrowNode>(node))
            arrows.append(arrow);
    }
    return arrows;
}

TEST(ProjectileScene, DistanceTextsDropTrailingZeros) {
    const std::pair<double, const char*> cases[] = {{0, "0 m"},   {5, "5 m"},     {2.5, "2.5 m"},
                                                    {10, "10 m"}, {100, "100 m"}, {0.25, "0.25 m"}};
    for (const auto& [metres, text] : cases)
        EXPECT_EQ(projectileDistanceText(metres), QString::fromLatin1(text)) << metres;
}

TEST(ProjectileScene, GridAlwaysRunsThroughTheLaunchPoint) {
    for (const double step : {0.858, 0.5, 3.0}) {
        const std::vector<float> grid = projectileGrid(step);
        // The grid is a flat list of segments, six floats each: x, y, z of one end, then of the
        // other.
        ASSERT_EQ(grid.size() % 6, 0);
        bool throughX = false, throughZ = false;
        for (std::size_t i = 0; i < grid.size(); i += 6) {
            EXPECT_FLOAT_EQ(grid[i + 1], 0.002F);
            // Comparing exactly with 0 needs lines placed at whole multiples of the step from the
            // launch point. Counting from the left edge with a step of 3 would give -1.5, 1.5, 4.5
            // and 7.5, with no line at 0.
            throughX |= grid[i] == 0 && grid[i + 3] == 0;
            throughZ |= grid[i + 2] == 0 && grid[i + 5] == 0;
            EXPECT_GE(grid[i], -1.5F - 1e-6F);
            EXPECT_LE(grid[i + 3], 8.5F + 1e-6F);
        }
        EXPECT_TRUE(throughX && throughZ) << step;
    }
}

TEST(ProjectileScene, DefaultLayout) {
    ProjectileMotion e;
    Scene3D scene;
    e.buildScene(scene);
    e.updateScene(0);
    const double s = e.sceneScale();

    // Labels every second grid line: 0, 10, 20, 30 and 40 m on the floor, 50 m (8.58) beyond.
    ASSERT_EQ(scene.labels.size(), 12);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scene.labels[i]->text, projectileDistanceText(10.0 * i));
        EXPECT_EQ(scene.labels[i]->visible, i <= 4);
        // The text is in metres, the anchor in scene units. With 50 m at 8.58 the scale is 0.1716,
        // so the 40 m label sits at 6.864, inside the grid's right edge of 8.5.
        EXPECT_TRUE(nearVec(scene.labels[i]->anchor, {10 * i * s, 0.02, 0.6}));
    }
    // With no launch height the tower node still exists, so a lookup by name finds it, but it is
    // hidden and has no mesh.
    const SceneNodePtr tower = scene.maybeNode("tower");
    EXPECT_FALSE(tower->visible);
    EXPECT_EQ(tower->mesh, nullptr);
    EXPECT_TRUE(nearVec(positionOf(*scene.maybeNode("cannon")), {0, 0, 0}));
    EXPECT_TRUE(nearVec(positionOf(*scene.maybeNode("ball")), {0, 0, 0}));
    // The barrel's axis points along the launch direction.
    const Vec3 axis = scene.maybeNode("cannon.barrel")->local.transformDirection({0, 1, 0});
    EXPECT_TRUE(nearVec(axis, Vec3{1, 1, 0} / std::sqrt(2.0)));

    ASSERT_EQ(scene.polylines.size(), 5); // three history lines, the trail, the drop line
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(scene.polylines[i]->visible);
    EXPECT_EQ(scene.polylines[4]->layer, RenderLayer::overlay);
    EXPECT_FALSE(scene.maybeNode("landing")->visible);
    EXPECT_FALSE(scene.labels[10]->visible); // H
    EXPECT_FALSE(scene.labels[11]->visible); // R
    const auto arrows = arrowsOf(scene);
    ASSERT_EQ(arrows.size(), 3);
    EXPECT_TRUE(arrows[2]->visible);
}

TEST(ProjectileScene, TowerCannonAndVerticalBarrel) {
    ProjectileMotion e;
    // Parameters and reset come before the build, so the first layout already has the 10 m tower
    // and the upright barrel.
    e.applyParams({{"h0", 10.0}, {"angle", 90.0}});
    e.reset();
    Scene3D scene;
    e.buildScene(scene);
    e.updateScene(0);
    const double s = e.sceneScale();
    const SceneNodePtr tower = scene.maybeNode("tower");
    ASSERT_TRUE(tower->visible && tower->mesh);
    EXPECT_NEAR(tower->mesh->bounds().min.y, 0, 1e-9);
    EXPECT_NEAR(tower->mesh->bounds().max.y, 10 * s, 1e-6);
    EXPECT_TRUE(nearVec(positionOf(*scene.maybeNode("cannon")), {0, 10 * s, 0}));
    EXPECT_TRUE(nearVec(positionOf(*scene.maybeNode("ball")), {0, 10 * s, 0}));
    EXPECT_TRUE(
        nearVec(scene.maybeNode("cannon.barrel")->local.transformDirection({0, 1, 0}), {0, 1, 0}));
    // The horizontal arrow of a vertical shot has no length.
    EXPECT_FALSE(arrowsOf(scene)[0]->visible);
}

TEST(ProjectileScene, FlightApexAndLanding) {
    ProjectileMotion e;
    Scene3D scene;
    e.buildScene(scene);
    runTicks(e, 2.0);
    // This is the first update after the build, so the labels are brought up to date although 1/60
    // s is shorter than their 0.1 s wait.
    e.updateScene(1.0 / 60);
    const double s = e.sceneScale();
    const Label3D& h = *scene.labels[10];
    EXPECT_TRUE(h.visible);
    EXPECT_EQ(h.text, "H = 10.19 m");
    // The apex of a shot from ground level lies halfway along its range. At 45° the range is four
    // times the height, so H = 10.19 m agrees with the R = 40.77 m shown after landing.
    EXPECT_TRUE(nearVec(h.anchor, {20.3874 * s, 10.1937 * s, 0}, 1e-3));
    EXPECT_TRUE(scene.polylines[4]->visible);
    // The drop line follows the predicted apex, not the highest tick: a tick rarely falls exactly
    // on the apex, and a tolerance of 1e-12 leaves no room for the difference.
    EXPECT_NEAR(scene.polylines[4]->points[1].y, e.prediction().hMax * s, 1e-12);
    // The trail holds the flight since launch.
    const auto& trail = scene.polylines[3]->points;
    ASSERT_GT(trail.size(), 10);
    EXPECT_TRUE(nearVec(trail.first(), {0, 0, 0}));
    EXPECT_TRUE(nearVec(trail.last(), positionOf(*scene.maybeNode("ball"))));

    // Two seconds is an upper bound here, as runTicks stops once the run is complete.
    runTicks(e, 2.0);
    ASSERT_TRUE(e.landed());
    e.updateScene(0); // labels wait for 0.1 s of frames …
    EXPECT_FALSE(scene.labels[11]->visible);
    e.updateScene(0.1); // … or a new layout
    // Read before the reset below starts a new shot; the history check needs the landed shot's
    // range in metres.
    const double x = *readoutOf(e, "range");
    EXPECT_TRUE(scene.labels[11]->visible);
    EXPECT_EQ(scene.labels[11]->text, "R = 40.77 m");
    EXPECT_TRUE(scene.maybeNode("landing")->visible);
    EXPECT_TRUE(nearVec(positionOf(*scene.maybeNode("landing")), {x * s, 0.004, 0}));
    for (const auto& arrow : arrowsOf(scene))
        EXPECT_FALSE(arrow->visible);

    // The next shot's restart lays the scene out again: the landed shot joins the history.
    e.applyParams({{"angle", 30.0}});
    e.reset();
    e.updateScene(0);
    const Polyline3D& kept = *scene.polylines[0];
    EXPECT_TRUE(kept.visible);
    EXPECT_EQ(kept.color, 0x99E53935);
    ASSERT_EQ(kept.points.size(), 200);
    // The old range is multiplied by the new shot's scale: earlier shots are redrawn in the
    // current layout, so that old and new curves can be compared. Points kept in the old scene
    // units would be wrong whenever the scale changes.
    EXPECT_NEAR(kept.points.last().x, x * e.sceneScale(), 1e-9);
    EXPECT_EQ(scene.polylines[3]->points.size(), 1);
    EXPECT_FALSE(scene.maybeNode("landing")->visible);
}

TEST(ProjectileScene, RebuiltInFlightGetsItsTrailBack) {
    ProjectileMotion e;
    // No scene exists during this second of flight, so the trail points cannot come from frame
    // updates; they have to be recovered from the model.
    runTicks(e, 1.0);
    Scene3D scene;
    e.buildScene(scene);
    e.updateScene(0);
    const auto& trail = scene.polylines[3]->points;
    EXPECT_GE(trail.size(), 30);
    EXPECT_TRUE(nearVec(trail.first(), {0, 0, 0}));
    EXPECT_TRUE(nearVec(trail.last(), positionOf(*scene.maybeNode("ball"))));
}

TEST(SatelliteScene, DefaultSizesFollowTheCameraDistance) {
    SatelliteOrbit e;
    Scene3D scene;
    e.buildScene(scene);
    e.updateScene(0);
    const double d = e.cameraPreset().distance;
    EXPECT_NEAR(d, 3.752, 1e-3);
    EXPECT_EQ(scene.stage, StageStyle::space);
    ASSERT_EQ(scene.occluders.size(), 1);
    EXPECT_EQ(scene.occluders[0]->radius, 1);

    const SceneNode& satellite = *scene.maybeNode("satellite");
    // The length of a transformed unit vector is the node's scale along that axis, here 0.15 ×
    // 3.752, about 0.563.
    EXPECT_NEAR(satellite.local.transformDirection({1, 0, 0}).length(), 0.15 * d, 1e-9);
    // Its long axis along the velocity, −z in the scene at launch.
    EXPECT_TRUE(nearVec(satellite.local.transformDirection({0, 0, 1}) / (0.15 * d), {0, 0, -1}));
    EXPECT_TRUE(nearVec(positionOf(satellite), {6771.0 / 6371, 0, 0}));
    EXPECT_NEAR(SatelliteScene::pathLength(e.orbit()), 6.678, 1e-3);

    ASSERT_EQ(scene.polylines.size(), 3); // ellipse, trail, radius line
    const Polyline3D& ellipse = *scene.polylines[0];
    EXPECT_TRUE(ellipse.visible);
    ASSERT_EQ(ellipse.points.size(), 256);
    EXPECT_TRUE(nearVec(ellipse.points[0], {6771.0 / 6371, 0, 0}, 1e-9));
    // The unchecked cast relies on the trail being the second polyline. Its spacing is the length
    // of one turn, 2π × 6771 / 6371 or about 6.678, divided by 700: some 0.0095, growing with the
    // orbit.
    const auto* trail = static_cast<const Trail3D*>(scene.polylines[1].get());
    EXPECT_NEAR(trail->minSpacing, 6.678 / 700, 1e-5);

    const auto arrows = arrowsOf(scene);
    ASSERT_EQ(arrows.size(), 1);
    EXPECT_NEAR(arrows[0]->headLength, 0.02 * d, 1e-12);
    // On a circular orbit the arrow is one arrow unit long, tangent to the orbit.
    EXPECT_TRUE(nearVec(arrows[0]->local.transformDirection({0, 1, 0}), {0, 0, -1}));

    ASSERT_EQ(scene.particles.size(), 1);
    const Particles3D& stars = *scene.particles[0];
    EXPECT_EQ(stars.count, 220);
    EXPECT_EQ(stars.layer, RenderLayer::background);
    for (int i = 0; i < stars.count; ++i) {
        const Vec3 p{stars.positions[i * 3], stars.positions[i * 3 + 1],
                     stars.positions[i * 3 + 2]};
        ASSERT_NEAR(p.length(), 60, 1e-4);
    }

    ASSERT_EQ(scene.labels.size(), 2);
    for (const auto& label : scene.labels) {
        EXPECT_TRUE(label->occludable);
        EXPECT_EQ(label->style, LabelStyle::chip);
    }
    EXPECT_EQ(scene.labels[0]->text, "v = 7.67 km/s");
    EXPECT_EQ(scene.labels[1]->text, "h = 400 km");
    EXPECT_FALSE(e.needsRebuild());
}

TEST(SatelliteScene, StarsAreTheSameOnEveryBuild) {
    SatelliteOrbit a, b;
    b.applyParams({{"altitude", 500.0}}); // a larger orbit, the same sky (radius 60 both)
    Scene3D sa, sb;
    a.buildScene(sa);
    b.buildScene(sb);
    // Exact equality, though the two skies are built one after the other: a random sequence that
    // ran on from the first build into the second would fail here.
    EXPECT_EQ(sa.particles[0]->positions, sb.particles[0]->positions);
    EXPECT_EQ(sa.particles[0]->colors, sb.particles[0]->colors);
    EXPECT_EQ(sa.particles[0]->sizes, sb.particles[0]->sizes);
}

TEST(SatelliteScene, EarthSpinsWithItsGraticule) {
    SatelliteOrbit e;
    Scene3D scene;
    e.buildScene(scene);
    e.updateScene(0);
    const Lines3D& grid = *scene.lines[0];
    ASSERT_EQ(grid.positions.size(), (8 * 48 + 5 * 64) * 6);
    // Copied, because the second build below refills the scene; the turned point is read through
    // scene.lines again for the same reason.
    const std::vector<float> before = grid.positions;
    // A quarter of a sidereal day turns the Earth and its grid by π/2.
    e.applyParams({{"altitude", 35800.0}});
    e.reset();
    e.buildScene(scene);
    runTicks(e, SatelliteOrbit::siderealDay / 4);
    e.updateScene(0);
    // The angle comes from the time really reached, since whole ticks can pass the quarter day
    // slightly. At exactly π/2 the expected point is (z, y, −x) of the old one.
    const double spin =
        std::fmod(e.simTime(), SatelliteOrbit::siderealDay) * 2 * pi / SatelliteOrbit::siderealDay;
    const Vec3 p0{before[0], before[1], before[2]};
    const Vec3 p1{scene.lines[0]->positions[0], scene.lines[0]->positions[1],
                  scene.lines[0]->positions[2]};
    EXPECT_TRUE(nearVec(p1,
                        {std::cos(spin) * p0.x + std::sin(spin) * p0.z, p0.y,
                         -std::sin(spin) * p0.x + std::cos(spin) * p0.z},
                        1e-6));
    EXPECT_TRUE(nearVec(scene.maybeNode("earth")->local.transformDirection({1, 0, 0}),
                        {std::cos(spin), 0, -std::sin(spin)}));
}

TEST(SatelliteScene, EscapeCrashAndRebuildInMidRun) {
    SatelliteOrbit e;
    // 1.45 times the circular speed exceeds the escape factor √2, about 1.414. The path never
    // closes, so there is no ellipse to draw and no length of one turn; the trail spacing is taken
    // from 12 launch radii instead.
    e.applyParams({{"speed_factor", 1.45}});
    e.reset();
    Scene3D scene;
    e.buildScene(scene);
    const SatelliteOrbitShape& o = e.orbit();
    EXPECT_FALSE(scene.polylines[0]->visible);
    EXPECT_TRUE(scene.polylines[0]->points.isEmpty());
    EXPECT_NEAR(static_cast<const Trail3D&>(*scene.polylines[1]).minSpacing, 12 * o.r0 / R / 700,
                1e-12);

    // The huge time means "until the run ends": the loop relies on the escape completing the run.
    runTicks(e, 1e9);
    e.updateScene(0);
    EXPECT_FALSE(scene.polylines[0]->visible);

    // Rebuilt in mid-run: the trail comes back from the sampled path.
    e.applyParams({{"speed_factor", 1.0}});
    e.reset();
    runTicks(e, 0.9 * *e.orbit().period);
    Scene3D again;
    e.buildScene(again);
    e.updateScene(0);
    const auto& trail = again.polylines[1]->points;
    // The path is a flat list of x, z pairs, hence the halving. Its values are already in scene
    // units, while x() and y() still need dividing by R.
    const qsizetype sampled = e.path().size() / 2;
    ASSERT_GT(sampled, 500);
    EXPECT_GE(trail.size(), sampled);
    EXPECT_LE(trail.size(), sampled + 1);
    EXPECT_TRUE(nearVec(trail.first(), {e.path()[0], 0, e.path()[1]}));
    // The tolerance is a little wider than the trail's spacing of about 0.0095, by which its last
    // point may lag behind the satellite.
    EXPECT_TRUE(nearVec(trail.last(), {e.x() / R, 0, e.y() / R}, 0.01));

    // At 0.95 of the circular speed the semi-major axis is 6771 / (2 − 0.95²), about 6170 km,
    // which puts the perigee near 5568 km. That is below the surface at 6371 km, so this run ends
    // in a crash.
    e.applyParams({{"speed_factor", 0.95}});
    e.reset();
    e.buildScene(scene);
    EXPECT_TRUE(scene.polylines[1]->points.isEmpty());
    runTicks(e, 1e9);
    e.updateScene(0);
    const Polyline3D& radius = *scene.polylines[2];
    // The radius line joins the surface to the satellite, so it shrinks to nothing at the impact.
    EXPECT_NEAR((radius.points[1] - radius.points[0]).length(), 0, 1e-9);
    EXPECT_NEAR(positionOf(*scene.maybeNode("satellite")).length(), 1, 1e-9);
}

} // namespace
