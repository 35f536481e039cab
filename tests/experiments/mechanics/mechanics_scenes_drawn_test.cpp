// The mechanics scenes, as the run view and the cover show them, stand out from an empty bench
// or stage.

#include "core/json/json.h"
#include "experiments/kit/drawn_test_support.h"
#include "lab3d/experiments/kit/lab_kit.h"
#include "lab3d/experiments/kit/registry.h"

#include <gtest/gtest.h>

#include <string>

using namespace orva::lab3d;
using namespace orva::experiments;
using namespace orva::experiments::test;

namespace {

constexpr QSize frameSize(640, 480);
constexpr int minimumPixels = 640 * 480 / 50;

TEST(MechanicsScenes, EveryBenchShowsItsApparatus) {
    for (const char* slug : {"simple-pendulum", "spring-oscillator", "free-fall-drag"}) {
        SCOPED_TRACE(slug);
        auto e = ExperimentRegistry::create(QString::fromLatin1(slug));
        ASSERT_TRUE(e);
        e->prepareThumbnail();
        Scene3D scene({.stage = e->stage()});
        e->buildScene(scene);
        // A moment into the run, with the trail, arrows and strobe images showing.
        e->stepFor(0.5);
        e->updateScene(0);
        e->updateScene(0.1);
        const QImage image = renderFrame(scene, e->cameraPreset(), frameSize);

        Scene3D bench;
        LabKit::floor(bench);
        EXPECT_GT(differingPixels(image, renderFrame(bench, e->cameraPreset(), frameSize)),
                  minimumPixels);
    }
}

TEST(MechanicsScenes, FlightsShowTheirApparatus) {
    struct Shot {
        const char* slug;
        const char* name;
        orva::Json params;
        double seconds; // of simulated time before the picture
    };
    const Shot shots[] = {
        {"projectile-motion", "projectile-motion", orva::Json::object(), 1.0},
        {"projectile-motion", "projectile-motion-tower", {{"h0", 12.0}, {"angle", 30.0}}, 60},
        {"satellite-orbit", "satellite-orbit", orva::Json::object(), 4200},
        {"satellite-orbit", "satellite-orbit-eccentric", {{"speed_factor", 1.25}}, 15000},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        auto e = ExperimentRegistry::create(QString::fromLatin1(shot.slug));
        ASSERT_TRUE(e);
        Scene3D scene({.stage = e->stage()});
        e->buildScene(scene);
        if (shot.slug == std::string("projectile-motion")) {
            // An earlier shot for the history lines.
            e->stepFor(60);
            e->updateScene(0);
        }
        e->applyParams(shot.params);
        e->reset();
        if (e->needsRebuild())
            e->buildScene(scene);
        e->updateScene(0);
        // Frame by frame, as the run view goes, so that the trail fills in.
        const double frame = e->timeScale() / 60;
        for (double t = 0; t < shot.seconds && !e->isRunComplete(); t += frame) {
            e->stepFor(frame);
            e->updateScene(1.0 / 60);
        }
        e->updateScene(0.1);
        const QImage image = renderFrame(scene, e->cameraPreset(), frameSize);

        Scene3D empty({.stage = e->stage()});
        EXPECT_GT(differingPixels(image, renderFrame(empty, e->cameraPreset(), frameSize)),
                  minimumPixels);
    }
}

} // namespace

namespace {

// The bounding box of the pixels that differ between two frames.
QRect differingBox(const QImage& a, const QImage& b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// The speed and altitude chips stand beside the satellite, panels included, never over it.
TEST(MechanicsScenes, SatelliteChipsStandBesideTheSatellite) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        SCOPED_TRACE(brightness == Brightness::light ? "light" : "dark");
        auto e = ExperimentRegistry::create(QStringLiteral("satellite-orbit"));
        ASSERT_TRUE(e);
        Scene3D scene({.stage = e->stage()});
        e->buildScene(scene);
        SceneNodePtr satellite;
        for (const SceneNodePtr& node : scene.root->children)
            if (node->id == QStringLiteral("satellite"))
                satellite = node;
        ASSERT_TRUE(satellite);
        ASSERT_EQ(scene.labels.size(), 2);

        const auto shot = [&](bool satelliteShown, bool chipsShown) {
            satellite->visible = satelliteShown;
            for (const auto& label : scene.labels)
                label->visible = chipsShown;
            return renderFrame(scene, e->cameraPreset(), frameSize, brightness);
        };
        // Past the Earth's limb, in front of it from the preset camera.
        e->stepFor(2400);
        e->updateScene(1);
        const QImage bare = shot(false, false);
        const QRect drawn = differingBox(shot(true, false), bare);
        const QRect chips = differingBox(shot(false, true), bare);
        ASSERT_FALSE(drawn.isEmpty());
        ASSERT_FALSE(chips.isEmpty());
        EXPECT_FALSE(drawn.intersects(chips))
            << "satellite " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x"
            << drawn.height() << ", chips " << chips.x() << "," << chips.y() << " " << chips.width()
            << "x" << chips.height();
    }
}
