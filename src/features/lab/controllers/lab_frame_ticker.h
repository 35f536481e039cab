#pragma once
// A per-frame callback on the app's animation clock: an animation without end that reports
// the time since it started. Its owner starts and stops it.

#include <chrono>
#include <functional>
#include <memory>

namespace orva::features::lab {

class LabFrameTicker {
public:
    using Callback = std::function<void(std::chrono::microseconds elapsed)>;
    explicit LabFrameTicker(Callback onFrame);
    ~LabFrameTicker();
    LabFrameTicker(const LabFrameTicker&) = delete;
    LabFrameTicker& operator=(const LabFrameTicker&) = delete;

    void start();
    void stop();
    bool isRunning() const;

private:
    class Animation;
    std::unique_ptr<Animation> m_animation;
};

} // namespace orva::features::lab
