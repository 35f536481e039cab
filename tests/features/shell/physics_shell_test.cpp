// The tabbed shell as the pupil uses it: tabs built on first visit and kept, the bar's taps,
// the back action, the bar's holds, insets and offline banner, and reminder taps.

#include "../focus_ring_probe.h"
#include "study_graph.h"

#include "core/theme/app_motion.h"
#include "features/home/home_screen.h"
#include "features/library/library_screen.h"
#include "features/more/more_screen.h"
#include "features/onboarding/onboarding_routes.h"
#include "features/onboarding/onboarding_year_screen.h"
#include "features/shell/physics_nav_bar.h"
#include "features/shell/physics_shell.h"
#include "l10n/tr.h"
#include "providers/curriculum_providers.h"
#include "providers/network_status_notifier.h"
#include "ui/kit/motion.h"
#include "ui/kit/section_header.h"
#include "ui/kit/session_widgets.h"
#include "ui/manual_animation_driver.h"
#include "ui/navigation/back_keys.h"
#include "ui/navigation/nav_state.h"
#include "ui/navigation/routes.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/safe_area.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace orva::features::shell {
namespace {

using test::study::StudyGraph;
using ui::AppTab;

// The page is an empty widget: tests tell such pages apart by route name and depth alone.
ui::AppPage plainPage(const char* name) {
    return ui::AppPage{QString::fromLatin1(name), [](ui::ScreenContext&) { return new QWidget; }};
}

// The shell filling a window of its own.
struct ShellHarness {
    // Declared before the window, so it outlives the shell, which is a child of the window and was
    // built on this graph.
    StudyGraph graph;
    QWidget window;
    PhysicsShell* shell;

