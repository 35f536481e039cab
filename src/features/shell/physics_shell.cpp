/*
 * Stacks an offline banner, the tab pages and the bottom bar, and keeps them in step with shared
 * state. The current tab belongs to tabIndexProvider: select and handleBack write it there, and
 * the follow on shellViewProvider brings it back, with the bar's visibility and the online state,
 * for render to apply. A tab's navigator is built when the tab is first shown and then stays in
 * its slot, so switching tabs keeps its pages.
 */
#include "features/shell/physics_shell.h"

#include "core/feedback/haptics.h"
#include "features/home/home_screen.h"
#include "features/library/library_screen.h"
#include "features/more/more_screen.h"
#include "features/shell/physics_nav_bar.h"
#include "providers/network_status_notifier.h"
#include "providers/notification_scheduler.h"
#include "state/follow.h"
#include "state/provider.h"
#include "ui/kit/motion.h"
#include "ui/kit/session_widgets.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/nav_state.h"
#include "ui/navigation/placeholder_page.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/widgets/safe_area.h"

#include <QVBoxLayout>

#include <algorithm>

namespace orva::features::shell {

using ui::AppTab;

namespace {

int clampedTab(int index) {
    return std::clamp(index, 0, ui::kAppTabCount - 1);
}

// The tab shown, whether the bar is hidden, and whether the pupil is online.
struct ShellView {
    int index = 0;
    bool barHidden = false;
    bool online = true;
    bool operator==(const ShellView&) const = default;
};
// Joins three sources into one value, so the shell follows a single provider and render works from
// one matching set.
const state::Provider<ShellView> shellViewProvider(state::autoDispose, [](state::Ref& ref) {
    return ShellView{ref.watch(ui::tabIndexProvider), ref.watch(ui::navBarHiddenProvider),
                     ref.watch(providers::networkStatusProvider).online};
});

QWidget* shellRootFor(AppTab tab, ui::ScreenContext& context) {
    switch (tab) {
    case AppTab::library:
        return new library::LibraryScreen(context);
    case AppTab::more:
        return makeMoreTabRoot(context, nullptr);
    case AppTab::home:
        break;
    }
    return makeHomeTabRoot(context, nullptr);
}

} // namespace

QWidget* makeHomeTabRoot(ui::ScreenContext& context, QWidget* parent) {
    return new home::HomeScreen(context, parent);
}

QWidget* makeMoreTabRoot(ui::ScreenContext& context, QWidget* parent) {
    return new more::MoreScreen(context, parent);
}

TabNavigator::TabNavigator(ui::ScreenContext& context, ui::NavigatorKey& key, ui::AppPage root,
                           QWidget* parent)
    : ui::PageNavigator(context, &key, std::move(root), parent) {}

PhysicsShell::PhysicsShell(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    auto& container = context.container;
    m_banner = new ui::OfflineBanner(container, this);
    m_tabArea = new QWidget(this);
    auto* area = new QVBoxLayout(m_tabArea);
    area->setContentsMargins(0, 0, 0, 0);
    QList<QWidget*> tabPages;
    // The slots are empty pages made up front: the stack has all its indices from the start, and
    // ensureTab fills each one later.
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        m_slots[i] = new QWidget;
        auto* slotLayout = new QVBoxLayout(m_slots[i]);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        tabPages << m_slots[i];
    }
    m_stack = new ui::MotionIndexedStack(tabPages, 0, m_tabArea);
    area->addWidget(m_stack);
    m_bar = new PhysicsNavBar(
        0, [this](int index) { select(index); }, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_banner);
    column->addWidget(m_tabArea, 1);
    column->addWidget(m_bar);

    m_scheduler = container.read(providers::notificationSchedulerProvider);
    // The provider can give no scheduler, and then there are no reminder taps to listen for.
    if (m_scheduler)
        connect(m_scheduler.get(), &providers::NotificationScheduler::taps, this,
                &PhysicsShell::onReminderTap);

    // Set up last because its callback runs render, which uses the stack, the bar and the slots.
    state::follow(m_lifetime, container, shellViewProvider, [this](const ShellView& view) {
        m_index = clampedTab(view.index);
        m_barHidden = view.barHidden;
        m_online = view.online;
        render();
    });
}

PhysicsShell::~PhysicsShell() = default;

// Reads the provider and not m_index, so select and handleBack decide on the newest tab even
// before the follow callback has run.
int PhysicsShell::currentIndex() const {
    return clampedTab(m_context.container.read(ui::tabIndexProvider));
}

// Null for a tab that has not been shown yet.
TabNavigator* PhysicsShell::tabNavigator(AppTab tab) const {
    return m_tabs[static_cast<std::size_t>(tab)];
}

void PhysicsShell::render() {
    // Has to come before the stack switches, or a tab's first showing would bring up an empty
    // slot.
    ensureTab(m_index);
    m_stack->setIndex(m_index);
    m_bar->setIndex(m_index);
    m_bar->setVisible(!m_barHidden);
    applyTabInset();
}

void PhysicsShell::ensureTab(int index) {
    const auto i = static_cast<std::size_t>(index);
    if (m_tabs[i])
        return;
    const auto tab = static_cast<AppTab>(index);
    // The builder holds its own copy of the tab, since the navigator may call it after this method
    // has returned.
    m_tabs[i] = new TabNavigator(
        m_context, ui::tabNavigatorKey(tab),
        ui::AppPage{ui::name(tab),
                    [tab](ui::ScreenContext& context) { return shellRootFor(tab, context); }},
        m_slots[i]);
    m_slots[i]->layout()->addWidget(m_tabs[i]);
}

// With a top inset of 24 the tab area's margin is 24 online and 0 offline. Both can change on
// their own, so render and event each call this.
void PhysicsShell::applyTabInset() {
    // Offline, the banner above already keeps clear of the top inset.
    const int top = m_online ? ui::safeAreaInsets(this).top() : 0;
    m_tabArea->layout()->setContentsMargins(0, top, 0, 0);
}

void PhysicsShell::select(int index) {
    index = clampedTab(index);
    // Pressing the tab already shown goes back to its first page, without haptics or a write to
    // the provider.
    if (index == currentIndex()) {
        if (TabNavigator* navigator = m_tabs[static_cast<std::size_t>(index)])
            navigator->popToFirst();
        return;
    }
    core::Haptics::selection();
    m_context.container.notifierHandle(ui::tabIndexProvider)->set(index);
}

// Back is used up by the first step that applies: a page popped within the tab, then a move to
// home, then closing the window. From the first page of library it takes two presses to close, the
// first one leading home.
void PhysicsShell::handleBack() {
    const int index = currentIndex();
    if (TabNavigator* navigator = m_tabs[static_cast<std::size_t>(index)]) {
        if (navigator->maybePop())
            return;
    }
    if (index != static_cast<int>(AppTab::home)) {
        m_context.container.notifierHandle(ui::tabIndexProvider)->set(0);
        return;
    }
    window()->close();
}

void PhysicsShell::onReminderTap(const QString& payload) {
    // A payload without a task id is not a planner reminder and opens nothing.
    if (!providers::ReminderPayload::taskIdOf(payload))
        return;
    // The id only marks a planner reminder; the planner opens on its usual first view.
    m_lifetime.track([&] { return ui::openInTab(m_context, AppTab::home, ui::Routes::planner()); },
                     [] {});
}

bool PhysicsShell::event(QEvent* event) {
    // A new inset alone does not run render, so the top margin is refreshed here.
    if (event->type() == ui::safeAreaChanged())
        applyTabInset();
    return QWidget::event(event);
}

} // namespace orva::features::shell
