#pragma once
// "Didn't get the code?" and the button that asks for another, held back by a countdown of
// whole seconds on the given timer source. A new instance restarts the count.

#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace orva::core {
class Timer;
class TimerSource;
} // namespace orva::core
namespace orva::ui {
class KitButton;
}

namespace orva::features::auth {

class ResendCountdown : public QWidget {
    Q_OBJECT
public:
    ResendCountdown(core::TimerSource& timers, std::chrono::milliseconds cooldown,
                    std::function<void()> onResend, QWidget* parent = nullptr);
    ~ResendCountdown() override;

    void setBusy(bool busy);
    void setActionEnabled(bool enabled);
    int secondsLeft() const { return m_left; }
    ui::KitButton* button() const { return m_button; }

private:
    void tick();
    void refresh();

    std::unique_ptr<core::Timer> m_timer;
    std::function<void()> m_onResend;
    ui::KitButton* m_button;
    int m_left = 0;
    bool m_busy = false, m_enabled = true;
};

} // namespace orva::features::auth
