// The start-up gate: the splash's minimum and maximum, the version check, the forced update
// over pushed pages, and the configuration re-check on a return to the foreground.

#include "app_fixture.h"

#include "app/gate_screens.h"
#include "app/splash_screen.h"
#include "providers/app_config_providers.h"
#include "ui/navigation/app_page.h"
#include "ui/navigation/placeholder_page.h"

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;

// Tells the splash apart from whatever else the gate shows by the widget's type. A null gate
// screen also reads as no splash, because qobject_cast passes null through.
bool showsSplash(const AppHarness& h) {
    return qobject_cast<SplashScreen*>(h.gateScreen()) != nullptr;
}

TEST(StartupGate, SplashLastsAtLeast900MsAndAtMostTheConfigurationTimeout) {
    {
        AppHarness h;
        // Setting this gate holds back the configuration's answer until setValue(), so the test
        // decides when it arrives.
        h.api->appConfigGate.emplace();
        h.start();
        h.advance(milliseconds(100));
        h.api->appConfigGate->setValue();
        h.settle();
        // The answer came at 100 ms, and 100 + 799 = 899 ms still shows the splash. One more
        // millisecond makes 900, so the minimum runs from the start and not from the answer.
        h.advance(milliseconds(799));
        EXPECT_TRUE(showsSplash(h));
        h.advance(milliseconds(1));
        EXPECT_NE(h.authGate(), nullptr);
    }
    {
        AppHarness h;
        h.api->appConfigGate.emplace(); // never answers
        h.start();
        // With no answer the splash holds through 2999 ms and gives way at 3000, so a silent
        // server cannot keep the app from opening.
        h.advance(milliseconds(2999));
        EXPECT_TRUE(showsSplash(h));
        h.advance(milliseconds(1));
        EXPECT_NE(h.authGate(), nullptr);
    }
}

TEST(StartupGate, OnlyAMinimumAboveTheRunningVersionForcesTheUpdate) {
    // The running version is 1.0.3. 1.0.4 is higher in the third number and 1.1 in the second, so
    // both force the update. A leading v and a +9 suffix do not raise 1.0.3, and text that holds
    // no version number, such as beta, forces nothing.
    for (const auto& [minimum, forced] :
         {std::pair{"1.0.3", false}, std::pair{"1.0.4", true}, std::pair{"1.1", true},
          std::pair{"v1.0.3+9", false}, std::pair{"", false}, std::pair{"beta", false}}) {
        // A new harness for each case, so that one minimum cannot carry over into the next start.
        AppHarness h;
        h.api->answer(QStringLiteral("appConfig"), configWith(QString::fromLatin1(minimum)));
        h.start();
        h.pastSplash();
        auto* update = qobject_cast<UpdateRequiredScreen*>(h.gateScreen());
        EXPECT_EQ(update != nullptr, forced) << minimum;
        EXPECT_EQ(h.authGate() != nullptr, !forced) << minimum;
        if (update) {
            EXPECT_EQ(update->input().currentVersion, QStringLiteral("1.0.3"));
            EXPECT_EQ(update->input().requiredVersion, QString::fromLatin1(minimum));
        }
    }
}

TEST(StartupGate, AnUpdateBecomingRequiredClosesPagesAfterTheFrameAndCannotBeLeft) {
    AppHarness h;
    h.start();
    h.pastSplash();
    // A takeover page over the gate gives depth 2, which is the page the forced update has to
    // close.
    h.navigator()->push(ui::AppPage{
        QStringLiteral("quiz-player"),
        [](ui::ScreenContext&) -> QWidget* { return new ui::PlaceholderPage("quiz", "quiz"); },
        ui::PushKind::takeover});
    h.settle();
    h.drawFrame();
    ASSERT_EQ(h.navigator()->depth(), 2);

    h.api->answer(QStringLiteral("appConfig"), configWith(QStringLiteral("1.0.4")));
    // The new answer has no effect until the provider is invalidated and asks again.
    h.container().invalidate(providers::appConfigProvider);
    h.settle();
    EXPECT_NE(qobject_cast<UpdateRequiredScreen*>(h.gateScreen()), nullptr);
    EXPECT_EQ(h.navigator()->depth(), 2); // not before the frame
    h.drawFrame();
    EXPECT_EQ(h.navigator()->depth(), 1);
    // At depth 1 the update screen is the root, and a back request must be refused there.
    EXPECT_FALSE(h.navigator()->maybePop());
    h.settle();
    EXPECT_NE(qobject_cast<UpdateRequiredScreen*>(h.gateScreen()), nullptr);
}

TEST(StartupGate, AReturnAfterTenMinutesFetchesTheConfigurationOnceAgain) {
    AppHarness h;
    h.start();
    h.pastSplash();
    ASSERT_EQ(h.calls(QStringLiteral("appConfig")), 1);
    // Minutes since start at each return, and the fetches counted after it.
    for (const auto& [at, fetches] : {std::pair{9, 1}, std::pair{10, 2}, std::pair{15, 2},
                                      std::pair{19, 2}, std::pair{20, 3}}) {
        // Times count from the start, not from the previous return. The fetch at 10 restarts the
        // ten minutes: 15 and 19 are 5 and 9 minutes after it and fetch nothing, while 20 is ten
        // after it and fetches again, although the last return was a minute before.
        h.base.clock.setNow(
            QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC).addSecs(at * 60).addMSecs(900));
        h.resume();
        EXPECT_EQ(h.calls(QStringLiteral("appConfig")), fetches) << at << " min";
    }
}

} // namespace
} // namespace orva::test::app
