/*
 * Shows a 3D lab scene in a widget and turns mouse, touch and wheel input into camera gestures.
 * setConfig() installs the scene, camera and callbacks, and listen() connects the frame notifier
 * and camera so that their signals request a repaint. paintEvent() renders into a cached image
 * through a short-lived Lab3DPainter and then copies that image to the widget. Input handlers
 * reduce their events to pointer ids, positions and times for m_gestures, which works on the
 * configured camera.
 */
#include "lab3d/viewport/lab_viewport.h"

#include "core/feedback/haptics.h"
#include "lab3d/engine/orbit_camera.h"
#include "lab3d/engine/scene.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>

namespace orva::lab3d {

namespace {

constexpr int kMousePointer = -1; // touch points keep their own ids (≥ 0)

// Recognises mouse events that come from a touch screen. The mouse handlers ignore them because
// handleTouch() already reports the same fingers, and a tap would otherwise count twice.
bool fromTouch(const QMouseEvent* e) {
    const QPointingDevice* d = e->pointingDevice();
    return d && d->type() == QInputDevice::DeviceType::TouchScreen;
}

} // namespace

// Draws nothing unless scene, camera and renderer are all set.
void Lab3DPainter::paint(QImage& canvas, const QSizeF& size) const {
    if (!scene || !camera || !renderer) {
        return;
    }
    renderer->render(canvas, size, *scene, *camera, brightness, settings,
                     {.fontFamily = fontFamily, .stats = stats, .translate = translate});
}

// Scene and camera are compared by pointer, so changes inside them go unnoticed here and arrive
// through the signals connected in listen(). translateChanged is a flag set by setConfig(), not a
// comparison with the old painter.
bool Lab3DPainter::shouldRepaint(const Lab3DPainter& old) const {
    return scene != old.scene || camera != old.camera || settings.quality != old.settings.quality ||
           settings.drawStage != old.settings.drawStage || brightness != old.brightness ||
           translateChanged || fontFamily != old.fontFamily;
}

LabViewport::LabViewport(LabViewportConfig config, QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::NoFocus);
    // The hook reads m_config when it is called, so a later setConfig() can swap the callback
    // without setting the hooks again.
    m_gestures.setHooks({
        .onUserInteraction =
            [this] {
                if (m_config.onUserInteraction) {
                    m_config.onUserInteraction();
                }
            },
        .onDraggingChanged = [this](bool dragging) { applyCursor(dragging); },
        .onDoubleTap = [] { core::Haptics::selection(); },
    });
    applyCursor(false);
    setConfig(std::move(config));
}

LabViewport::~LabViewport() {
    // The renderer's label cache goes with it; scene, camera and notifier are the owner's.
    m_renderer.dispose();
}

// A snapshot of non-owning pointers for immediate use; it must not outlive the widget, whose
// renderer it points to. The const_cast is needed because rendering works on a mutable renderer
// while this method is const.
Lab3DPainter LabViewport::painter() const {
    QString family = m_config.fontFamily.value_or(font().family());
    return {.scene = m_config.scene,
            .camera = m_config.camera,
            .renderer = const_cast<LabRenderer*>(&m_renderer),
            .settings = m_config.settings,
            .brightness = m_config.brightness,
            .stats = m_config.stats,
            .translate = m_config.translate,
            .fontFamily = family};
}

void LabViewport::setConfig(LabViewportConfig config) {
    // The old painter and the relisten test both need the previous configuration, so they come
    // before the move. Testing the camera connection makes the first call listen even if the
    // pointers are equal.
    const Lab3DPainter old = painter();
    const bool relisten =
        config.frame != m_config.frame || config.camera != m_config.camera || !m_cameraConnection;
    // True whenever either configuration has a translator; the two are not compared, so a repaint
    // is requested even if they are the same.
    const bool translateChanged = bool(config.translate) || bool(m_config.translate);
    m_config = std::move(config);
    m_gestures.setCamera(m_config.camera);
    setAccessibleName(m_config.semanticLabel);
    setAccessibleDescription(QStringLiteral("image"));
    if (relisten) {
        listen();
    }
    Lab3DPainter next = painter();
    next.translateChanged = translateChanged;
    if (next.shouldRepaint(old)) {
        update();
    }
}

void LabViewport::listen() {
    // Old connections are dropped first, or a replaced camera or notifier would go on triggering
    // repaints.
    QObject::disconnect(m_frameConnection);
    QObject::disconnect(m_cameraConnection);
    m_frameConnection = {};
    m_cameraConnection = {};
    if (m_config.frame) {
        // update() only schedules a paint, so several signals before the next one are merged.
        // qOverload picks the version without arguments.
        m_frameConnection = connect(m_config.frame, &LabFrameNotifier::notified, this,
                                    qOverload<>(&QWidget::update));
    }
    if (m_config.camera) {
        m_cameraConnection =
            connect(m_config.camera, &OrbitCamera::changed, this, qOverload<>(&QWidget::update));
    }
}

