// Renders the projectile and satellite scenes as the run view shows them into
// flight_renders/<slug>.png under the working folder (the test build folder under ctest), so
// they can be looked at, and checks that the apparatus stands out from an empty stage.

#include "lab3d/engine/lab_renderer.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/registry.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace orva::lab3d;
using namespace orva::experiments;

namespace {

constexpr int width = 640;
constexpr int height = 480;

QImage render(const Scene3D& scene, const CameraPreset& preset) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    LabRenderer renderer;
    OrbitCamera camera(preset);
    renderer.render(image, QSizeF(width, height), scene, camera, Brightness::light, {});
    return image;
}

int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const quint32*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const quint32*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            count += ra[x] != rb[x] ? 1 : 0;
    }
    return count;
}

TEST(FlightRenderAid, ProjectileAndSatelliteScenes) {
    const QDir out(QDir::current().filePath(QStringLiteral("flight_renders")));
    ASSERT_TRUE(QDir().mkpath(out.path()));
    struct Shot {
        const char* slug;
        const char* file;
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
        SCOPED_TRACE(shot.file);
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
        const QImage image = render(scene, e->cameraPreset());
        EXPECT_TRUE(image.save(out.filePath(QLatin1String(shot.file) + ".png")));

        Scene3D empty({.stage = e->stage()});
        EXPECT_GT(differingPixels(image, render(empty, e->cameraPreset())), width * height / 50);
    }
}

} // namespace
