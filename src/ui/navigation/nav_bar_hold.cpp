/*
 * Registers a page as a holder in navBarHoldsProvider or takes it out again, depending on where
 * the page stands. Tab changes, route changes and the page's Show events all lead to sync, and
 * m_holding remembers the last request so that holds and releases stay paired.
 */
#include "ui/navigation/nav_bar_hold.h"

#include "state/follow.h"
#include "state/provider_container.h"
#include "ui/navigation/nav_state.h"
#include "ui/navigation/page_navigator.h"
#include "ui/screen/screen_context.h"

#include <QEvent>
#include <QWidget>

namespace orva::ui {

NavBarHold::NavBarHold(ScreenContext& context, QWidget* page)
    : QObject(page)
    , m_context(context)
    , m_page(page) {
    page->installEventFilter(this);
    state::follow(m_lifetime, context.container, tabIndexProvider, [this](int) { sync(); });
}

// The hold is a child of the page and may be destroyed during the page's own teardown, so m_page
// serves only as a key here.
NavBarHold::~NavBarHold() {
    if (m_holding)
        m_context.container.notifierHandle(navBarHoldsProvider)->release(m_page);
    m_lifetime.end();
}

bool NavBarHold::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_page && event->type() == QEvent::Show) {
        // PageNavigator parents a page only after its builder has returned, so the navigator is
        // looked up on Show; the flag keeps the connection single.
        if (auto* nav = PageNavigator::of(m_page); nav && !m_watchedNavigator) {
            m_watchedNavigator = true;
            connect(nav, &PageNavigator::routesChanged, this, [this] { sync(); });
        }
        sync();
    }
    return QObject::eventFilter(watched, event);
}

void NavBarHold::sync() {
    auto* nav = PageNavigator::of(m_page);
    int ownTab = -1;
    const auto keys = tabNavigatorKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (nav && keys[i]->navigator() == nav)
            ownTab = int(i);
    auto holds = m_context.container.notifierHandle(navBarHoldsProvider);
    const int shown = m_context.container.read(tabIndexProvider);
    const QWidget* top = nav ? nav->topPage() : nullptr;
    const bool current = top && (top == m_page || top->isAncestorOf(m_page));
    // With own tab 1 and tab 0 shown, the hold is released. A page merely covered within its shown
    // tab meets neither branch and keeps its state.
    if (ownTab >= 0 && ownTab != shown) {
        if (m_holding)
            holds->release(m_page);
        m_holding = false;
    } else if (current) {
        if (!m_holding)
            holds->hold(m_page);
        m_holding = true;
    }
}

} // namespace orva::ui
