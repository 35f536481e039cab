// The Qt primitives under the kit: modal routes and sheets, the snack-bar host, the
// fade-through switch and announcements.

#include "brand_guard.h"
#include "manual_animation_driver.h"

#include "core/async/lifetime.h"
#include "l10n/tr.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/fade_through.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace orva::ui {
namespace {

// Runs the widgets on a manual clock or with reduced motion, so each check falls at a known point
// of an animation. Tests that wait on a route start a small coroutine, which suspends at
// awaitRoute and later writes through pointers to the test's locals; those locals must outlive it.
// The layout checks call layoutSheet, layoutSnackBar and fadeThroughAt with fixed sizes and need
// no window. No event loop runs here, so a test that depends on posted events or deferred deletion
// sends them itself. The accessibility test gathers what its handler hears through the global
// g_heard.
QCoro::Task<void> collectRoute(ModalRoute* route, std::optional<QVariant>* out) {
    *out = co_await awaitRoute(route);
}

// Stands for a screen's handler: what follows the await reads its owner's members.
QCoro::Task<void> handleRouteResult(ModalRoute* route, bool* continued, bool* unwound) {
    // The guard runs when the frame's locals are destroyed, whether the body reached its end or
    // the frame was dropped at the await. Together with continued, which is set only after a
    // resumption, it tells the two endings apart.
    const auto leaving = qScopeGuard([unwound] { *unwound = true; });
    co_await awaitRoute(route);
    *continued = true;
}

// In a 400 by 600 window the content lands at (100, 150) and measures 40 by 40, which leaves the
// corners to the barrier.
ModalRoute* openPlain(QWidget& window) {
    auto* content = new QWidget;
    ModalRouteOptions o;
    o.place = [](const QSize& s, QWidget&) { return QRect(s.width() / 4, s.height() / 4, 40, 40); };
    return ModalRoute::open(&window, content, o);
}

using Primitives = BrandGuard;

TEST_F(Primitives, ModalRouteOpensOnTheClockAndABarrierTapResolvesDismissed) {
    ManualAnimationDriver clock;
    QWidget window;
    window.resize(400, 600);
    window.show();
    ModalRoute* route = openPlain(window);
    EXPECT_EQ(route->geometry(), window.rect());
    // The clock has not moved yet, so the entrance stands at its first frame.
    EXPECT_EQ(route->progress(), 0.0);
    clock.advanceBy(120);
    EXPECT_GT(route->progress(), 0.3);
    // 120 and 200 make 320 ms, by which time the entrance must have ended.
    clock.advanceBy(200);
    EXPECT_EQ(route->progress(), 1.0);

    // The optional keeps two states apart: empty while the route is unresolved, and holding an
    // invalid QVariant once it was dismissed without a value.
    std::optional<QVariant> result;
    // A QCoro task starts at once, so it is already waiting on the route when the click comes.
    auto task = collectRoute(route, &result);
    // (5, 5) is outside the content, which begins at (100, 150), so the barrier takes the click.
    QTest::mouseClick(route->barrier(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(route->isClosing());
    EXPECT_FALSE(result); // the exit runs first
    clock.advanceBy(300);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->isValid());
    EXPECT_FALSE(route->barrier()->accessibleName().isEmpty());
}

TEST_F(Primitives, ReducedMotionOpensAndClosesAtOnceWithTheGivenResult) {
    // Set before the route opens, since no clock is driven here: the entrance and the exit must
    // both end inside their own calls.
    core::AppMotion::setUserReduced(true);
    QWidget window;
    window.resize(400, 600);
    ModalRoute* route = openPlain(window);
    EXPECT_EQ(route->progress(), 1.0);
    std::optional<QVariant> result;
    auto task = collectRoute(route, &result);
    route->close(42);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->toInt(), 42);
    // The pointer is used again after the first close, so the route has to survive that call and
    // may go only on a later turn.
    route->close(7); // later closes are ignored
    EXPECT_EQ(result->toInt(), 42);
}

TEST_F(Primitives, FocusStaysInsideTheOpenRoute) {
    core::AppMotion::setUserReduced(true);
    QWidget window;
    window.resize(400, 600);
    auto* below = new QLineEdit(&window);
    window.show();
    // A widget holds keyboard focus only in the active window, so without this the hasFocus checks
    // would fail.
    QApplication::setActiveWindow(&window);
    below->setFocus();
    auto* content = new QWidget;
    auto* inside = new QLineEdit(content);
    ModalRouteOptions o;
    o.place = [](const QSize&, QWidget&) { return QRect(50, 50, 200, 100); };
    ModalRoute* route = ModalRoute::open(&window, content, o);
    // Opening the route moved the focus into its content; the test did not ask for it.
    EXPECT_TRUE(inside->hasFocus());
    // A move to a widget under the route, as the Tab key could make, is turned back to the field
    // inside.
    below->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(inside->hasFocus());
    route->close();
    // Once the route is closed, widgets below can take the focus again.
    below->setFocus();
    EXPECT_TRUE(below->hasFocus());
}

// A route torn down with focus inside its sheet: the focus moves its destruction makes must
// not reach the route's own handlers (the sanitizer build reports such a call).
TEST_F(Primitives, ASheetEndsCleanlyWithFocusInside) {
    core::AppMotion::setUserReduced(true);
    // The two passes are the two ways a route can end: closed on its own and then deleted later,
    // or destroyed at once along with its window.
    for (const bool byWindow : {false, true}) {
        SCOPED_TRACE(byWindow ? "the window goes" : "the route is closed");
        auto window = std::make_unique<QWidget>();
        window->resize(400, 600);
        auto* below = new QLineEdit(window.get());
        window->show();
        QApplication::setActiveWindow(window.get());
        auto* content = new QWidget;
        auto* field = new QLineEdit(content);
        // The QPointer turns null when the route is deleted, which the closing pass checks.
        QPointer<ModalRoute> route = openSheet(window.get(), content, true);
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        if (byWindow) {
            // This destroys the widgets inside the window while the field has focus. The raw
            // pointers dangle from here on, so nothing after it may use them.
            window.reset();
        } else {
            route->close();
            // Deferred deletions wait for an event loop; naming the event type carries them out
            // here.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(route);
            below->setFocus();
            EXPECT_TRUE(below->hasFocus());
        }
    }
}

// A frame awaiting a route belongs to the owner that started it: once the owner has ended, the
// frame unwinds and is never resumed, also by the dismissal a torn-down route tells on the next
// turn (that resumption used to run the handler over a freed owner).
TEST_F(Primitives, AnAwaitedRouteEndsWithTheAwaitingOwner) {
    core::AppMotion::setUserReduced(true);
    enum class Then { WindowGoesOwnerStays, WindowGoesThenOwner, OwnerEndsThenRouteCloses };
    // The handler may continue only while its owner lives, so just the first row expects it.
    const struct {
        const char* name;
        Then then;
        bool continues;
    } cases[] = {
        {"the window goes, the owner stays", Then::WindowGoesOwnerStays, true},
        {"the window goes, then the owner", Then::WindowGoesThenOwner, false},
        {"the owner ends, then the route closes", Then::OwnerEndsThenRouteCloses, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_unique<QWidget>();
        window->resize(400, 600);
        ModalRoute* route = openPlain(*window);
        auto owner = std::make_unique<core::Lifetime>();
        bool continued = false;
        bool unwound = false;
        // The lambda takes the flags and the route by reference, and the handler runs up to its
        // await inside this call.
        auto task = owner->run([&] { return handleRouteResult(route, &continued, &unwound); });
        // Still false: the frame is suspended and its guard has not run.
        EXPECT_FALSE(unwound);
        switch (c.then) {
        case Then::WindowGoesOwnerStays:
            window.reset();
            break;
        case Then::WindowGoesThenOwner:
            // The owner goes before posted events are sent, so the queued dismissal finds no frame
            // left to resume.
            window.reset();
            owner.reset();
            break;
        case Then::OwnerEndsThenRouteCloses:
            owner.reset();
            EXPECT_TRUE(unwound); // at once, with the owner
            // The window is still there, so the route is alive and closes with a real result that
            // nobody awaits any more.
            route->close(1);
            break;
        }
        // Delivers the dismissal that a torn-down route leaves for the next turn. Without it the
        // first case would not have continued yet.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(continued, c.continues);
        // True in all three cases: the first frame ran to its end, the other two were dropped with
        // their owner.
        EXPECT_TRUE(unwound);
    }
}

TEST_F(Primitives, SheetIsAtMostHalfTheWindowUnlessScrollControlled) {
    const AppTheme& t = themeOf(nullptr);
    const QSizeF window(400, 800);
    // Content of 2000 is cut to half of 800, which is 400, and the sheet still ends at the
    // window's bottom edge.
    const SheetState tall = layoutSheet(window, 2000, false, 0, t);
    EXPECT_EQ(tall.sheet.height(), 400);
    EXPECT_EQ(tall.sheet.bottom(), 800);
    // With scroll control the limit is the whole window, so the same content gives 800.
    EXPECT_EQ(layoutSheet(window, 2000, true, 0, t).sheet.height(), 800);
    const SheetState small = layoutSheet(window, 100, false, 20, t);
    // 48 above the content, the content's 100 and the inset of 20 make 168, below the limit of
    // 400, so nothing is cut.
    EXPECT_EQ(small.sheet.height(), 48 + 100 + 20);
    EXPECT_EQ(small.handle.size(), QSizeF(40, 4));
    EXPECT_EQ(small.body.height(), 100); // the content stays above the bottom inset
}

TEST_F(Primitives, SnackBarFloatsSixteenFromTheEdgesMirroredInRtl) {
    const AppTheme& t = themeOf(nullptr);
    const SnackBarState ltr =
        layoutSnackBar({400, 700}, QStringLiteral("Saved"), Qt::LeftToRight, 0, t);
    EXPECT_EQ(ltr.bar.left(), 16);
    EXPECT_EQ(ltr.bar.width(), 400 - 32);
    EXPECT_EQ(ltr.bar.bottom(), 700 - 16);
    EXPECT_EQ(ltr.radius, 12);
    // The text origin is measured from the bar's own left edge, not from the window's.
    EXPECT_EQ(ltr.textOrigin.x(), 16);
    const SnackBarState rtl =
        layoutSnackBar({400, 700}, QStringLiteral("Saved"), Qt::RightToLeft, 24, t);
    // Mirrored, it is the end of the text that stays 16 from the bar's right edge. Text widths are
    // fractional, hence the tolerance.
    EXPECT_NEAR(rtl.textOrigin.x() + rtl.text.size.width(), rtl.bar.width() - 16, 0.01);
    // The bottom inset lifts the bar further: 700 - 16 - 24 = 660.
    EXPECT_EQ(rtl.bar.bottom(), 700 - 16 - 24);
}

TEST_F(Primitives, SnackBarActionSitsAtTheEndEdgeAndItsPressHidesTheBar) {
    const AppTheme& t = themeOf(nullptr);
    for (auto dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        const SnackBarState s = layoutSnackBar({400, 700}, QStringLiteral("Removed"), dir, 0, t,
                                               QStringLiteral("Undo"));
        ASSERT_TRUE(s.action);
        // Comparing the two conditions covers both directions: the action touches the left edge
        // right to left, and must not touch it left to right.
        EXPECT_EQ(dir == Qt::RightToLeft, s.actionRect.left() == 0);
        EXPECT_EQ(s.action->color, t.controls.snackBar.action);
        // The message keeps clear of the action.
        EXPECT_FALSE(s.actionRect.intersects(QRectF(s.textOrigin, s.text.size)));
    }
    core::AppMotion::setUserReduced(true);
    QWidget window;
    window.resize(400, 600);
    window.show();
    SnackBarHost* host = SnackBarHost::of(&window);
    int undone = 0;
    host->show(QStringLiteral("Removed"), false, QStringLiteral("Undo"), [&undone] { ++undone; });
    // Works out where the action is from the same inputs the host has: its window's size, the
    // text, the direction and no inset. If they differed, the click would miss.
    const QRectF action = layoutSnackBar({400, 600}, QStringLiteral("Removed"), Qt::LeftToRight, 0,
                                         t, QStringLiteral("Undo"))
                              .actionRect;
    QTest::mouseClick(host, Qt::LeftButton, {}, action.center().toPoint());
    EXPECT_EQ(undone, 1);
    EXPECT_TRUE(host->currentText().isEmpty());
}

TEST_F(Primitives, SnackBarShowsOneAtATimeAndLeavesAfterFourSeconds) {
    ManualAnimationDriver clock;
    QWidget window;
    window.resize(400, 600);
    window.show();
    SnackBarHost* host = SnackBarHost::of(&window);
    EXPECT_EQ(SnackBarHost::of(&window), host);
    host->show(QStringLiteral("one"));
    // The second message waits its turn and does not replace the first.
    host->show(QStringLiteral("two"));
    EXPECT_EQ(host->currentText(), QStringLiteral("one"));
    clock.advanceBy(300);
    host->hideCurrent();
    // Time for the first bar to leave and the waiting one to take its place.
    clock.advanceBy(300);
    EXPECT_EQ(host->currentText(), QStringLiteral("two"));
    // 3900 is just short of the four seconds; the next 200 make 4100 and pass them, and the 300
    // after that let the exit run out.
    clock.advanceBy(3900);
    EXPECT_EQ(host->currentText(), QStringLiteral("two"));
    clock.advanceBy(200);
    clock.advanceBy(300);
    EXPECT_TRUE(host->currentText().isEmpty());
    EXPECT_FALSE(host->isVisible());

    host->show(QStringLiteral("stays"), /*persistent=*/true);
    // Far beyond four seconds, so a bar that was not persistent would be gone.
    clock.advanceBy(10000);
    EXPECT_EQ(host->currentText(), QStringLiteral("stays"));
}

TEST(FadeThrough, OutgoingLeavesBeforeIncomingArrives) {
    const FadeThroughFrame start = fadeThroughAt(0);
    EXPECT_EQ(start.outgoingOpacity, 1);
    EXPECT_EQ(start.incomingOpacity, 0);
    // At 0.35 neither view shows: the old one has gone and the new one has not begun to appear.
    const FadeThroughFrame gap = fadeThroughAt(0.35);
    EXPECT_EQ(gap.outgoingOpacity, 0);
    EXPECT_EQ(gap.incomingOpacity, 0);
    const FadeThroughFrame mid = fadeThroughAt(0.6);
    EXPECT_GT(mid.incomingOpacity, 0);
    EXPECT_LT(mid.incomingScale, 1);
    EXPECT_EQ(fadeThroughAt(1), (FadeThroughFrame{0, 1, 1}));
}

TEST_F(Primitives, FadeThroughSwitcherDropsTheOldViewAfterTheSwitch) {
    ManualAnimationDriver clock;
    FadeThroughSwitcher switcher;
    switcher.resize(200, 200);
    QPointer<QWidget> first = new QWidget;
    switcher.setView(first, true); // nothing to fade from
    EXPECT_FALSE(switcher.isSwitching());
    QPointer<QWidget> second = new QWidget;
    switcher.setView(second, true);
    EXPECT_TRUE(switcher.isSwitching());
    // The new view fills the switcher as soon as it is set, before the clock moves.
    EXPECT_EQ(second->geometry(), switcher.rect());
    clock.advanceBy(250);
    EXPECT_FALSE(switcher.isSwitching());
    // The old view is released by a deferred deletion, so the QPointer turns null only after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    QPointer<QWidget> third = new QWidget;
    // Without animation the view is replaced at once, but the old one still goes by deferred
    // deletion.
    switcher.setView(third, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(switcher.view(), third.data());
}

// Copies what the test needs, because an accessibility event is not to be kept after its handler
// returns.
struct Heard {
    QAccessible::Event type;
    QString text;
};
// The update handler is a plain function with no user data, so it reaches the test's list through
// this pointer.
QList<Heard>* g_heard = nullptr;

void recordAccessibility(QAccessibleEvent* event) {
    if (!g_heard)
        return;
    // Events from other widgets are dropped, which lets the test expect an exact count.
    if (auto* region = qobject_cast<LiveRegion*>(event->object()))
        g_heard->append({event->type(), region->text()});
}

TEST(Announcer, SendsNameChangedAndAlertFromOneHiddenRegion) {
    QList<Heard> heard;
    g_heard = &heard;
    QAccessible::installUpdateHandler(recordAccessibility);
    QWidget window;
    auto* child = new QWidget(&window);
    announce(child, QStringLiteral("hello"), Qt::RightToLeft);
    announce(&window, QStringLiteral("again"), Qt::LeftToRight);
    // The handler is removed and the pointer cleared before the list goes out of scope, and before
    // the window's destruction can send more events.
    QAccessible::installUpdateHandler(nullptr);
    g_heard = nullptr;
    // Two announcements with two events each: the name changes are at 0 and 2, the alerts at 1 and
    // 3.
    ASSERT_EQ(heard.size(), 4);
    EXPECT_EQ(heard[0].type, QAccessible::NameChanged);
    EXPECT_EQ(heard[1].type, QAccessible::Alert);
    // The region already holds the new text when its alert goes out.
    EXPECT_EQ(heard[1].text, QStringLiteral("hello"));
    EXPECT_EQ(heard[3].text, QStringLiteral("again"));
    const auto regions = window.findChildren<LiveRegion*>();
    // The child's announcement and the window's own share one region.
    ASSERT_EQ(regions.size(), 1);
    EXPECT_FALSE(regions[0]->isVisible());
}

} // namespace
} // namespace orva::ui