void LabViewport::applyCursor(bool dragging) {
    setCursor(dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}

void LabViewport::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    // Rounded up so that fractional scaling leaves no uncovered edge: a width of 101 at a ratio of
    // 1.25 needs 127 pixels.
    const QSize device(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    if (device.isEmpty()) {
        return;
    }
    // The image is reallocated only when its pixel size or ratio changes; otherwise the last one
    // is reused.
    if (m_frame.size() != device || m_frame.devicePixelRatio() != dpr) {
        m_frame = QImage(device, QImage::Format_ARGB32_Premultiplied);
        m_frame.setDevicePixelRatio(dpr);
        m_frame.fill(Qt::transparent);
    } else if (!m_config.settings.drawStage) {
        m_frame.fill(Qt::transparent); // what lies behind the view shows through
    }
    // The renderer gets the logical size, while the image holds device pixels and carries the
    // ratio between them.
    painter().paint(m_frame, QSizeF(size()));

    QPainter p(this);
    if (m_config.radius > 0) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_config.radius, m_config.radius);
        p.setClipPath(clip);
    }
    p.drawImage(QPointF(0, 0), m_frame);
}

void LabViewport::mousePressEvent(QMouseEvent* event) {
    if (fromTouch(event)) {
        event->ignore();
        return;
    }
    event->accept();
    // With several buttons held, the gesture lasts from the first press to the last release:
    // pressing left, then right, then releasing left still leaves the pointer down until right is
    // released.
    if (event->buttons() == event->button()) { // the first button down starts the pointer
        m_gestures.pointerDown(kMousePointer, event->position(), qint64(event->timestamp()));
    }
}

void LabViewport::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click arrives here; the gesture logic counts taps itself.
    mousePressEvent(event);
}

void LabViewport::mouseMoveEvent(QMouseEvent* event) {
    if (fromTouch(event)) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->buttons() != Qt::NoButton) {
        m_gestures.pointerMove(kMousePointer, event->position(), qint64(event->timestamp()));
    }
}

void LabViewport::mouseReleaseEvent(QMouseEvent* event) {
    if (fromTouch(event)) {
        event->ignore();
        return;
    }
    event->accept();
    // buttons() no longer includes the button just released, so this holds only when none is left
    // down.
    if (event->buttons() == Qt::NoButton) {
        m_gestures.pointerUp(kMousePointer, event->position(), qint64(event->timestamp()));
    }
}

void LabViewport::wheelEvent(QWheelEvent* event) {
    // Accepted, so an enclosing scroll view does not scroll as well.
    event->accept();
    // Pixel deltas are preferred when the device supplies them; otherwise 120 angle units make one
    // notch, so 60 scrolls half of wheelPixelsPerNotch. The sign is flipped, and purely horizontal
    // scrolling gives 0 and is dropped.
    const double dy = !event->pixelDelta().isNull() ? -double(event->pixelDelta().y())
                                                    : -double(event->angleDelta().y()) / 120.0 *
                                                          ViewportGestures::wheelPixelsPerNotch;
    if (dy != 0) {
        m_gestures.wheel(dy);
    }
}

bool LabViewport::handleTouch(QTouchEvent* event) {
    const auto time = qint64(event->timestamp());
    if (event->type() == QEvent::TouchCancel) {
        for (const QEventPoint& p : event->points()) {
            m_gestures.pointerCancel(p.id(), time);
        }
        return true;
    }
    // Moves first (one gesture update for the event), then new and lifted pointers.
    std::vector<std::pair<int, QPointF>> moves;
    // Collected into one call so that a pinch is seen with both fingers moved, not one after the
    // other. Stationary points are left out.
    for (const QEventPoint& p : event->points()) {
        if (p.state() == QEventPoint::State::Updated) {
            moves.emplace_back(p.id(), p.position());
        }
    }
    if (!moves.empty()) {
        m_gestures.pointerMoves(moves, time);
    }
    for (const QEventPoint& p : event->points()) {
        if (p.state() == QEventPoint::State::Pressed) {
            m_gestures.pointerDown(p.id(), p.position(), time);
        } else if (p.state() == QEventPoint::State::Released) {
            m_gestures.pointerUp(p.id(), p.position(), time);
        }
    }
    return true;
}

// Touch events have no handler of their own in QWidget, so they are caught here. TouchBegin must
// be accepted, or Qt does not deliver the updates and the end that follow.
bool LabViewport::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        event->accept();
        return handleTouch(static_cast<QTouchEvent*>(event));
    default:
        return QWidget::event(event);
    }
}

} // namespace orva::lab3d
