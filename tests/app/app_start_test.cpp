// The entry point and the root application: the first-start wipe, the language and direction,
// reduced motion and the animated theme change.

#include "app_fixture.h"

#include "app/splash_screen.h"
#include "features/auth/login_screen.h"
#include "providers/settings_providers.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_host.h"

#include "ui/manual_animation_driver.h"

#include <QFile>

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

// Starts the whole app from a prepared local store and checks what the first screens show.
// Settings are written before start, because the checks are on how the app comes up with them;
// only the theme test changes a setting while the app runs. Each case builds its own harness, so
// nothing stored by one case reaches the next.
TEST(AppStart, OnlyAFirstStartClearsTheStoredSessionBeforeTheAppShows) {
    struct Case {
        const char* name;
        std::function<void(core::LocalStore&)> installed;
        bool cleared;
    };
    const QString key = QStringLiteral("app.installed");
    // Only a stored boolean true counts as installed. The text "true" and the number 1 are values
    // of another type under the same key, and they clear the session just as a missing key or
    // false does.
    const QList<Case> cases = {
        {"absent", [](core::LocalStore&) {}, true},
        {"false", [key](core::LocalStore& s) { runTask(s.setBool(key, false)); }, true},
        {"text", [key](core::LocalStore& s) { runTask(s.setString(key, QStringLiteral("true"))); },
         true},
        {"number", [key](core::LocalStore& s) { runTask(s.setInt(key, 1)); }, true},
        {"true", [key](core::LocalStore& s) { runTask(s.setBool(key, true)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness h;
        h.seedSession(onboardedPupil(), std::nullopt);
        c.installed(*h.base.store);
        std::optional<QString> tokenWhenShown = QStringLiteral("unchecked");
        h.start();
        // The root application exists only once the stores are ready.
        ASSERT_NE(h.app(), nullptr);
        // Whatever the key held before, a start leaves it as boolean true, so the next start keeps
        // the session.
        EXPECT_EQ(h.base.store->getBool(key), std::optional(true));
        EXPECT_EQ(h.storedToken().has_value(), !c.cleared);
        h.pastSplash();
        // A cleared session leads to the sign-in screen, a kept one to the signed-in scope. This
        // shows that the gate followed the wipe, not just that the token is gone.
        if (c.cleared)
            EXPECT_NE(qobject_cast<features::auth::LoginScreen*>(h.authScreen()), nullptr);
        else
            EXPECT_EQ(h.authScreen()->objectName(), QStringLiteral("SessionScope"));
    }
}

// The browser engine is loaded by the first web page, never with the app.
TEST(AppStart, TheSignInScreenShowsWithoutTheWebEngineInTheProcess) {
    AppHarness h;
    h.start();
    h.pastSplash();
    ASSERT_NE(qobject_cast<features::auth::LoginScreen*>(h.authScreen()), nullptr);
    // On Linux this lists the files mapped into the running process, shared libraries among them.
    // It covers the whole process, so an engine loaded by an earlier test in the same run would
    // show here too.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_FALSE(mapped.contains("libQt6WebEngineCore"));
    EXPECT_FALSE(mapped.contains("libQt6WebEngineWidgets"));
}

TEST(AppStart, OnlyArabicLaysTheAppOutRightToLeft) {
    for (const auto& [code, direction] :
         {std::pair{"ar", Qt::RightToLeft}, std::pair{"fr", Qt::LeftToRight},
          std::pair{"en", Qt::LeftToRight}}) {
        AppHarness h;
        runTask(
            h.base.store->setString(providers::settingsKeys::locale, QString::fromLatin1(code)));
        h.start();
        h.pastSplash();
        // The direction is checked on the application and on the screen inside it, since a screen
        // could set a direction of its own.
        EXPECT_EQ(h.app()->layoutDirection(), direction) << code;
        EXPECT_EQ(h.authScreen()->layoutDirection(), direction) << code;
        EXPECT_EQ(l10n::Tr::language(), QString::fromLatin1(code));
    }
}

TEST(AppStart, ReducedMotionBySettingOrPlatformStopsAnimations) {
    // Either source alone is enough to reduce motion: false and false animates, while true and
    // false or false and true does not.
    for (const auto& [setting, platform] :
         {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
        ui::AppMotion::setPlatformReduced(platform);
        AppHarness h;
        runTask(h.base.store->setBool(providers::settingsKeys::reduceMotion, setting));
        h.start();
        const bool reduced = setting || platform;
        EXPECT_EQ(h.app()->animationsDisabled(), reduced);
        EXPECT_EQ(ui::AppMotion::reducedOf(), reduced);
        // Looked up before the splash is passed, while its rail is still there to be asked.
        auto* splash = qobject_cast<SplashScreen*>(h.gateScreen());
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(splash->rail()->isAnimating(), !reduced);
    }
}

TEST(AppStart, ThemeModeChangesOver200MsUnlessMotionIsReduced) {
    for (const bool reduced : {false, true}) {
        // Declared before the harness, so it is there when the app starts its animations and
        // outlives the app at the end of each round. Time then moves only by the steps given
        // below.
        ui::ManualAnimationDriver driver;
        AppHarness h;
        runTask(h.base.store->setBool(providers::settingsKeys::reduceMotion, reduced));
        h.start();
        const QColor light = h.app()->themeHost().theme().colors.page;
        runTask(h.container()
                    .notifierHandle(providers::themeModeProvider)
                    ->set(providers::ThemeMode::dark));
        h.settle();
        const QColor dark = ui::AppTheme::dark({}).colors.page;
        driver.advanceBy(100);
        // At 100 of the 200 ms the colour has to lie between the two themes. With reduced motion
        // it is already the dark one, and that round ends there.
        const QColor halfway = h.app()->themeHost().theme().colors.page;
        if (reduced) {
            EXPECT_EQ(halfway, dark);
            continue;
        }
        EXPECT_NE(halfway, light);
        EXPECT_NE(halfway, dark);
        // The second 100 ms completes the 200, and the page colour has to equal the dark theme's
        // exactly.
        driver.advanceBy(100);
        EXPECT_EQ(h.app()->themeHost().theme().colors.page, dark);
    }
}

} // namespace
} // namespace orva::test::app
