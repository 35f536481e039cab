#pragma once
// Pointer input of the lab viewport turned into camera moves: one pointer orbits, two pinch
// (zoom) and pan, releasing a one-pointer drag flings, the wheel zooms and a double tap glides
// back to the preset pose. The scale gesture is eager: it starts on the first pointer down, so
// nothing around the view can take a drag that starts on it. Times are event time stamps in
// milliseconds; nothing here reads a clock.
#include <QPointF>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace orva::lab3d {

class OrbitCamera;

class ViewportGestures {
public:
    static constexpr double yawPerPixel = 0.008;
    static constexpr double pitchPerPixel = 0.006;
    static constexpr double wheelZoomPerPixel = 0.0015;
    static constexpr double wheelPixelsPerNotch = 100; // one 15° wheel step
    static constexpr double tapSlop = 18;              // pixels a tap may travel
    static constexpr qint64 tapMaxMs = 250;
    static constexpr qint64 doubleTapMaxMs = 300;
    static constexpr double doubleTapSlop = 40;
    static constexpr double minFlingSpeed = 50; // pixels per second
    static constexpr double maxFlingSpeed = 8000;

    struct Hooks {
        std::function<void()> onUserInteraction;
        std::function<void(bool)> onDraggingChanged;
        std::function<void()> onDoubleTap; // the selection-click haptic
    };

    void setCamera(OrbitCamera* camera) { m_camera = camera; }
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    void pointerDown(int id, QPointF pos, qint64 timeMs);
    void pointerMove(int id, QPointF pos, qint64 timeMs) { pointerMoves({{id, pos}}, timeMs); }
    // Several pointers moved in one event: one gesture update.
    void pointerMoves(const std::vector<std::pair<int, QPointF>>& moves, qint64 timeMs);
    void pointerUp(int id, QPointF pos, qint64 timeMs);
    void pointerCancel(int id, qint64 timeMs);
    // Scroll delta in pixels, positive when scrolling down (the camera moves away).
    void wheel(double scrollDeltaY);

    bool isDragging() const { return m_dragging; }
    int pointersDown() const { return int(m_pointers.size()); }

private:
    enum class State { ready, accepted, started };
    struct Pointer {
        QPointF pos;
        std::vector<std::pair<qint64, QPointF>> samples; // newest last
    };

    void start();
    void update(double scale, QPointF focalDelta);
    void end(QPointF velocity);
    void rebaseline();
    QPointF focalPoint() const;
    double span(QPointF focal) const;
    static QPointF velocityOf(const Pointer& p);
    void interacted();
    void tapDown(int id, QPointF pos, qint64 timeMs);
    void tapUp(int id, QPointF pos, qint64 timeMs);

    OrbitCamera* m_camera = nullptr;
    Hooks m_hooks;

    std::map<int, Pointer> m_pointers;
    State m_state = State::ready;
    QPointF m_focal;
    double m_initialSpan = 0;

    // The view's own state.
    bool m_dragging = false;
    double m_lastScale = 1.0;
    int m_pointerCount = 0;

    // Double tap.
    std::optional<int> m_tapPointer;
    qint64 m_tapDownMs = 0;
    QPointF m_tapDownPos;
    double m_tapTravel = 0;
    QPointF m_tapLastPos;
    std::optional<qint64> m_lastTapMs;
    std::optional<QPointF> m_lastTapPos;
};

} // namespace orva::lab3d
