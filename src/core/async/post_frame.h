#pragma once
// Callbacks that run once after the frame being prepared has been drawn (a palette refresh,
// the first flush after the session's first frame).

#include <QObject>

#include <functional>
#include <vector>

namespace orva::core {

class PostFrameScheduler {
public:
    virtual ~PostFrameScheduler() = default;
    // Runs `callback` once after the current frame; callbacks run in the order added.
    virtual void addPostFrameCallback(std::function<void()> callback) = 0;
};

// On the Qt event loop: the callbacks run after the events already queued, the pending
// repaints included (they are posted at a lower priority than paint requests).
class QtPostFrameScheduler final : public QObject, public PostFrameScheduler {
public:
    explicit QtPostFrameScheduler(QObject* parent = nullptr)
        : QObject(parent) {}
    void addPostFrameCallback(std::function<void()> callback) override;

protected:
    bool event(QEvent* event) override;

private:
    std::vector<std::function<void()>> m_pending;
};

// For tests: callbacks wait until the test says that a frame was drawn.
class ManualPostFrameScheduler final : public PostFrameScheduler {
public:
    void addPostFrameCallback(std::function<void()> callback) override {
        m_pending.push_back(std::move(callback));
    }
    // Runs the callbacks added before this call; ones they add wait for the next frame.
    void drawFrame();
    int pending() const { return static_cast<int>(m_pending.size()); }

private:
    std::vector<std::function<void()>> m_pending;
};

} // namespace orva::core
