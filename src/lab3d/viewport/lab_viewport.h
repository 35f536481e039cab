#pragma once
// The view in which a pupil watches and handles a running experiment: paints a scene through
// an orbit camera with its own renderer, repaints when the owner's frame notifier or the
// camera notifies, and turns pointer input into camera moves (ViewportGestures).
#include "lab3d/engine/lab_renderer.h"
#include "lab3d/engine/render_settings.h"
#include "lab3d/viewport/viewport_gestures.h"

#include <QImage>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QTouchEvent;

namespace orva::lab3d {

class OrbitCamera;
class Scene3D;

// Notified by the owner once per simulation frame.
class LabFrameNotifier : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    void notify() { Q_EMIT notified(); }

Q_SIGNALS:
    void notified();
};

// What the view draws and with what. Scene, camera, notifier and stats belong to the owner
// and must outlive the view (or be replaced first).
struct LabViewportConfig {
    const Scene3D* scene = nullptr;
    OrbitCamera* camera = nullptr;
    LabFrameNotifier* frame = nullptr;
    LabRenderSettings settings{};
    QString semanticLabel{};
    std::function<void()> onUserInteraction{};
    double radius = 0; // corner radius of the rounded clip
    Brightness brightness = Brightness::light;
    RenderStats* stats = nullptr;
    std::function<QString(const QString&)> translate{};
    std::optional<QString> fontFamily{}; // none: the widget's font family
};

// Connects the view's configuration to the renderer.
struct Lab3DPainter {
    const Scene3D* scene = nullptr;
    OrbitCamera* camera = nullptr;
    LabRenderer* renderer = nullptr;
    LabRenderSettings settings{};
    Brightness brightness = Brightness::light;
    RenderStats* stats = nullptr;
    std::function<QString(const QString&)> translate{};
    QString fontFamily{};
    // Whether `translate` is the same callable as the old painter's; std::function has no
    // equality, so the view tracks it (a new config's callback counts as a different one).
    bool translateChanged = false;

    void paint(QImage& canvas, const QSizeF& size) const;
    bool shouldRepaint(const Lab3DPainter& old) const;
};

class LabViewport : public QWidget {
    Q_OBJECT

public:
    explicit LabViewport(LabViewportConfig config, QWidget* parent = nullptr);
    ~LabViewport() override;

    // A new configuration; a new camera or frame notifier is listened to instead of the old.
    void setConfig(LabViewportConfig config);
    const LabViewportConfig& config() const { return m_config; }
    bool isDragging() const { return m_gestures.isDragging(); }
    LabRenderer& renderer() { return m_renderer; }
    // The last painted frame (device pixels), before the rounded clip.
    const QImage& frameImage() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void listen();
    Lab3DPainter painter() const;
    void applyCursor(bool dragging);
    bool handleTouch(QTouchEvent* event);

    LabViewportConfig m_config;
    LabRenderer m_renderer;
    ViewportGestures m_gestures;
    QMetaObject::Connection m_frameConnection;
    QMetaObject::Connection m_cameraConnection;
    QImage m_frame;
};

} // namespace orva::lab3d
