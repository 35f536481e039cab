// The auth gate and the session scope: a change of session clears what was pushed, the
// first frame's reports, the language sync, the returns to the foreground and the update offer.

#include "app_fixture.h"

#include "app/auth_gate.h"
#include "app/gate_screens.h"
#include "app/session_scope.h"
#include "core/network/api_exception.h"
#include "core/storage/local_store.h"
#include "features/auth/login_screen.h"
#include "providers/app_config_providers.h"
#include "providers/home_providers.h"
#include "providers/network_status_notifier.h"
#include "providers/settings_providers.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/nav_state.h"
#include "ui/navigation/placeholder_page.h"
#include "ui/widgets/modal_route.h"

#include <QLocale>
#include <QPointer>

#include <gtest/gtest.h>

namespace orva::test::app {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

// Each test builds its own AppHarness, fills in the session, stored settings and fake API answers
// or failures, and only then calls start() and pastSplash(), so that the app meets them from its
// first request. From there time moves by hand: settle() lets pending work finish, drawFrame()
// stands for a frame, advance() moves the clock and resume() is a return to the foreground. Checks
// placed before and after drawFrame() pin which effects wait for a frame. Results are read back
// from the auth screen, the navigator's depth, provider values, the fake API's call records and
// the store. This cast gives null when another screen stands at the auth gate, so the tests also
// use it to ask whether a session is open.
SessionScope* scopeOf(const AppHarness& h) {
    return qobject_cast<SessionScope*>(h.authScreen());
}

// Puts a second page over the root, so the navigator's depth becomes 2. The push is of the
// takeover kind, and it settles before returning.
void pushTakeover(AppHarness& h) {
    h.navigator()->push(ui::AppPage{
        QStringLiteral("quiz-player"),
        [](ui::ScreenContext&) -> QWidget* { return new ui::PlaceholderPage("quiz", "quiz"); },
        ui::PushKind::takeover});
    h.settle();
}

// Each row runs in a fresh harness, so no session carries over: no user gives sign-in, a user
// without year and stream gives onboarding, a complete one gives the session scope.
TEST(AuthGate, ShowsSignInOnboardingOrTheShellBySessionAndProfile) {
    models::AppUser noYear = onboardedPupil();
    noYear.schoolYearId.reset();
    noYear.streamId.reset();
    for (const auto& [user, shown] : {std::pair{std::optional<models::AppUser>(), "LoginScreen"},
                                      std::pair{std::optional(noYear), "OnboardingYearScreen"},
                                      std::pair{std::optional(onboardedPupil()), "SessionScope"}}) {
        AppHarness h;
        if (user)
            h.seedSession(*user);
        h.start();
        h.pastSplash();
        ASSERT_NE(h.authScreen(), nullptr);
        const QString name = QString::fromLatin1(h.authScreen()->metaObject()->className());
        // className() includes the namespaces, hence the match on the ending; a screen may be
        // recognised by its object name instead.
        EXPECT_TRUE(h.authScreen()->objectName() == QLatin1String(shown) ||
                    name.endsWith(QLatin1String(shown)))
            << shown << " / " << name.toStdString();
    }
}

// The screens follow a new language themselves: what the pupil typed or chose stays.
TEST(AuthGate, TheGatesKeepTheirScreenAcrossALanguageChange) {
    // Sets the language through the provider and runs the task to its end, then settles so that
    // the open screens have taken the change before anything is compared.
    const auto toFrench = [](AppHarness& h) {
        runTask(
            h.container().notifierHandle(providers::localeProvider)->set(QLocale(QLocale::French)));
        h.settle();
    };
    {
        AppHarness h;
        models::AppConfigData config;
        config.maintenance.active = true;
        h.api->answer(QStringLiteral("appConfig"), config);
        h.start();
        h.pastSplash();
        // The QPointer turns null if the screen is destroyed, so a rebuilt screen cannot pass for
        // the old one even at the same address.
        const QPointer<MaintenanceScreen> shown = qobject_cast<MaintenanceScreen*>(h.gateScreen());
        ASSERT_NE(shown, nullptr);
        // Kept from before the switch: the later inequality proves that the text really changed,
        // which the comparison with tr() alone would not if both languages shared a text.
        const QString arabic = shown->shownMessage();
        toFrench(h);
        EXPECT_EQ(h.gateScreen(), shown.data());
        EXPECT_EQ(shown->shownMessage(), l10n::Tr::tr(u"startup.maintenance.message"));
        EXPECT_NE(shown->shownMessage(), arabic);
    }
    {
        AppHarness h;
        h.start();
        h.pastSplash();
        const QPointer<QWidget> login = h.authScreen();
        ASSERT_NE(qobject_cast<features::auth::LoginScreen*>(login), nullptr);
        toFrench(h);
        EXPECT_EQ(h.authScreen(), login.data());
    }
}

TEST(AuthGate, SigningOutLeavesOnlySignInAndTheNextSessionStartsOnHome) {
    AppHarness h;
    h.seedSession(onboardedPupil());
    h.start();
    h.pastSplash();
    ASSERT_NE(scopeOf(h), nullptr);
    h.drawFrame();
    // Leaves traces that differ from a new session's state: tab 2, a hold on the navigation bar
    // and a pushed page. Without them the checks for tab 0 and a visible bar at the end would
    // prove nothing.
    h.container().notifierHandle(ui::tabIndexProvider)->set(2);
    int holder = 0;
    h.container().notifierHandle(ui::navBarHoldsProvider)->hold(&holder);
    pushTakeover(h);
    h.settle();
    // Confirms that the bar is hidden while the old session lasts, so finding it shown later means
    // it was reset.
    ASSERT_TRUE(h.container().read(ui::navBarHiddenProvider));

    runTask(h.container().notifierHandle(providers::authProvider)->signOut());
    h.settle();
    // Root and takeover are both still there although sign-out has finished and settled; the next
    // frame brings the depth to 1.
    EXPECT_EQ(h.navigator()->depth(), 2); // after the frame, not during it
    h.drawFrame();
    EXPECT_EQ(h.navigator()->depth(), 1);
    EXPECT_NE(qobject_cast<features::auth::LoginScreen*>(h.authScreen()), nullptr);

    h.api->answer(QStringLiteral("login"),
                  models::AuthResult{QStringLiteral("t"), onboardedPupil(), false, false});
    runTask(h.container()
                .notifierHandle(providers::authProvider)
                ->login(QStringLiteral("a@b.co"), QStringLiteral("secret1")));
    h.settle();
    h.drawFrame();
    EXPECT_NE(scopeOf(h), nullptr);
    EXPECT_EQ(h.container().read(ui::tabIndexProvider), 0);
    EXPECT_FALSE(h.container().read(ui::navBarHiddenProvider));
}

TEST(AuthGate, ASessionThatCannotBeBuiltShowsTheErrorScreenAndRetries) {
    AppHarness h;
    h.seedSession(models::AppUser{}); // a token without a readable user: "me" is asked
    h.api->failures.insert(QStringLiteral("me"), core::ApiException(core::ApiErrorCode::network));
    h.start();
    h.pastSplash();
    auto* error = qobject_cast<SessionErrorScreen*>(h.authScreen());
    ASSERT_NE(error, nullptr);
    // The failure has to go before the click, since the retry asks for "me" again and would
    // otherwise end on the error screen once more.
    h.api->failures.remove(QStringLiteral("me"));
    h.api->answer(QStringLiteral("me"), onboardedPupil());
    error->errorView()->button()->click();
    h.settle();
    EXPECT_NE(scopeOf(h), nullptr);
}

TEST(SessionScope, ASessionRestoredOfflineReportsOfflineAfterTheFirstFrame) {
    AppHarness h;
    h.seedSession(onboardedPupil());
    h.api->failures.insert(QStringLiteral("me"), core::ApiException(core::ApiErrorCode::network));
    h.start();
    h.pastSplash();
    ASSERT_NE(scopeOf(h), nullptr);
    auto network = h.container().notifierHandle(providers::networkStatusProvider);
    // The failed "me" is already known here, yet the status still says online until a frame is
    // drawn.
    EXPECT_TRUE(network->state().online);
    h.drawFrame();
    EXPECT_FALSE(network->state().online);
}

TEST(SessionScope, TheProfileTakesTheInterfaceLanguageRetriedOnTheNextFirstFrame) {
    AppHarness h;
    // The stored interface language is French while the profile says Arabic; this difference is
    // what makes the scope send an update.
    runTask(h.base.store->setString(providers::settingsKeys::locale, QStringLiteral("fr")));
    h.seedSession(onboardedPupil(QStringLiteral("ar")));
    h.api->failures.insert(QStringLiteral("updateMe"),
                           core::ApiException(core::ApiErrorCode::network));
    h.start();
    h.pastSplash();
    EXPECT_TRUE(h.api->localesSent.isEmpty());
    h.drawFrame();
    EXPECT_EQ(h.api->localesSent, QStringList{QStringLiteral("fr")});
    // The first attempt failed, but a further frame in the same scope does not repeat it: the
    // count stays at 1.
    h.drawFrame();
    EXPECT_EQ(h.api->localesSent.size(), 1);

    // The next session scope tries once more, and succeeds.
    h.api->failures.remove(QStringLiteral("updateMe"));
    h.api->answer(QStringLiteral("updateMe"), onboardedPupil(QStringLiteral("fr")));
    h.signInAgain(onboardedPupil(QStringLiteral("ar")));
    EXPECT_EQ(h.api->localesSent, (QStringList{QStringLiteral("fr"), QStringLiteral("fr")}));
}

TEST(SessionScope, AReturnReloadsHomeOnlyWhenItIsOlderThanTenMinutes) {
    // One row is one return: whether home loaded at first, how long the app was away, and the
    // total of home requests expected. After 5 minutes the total stays 1, after 11 it becomes 2.
    // When the first load failed, that failed request is the one counted, and the return adds none
    // even after 11 minutes.
    struct Case {
        bool loaded;
        minutes away;
        int homeLoads;
    };
    for (const Case& c :
         {Case{true, minutes(5), 1}, Case{true, minutes(11), 2}, Case{false, minutes(11), 1}}) {
        AppHarness h;
        h.seedSession(onboardedPupil());
        if (!c.loaded)
            h.api->failures.insert(QStringLiteral("home"),
                                   core::ApiException(core::ApiErrorCode::network));
        h.start();
        h.pastSplash();
        ASSERT_NE(scopeOf(h), nullptr);
        // What the home tab does: it watches home.
        auto watching = h.container().listen(providers::homeProvider,
                                             [](const state::AsyncValue<models::HomeData>&) {});
        h.settle();
        h.drawFrame();
        h.advance(c.away);
        h.resume();
        EXPECT_EQ(h.calls(QStringLiteral("home")), c.homeLoads)
            << c.loaded << " " << c.away.count();
    }
}

TEST(SessionScope, ReturnsWithin30SecondsReloadTheSubjectsOnce) {
    AppHarness h;
    h.seedSession(onboardedPupil());
    h.start();
    h.pastSplash();
    h.drawFrame();
    h.advance(seconds(60));
    // Counted after start-up, so the loads made there do not matter.
    const int before = h.calls(QStringLiteral("mySubjects"));
    h.resume();
    h.advance(seconds(10));
    h.resume();
    EXPECT_EQ(h.calls(QStringLiteral("mySubjects")), before + 1);
    // Now 40 seconds after the return that reloaded and 30 after the one that did not, so the
    // subjects load again.
    h.advance(seconds(30));
    h.resume();
    EXPECT_EQ(h.calls(QStringLiteral("mySubjects")), before + 2);
}

// --- the optional update offer ---

struct OfferHarness : AppHarness {
    // Null for latest or store leaves that part out of the config. The answer is set before
    // start(), and the frame comes last, as the offer is looked for only after it.
    void startWith(std::optional<QString> latest, std::optional<QString> store) {
        seedSession(onboardedPupil());
        api->answer(QStringLiteral("appConfig"),
                    configWith(QStringLiteral("1.0.0"), std::move(latest), std::move(store)));
        start();
        pastSplash();
        drawFrame();
    }
    // Looked up anew at each call, so a closed dialog is not held on to; it counts every modal
    // route of the window, not just the offer.
    QList<ui::ModalRoute*> dialogs() const { return ui::ModalRoute::routesOf(app()->window()); }
    // The flag is kept per version; one never written reads as false.
    bool seen(const char* version) const {
        return base.store->getBool(core::StoreKeys::softUpdateSeen(QString::fromLatin1(version)))
            .value_or(false);
    }
    // Signs the same pupil in again, so only the session scope is new and the stored flags remain.
    void newScope() { signInAgain(onboardedPupil()); }
};

TEST(UpdateOffer, OfferedOncePerLatestVersion) {
    OfferHarness h;
    h.startWith(QStringLiteral("1.0.4"), QStringLiteral("https://store.example/app"));
    // Written by the time the dialog shows: the offer counts as made.
    ASSERT_EQ(h.dialogs().size(), 1);
    EXPECT_TRUE(h.seen("1.0.4"));
    // Another trigger while it is open offers nothing more.
    h.container().invalidate(providers::appConfigProvider);
    h.settle();
    EXPECT_EQ(h.dialogs().size(), 1);

    h.dialogs().first()->close(false); // "common.later"
    h.settle();
    h.newScope();
    // The new scope meets 1.0.4 again, but its flag is set, so no dialog opens.
    EXPECT_TRUE(h.dialogs().isEmpty());

    h.api->answer(QStringLiteral("appConfig"),
                  configWith(QStringLiteral("1.0.0"), QStringLiteral("1.0.5"),
                             QStringLiteral("https://store.example/app")));
    // Makes the app read the config again. The dialog is counted only after the new scope as well,
    // so the test does not fix which of the two brings the offer for 1.0.5.
    h.container().invalidate(providers::appConfigProvider);
    h.settle();
    h.newScope();
    EXPECT_EQ(h.dialogs().size(), 1);
    EXPECT_TRUE(h.seen("1.0.5"));
}

TEST(UpdateOffer, WithoutAStoreAddressNothingIsOfferedOrWritten) {
    OfferHarness h;
    h.startWith(QStringLiteral("1.0.4"), std::nullopt);
    EXPECT_TRUE(h.dialogs().isEmpty());
    // The flag stays unset, so 1.0.4 is not used up by an offer that was never shown.
    EXPECT_FALSE(h.seen("1.0.4"));
}

} // namespace
} // namespace orva::test::app
