#pragma once
// The signed-in home: three tabs (home, library, more), each with its own page navigator
// built the first time the tab is shown and kept until the shell goes, the floating bottom
// bar, and the offline banner above the tabs. The shell answers the system back action and
// opens the planner when a study reminder is tapped.

#include "core/async/lifetime.h"
#include "ui/navigation/app_page.h"
#include "ui/navigation/page_navigator.h"

#include <QWidget>

#include <array>
#include <memory>

namespace orva::providers {
class NotificationScheduler;
}
namespace orva::ui {
class MotionIndexedStack;
class OfflineBanner;
} // namespace orva::ui

namespace orva::features::shell {

class PhysicsNavBar;

// The home tab's first page.
QWidget* makeHomeTabRoot(ui::ScreenContext& context, QWidget* parent);
// The more tab's first page.
QWidget* makeMoreTabRoot(ui::ScreenContext& context, QWidget* parent);

// One tab's page stack under the tab's navigator key; shared elements fly between its pages.
class TabNavigator : public ui::PageNavigator {
    Q_OBJECT
public:
    TabNavigator(ui::ScreenContext& context, ui::NavigatorKey& key, ui::AppPage root,
                 QWidget* parent = nullptr);
};

// It may not be popped as a whole: a back action that reaches it runs its own back handling.
class PhysicsShell : public QWidget, public ui::PopGuard {
    Q_OBJECT
public:
    explicit PhysicsShell(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~PhysicsShell() override;

    // A bar item was tapped: the visible one returns its tab to the first page, another one
    // clicks and becomes visible.
    void select(int index);
    // Pops the visible tab's top page (a page that handles the request itself counts as
    // popped); else home becomes visible; on home the window is asked to close.
    void handleBack();

    bool allowsPop() const override { return false; }
    void popRefused() override { handleBack(); }

    int currentIndex() const;
    TabNavigator* tabNavigator(ui::AppTab tab) const;
    PhysicsNavBar* navBar() const { return m_bar; }
    ui::OfflineBanner* offlineBanner() const { return m_banner; }
    QWidget* tabArea() const { return m_tabArea; }
    ui::MotionIndexedStack* stack() const { return m_stack; }

protected:
    bool event(QEvent* event) override;

private:
    void render();
    void ensureTab(int index);
    void applyTabInset();
    void onReminderTap(const QString& payload);

    ui::ScreenContext& m_context;
    std::shared_ptr<providers::NotificationScheduler> m_scheduler;
    ui::OfflineBanner* m_banner;
    QWidget* m_tabArea;
    ui::MotionIndexedStack* m_stack;
    std::array<QWidget*, ui::kAppTabCount> m_slots{};
    std::array<TabNavigator*, ui::kAppTabCount> m_tabs{};
    PhysicsNavBar* m_bar;
    int m_index = 0;
    bool m_barHidden = false;
    bool m_online = true;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::shell
