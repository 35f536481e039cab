#pragma once
// What shows over the stage for a while: the gesture hint, once, and the banner of the latest
// event.

#include "core/async/lifetime.h"
#include "lab3d/experiments/kit/lab_event.h"

#include <QMetaObject>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace orva::core {
class Timer;
class TimerSource;
} // namespace orva::core

namespace orva::features::lab {

class ExperimentController;
class LabSymbolText;

// Over the stage once: hides after 3 s or at the first camera move.
class GestureHintPill : public QWidget {
    Q_OBJECT
public:
    GestureHintPill(ExperimentController& controller, core::TimerSource& timers,
                    std::function<void()> onSeen, QWidget* parent = nullptr);
    ~GestureHintPill() override;
    bool shown() const { return m_visible; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void hide();
    bool m_visible = true;
    std::unique_ptr<core::Timer> m_timer;
    QMetaObject::Connection m_camera;
};

// The latest event for 6 s after it came; the event current when it starts is not shown.
class EventBanner : public QWidget {
    Q_OBJECT
public:
    EventBanner(ExperimentController& controller, core::TimerSource& timers,
                QWidget* parent = nullptr);
    ~EventBanner() override;
    const std::optional<experiments::LabEvent>& shownEvent() const { return m_event; }
    // The level's icon at the start, and the text after it.
    QRectF iconRect() const;
    LabSymbolText* textView() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void show(const std::optional<experiments::LabEvent>& event);
    ExperimentController& m_controller;
    std::optional<experiments::LabEvent> m_event;
    LabSymbolText* m_text;
    std::unique_ptr<core::Timer> m_timer;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::lab
