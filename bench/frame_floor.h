#pragma once
// The floor of a scrolling or animated frame: a window of the same size showing a picture taken
// beforehand, moved by the same steps and painted through the same backing store path. A frame
// of the real screen is read against it in the same run.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>

namespace orva::bench {

// Processor time of the calling thread.
inline double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Runs what is queued, then paints and flushes what is dirty in `window`'s backing store, as
// the platform's frame request does.
inline void syncWindow(QWidget* window) {
    QApplication::processEvents();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window, &request);
}

// The paint events the widgets of `window` get, and the pixels handed to them (overlapping
// widgets count their pixels each).
class PaintTally : public QObject {
public:
    explicit PaintTally(QWidget* window)
        : m_window(window) {
        qApp->installEventFilter(this);
    }
    ~PaintTally() override { qApp->removeEventFilter(this); }
    qint64 paints = 0;
    qint64 pixels = 0;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() ||
            static_cast<QWidget*>(watched)->window() != m_window)
            return false;
        ++paints;
        for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
            pixels += qint64(r.width()) * r.height();
        return false;
    }

private:
    QWidget* m_window;
};

// Per frame: processor time of this thread and wall time, their means and the longest wall.
struct FrameTimes {
    double cpuMs = 0, wallMs = 0, maxWallMs = 0;
    qint64 frames = 0;

    // One frame: `step` moves the content, then the window is painted.
    void frame(QWidget* window, const std::function<void()>& step) {
        QElapsedTimer wall;
        wall.start();
        const double cpu = threadCpuMs();
        step();
        syncWindow(window);
        const double w = wall.nsecsElapsed() / 1e6;
        cpuMs += threadCpuMs() - cpu;
        wallMs += w;
        maxWallMs = std::max(maxWallMs, w);
        ++frames;
    }
    double meanCpu() const { return frames ? cpuMs / double(frames) : 0; }
    double meanWall() const { return frames ? wallMs / double(frames) : 0; }
};

// The screen's frames read against the floor's: means, ratios and the longest frame.
inline void reportAgainstFloor(benchmark::State& state, const FrameTimes& screen,
                               const FrameTimes& floor) {
    state.counters["floor_cpu_ms"] = floor.meanCpu();
    state.counters["cpu_ms"] = screen.meanCpu();
    state.counters["ratio_cpu"] = screen.meanCpu() / floor.meanCpu();
    state.counters["floor_wall_ms"] = floor.meanWall();
    state.counters["wall_ms"] = screen.meanWall();
    state.counters["ratio_wall"] = screen.meanWall() / floor.meanWall();
    state.counters["max_wall_ms"] = screen.maxWallMs;
}

// A picture scrolled in its window: a step moves the pixels already shown and draws only the
// uncovered strip from the picture.
class PictureScroller : public QWidget {
public:
    explicit PictureScroller(QImage picture)
        : m_picture(std::move(picture)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void scrollTo(int y) {
        const int dy = m_y - y;
        m_y = y;
        if (dy != 0)
            scroll(0, dy);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        for (const QRect& r : event->region())
            p.drawImage(r.topLeft(), m_picture, r.translated(0, m_y));
    }

private:
    QImage m_picture;
    int m_y = 0;
};

// A still picture whose changing parts are painted again from it, as if every moving thing
// were a picture ready to show.
class PictureRegions : public QWidget {
public:
    explicit PictureRegions(QImage picture)
        : m_picture(std::move(picture)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        for (const QRect& r : event->region())
            p.drawImage(r.topLeft(), m_picture, r);
    }

private:
    QImage m_picture;
};

} // namespace orva::bench
