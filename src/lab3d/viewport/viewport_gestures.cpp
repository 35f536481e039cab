/*
 * Turns pointer events into calls on the orbit camera through a small state machine. Presses,
 * moves and releases change the pointer set, then open, feed or close a gesture through start,
 * update and end, which drive the camera and the owner's hooks. When a pointer joins or leaves,
 * the running gesture is closed and a new baseline taken, so that positions before and after the
 * change are not compared. Tap detection follows the same events beside this, with state of its
 * own.
 */
#include "lab3d/viewport/viewport_gestures.h"

#include "lab3d/engine/orbit_camera.h"

#include <QLineF>

#include <cmath>

namespace orva::lab3d {

namespace {

constexpr qint64 kVelocityHorizonMs = 100;
constexpr qint64 kMoveStoppedMs = 40; // a pause this long before release means no fling
constexpr std::size_t kMaxSamples = 20;

} // namespace

void ViewportGestures::interacted() {
    if (m_hooks.onUserInteraction) {
        m_hooks.onUserInteraction();
    }
}

// With no pointer left the last focal point is kept, which also avoids dividing by zero.
QPointF ViewportGestures::focalPoint() const {
    if (m_pointers.empty()) {
        return m_focal;
    }
    QPointF sum;
    for (const auto& [id, p] : m_pointers) {
        sum += p.pos;
    }
    return sum / double(m_pointers.size());
}

// Mean distance of the pointers from the focal point: two at x = 0 and x = 100 give 50, a single
// one gives 0.
double ViewportGestures::span(QPointF focal) const {
    if (m_pointers.empty()) {
        return 0;
    }
    double sum = 0;
    for (const auto& [id, p] : m_pointers) {
        sum += QLineF(focal, p.pos).length();
    }
    return sum / double(m_pointers.size());
}

// Must run after the pointer set has changed; otherwise the next move would measure its delta and
// scale against the old set and the camera would jump.
void ViewportGestures::rebaseline() {
    m_focal = focalPoint();
    m_initialSpan = span(m_focal);
}

QPointF ViewportGestures::velocityOf(const Pointer& p) {
    if (p.samples.size() < 2) {
        return {};
    }
    const auto& newest = p.samples.back();
    std::size_t oldest = p.samples.size() - 1;
    // Walks back from the newest sample until the horizon or a pause is reached. With samples at
    // 32, 90 and 100 ms it stops at 90, because the gap of 58 ms before it exceeds kMoveStoppedMs.
    while (oldest > 0) {
        const auto& prev = p.samples[oldest - 1];
        if (newest.first - prev.first > kVelocityHorizonMs ||
            p.samples[oldest].first - prev.first > kMoveStoppedMs) {
            break;
        }
        --oldest;
    }
    const qint64 dt = newest.first - p.samples[oldest].first;
    if (dt <= 0) {
        return {};
    }
    QPointF v = (newest.second - p.samples[oldest].second) * (1000.0 / double(dt));
    const double speed = std::hypot(v.x(), v.y());
    // Written as a negation so that a NaN speed also gives no fling.
    if (!(speed > minFlingSpeed)) {
        return {};
    }
    if (speed > maxFlingSpeed) {
        v *= maxFlingSpeed / speed;
    }
    return v;
}

void ViewportGestures::start() {
    if (m_camera) {
        m_camera->stopMotion();
    }
    m_lastScale = 1;
    m_pointerCount = int(m_pointers.size());
    if (!m_dragging) {
        m_dragging = true;
        if (m_hooks.onDraggingChanged) {
            m_hooks.onDraggingChanged(true);
        }
    }
    interacted();
}

void ViewportGestures::update(double scale, QPointF focalDelta) {
    m_pointerCount = int(m_pointers.size());
    if (m_camera) {
        if (m_pointerCount > 1) {
            if (scale > 0) {
                // The scale is counted from the baseline, while zoomBy gets only the step since
                // the last update. Scales 1.25 and then 1.5 send 0.8 and then about 0.833,
                // together 1/1.5.
                m_camera->zoomBy(m_lastScale / scale); // spreading the fingers comes closer
                m_lastScale = scale;
            }
            m_camera->panBy(focalDelta);
        } else {
            m_camera->rotateBy(-focalDelta.x() * yawPerPixel, focalDelta.y() * pitchPerPixel);
        }
    }
    interacted();
}

void ViewportGestures::end(QPointF velocity) {
    // m_pointerCount still holds the count of the last start or update, although the pointer set
    // has already changed. Lifting one of two fingers therefore does not fling.
    if (m_pointerCount <= 1 && m_camera) {
        m_camera->fling(velocity);
    }
    if (m_dragging) {
        m_dragging = false;
        if (m_hooks.onDraggingChanged) {
            m_hooks.onDraggingChanged(false);
        }
    }
    interacted();
}

void ViewportGestures::pointerDown(int id, QPointF pos, qint64 timeMs) {
    // Has to come before the insertion below, since tapDown tells a first pointer by the empty
    // set.
    tapDown(id, pos, timeMs);
    Pointer& p = m_pointers[id];
    p.pos = pos;
    p.samples.assign(1, {timeMs, pos});
    if (m_state == State::started) {
        // A new pointer ends the running gesture; the next move starts one with the new count.
        end(velocityOf(p));
        m_state = State::accepted;
    }
    rebaseline();
    if (m_state == State::ready) {
        m_state = State::started;
        start();
    }
}

void ViewportGestures::pointerMoves(const std::vector<std::pair<int, QPointF>>& moves,
                                    qint64 timeMs) {
    bool moved = false;
    for (const auto& [id, pos] : moves) {
        auto it = m_pointers.find(id);
        if (it == m_pointers.end()) {
            continue;
        }
        if (m_tapPointer == id) {
            m_tapTravel += QLineF(m_tapLastPos, pos).length();
            m_tapLastPos = pos;
        }
        Pointer& p = it->second;
        p.pos = pos;
        p.samples.emplace_back(timeMs, pos);
        if (p.samples.size() > kMaxSamples) {
            p.samples.erase(p.samples.begin());
        }
        moved = true;
    }
    if (!moved) {
        return;
    }
    const QPointF focal = focalPoint();
    const QPointF delta = focal - m_focal;
    m_focal = focal;
    // A single pointer has no span, so its scale stays 1 and the division by zero is avoided.
    const double scale = m_initialSpan > 0 ? span(focal) / m_initialSpan : 1.0;
    // After a change of pointers the gesture reopens only here, on a real move; that same move is
    // then applied by update.
    if (m_state == State::accepted) {
        m_state = State::started;
        start();
    }
    if (m_state == State::started) {
        update(scale, delta);
    }
}

void ViewportGestures::pointerUp(int id, QPointF pos, qint64 timeMs) {
    auto it = m_pointers.find(id);
    if (it == m_pointers.end()) {
        return;
    }
    Pointer& p = it->second;
    // The release counts as a sample too: lifting 50 ms after the last move leaves a gap above
    // kMoveStoppedMs, so the velocity is zero.
    if (pos != p.pos || p.samples.empty() || p.samples.back().first != timeMs) {
        p.samples.emplace_back(timeMs, pos);
    }
    const QPointF velocity = velocityOf(p);
    m_pointers.erase(it);
    if (m_state == State::started) {
        end(velocity);
        m_state = State::accepted;
    }
    rebaseline();
    if (m_pointers.empty()) {
        m_state = State::ready;
    }
    // Comes after end, so that a double tap's reset reaches the camera later than the fling.
    tapUp(id, pos, timeMs);
}

void ViewportGestures::pointerCancel(int id, qint64 timeMs) {
    Q_UNUSED(timeMs);
    if (m_tapPointer == id) {
        m_tapPointer.reset();
    }
    auto it = m_pointers.find(id);
    if (it == m_pointers.end()) {
        return;
    }
    m_pointers.erase(it);
    if (m_state == State::started) {
        // A cancelled pointer passes zero velocity, whatever its speed was.
        end({});
        m_state = State::accepted;
    }
    rebaseline();
    if (m_pointers.empty()) {
        m_state = State::ready;
    }
}

void ViewportGestures::wheel(double scrollDeltaY) {
    if (m_camera) {
        // The exponential makes opposite scrolls cancel: 100 pixels give about 1.162, -100 about
        // 0.861, and their product is 1.
        m_camera->zoomBy(std::exp(scrollDeltaY * wheelZoomPerPixel));
    }
    interacted();
}

void ViewportGestures::tapDown(int id, QPointF pos, qint64 timeMs) {
    // Counted before the pointer joins the set.
    if (m_pointers.empty()) {
        m_tapPointer = id;
        m_tapDownMs = timeMs;
        m_tapDownPos = pos;
        m_tapLastPos = pos;
        m_tapTravel = 0;
    } else {
        m_tapPointer.reset();
    }
}

void ViewportGestures::tapUp(int id, QPointF pos, qint64 timeMs) {
    if (m_tapPointer != id) {
        return;
    }
    m_tapPointer.reset();
    // Travel is the length of the path, not the distance from the press: 10 pixels out and 10 back
    // make 20 and are no tap.
    const bool tap = m_tapTravel < tapSlop && timeMs - m_tapDownMs < tapMaxMs;
    if (!tap) {
        m_lastTapMs.reset();
        m_lastTapPos.reset();
        return;
    }
    if (m_lastTapMs && timeMs - *m_lastTapMs < doubleTapMaxMs &&
        QLineF(*m_lastTapPos, pos).length() <= doubleTapSlop) {
        // Forgetting the pair makes a third quick tap count as a first one again.
        m_lastTapMs.reset();
        m_lastTapPos.reset();
        if (m_camera) {
            m_camera->resetAnimated();
        }
        if (m_hooks.onDoubleTap) {
            m_hooks.onDoubleTap();
        }
        interacted();
        return;
    }
    m_lastTapMs = timeMs;
    m_lastTapPos = m_tapDownPos;
}

} // namespace orva::lab3d
