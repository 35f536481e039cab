// The library is reachable from the running app: the shell's library tab shows it, and its
// tabs change by a tap on the strip, a drag of the page and the keyboard alone, which then
// opens a saved document.

#include "app_fixture.h"

#include "features/library/downloads_tab.h"
#include "features/library/library_screen.h"
#include "features/library/saved_tab.h"
#include "features/shell/physics_nav_bar.h"
#include "features/shell/physics_shell.h"
#include "providers/downloads_notifier.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/kit/scroll_page.h"
#include "ui/navigation/page_navigator.h"
#include "ui/widgets/swipe_row.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace orva::test::app {
namespace {

using features::library::LibraryScreen;

// Checks the focus before each press, so a widget that is already focused is accepted without a
// key. With nothing focused, Tab goes to the root window to bring the focus in. False means that
// `limit` presses did not reach the widget.
bool libraryTabTo(AppHarness& h, const std::function<bool(QWidget*)>& reached, int limit = 60) {
    for (int i = 0; i < limit; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (focused && reached(focused))
            return true;
        QTest::keyClick(focused ? focused : h.root.get(), Qt::Key_Tab);
        h.settle();
    }
    return false;
}

TEST(LibraryReach, TheLibraryTabByTapDragAndKeysOpensASavedDocument) {
    AppHarness h;
    h.seedSession(onboardedPupil());
    h.start();
    core::AppMotion::setUserReduced(true);
    h.pastSplash();
    h.drawFrame();
    auto downloads = h.app()->context().container.notifierHandle(providers::downloadsProvider);
    // The id given here is the one the downloads tab's row is looked up by at the end. The
    // document's bytes come from memory, so nothing has to be fetched, and the download gives the
    // third tab a row to show.
    models::DownloadRequest request{QStringLiteral("summary-3-1"), models::DownloadKind::summary,
                                    QStringLiteral("Circuits"),
                                    core::MemoryPdfSource{QByteArray(64, 'x'), "c.pdf"}};
    runTask(downloads->ensure(std::move(request)));
    h.settle();

    auto* shell = h.root->findChild<features::shell::PhysicsShell*>();
    ASSERT_NE(shell, nullptr);
    QWidget* item = shell->navBar()->item(ui::AppTab::library);
    QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
    h.settle();
    h.drawFrame();
    auto* screen = h.root->findChild<LibraryScreen*>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->controller()->index(), 0);

    // The strip is one widget with several choices, so the click is placed by the rectangle of
    // choice 1.
    QTest::mouseClick(screen->tabs(), Qt::LeftButton, {}, screen->tabs()->choiceRect(1).center());
    h.settle();
    EXPECT_EQ(screen->controller()->index(), 1);

    // A drag of the page toward the next tab.
    QWidget* page = screen->savedTab()->page()->scrollArea()->viewport();
    // The page follows the pointer, so the next tab is pulled in by dragging against the reading
    // direction: to the left when it runs left to right, to the right otherwise.
    const int toward = screen->layoutDirection() == Qt::LeftToRight ? -1 : 1;
    const QPoint from = page->rect().center();
    QTest::mousePress(page, Qt::LeftButton, {}, from);
    // Four even steps up to three quarters of the width. For a page 400 wide they lie 75, 150, 225
    // and 300 from the start, and the last is exactly where the button is released, so the release
    // adds no jump.
    for (int step = 1; step <= 4; ++step) {
        const QPoint p = from + QPoint(toward * page->width() * 3 * step / 16, 0);
        // In Qt a move event names no button of its own; the one held down is given in the set of
        // buttons, and that is what makes this a drag.
        QMouseEvent move(QEvent::MouseMove, p, page->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(page, &move);
    }
    QTest::mouseRelease(page, Qt::LeftButton, {}, from + QPoint(toward * page->width() * 3 / 4, 0));
    h.settle();
    EXPECT_EQ(screen->controller()->index(), 2);
    EXPECT_TRUE(screen->deleteAllShown());

    // The keyboard alone: to the strip, back one tab and forward again, then into the row.
    h.root->activateWindow();
    // Without an active window there is no focus widget, and the Tab search would have nothing to
    // follow.
    QApplication::setActiveWindow(h.root.get());
    ASSERT_TRUE(libraryTabTo(h, [&](QWidget* w) { return w == screen->tabs(); }));
    // The arrows follow the strip's layout direction: the previous tab is to the left in a
    // left-to-right layout and to the right in a mirrored one.
    const Qt::Key back =
        screen->tabs()->layoutDirection() == Qt::LeftToRight ? Qt::Key_Left : Qt::Key_Right;
    const Qt::Key next = back == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left;
    QTest::keyClick(screen->tabs(), back);
    h.settle();
    EXPECT_EQ(screen->controller()->index(), 1);
    QTest::keyClick(screen->tabs(), next);
    h.settle();
    // Fatal, unlike the checks before it, because the row looked up next belongs to this tab.
    ASSERT_EQ(screen->controller()->index(), 2);
    ui::SwipeRow* row = screen->downloadsTab()->row(QStringLiteral("summary-3-1"));
    ASSERT_NE(row, nullptr);
    // The focus stop is the row's content, not the swipe wrapper around it, so both the search and
    // the Return key use the child.
    ASSERT_TRUE(libraryTabTo(h, [&](QWidget* w) { return w == row->child(); }));
    QTest::keyClick(row->child(), Qt::Key_Return);
    h.settle();
    h.drawFrame();
    EXPECT_EQ(h.navigator()->routeNames().constLast(), QStringLiteral("pdf"));
}

} // namespace
} // namespace orva::test::app
