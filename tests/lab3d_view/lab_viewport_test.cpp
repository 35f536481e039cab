/*
 * Sends synthetic mouse, wheel and touch events to a LabViewport and reads the outcome from the
 * OrbitCamera it steers, a count of user interactions and the RenderStats filled while painting.
 * The View fixture holds the widget and everything it points to; its mouse() and tap() stamp
 * events with times chosen by the test, so speeds and gaps are exact without waiting. Painting is
 * checked against the rendered frame, and repaints by clearing the statistics first. The last test
 * compares Lab3DPainter values without a widget.
 */
#include "lab3d/engine/mesh.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/scene.h"
#include "lab3d/viewport/lab_viewport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace orva::lab3d;

namespace {

const CameraPreset kPreset{.target = {}, .distance = 5, .fovDeg = 60, .minDistanceFactor = 0.1};

MeshPtr facingTriangle() {
    return std::make_shared<Mesh>(std::vector<float>{-1, -1, 0, 1, -1, 0, 0, 1, 0},
                                  std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1},
                                  std::vector<quint16>{0, 1, 2});
}

// config() hands out plain pointers to the members above the view, so the view is declared last
// and destroyed first. The interaction callback captures this, so a View must stay where it was
// built.
struct View {
    Scene3D scene;
    OrbitCamera camera{kPreset};
    LabFrameNotifier frame;
    RenderStats stats;
    int interactions = 0;
    std::unique_ptr<LabViewport> view;

    View() {
        scene.root->children.append(SceneNode::create(
            {.mesh = facingTriangle(), .material = LabMaterial{.color = 0xFFFF0000}}));
        view = std::make_unique<LabViewport>(config());
        view->resize(200, 150);
    }
    LabViewportConfig config() {
        return {.scene = &scene,
                .camera = &camera,
                .frame = &frame,
                .onUserInteraction = [this] { ++interactions; },
                .radius = 20,
                .stats = &stats};
    }
    void mouse(QEvent::Type type, QPointF pos, qint64 timeMs) {
        // As in Qt's own events, a move names no button but lists the left one as held, and a
        // release names the left button but no longer lists it.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, pos, view->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        e.setTimestamp(ulong(timeMs));
        QApplication::sendEvent(view.get(), &e);
    }
    // An upPos of (-1, -1) stands for a release where the press was. Any other point adds a move
    // to it at upMs, before the release there.
    void tap(QPointF pos, qint64 downMs, qint64 upMs, QPointF upPos = {-1, -1}) {
        mouse(QEvent::MouseButtonPress, pos, downMs);
        if (upPos != QPointF(-1, -1)) {
            mouse(QEvent::MouseMove, upPos, upMs);
            pos = upPos;
        }
        mouse(QEvent::MouseButtonRelease, pos, upMs);
    }
};

} // namespace

TEST(LabViewport, DragOrbitsAndReleaseFlings) {
    View v;
    v.mouse(QEvent::MouseButtonPress, {100, 75}, 1000);
    EXPECT_TRUE(v.view->isDragging());
    EXPECT_EQ(v.view->cursor().shape(), Qt::ClosedHandCursor);
    for (int i = 1; i <= 5; ++i) {
        v.mouse(QEvent::MouseMove, {100.0 + 10 * i, 75.0 - 5 * i}, 1000 + 10 * i);
    }
    // The moves add up to 50 px right and 25 px up: a yaw of -0.4 and a pitch of -0.15, with no
    // pixels lost to a drag threshold.
    EXPECT_NEAR(v.camera.yaw(), -50 * 0.008, 1e-12);
    EXPECT_NEAR(v.camera.pitch(), -25 * 0.006, 1e-12);
    v.mouse(QEvent::MouseButtonRelease, {150, 50}, 1050);
    // 1000 px/s to the right and 500 px/s up.
    EXPECT_NEAR(v.camera.yawVelocity(), -1000 * 0.008, 1e-9);
    EXPECT_NEAR(v.camera.pitchVelocity(), -500 * 0.006, 1e-9);
    EXPECT_FALSE(v.view->isDragging());
    EXPECT_EQ(v.view->cursor().shape(), Qt::OpenHandCursor);
    EXPECT_EQ(v.interactions, 7); // start, five moves, end

    // A drag that rests before release does not fling.
    View w;
    w.mouse(QEvent::MouseButtonPress, {100, 75}, 0);
    w.mouse(QEvent::MouseMove, {150, 75}, 20);
    // The pointer rests from 20 to 200 ms, so the 50 px covered before must leave no speed.
    w.mouse(QEvent::MouseButtonRelease, {150, 75}, 200);
    EXPECT_EQ(w.camera.yawVelocity(), 0);
}

