#pragma once
// Checks that a scene really draws something: a frame rendered offscreen, compared pixel by
// pixel with a frame of what it stands on.

#include "lab3d/engine/lab_renderer.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/scene.h"
#include "lab3d/experiments/kit/lab_experiment.h"
#include "lab3d/experiments/kit/lab_kit.h"
#include "lab3d/experiments/kit/registry.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSize>

#include <functional>
#include <span>

namespace orva::experiments::test {

inline QImage renderFrame(const lab3d::Scene3D& scene, const lab3d::CameraPreset& preset,
                          QSize size, lab3d::Brightness brightness = lab3d::Brightness::light) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    lab3d::LabRenderer renderer;
    lab3d::OrbitCamera camera(preset);
    renderer.render(image, QSizeF(size), scene, camera, brightness, {});
    return image;
}

// Pixels that differ between two frames of the same size.
inline int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const quint32*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const quint32*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            count += ra[x] != rb[x] ? 1 : 0;
    }
    return count;
}

// The scene of an experiment built at once, the run played on (and the scene rebuilt when that
// asks for it), ten frames drawn: the pixels of its run view that differ from the bare floor.
inline int pixelsOverTheFloor(LabExperiment& e, const std::function<void(LabExperiment&)>& play,
                              QSize size) {
    lab3d::Scene3D scene;
    e.buildScene(scene);
    play(e);
    if (e.needsRebuild())
        e.buildScene(scene);
    for (int frame = 0; frame < 10; ++frame)
        e.updateScene(1.0 / 60);
    LabKit::applyBrightness(scene, lab3d::Brightness::light);
    lab3d::Scene3D bench;
    LabKit::floor(bench);
    return differingPixels(renderFrame(scene, e.cameraPreset(), size),
                           renderFrame(bench, e.cameraPreset(), size));
}

// A moment of a run to look at.
struct DrawnShot {
    const char* name;
    const char* slug;
    std::function<void(LabExperiment&)> play; // moves the run on, as a pupil would
};

// Each shot's run view shows its apparatus over more than 1 / share of the frame.
inline void expectApparatusShows(std::span<const DrawnShot> shots, int share,
                                 QSize size = QSize(640, 420)) {
    for (const DrawnShot& shot : shots) {
        SCOPED_TRACE(shot.name);
        const auto experiment = ExperimentRegistry::create(QString::fromLatin1(shot.slug));
        ASSERT_TRUE(experiment);
        EXPECT_GT(pixelsOverTheFloor(*experiment, shot.play, size),
                  size.width() * size.height() / share);
    }
}

} // namespace orva::experiments::test
