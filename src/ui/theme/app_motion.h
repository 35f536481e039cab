#pragma once
// Whether animations run, and the durations they run for. Every animation goes through
// durationOf, so that reduced motion turns it into an immediate change.

#include <QEasingCurve>

#include <chrono>

class QVariantAnimation;

namespace orva::ui {

struct AppMotion {
    // State changes of controls, press feedback, switches between states or pages and entrances.
    static constexpr std::chrono::milliseconds stateChange{180};
    static constexpr std::chrono::milliseconds press{120};
    static constexpr std::chrono::milliseconds transition{240};
    static constexpr std::chrono::milliseconds themeChange{200};
    // A scroll that brings a part of the page into view.
    static constexpr std::chrono::milliseconds reveal{300};
    static QEasingCurve changeCurve() { return QEasingCurve::InOutCubic; }
    // A theme change moves from its first frame, so the pupil sees the tap take effect at once.
    static QEasingCurve themeCurve() { return QEasingCurve::Linear; }
    static QEasingCurve entranceCurve() { return QEasingCurve::OutCubic; }

    // The pupil's setting (core::AppMotion) or the platform's wish.
    static bool reducedOf();
    static std::chrono::milliseconds durationOf(std::chrono::milliseconds duration);

    // Qt 6.4 exposes no "disable animations" accessibility setting; the platform layer reports
    // it here where it can read one.
    static void setPlatformReduced(bool reduced);

    // Starts the animation for durationOf(duration) on Qt's animation clock; with a zero
    // duration it lands on its end value before returning.
    static void start(QVariantAnimation& animation, std::chrono::milliseconds duration);
};

} // namespace orva::ui