TEST(LabViewport, WheelZoomsAndStaysInTheView) {
    QScrollArea area;
    auto* page = new QWidget;
    page->resize(200, 2000);
    View v;
    v.view->setParent(page);
    area.setWidget(page);
    area.resize(220, 300);

    // One notch down (100 px) moves the camera away by exp(0.15); pixel deltas count as they are.
    QWheelEvent notch({50, 50}, {50, 50}, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(v.view.get(), &notch);
    // At 0.0015 per pixel this is 5 * exp(0.15), about 5.81. The next event, 100 px up, multiplies
    // by exp(-0.15) and returns to 5.
    EXPECT_NEAR(v.camera.distance(), 5 * std::exp(0.15), 1e-9);
    QWheelEvent pixels({50, 50}, {50, 50}, QPoint(0, 100), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(v.view.get(), &pixels);
    EXPECT_NEAR(v.camera.distance(), 5, 1e-9);
    EXPECT_EQ(v.interactions, 2);
    EXPECT_EQ(area.verticalScrollBar()->value(), 0);
    v.view->setParent(nullptr); // the fixture owns it
}

TEST(LabViewport, DoubleTapResetsTheCamera) {
    struct Case {
        qint64 gapMs;    // from the first release to the second
        double distance; // between the two taps
        bool resets;
    };
    // The second case breaks only the time limit, which lies between 280 and 320 ms, the third
    // only the distance limit, between 30 and 45 px.
    const Case cases[] = {{280, 30, true}, {320, 30, false}, {280, 45, false}};
    for (const Case& c : cases) {
        View v;
        v.camera.rotateBy(1, 0.2);
        v.tap({60, 60}, 0, 50);
        // The second press lasts 40 ms. For a gap of 280 ms it goes down at 290 and up at 330, 280
        // after the first release at 50.
        v.tap({60 + c.distance, 60}, 50 + c.gapMs - 40, 50 + c.gapMs);
        EXPECT_EQ(v.camera.hasTween(), c.resets) << c.gapMs << " ms, " << c.distance << " px";
        // Two starts and two ends, and the reset itself.
        EXPECT_EQ(v.interactions, c.resets ? 5 : 4);
    }

    // A press that travels 20 px or lasts 300 ms is no tap and forgets the tap before it.
    for (const bool travels : {true, false}) {
        View v;
        v.tap({60, 60}, 0, 50);
        if (travels) {
            v.tap({60, 60}, 80, 120, {80, 60});
        } else {
            v.tap({60, 60}, 80, 380);
        }
        v.tap({60, 60}, 400, 420);
        EXPECT_FALSE(v.camera.hasTween()) << travels;
    }
}

TEST(LabViewport, PinchZoomsWithoutFlinging) {
    // The caller owns the device; it outlives the views that saw it.
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice* touch = device.get();
    View v;
    v.view->show();
    // Each statement sends one touch frame, as the temporary sequence commits when it is
    // destroyed. The fingers stay centred on (100, 75), so only their distance changes.
    QTest::touchEvent(v.view.get(), touch).press(0, {90, 75}).press(1, {110, 75});
    QTest::touchEvent(v.view.get(), touch).move(0, {80, 75}).move(1, {120, 75});
    EXPECT_NEAR(v.camera.distance(), 2.5, 1e-9); // scale 2: zoomBy(0.5)
    // The scale counts from the start of the pinch, 50 px against 20, but the camera is zoomed in
    // steps: from 2 to 2.5 is a factor of 2 / 2.5 = 0.8, and 2.5 * 0.8 = 2.
    QTest::touchEvent(v.view.get(), touch).move(0, {75, 75}).move(1, {125, 75});
    EXPECT_NEAR(v.camera.distance(), 2.0, 1e-9); // scale 2.5: zoomBy(0.8)
    QTest::touchEvent(v.view.get(), touch).release(0, {75, 75}).release(1, {125, 75});
    EXPECT_EQ(v.camera.yawVelocity(), 0);
    EXPECT_EQ(v.camera.pitchVelocity(), 0);
    EXPECT_FALSE(v.view->isDragging());
    EXPECT_GE(v.interactions, 4);

    // A second finger during a tap cancels the tap.
    View w;
    w.view->show();
    w.tap({60, 60}, 0, 50);
    QTest::touchEvent(w.view.get(), touch).press(3, {60, 60});
    // stationary(3) keeps the first finger in the frame, so that the event holds two points.
    QTest::touchEvent(w.view.get(), touch).stationary(3).press(4, {100, 60});
    QTest::touchEvent(w.view.get(), touch).release(3, {60, 60}).release(4, {100, 60});
    EXPECT_FALSE(w.camera.hasTween());
}

TEST(LabViewport, PaintsThroughARoundedClipAndRepaintsOnNotifications) {
    View v;
    const QImage shot = v.view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(v.stats.triangles, 1);
    const QImage frame = v.view->frameImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(frame.size(), QSize(200, 150));
    EXPECT_EQ(shot.pixel(100, 75), frame.pixel(100, 75));
    EXPECT_NE(shot.pixel(0, 0), frame.pixel(0, 0)) << "the corner lies outside the clip";

    // Repaints follow the notifier and the camera, and a new camera replaces the old one.
    v.view->show();
    QCoreApplication::processEvents();
    // Clears the statistics, triggers the change and runs the event loop, which delivers a
    // requested paint. A count above zero then means the scene was drawn again.
    auto repainted = [&](auto notify) {
        v.stats = {};
        notify();
        QCoreApplication::processEvents();
        return v.stats.triangles > 0;
    };
    EXPECT_TRUE(repainted([&] { v.frame.notify(); }));
    EXPECT_TRUE(repainted([&] { v.camera.rotateBy(0.01, 0); }));
    OrbitCamera other(kPreset);
    LabViewportConfig next = v.config();
    next.camera = &other;
    v.view->setConfig(next);
    // Lets a repaint caused by the new configuration happen now, so that it is not counted against
    // the old camera below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(repainted([&] { v.camera.rotateBy(0.01, 0); }));
    EXPECT_TRUE(repainted([&] { other.rotateBy(0.01, 0); }));
}

TEST(Lab3DPainter, RepaintsOnlyWhenWhatItDrawsChanges) {
    Scene3D scene;
    Scene3D otherScene;
    OrbitCamera camera(kPreset);
    const Lab3DPainter base{.scene = &scene, .camera = &camera, .fontFamily = "Tajawal"};
    EXPECT_FALSE(base.shouldRepaint(base));
    Lab3DPainter stats = base;
    RenderStats s;
    stats.stats = &s;
    EXPECT_FALSE(stats.shouldRepaint(base)); // statistics are not drawn

    // Each copy differs from base in one field, so a field missing from the comparison fails under
    // its own index.
    std::vector<Lab3DPainter> changed(6, base);
    changed[0].scene = &otherScene;
    changed[1].settings = base.settings.copyWith({.quality = MeshQuality::low});
    changed[2].settings.drawStage = false;
    changed[3].brightness = Brightness::dark;
    changed[4].fontFamily = "Cairo";
    changed[5].translateChanged = true;
    for (std::size_t i = 0; i < changed.size(); ++i) {
        EXPECT_TRUE(changed[i].shouldRepaint(base)) << i;
    }
}
