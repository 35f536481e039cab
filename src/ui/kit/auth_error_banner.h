#pragma once
// The form-level error of a form that talks to the service (sign-in, onboarding). A
// rate-limited answer counts its wait down in whole seconds, and the screen-reader label names
// the wait once instead of every second.

#include <QWidget>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace orva::core {
class ApiException;
class TimerSource;
class Timer;
} // namespace orva::core

namespace orva::ui {

class FormErrorBanner;

// The wait of a too-many-requests answer with a retry-after of at least one second.
std::optional<std::chrono::seconds> cooldownOf(const std::exception_ptr& error);
// A copy of the error when it is an ApiException.
std::optional<core::ApiException> apiErrorOf(const std::exception_ptr& error);

class AuthErrorBanner : public QWidget {
    Q_OBJECT
public:
    AuthErrorBanner(core::TimerSource& timers, QWidget* parent = nullptr);
    ~AuthErrorBanner() override;

    // Restarts the count for a different error object, also one equal to the last.
    void setError(std::exception_ptr error);
    const std::exception_ptr& error() const { return m_error; }
    void setOnCooldownEnd(std::function<void()> action) { m_onCooldownEnd = std::move(action); }

    QString visibleText() const;
    int secondsLeft() const { return m_left; }

private:
    void tick();
    void refresh();

    std::unique_ptr<core::Timer> m_timer;
    FormErrorBanner* m_banner;
    std::exception_ptr m_error;
    std::function<void()> m_onCooldownEnd;
    int m_left = 0, m_atStart = 0;
};

} // namespace orva::ui
