/*
 * Routes pages to navigators and switches the visible tab. A deeper page lands on the navigator
 * around the calling widget, other kinds on the root one. Opening in a named tab writes the tab
 * index first, then waits for a post-frame callback before it looks up that tab's navigator and
 * pushes.
 */
#include "ui/navigation/app_nav.h"

#include "core/async/post_frame.h"
#include "ui/navigation/nav_state.h"
#include "ui/navigation/page_navigator.h"
#include "ui/screen/screen_context.h"

#include <QDebug>

namespace orva::ui {

namespace {

PageNavigator* navigatorFor(const QWidget& from, PushKind kind) {
    return kind == PushKind::deeper ? PageNavigator::of(&from) : rootNavigatorKey().navigator();
}

// Finishes at once with an invalid QVariant, so that callers which are not coroutines themselves
// can return a task on the path without a navigator too.
QCoro::Task<QVariant> noPageResult() {
    co_return QVariant();
}

// The callback owns a copy of the promise, so the future can still complete after this function
// has returned.
core::SharedFuture<void> afterThisFrame(core::PostFrameScheduler& frames) {
    core::SharedPromise<void> drawn;
    frames.addPostFrameCallback([drawn]() mutable { drawn.setValue(); });
    return drawn.future();
}

QCoro::Task<void> pushInTabAfterFrame(core::SharedFuture<void> drawn, AppTab tab, AppPage page) {
    co_await drawn;
    // Looked up after the wait, not before it, because the frame in between may create or remove
    // navigators.
    PageNavigator* navigator = page.kind == PushKind::deeper ? tabNavigatorKey(tab).navigator()
                                                             : rootNavigatorKey().navigator();
    if (!navigator)
        co_return;
    co_await navigator->push(std::move(page));
}

} // namespace

QCoro::Task<QVariant> AppNav::open(const QWidget& from, AppPage page) {
    PageNavigator* navigator = navigatorFor(from, page.kind);
    if (!navigator) {
        qDebug() << "[nav] no navigator for" << page.name;
        return noPageResult();
    }
    return navigator->push(std::move(page)).task();
}

QCoro::Task<QVariant> AppNav::replaceWithConclusion(const QWidget& from, AppPage::Builder builder) {
    PageNavigator* navigator = PageNavigator::of(&from);
    if (!navigator)
        return noPageResult();
    return navigator
        ->replaceTop(AppPage{AppPageTransitionsBuilder::conclusionRoute.toString(),
                             std::move(builder), PushKind::deeper})
        .task();
}

QCoro::Task<void> openInTab(ScreenContext& context, AppTab tab, AppPage page) {
    goTab(context, tab);
    // Nothing of `context` is used past this point: the wait may outlast the caller.
    return pushInTabAfterFrame(afterThisFrame(context.frames), tab, std::move(page));
}

void goTab(ScreenContext& context, AppTab tab, bool toRoot) {
    if (toRoot) {
        if (PageNavigator* navigator = tabNavigatorKey(tab).navigator())
            navigator->popToFirst();
    }
    // The enum order is the index the shell reads: home writes 0, library 1, more 2.
    context.container.notifierHandle(tabIndexProvider)->set(static_cast<int>(tab));
}

} // namespace orva::ui