    explicit ShellHarness(QSize size = QSize(420, 800)) {
        shell = new PhysicsShell(*graph.context, &window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(shell);
        window.resize(size);
        window.show();
        graph.settle();
    }
    int index() const { return graph.container->read(ui::tabIndexProvider); }
    void setIndex(int i) {
        graph.container->notifierHandle(ui::tabIndexProvider)->set(i);
        graph.settle();
    }
    // Null until the tab has been visited for the first time; topRouteOf() therefore needs a
    // visited tab.
    TabNavigator* tab(AppTab t) const { return shell->tabNavigator(t); }
    void tapItem(AppTab t) {
        QWidget* item = shell->navBar()->item(t);
        QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
        graph.settle();
    }
    QString topRouteOf(AppTab t) const { return tab(t)->routeNames().last(); }
};

TEST(ShellTabs, BuildsEachTabOnItsFirstVisitWithItsRootPage) {
    ShellHarness h;
    EXPECT_NE(qobject_cast<home::HomeScreen*>(h.tab(AppTab::home)->topPage()), nullptr);
    // An unvisited tab has no navigator, neither in the shell nor behind its global key, and
    // visiting one tab must not build the next.
    EXPECT_EQ(h.tab(AppTab::library), nullptr);
    EXPECT_EQ(ui::tabNavigatorKey(AppTab::library).navigator(), nullptr);
    EXPECT_EQ(h.tab(AppTab::more), nullptr);

    h.tapItem(AppTab::library);
    ASSERT_NE(h.tab(AppTab::library), nullptr);
    EXPECT_EQ(ui::tabNavigatorKey(AppTab::library).navigator(), h.tab(AppTab::library));
    EXPECT_NE(qobject_cast<library::LibraryScreen*>(h.tab(AppTab::library)->topPage()), nullptr);
    EXPECT_EQ(h.tab(AppTab::more), nullptr);
    h.tapItem(AppTab::more);
    EXPECT_NE(qobject_cast<more::MoreScreen*>(h.tab(AppTab::more)->topPage()), nullptr);
}

TEST(ShellTabs, KeepsATabsPagesWhileThePupilIsElsewhere) {
    ShellHarness h;
    h.tab(AppTab::home)->push(plainPage("unit"));
    h.tab(AppTab::home)->push(plainPage("lesson"));
    h.tapItem(AppTab::more);
    // The tabs count from 0 in the order home, library, more.
    EXPECT_EQ(h.shell->stack()->index(), 2);
    h.tapItem(AppTab::home);
    // The first page plus the two pushed ones; a depth of 1 would mean the tab had been built
    // anew.
    EXPECT_EQ(h.tab(AppTab::home)->depth(), 3);
    EXPECT_EQ(h.topRouteOf(AppTab::home), u"lesson");
    EXPECT_TRUE(h.tab(AppTab::home)->topPage()->isVisible());
}

TEST(ShellTabs, TheVisibleItemReturnsToTheFirstPageSilentlyAnotherClicksOnceAndSwitches) {
    ShellHarness h;
    h.tab(AppTab::home)->push(plainPage("unit"));
    h.tapItem(AppTab::home);
    // Going back to the first page drops the pushed one, so the depth goes from 2 to 1. The tab
    // index stays and no click is felt; the switch to library below gives exactly one.
    EXPECT_EQ(h.tab(AppTab::home)->depth(), 1);
    EXPECT_EQ(h.index(), 0);
    EXPECT_EQ(h.graph.haptics.clicks, 0);

    h.tapItem(AppTab::library);
    EXPECT_EQ(h.index(), 1);
    EXPECT_EQ(h.graph.haptics.clicks, 1);
    EXPECT_EQ(h.shell->stack()->index(), 1);
    EXPECT_TRUE(h.shell->navBar()->item(AppTab::library)->isSelected());
    EXPECT_FALSE(h.shell->navBar()->item(AppTab::home)->isSelected());
}

// Back, on each tab and depth. A page that handles the request itself (the onboarding stream
// step) counts as popped: the tab and the window stay.
TEST(ShellBack, ClosesAPageElseGoesHomeElseClosesTheWindow) {
    struct Case {
        const char* name;
        AppTab tab;
        bool pushPage, onboardingOnStreams;
        // depthAfter is the depth of the tab under test, not of the tab in front at the end: from
        // library's first page Back leads to home, index 0, and library still has depth 1.
        int indexAfter, depthAfter;
        bool windowOpen;
    };
    // In the first case Back pops one page, depth 2 to 1, and stays on library. In the last the
    // onboarding page leaves its stream step by itself, so depth 2 is kept.
    const Case cases[] = {
        {"library with a page", AppTab::library, true, false, 1, 1, true},
        {"library at its first page", AppTab::library, false, false, 0, 1, true},
        {"home at its first page", AppTab::home, false, false, 0, 1, false},
        {"onboarding on its stream step", AppTab::home, false, true, 0, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellHarness h;
        installOnboardingRoutes(h.graph.context->routes);
        h.graph.api->answer("years",
                            QList<models::SchoolYear>{test::study::schoolYear(1, "1AS", {11, 12})});
        // The home tab read the years when the shell was built.
        h.graph.container->invalidate(providers::yearsProvider);
        // Selecting the tab builds it, so tab(c.tab) is not null from here on. For home the index
        // does not change, but the settling still lets the years be read again.
        h.setIndex(static_cast<int>(c.tab));
        if (c.pushPage)
            h.tab(c.tab)->push(plainPage("unit"));
        onboarding::OnboardingYearScreen* screen = nullptr;
        if (c.onboardingOnStreams) {
            h.tab(c.tab)->push(ui::Routes::onboarding());
            h.graph.settle();
            screen = qobject_cast<onboarding::OnboardingYearScreen*>(h.tab(c.tab)->topPage());
            ASSERT_NE(screen, nullptr);
            screen->tapYear(1);
            QTest::mouseClick(screen->bottomButton(), Qt::LeftButton);
            ASSERT_TRUE(screen->onStreamStep());
        }
        h.shell->handleBack();
        h.graph.settle();
        EXPECT_EQ(h.index(), c.indexAfter);
        EXPECT_EQ(h.tab(c.tab)->depth(), c.depthAfter);
        EXPECT_EQ(h.window.isVisible(), c.windowOpen);
        if (screen) {
            EXPECT_FALSE(screen->onStreamStep());
        }
    }
}

TEST(ShellBack, APageOverTheShellClosesFirst) {
    StudyGraph graph;
    // Filled in when the root navigator builds its first page, so it may be used only after that.
    PhysicsShell* shell = nullptr;
    ui::PageNavigator root(*graph.context, &ui::rootNavigatorKey(),
                           ui::AppPage{QStringLiteral("shell"), [&shell](ui::ScreenContext& c) {
                                           shell = new PhysicsShell(c);
                                           return shell;
                                       }});
    root.resize(420, 800);
    root.show();
    graph.settle();
    shell->tabNavigator(AppTab::home)->push(plainPage("unit"));
    root.push(plainPage("quiz-player"));
    // Both the root and the home tab are two pages deep here. This Back takes the quiz page off
    // the root, 2 to 1, and leaves the tab at 2; the next takes the unit page off the tab and
    // leaves the root at 1.
    ui::systemBack(&root);
    EXPECT_EQ(root.depth(), 1);
    EXPECT_EQ(shell->tabNavigator(AppTab::home)->depth(), 2);
    // The shell refuses to leave the root and steps back inside itself.
    ui::systemBack(&root);
    EXPECT_EQ(root.depth(), 1);
    EXPECT_EQ(shell->tabNavigator(AppTab::home)->depth(), 1);
    // The more tab stands at its first page: with nothing left to pop in it, Back goes to home and
    // leaves the window open.
    graph.container->notifierHandle(ui::tabIndexProvider)->set(2);
    graph.settle();
    ui::systemBack(&root);
    graph.settle();
    EXPECT_EQ(graph.container->read(ui::tabIndexProvider), 0);
    EXPECT_TRUE(root.isVisible());
}

TEST(ShellBar, AHoldHidesTheBarAtOnceAndTheTabsTakeItsSpace) {
    ShellHarness h;
    const int tabsWithBar = h.shell->tabArea()->height();
    // Its address is the token of the hold; the value is not used. The release must name the same
    // address.
    int holder = 0;
    auto holds = h.graph.container->notifierHandle(ui::navBarHoldsProvider);
    holds->hold(&holder);
    h.graph.settle();
    EXPECT_FALSE(h.shell->navBar()->isVisible());
    EXPECT_EQ(h.shell->tabArea()->height(), h.shell->height());
    EXPECT_GT(h.shell->tabArea()->height(), tabsWithBar);
    holds->release(&holder);
    h.graph.settle();
    EXPECT_TRUE(h.shell->navBar()->isVisible());
    EXPECT_EQ(h.shell->tabArea()->height(), tabsWithBar);
}

TEST(ShellBar, OfflineTheBannerSitsAboveTheTabsWhichDropTheirTopInset) {
    ShellHarness h;
    // While online the top inset of 24 becomes the tab area's own margin. Offline the banner
    // stands above the tabs and the margin falls to 0, or the space would be left twice; when the
    // network is back it returns to 24.
    ui::setSafeAreaInsets(&h.window, QMargins(0, 24, 0, 0));
    h.graph.settle();
    EXPECT_EQ(h.shell->tabArea()->layout()->contentsMargins().top(), 24);
    EXPECT_FALSE(h.shell->offlineBanner()->isOffline());

    h.graph.container->notifierHandle(providers::networkStatusProvider)->report(false);
    h.graph.settle();
    EXPECT_TRUE(h.shell->offlineBanner()->isOffline());
    EXPECT_EQ(h.shell->tabArea()->layout()->contentsMargins().top(), 0);
    EXPECT_LE(h.shell->offlineBanner()->geometry().bottom(), h.shell->tabArea()->y());

    h.graph.container->notifierHandle(providers::networkStatusProvider)->report(true);
    h.graph.settle();
    EXPECT_EQ(h.shell->tabArea()->layout()->contentsMargins().top(), 24);
}

TEST(ShellBar, TheItemsAreNamedInTheLanguageOfTheMoment) {
    ShellHarness h;
    // The language is process-wide and is put back at the end. The loop uses EXPECT, which lets
    // the test go on, so that last line is reached after a failed check too.
    const QString before = l10n::Tr::language();
    for (const char* language : {"fr", "en", "ar"}) {
        l10n::Tr::setLanguage(QString::fromLatin1(language));
        ui::broadcastLanguageChange();
        for (const AppTab tab : {AppTab::home, AppTab::library, AppTab::more}) {
            const QString label = l10n::Tr::tr(QStringLiteral("shell.tab.") + ui::name(tab));
            EXPECT_EQ(h.shell->navBar()->item(tab)->accessibleName(), label) << language;
            EXPECT_EQ(h.shell->navBar()->item(tab)->toolTip(), label) << language;
        }
        EXPECT_EQ(h.shell->navBar()->accessibleName(), l10n::Tr::tr(u"shell.nav.semantics"));
    }
    l10n::Tr::setLanguage(before);
}

// The bar with the keyboard: Tab reaches the items in the order they stand on screen (right to
// left in Arabic), each shows the ring, Enter or Space selects it and the arrows stay in the bar.
TEST(ShellBar, KeysWalkTheItemsShowTheRingAndSelect) {
    for (const Qt::LayoutDirection dir : {Qt::RightToLeft, Qt::LeftToRight}) {
        SCOPED_TRACE(dir == Qt::RightToLeft ? "rtl" : "ltr");
        ShellHarness h;
        h.window.setLayoutDirection(dir);
        h.graph.settle();
        QApplication::setActiveWindow(&h.window);
        PhysicsNavBar* bar = h.shell->navBar();
        QWidget* home = bar->item(AppTab::home);
        QWidget* library = bar->item(AppTab::library);
        QWidget* more = bar->item(AppTab::more);
        home->setFocus(Qt::TabFocusReason);
        QTest::keyClick(home, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), library);
        // Reading order: the next item lies towards the line's end.
        EXPECT_EQ(library->x() > home->x(), dir == Qt::LeftToRight);

        EXPECT_TRUE(test::showsFocusRing(library));

        QTest::keyClick(library, Qt::Key_Return);
        h.graph.settle();
        EXPECT_EQ(h.index(), 1);
        const Qt::Key next = dir == Qt::LeftToRight ? Qt::Key_Right : Qt::Key_Left;
        QTest::keyClick(library, next);
        EXPECT_EQ(QApplication::focusWidget(), more);
        QTest::keyClick(more, next); // the bar's end: the focus stays
        EXPECT_EQ(QApplication::focusWidget(), more);
        // Enter chose library; Space is tried on another item, so each key has to change the
        // index: 0 to 1, then 1 to 2.
        QTest::keyClick(more, Qt::Key_Space);
        h.graph.settle();
        EXPECT_EQ(h.index(), 2);
    }
}

TEST(ShellBar, KeepsClearOfTheBottomInsetAndStaysWithinItsSize) {
    struct Case {
        int width, bottomInset;
        qreal barWidth, gapBelow;
    };
    // The bar leaves 16 on each side, so 420 gives 388, but it stops at 560: a width of 900 does
    // not give 868. The gap below is 12 without an inset; an inset of 20 gives 28, that is 20 plus
    // 8, not 20 plus 12.
    const Case cases[] = {
        {420, 0, 420 - 32, 12},
        {420, 20, 420 - 32, 28},
        {900, 0, 560, 12},
    };
    for (const Case& c : cases) {
        // One number names the case: 420 and 20 give 42020.
        SCOPED_TRACE(c.width * 100 + c.bottomInset);
        const NavBarState s =
            layoutNavBar(c.width, QMargins(0, 0, 0, c.bottomInset), Qt::LeftToRight);
        EXPECT_EQ(s.bar.width(), c.barWidth);
        EXPECT_EQ(s.bar.height(), 64);
        EXPECT_EQ(s.height - s.bar.bottom(), c.gapBelow);
        EXPECT_EQ(s.bar.center().x(), c.width / 2.0);
    }
    // Right to left, home is the rightmost item.
    const NavBarState rtl = layoutNavBar(420, {}, Qt::RightToLeft);
    // Items keep their tab order in the list, 0 for home and 2 for more, whichever way the bar is
    // laid out.
    EXPECT_GT(rtl.items[0].left(), rtl.items[2].left());

    ShellHarness h(QSize(900, 800));
    // With motion reduced the new height lands at once, so the live bar can be read without
    // stepping an animation.
    core::AppMotion::setUserReduced(true);
    ui::setSafeAreaInsets(&h.window, QMargins(0, 0, 0, 20));
    h.graph.settle();
    core::AppMotion::setUserReduced(false);
    const NavBarState live = h.shell->navBar()->state();
    EXPECT_EQ(live.bar.width(), 560);
    // 8 above the bar, its 64, and the 28 that an inset of 20 leaves below: 100 in all.
    EXPECT_EQ(h.shell->navBar()->height(), 8 + 64 + 28);
}

// With motion the indicator and the bar's height tween; reduced, both land at once.
TEST(ShellBar, ReducedMotionChangesItemsAndSizeWithoutAnimation) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        // Declared before the harness, so it is there when the shell starts an animation and
        // outlives the shell.
        ui::ManualAnimationDriver clock;
        ShellHarness h;
        core::AppMotion::setUserReduced(reduced);
        h.tapItem(AppTab::library);
        ui::setSafeAreaInsets(&h.window, QMargins(0, 0, 0, 20));
        clock.advanceBy(16);
        // Both values are read before the flag is put back, so the checks below see them as they
        // were after the 16 ms step.
        const qreal indicator = h.shell->navBar()->item(AppTab::library)->indicator();
        const int height = h.shell->navBar()->height();
        core::AppMotion::setUserReduced(false);
        if (reduced) {
            EXPECT_EQ(indicator, 1.0);
            EXPECT_EQ(height, 100);
        } else {
            // The step is too short for a tween to finish, so both values must still be on their
            // way; after 400 ms more they have to be at the end: 1.0 for the indicator and 100 for
            // the height, which is 8 + 64 + 28.
            EXPECT_LT(indicator, 1.0);
            EXPECT_LT(height, 100);
            clock.advanceBy(400);
            EXPECT_EQ(h.shell->navBar()->item(AppTab::library)->indicator(), 1.0);
            EXPECT_EQ(h.shell->navBar()->height(), 100);
        }
    }
}

