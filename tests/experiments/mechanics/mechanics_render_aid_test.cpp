// Renders each mechanics experiment's scene, as the run view and the cover picture show it, into
// mechanics_renders/<slug>.png under the working folder (the test build folder under ctest), so
// the apparatus can be looked at, and checks that it stands out from the empty bench.

#include "lab3d/engine/lab_renderer.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/lab_kit.h"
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

TEST(MechanicsRenderAid, EveryExperimentShowsItsApparatus) {
    const QDir out(QDir::current().filePath(QStringLiteral("mechanics_renders")));
    ASSERT_TRUE(QDir().mkpath(out.path()));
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
        const QImage image = render(scene, e->cameraPreset());
        EXPECT_TRUE(image.save(out.filePath(QLatin1String(slug) + ".png")));

        Scene3D bench;
        LabKit::floor(bench);
        EXPECT_GT(differingPixels(image, render(bench, e->cameraPreset())), width * height / 50);
    }
}

} // namespace
