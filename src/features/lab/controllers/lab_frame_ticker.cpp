/*
 * Bridges Qt's animation clock to a plain function: a private endless animation forwards each time
 * update, widened from milliseconds to microseconds, and the ticker owns, starts and stops it.
 */
#include "features/lab/controllers/lab_frame_ticker.h"

#include <QAbstractAnimation>

namespace orva::features::lab {

class LabFrameTicker::Animation final : public QAbstractAnimation {
public:
    explicit Animation(Callback onFrame)
        : m_onFrame(std::move(onFrame)) {}
    // A duration of -1 is undefined to Qt, so the animation runs until stopped.
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int ms) override {
        // Starting reports time 0 at once: the owner's first call only records the time.
        if (m_onFrame)
            m_onFrame(std::chrono::milliseconds(ms));
    }

private:
    Callback m_onFrame;
};

LabFrameTicker::LabFrameTicker(Callback onFrame)
    : m_animation(std::make_unique<Animation>(std::move(onFrame))) {}

LabFrameTicker::~LabFrameTicker() {
    m_animation->stop();
}

// A start after a stop counts from zero again.
void LabFrameTicker::start() {
    if (m_animation->state() != QAbstractAnimation::Running)
        m_animation->start();
}

void LabFrameTicker::stop() {
    m_animation->stop();
}

bool LabFrameTicker::isRunning() const {
    return m_animation->state() == QAbstractAnimation::Running;
}

} // namespace orva::features::lab
