#pragma once
// A handle to something that must be undone when its owner goes (a listener, a timer, a
// connection). Move-only; undoes on destruction unless undone before, so a dropped one undoes
// at once: the build treats ignoring one as an error.

#include <functional>
#include <utility>

namespace orva::core {

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel)
        : m_cancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept
        : m_cancel(std::exchange(other.m_cancel, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            cancel();
            m_cancel = std::exchange(other.m_cancel, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    // Undoes now; later calls do nothing.
    void cancel() {
        if (auto undo = std::exchange(m_cancel, {}))
            undo();
    }
    bool isActive() const { return static_cast<bool>(m_cancel); }

private:
    std::function<void()> m_cancel;
};

} // namespace orva::core
