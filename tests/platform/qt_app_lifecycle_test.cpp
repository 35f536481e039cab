// The Qt-backed lifecycle follows the top-level windows.
#include "platform/lifecycle/qt_app_lifecycle.h"

#include <QCoreApplication>
#include <QWindow>

#include <gtest/gtest.h>

using orva::core::AppLifecycleState;
using orva::platform::QtAppLifecycle;

namespace {

// Handling one event can post further ones, so a few passes let the follow-up window events arrive
// before the state is checked.
void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST(QtAppLifecycleTest, FollowsWindowsFromFirstShowToClose) {
    QtAppLifecycle lifecycle;
    EXPECT_FALSE(lifecycle.state()); // nothing shown yet

    QWindow window;
    window.resize(200, 100);
    window.show();
    settle();
    ASSERT_TRUE(lifecycle.state());
    // Whether a newly shown window also gets the focus depends on the platform, so both visible
    // states are accepted.
    EXPECT_TRUE(*lifecycle.state() == AppLifecycleState::resumed ||
                *lifecycle.state() == AppLifecycleState::inactive);

    window.showMinimized();
    settle();
    EXPECT_EQ(lifecycle.state(), AppLifecycleState::hidden);

    window.hide();
    settle();
    // A minimised window still counts as hidden; with no window shown, the state is detached.
    EXPECT_EQ(lifecycle.state(), AppLifecycleState::detached);
}

} // namespace
