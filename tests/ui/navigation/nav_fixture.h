/*
 * Gives navigation tests one provider container, a hand-driven frame clock and a screen context
 * built on both. Tests make labelled pages, start coroutine tasks and hand them to the fixture's
 * lifetime, then look at a shared result that is filled in when the task ends. A task waiting for
 * a frame moves on only after the test draws one.
 */
#pragma once
// A fresh provider graph, a frame clock the test advances, and pages that say their name.

#include "../brand_guard.h"

#include "core/async/lifetime.h"
#include "core/async/post_frame.h"
#include "state/provider_container.h"
#include "ui/navigation/nav_state.h"
#include "ui/navigation/page_navigator.h"
#include "ui/screen/screen_context.h"

#include <QLabel>

#include <optional>

namespace orva::ui {

class NavFixture : public BrandGuard {
protected:
    explicit NavFixture(const QList<state::Override>& overrides = {})
        : container(overrides) {}

    static AppPage namedPage(const QString& name, PushKind kind = PushKind::deeper) {
        return AppPage{name, [name](ScreenContext&) -> QWidget* { return new QLabel(name); }, kind};
    }
    int tabIndex() { return container.read(tabIndexProvider); }
    void setTabIndex(int index) { container.notifierHandle(tabIndexProvider)->set(index); }
    // The value a task ends with, once it has ended.
    template <class T> std::shared_ptr<std::optional<T>> outcomeOf(QCoro::Task<T> task) {
        auto outcome = std::make_shared<std::optional<T>>();
        lifetime.track(std::move(task), [outcome](T value) { *outcome = std::move(value); });
        return outcome;
    }
    std::shared_ptr<bool> endOf(QCoro::Task<void> task) {
        auto ended = std::make_shared<bool>(false);
        lifetime.track(std::move(task), [ended] { *ended = true; });
        return ended;
    }

    // Order matters: the context is built from the container and the frames, so both come first.
    // The lifetime comes last and is therefore destroyed before the things its tasks use.
    state::ProviderContainer container;
    core::ManualPostFrameScheduler frames;
    ScreenContext context{container, frames};
    core::Lifetime lifetime;
};

} // namespace orva::ui
