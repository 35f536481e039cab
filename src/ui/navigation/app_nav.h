#pragma once
// Opening pages and switching tabs. A deeper page goes on the caller's own navigator, the
// others on the root navigator; openInTab and goTab act on a named tab wherever the caller is.

#include "ui/navigation/app_page.h"

#include <QCoro/QCoroTask>
#include <QVariant>

namespace orva::ui {

struct AppNav {
    // Pushes `page` on the navigator of `from` (deeper) or on the root navigator; gives the
    // value the page is popped with (none when there is no navigator to push on).
    static QCoro::Task<QVariant> open(const QWidget& from, AppPage page);
    // Puts the quiz's result page in place of the top page of the navigator of `from`.
    static QCoro::Task<QVariant> replaceWithConclusion(const QWidget& from,
                                                       AppPage::Builder builder);
};

// Shows `tab`, then after this frame (once the shell shows it) pushes `page` there, or on the
// root navigator when it is not a deeper page; waits until the page is popped. Without the
// navigator it only switches the tab.
QCoro::Task<void> openInTab(ScreenContext& context, AppTab tab, AppPage page);

// Shows `tab`; with `toRoot`, first pops the tab's navigator back to its first page.
void goTab(ScreenContext& context, AppTab tab, bool toRoot = false);

} // namespace orva::ui