TEST(ShellReminders, APlannerTapOpensThePlannerOnHomeAfterTheFrame) {
    struct Case {
        const char* payload;
        bool opens;
    };
    for (const Case& c :
         {Case{"planner:7", true}, Case{"planner:", false}, Case{"notes:7", false}}) {
        SCOPED_TRACE(c.payload);
        ShellHarness h;
        // Starts away from home, so that a tap that opens the planner has to switch the tab, 2 to
        // 0, and one that does not leaves 2.
        h.tapItem(AppTab::more);
        Q_EMIT h.graph.scheduler->taps(QString::fromLatin1(c.payload));
        h.graph.settle();
        EXPECT_EQ(h.index(), c.opens ? 0 : 2);
        // Switching the tab and pushing the page are two steps: before the frame is drawn home
        // still has just its first page, even for a valid payload. Drawing the frame brings the
        // planner page.
        EXPECT_EQ(h.tab(AppTab::home)->depth(), 1);
        h.graph.frames.drawFrame();
        h.graph.settle();
        EXPECT_EQ(h.topRouteOf(AppTab::home), c.opens ? u"planner" : u"home");
    }
}

TEST(ShellReminders, OnlyAPlannerPayloadWithAnIdNamesATask) {
    using providers::ReminderPayload;
    // What follows "planner:" is returned as text, so ids need not be numbers. An empty id,
    // another prefix, or a space before the prefix gives no id, as the payload is not trimmed
    // first.
    EXPECT_EQ(ReminderPayload::taskIdOf(QStringLiteral("planner:7")), u"7");
    EXPECT_EQ(ReminderPayload::taskIdOf(QStringLiteral("planner:k3x-1")), u"k3x-1");
    EXPECT_EQ(ReminderPayload::taskIdOf(QStringLiteral("planner:")), std::nullopt);
    EXPECT_EQ(ReminderPayload::taskIdOf(QStringLiteral("notes:7")), std::nullopt);
    EXPECT_EQ(ReminderPayload::taskIdOf(QStringLiteral(" planner:7")), std::nullopt);
}

} // namespace
} // namespace orva::features::shell
