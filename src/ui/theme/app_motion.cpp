#include "ui/theme/app_motion.h"

#include "core/theme/app_motion.h"

#include <QVariantAnimation>

namespace orva::ui {

namespace {
bool g_platformReduced = false;
}

bool AppMotion::reducedOf() {
    return core::AppMotion::userReduced() || g_platformReduced;
}

std::chrono::milliseconds AppMotion::durationOf(std::chrono::milliseconds duration) {
    return reducedOf() ? std::chrono::milliseconds(0) : duration;
}

void AppMotion::setPlatformReduced(bool reduced) {
    g_platformReduced = reduced;
}

void AppMotion::start(QVariantAnimation& animation, std::chrono::milliseconds duration) {
    const auto ms = durationOf(duration).count();
    animation.stop();
    if (ms <= 0) {
        // A one-millisecond run moved to its end at once: finished() and the end value are
        // delivered now, not on the next tick.
        animation.setDuration(1);
        animation.start();
        animation.setCurrentTime(1);
        return;
    }
    animation.setDuration(static_cast<int>(ms));
    animation.start();
}

} // namespace orva::ui
