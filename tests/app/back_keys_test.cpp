// The back keys on every kind of page of the running app: Alt+Left and the mouse's back
// button go back everywhere, and on a root do what the app's back action does there; Escape
// closes a sheet or dialog and pops a page, and leaves a root alone.

#include "app_fixture.h"

#include "app/session_scope.h"
#include "features/auth/login_screen.h"
#include "features/onboarding/onboarding_year_screen.h"
#include "features/shell/physics_shell.h"
#include "models/curriculum.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/section_header.h"
#include "ui/navigation/nav_state.h"
#include "ui/navigation/routes.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/modal_sheet.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace orva::test::app {
namespace {

using features::onboarding::OnboardingYearScreen;
using features::shell::PhysicsShell;
using ui::AppTab;

// Runs a table of starting places against three ways of going back and compares where the app is
// before and after. Each place is opened by a function on a fresh harness, and whereIs turns the
// visible state into a short text such as "startup home>unit 1 open". The table holds the text
// expected before the key, after Alt+Left or the mouse's back button, and after Escape. Comparing
// whole texts also catches a key that goes back in the wrong navigator or closes two things at
// once.
enum class BackKey { altLeft, mouseBack, escape };

// Used in the trace of a failing case. Escape leaves the switch and is named by the final return,
// which also gives the function a value on every path.
const char* keyName(BackKey key) {
    switch (key) {
    case BackKey::altLeft:
        return "Alt+Left";
    case BackKey::mouseBack:
        return "mouse back";
    case BackKey::escape:
        break;
    }
    return "Escape";
}

// Gives null when the gate shows something other than the signed-in scope, such as sign-in or
// onboarding, so whereIs can use it as a test.
PhysicsShell* shellOf(const AppHarness& h) {
    auto* scope = qobject_cast<SessionScope*>(h.authScreen());
    return scope ? scope->findChild<PhysicsShell*>() : nullptr;
}

// Where the pupil is: the root navigator's pages, the gate's screen (the shell's visible tab
// with its pages, or the onboarding step) and the open sheets and dialogs.
QString whereIs(const AppHarness& h) {
    // Checked first, because a back key on a root hides the window, and the navigators behind it
    // would still report their pages.
    if (!h.root->isVisible())
        return QStringLiteral("closed");
    QStringList parts{h.navigator()->routeNames().join(u'>')};
    QWidget* screen = h.authScreen();
    if (auto* onboarding = qobject_cast<OnboardingYearScreen*>(screen))
        parts << QString::fromLatin1(onboarding->onStreamStep() ? "streams" : "years");
    else if (qobject_cast<features::auth::LoginScreen*>(screen))
        parts << QStringLiteral("sign-in");
    else if (PhysicsShell* shell = shellOf(h))
        parts << shell->tabNavigator(static_cast<AppTab>(shell->currentIndex()))
                     ->routeNames()
                     .join(u'>');
    // Counts sheets and dialogs alike and adds nothing when none is open, so "startup home>unit"
    // also states that no sheet is left.
    if (const auto open = ui::ModalRoute::routesOf(h.root.get()); !open.isEmpty())
        parts << QStringLiteral("%1 open").arg(open.size());
    return parts.join(u' ');
}

void signedOut(AppHarness& h) {
    h.start();
    h.pastSplash();
}

void inShell(AppHarness& h) {
    h.seedSession(onboardedPupil());
    h.start();
    h.pastSplash();
}

// The years reply has to be set before the start, since a pupil without a year lands on the step
// that lists them.
void firstRun(AppHarness& h) {
    h.seedSession(pupilWithoutYear());
    h.api->answer(QStringLiteral("years"), QList<models::SchoolYear>{yearWithTwoStreams()});
    h.start();
    h.pastSplash();
}

// Pushes a bare widget as a page named "unit" and returns it once shown, so that a sheet or dialog
// can be opened from it. It needs the shell, so inShell has to run first.
QWidget* pushInHome(AppHarness& h) {
    ui::PageNavigator* home = ui::tabNavigatorKey(AppTab::home).navigator();
    home->push(ui::AppPage{QStringLiteral("unit"),
                           [](ui::ScreenContext&) -> QWidget* { return new QWidget; }});
    h.settle();
    return home->topPage();
}

// One starting place with the texts whereIs has to give. Escape has its own column because it
// differs on roots: the library tab goes home on Alt+Left but stays put on Escape.
struct BackCase {
    const char* name;
    std::function<void(AppHarness&)> open;
    const char* shown;     // before the key
    const char* afterBack; // after Alt+Left or the mouse's back button
    const char* afterEscape;
};

// Rows that need no further steps name the opening function itself; the others call it and then go
// on. The "closed" rows are the roots with nothing behind them, where going back closes the window
// and Escape leaves it open.
const BackCase backCases[] = {
    {"a page pushed in a tab",
     [](AppHarness& h) {
         inShell(h);
         pushInHome(h);
     },
     "startup home>unit", "startup home", "startup home"},
    {"an auth page pushed over sign-in",
     [](AppHarness& h) {
         signedOut(h);
         h.navigator()->push(ui::Routes::registration());
         h.settle();
     },
     "startup>register sign-in", "startup sign-in", "startup sign-in"},
    {"sign-in", signedOut, "startup sign-in", "closed", "startup sign-in"},
    {"the first-run year step", firstRun, "startup years", "closed", "startup years"},
    {"the first-run stream step",
     [](AppHarness& h) {
         firstRun(h);
         auto* screen = qobject_cast<OnboardingYearScreen*>(h.authScreen());
         // A year has to be picked before the bottom button leads to the stream step.
         screen->tapYear(1);
         QTest::mouseClick(screen->bottomButton(), Qt::LeftButton);
         h.settle();
     },
     "startup streams", "startup years", "startup years"},
    {"the library tab's first page",
     [](AppHarness& h) {
         inShell(h);
         h.container().notifierHandle(ui::tabIndexProvider)->set(1);
         h.settle();
     },
     "startup library", "startup home", "startup library"},
    {"the home tab's first page", inShell, "startup home", "closed", "startup home"},
    {"an open sheet",
     [](AppHarness& h) {
         inShell(h);
         auto* body = new QWidget;
         new QPushButton(QStringLiteral("ok"), body);
         ui::openSheet(pushInHome(h), body, false);
         h.settle();
     },
     "startup home>unit 1 open", "startup home>unit", "startup home>unit"},
    {"an open dialog",
     [](AppHarness& h) {
         inShell(h);
         ui::ConfirmDialogOptions ask;
         ask.title = QStringLiteral("Sure?");
         ask.confirmLabel = QStringLiteral("Yes");
         ui::openConfirmDialog(pushInHome(h), ask);
         h.settle();
     },
     "startup home>unit 1 open", "startup home>unit", "startup home>unit"},
};

// Sends the key as a user would and waits for the app to settle. Keys go to the focused widget, or
// to the window when nothing has focus, so they travel up through the same parents as real input.
void press(AppHarness& h, BackKey key) {
    QWidget* window = h.root.get();
    switch (key) {
    case BackKey::altLeft:
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                        Qt::Key_Left, Qt::AltModifier);
        break;
    case BackKey::mouseBack: {
        // The test call delivers straight to the widget it is given, so the child under the
        // window's centre is looked up and the point mapped into its coordinates. Only a press is
        // sent: going back must not wait for the release.
        const QPoint centre = window->rect().center();
        QWidget* under = window->childAt(centre);
        QWidget* target = under ? under : window;
        QTest::mousePress(target, Qt::BackButton, {}, target->mapFrom(window, centre));
        break;
    }
    case BackKey::escape:
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window,
                        Qt::Key_Escape);
        break;
    }
    h.settle();
}

TEST(BackKeys, GoBackOnEveryKindOfPage) {
    for (const BackCase& c : backCases) {
        for (BackKey key : {BackKey::altLeft, BackKey::mouseBack, BackKey::escape}) {
            SCOPED_TRACE(std::string(c.name) + ", " + keyName(key));
            // A new app for each pair of place and key, as some pairs close the window and others
            // change the pages.
            AppHarness h;
            c.open(h);
            // Without an active window no widget has the focus, and key handling that depends on
            // it would not run.
            QApplication::setActiveWindow(h.root.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(h.root.get()));
            // Confirms the starting place first, so a failure in opening it is not taken for a
            // failure of the key.
            ASSERT_EQ(whereIs(h).toStdString(), c.shown);
            press(h, key);
            EXPECT_EQ(whereIs(h).toStdString(),
                      key == BackKey::escape ? c.afterEscape : c.afterBack);
        }
    }
}

} // namespace
} // namespace orva::test::app
