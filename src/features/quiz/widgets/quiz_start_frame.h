#pragma once
// What the quiz pages that start one play-through share (today's challenge, mistakes
// practice): the lists' page filling the screen, the body following the loaded value, and the
// sticky start bar whose button opens the player, busy from the tap until the player closes.

#include "core/async/lifetime.h"
#include "models/quiz_launch.h"
#include "state/async_value.h"
#include "state/follow.h"
#include "ui/kit/async_value_view.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/pull_to_refresh.h"

#include <functional>
#include <optional>

namespace orva::ui {
class ScrollPage;
class SoftCard;
class StickyCta;
} // namespace orva::ui

namespace orva::features::quiz {

// `body` on a card that takes no taps, `inset` from each of its edges.
ui::SoftCard* quizPlainCard(QWidget* body, int inset, qreal radius);

class QuizStartFrame {
public:
    // What the start bar says now; none: no bar.
    using StartLabel = std::function<std::optional<ui::LiveText>()>;

    // Fills `screen` with the page under the app bar titled `titleKey`; a pull, or the body's
    // retry, runs `reload`. The start bar shows `startIcon` and its button runs `onStart`.
    QuizStartFrame(QWidget& screen, ui::ScreenContext& context, const char* titleKey,
                   ui::PullToRefresh::Refresh reload, ui::MaterialIcon startIcon,
                   std::function<void()> onStart, StartLabel startLabel);
    QuizStartFrame(const QuizStartFrame&) = delete;
    QuizStartFrame& operator=(const QuizStartFrame&) = delete;

    ui::ScrollPage* page() const { return m_page; }
    ui::StickyCta* startBar() const { return m_cta; }
    bool isBusy() const { return m_busy; }

    // `body` goes in the page's column above a stretch; its retry reloads under `lifetime`.
    void setBody(ui::AsyncValueViewBase* body, core::Lifetime& lifetime);
    // Each value of `provider` goes to `value` and `body`; then the start bar is drawn again.
    template <class T, class P>
    void follow(core::Lifetime& lifetime, const P& provider, state::AsyncValue<T>& value,
                ui::AsyncValueView<T>& body) {
        state::follow(lifetime, m_context.container, provider,
                      [this, &value, &body](const state::AsyncValue<T>& next) {
                          value = next;
                          body.setValue(next);
                          renderStartBar();
                      });
    }
    void renderStartBar();
    // Opens the player on `launch`, once at a time; `onClosed` runs when it has closed.
    void start(core::Lifetime& lifetime, const models::QuizLaunch& launch,
               std::function<void()> onClosed);

private:
    QWidget& m_screen;
    ui::ScreenContext& m_context;
    ui::PullToRefresh::Refresh m_reload;
    ui::MaterialIcon m_startIcon;
    std::function<void()> m_onStart;
    StartLabel m_startLabel;
    ui::ScrollPage* m_page;
    ui::StickyCta* m_cta = nullptr; // removed only through the page
    bool m_busy = false;
};

} // namespace orva::features::quiz
