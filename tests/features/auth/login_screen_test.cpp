// The sign-in screen and its Google section, driven as the pupil would: which ways in show,
// what is sent, the rate-limit hold, and where the forgotten-password link goes.

#include "sign_in_fixture.h"

#include "core/network/api_exception.h"
#include "core/run_task.h"
#include "features/auth/login_screen.h"
#include "features/auth/widgets/auth_fields.h"
#include "features/auth/widgets/device_accounts_section.h"
#include "features/auth/widgets/device_profile_sheet.h"
#include "features/auth/widgets/google_auth_section.h"
#include "features/auth/widgets/google_sign_in_button.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "providers/auth_notifier.h"
#include "providers/device_accounts_notifier.h"
#include "ui/kit/auth_error_banner.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/section_header.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/placeholder_page.h"
#include "ui/widgets/snack_bar_host.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace orva::features::auth {
namespace {

using l10n::Tr;
using test::signin::signInConfig;
using test::signin::SignInGraph;

// The screen as the first page of a navigator, in a window of its own.
struct LoginHarness {
    // Declared before the navigator so that it is destroyed after it: the navigator is built on
    // the graph's context and must not outlive it.
    SignInGraph graph;
    std::unique_ptr<ui::PageNavigator> navigator;
    // Not owned. The page builder in the constructor fills it in, and it stays null until that
    // builder has run.
    LoginScreen* screen = nullptr;

    // By default the e-mail form and the device button are both switched on and the platform has
    // no Google sign-in, so a test that wants Google must pass true as the second argument.
    explicit LoginHarness(std::optional<models::AppConfigData> config = signInConfig(true, true),
                          bool googlePlatform = false)
        : graph(std::move(config), googlePlatform) {
        // The page builder captures this, so a harness has to stay at the address where it was
        // constructed. Each test keeps it as a local.
        navigator = std::make_unique<ui::PageNavigator>(
            *graph.context, nullptr,
            ui::AppPage{QStringLiteral("login"), [this](ui::ScreenContext& c) -> QWidget* {
                            screen = new LoginScreen(c);
                            return screen;
                        }});
        navigator->resize(420, 1400);
        navigator->show();
        graph.settle();
    }
    // Asks whether the widget would show if the screen did, so a hidden parent between the two
    // counts as hidden. A null widget gives false, which means a false result alone does not prove
    // that the widget exists.
    bool shows(QWidget* w) const { return w && w->isVisibleTo(screen); }
    // The widget must lie inside the screen's content, as mapTo needs an ancestor. All positions
    // share that origin, and a smaller value means higher on the page.
    int yOf(QWidget* w) const { return w->mapTo(screen->content(), QPoint(0, 0)).y(); }
    int calls(const QString& op) const {
        return static_cast<int>(graph.api->calls.filter(op + QLatin1Char('(')).size());
    }
};

TEST(LoginScreenLayout, ShowsOnlyTheWaysInTheConfigurationSwitchesOn) {
    {
        // The platform does offer Google here, so the hidden Google section is the work of the
        // configuration alone.
        LoginHarness h(signInConfig(false, false, false), true);
        EXPECT_TRUE(h.shows(h.screen->unavailableNote()));
        EXPECT_FALSE(h.shows(h.screen->submitButton()));
        EXPECT_FALSE(h.shows(h.screen->deviceButton()));
        EXPECT_FALSE(h.shows(h.screen->googleSection()));
    }
    {
        // With the form as the only way in, the divider has nothing to separate and must go too.
        LoginHarness h(signInConfig(true, false));
        EXPECT_FALSE(h.shows(h.screen->divider()));
        EXPECT_FALSE(h.shows(h.screen->unavailableNote()));
        EXPECT_TRUE(h.shows(h.screen->submitButton()));
    }
    {
        LoginHarness h(signInConfig(true, true));
        // The order checks below mean something only for a divider that is laid out, so the case
        // stops here if it is hidden.
        ASSERT_TRUE(h.shows(h.screen->divider()));
        EXPECT_LT(h.yOf(h.screen->deviceButton()), h.yOf(h.screen->divider()));
        EXPECT_LT(h.yOf(h.screen->divider()), h.yOf(h.screen->emailField()));
    }
}

TEST(LoginScreenLayout, RememberedAccountsNeedEmailOrGoogle) {
    // Google stays out through the harness default. Without the e-mail form only the device button
    // is left, and then the remembered account must not be listed.
    for (const bool email : {false, true}) {
        LoginHarness h(signInConfig(email, true));
        // The account is recorded after the screen was built, so the section has to follow a
        // change in the provider and not just read it once.
        test::runTask(h.graph.container->notifierHandle(providers::deviceAccountsProvider)
                          ->record(test::auth::pupil(3), false));
        h.graph.settle();
        EXPECT_EQ(h.shows(h.screen->accountsSection()), email) << email;
    }
}

TEST(LoginScreenLayout, TheBannerLeavesTheSideMarginsWhereTheyWere) {
    // One message fits on a line and the other has to wrap, so a column whose width followed the
    // banner's text would fail on one of them.
    for (const char* message : {"Short.", "A much longer message from the service that will have "
                                          "to wrap over several lines of the banner."}) {
        LoginHarness h;
        const QRect before = h.screen->content()->geometry();
        // Failures are stored under the operation's name, so only the device sign-in is refused.
        h.graph.api->failures.insert(QStringLiteral("loginWithDevice"),
                                     core::ApiException(core::ApiErrorCode::accountDisabled,
                                                        {.message = QString::fromUtf8(message)}));
        h.screen->deviceButton()->click();
        h.graph.settle();
        // Showing the banner posts layout requests. They must be delivered before the geometry is
        // read, or the old values would be compared with themselves.
        QCoreApplication::processEvents();
        ASSERT_TRUE(h.shows(h.screen->banner()));
        // Left edge and width together fix the right edge as well. The height is left free, since
        // the banner needs room.
        EXPECT_EQ(h.screen->content()->geometry().left(), before.left()) << message;
        EXPECT_EQ(h.screen->content()->width(), before.width()) << message;
    }
}

TEST(LoginScreenBehaviour, PasswordIsRequiredAndSentAsTypedWithATrimmedAddress) {
    LoginHarness h;
    QTest::keyClicks(h.screen->emailField()->edit(), QStringLiteral("  a@b.co "));
    // The password is still empty, so the form must stop at its own check: the error appears under
    // the field and no login call is logged.
    h.screen->submit();
    h.graph.settle();
    EXPECT_EQ(h.screen->passwordField()->field()->errorText()->text(),
              Tr::tr(u"widgets.validation.required"));
    EXPECT_EQ(h.calls(QStringLiteral("login")), 0);

    // Three spaces are a password like any other. The log must show the address without its outer
    // spaces, then the comma and all three spaces of the password.
    QTest::keyClicks(h.screen->passwordField()->edit(), QStringLiteral("   "));
    h.screen->submit();
    h.graph.settle();
    EXPECT_TRUE(h.graph.api->calls.contains(QStringLiteral("login(a@b.co,   )")))
        << h.graph.api->calls.join(QLatin1Char(' ')).toStdString();
}

TEST(LoginScreenBehaviour, ForgottenPasswordGetsTheTrimmedAddressOrNone) {
    // Nothing installed: the route's placeholder shows what it was opened with.
    for (const auto& [typed, expected] :
         {std::pair{QStringLiteral(" a@b.co "), QStringLiteral("a@b.co")},
          std::pair{QStringLiteral("   "), QStringLiteral("none")}}) {
        LoginHarness h;
        QTest::keyClicks(h.screen->emailField()->edit(), typed);
        h.screen->forgotButton()->click();
        h.graph.settle();
        ASSERT_EQ(h.navigator->routeNames().last(), QStringLiteral("forgot-password"));
        // The cast gives null when some other page is on top, and the assertion after it stops the
        // test before that pointer is used.
        auto* page = qobject_cast<ui::PlaceholderPage*>(h.navigator->topPage());
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->details().contains(expected)) << page->details().toStdString();
        // The check above would also pass for an untrimmed address, because that contains the
        // trimmed one. Looking for the trailing space rules this out.
        EXPECT_FALSE(page->details().contains(QStringLiteral("a@b.co ")));
    }
}

TEST(LoginScreenBehaviour, ARateLimitHoldsBothWaysInForItsWholeWait) {
    LoginHarness h;
    h.graph.api->failures.insert(QStringLiteral("login"),
                                 core::ApiException(core::ApiErrorCode::tooManyRequests,
                                                    {.retryAfter = std::chrono::seconds(30)}));
    QTest::keyClicks(h.screen->emailField()->edit(), QStringLiteral("a@b.co"));
    QTest::keyClicks(h.screen->passwordField()->edit(), QStringLiteral("secret1"));
    h.screen->submit();
    h.graph.settle();
    EXPECT_TRUE(h.shows(h.screen->banner()));
    // The clock is moved by hand, so nothing really waits. After 29 of the 30 seconds the hold
    // must still stand, also for the device button, though it was the password form that was
    // refused.
    h.graph.base.clock.advance(std::chrono::seconds(29));
    EXPECT_FALSE(h.screen->submitButton()->isEnabled());
    EXPECT_FALSE(h.screen->deviceButton()->isEnabled());
    // The thirtieth second ends the hold. Nothing is settled or clicked afterwards, so the banner
    // and both buttons must change while the clock advances.
    h.graph.base.clock.advance(std::chrono::seconds(1));
    EXPECT_FALSE(h.shows(h.screen->banner()));
    EXPECT_TRUE(h.screen->submitButton()->isEnabled());
    EXPECT_TRUE(h.screen->deviceButton()->isEnabled());
}

TEST(LoginScreenBehaviour, ADeviceWithoutProfileOpensTheSheetOtherRefusalsTheBanner) {
    {
        LoginHarness h;
        // A validation failure on the name field is the one refusal here that the pupil can answer
        // by filling something in, so it leads to the sheet.
        h.graph.api->failures.insert(
            QStringLiteral("loginWithDevice"),
            core::ApiException(core::ApiErrorCode::validationFailed,
                               {.fieldErrors = {{QStringLiteral("name"), {QStringLiteral("x")}}}}));
        h.screen->deviceButton()->click();
        h.graph.settle();
        // Searched from the window downwards, so the sheet is found wherever in the window it is
        // attached.
        EXPECT_NE(h.navigator->window()->findChild<DeviceProfileSheet*>(), nullptr);
        EXPECT_FALSE(h.shows(h.screen->banner()));
    }
    {
        LoginHarness h;
        h.graph.api->failures.insert(QStringLiteral("loginWithDevice"),
                                     core::ApiException(core::ApiErrorCode::accountDisabled));
        // This refusal names no field, so it goes to the banner. It carries no wait either, which
        // is why the button must be usable again at once.
        h.screen->deviceButton()->click();
        h.graph.settle();
        EXPECT_EQ(h.navigator->window()->findChild<DeviceProfileSheet*>(), nullptr);
        ASSERT_TRUE(h.shows(h.screen->banner()));
        EXPECT_EQ(h.screen->banner()->visibleText(), Tr::tr(u"errors.account_disabled"));
        EXPECT_TRUE(h.screen->deviceButton()->isEnabled());
    }
}

TEST(LoginScreenBehaviour, PickingAnEmailAccountFillsTheFormAndSendsNothing) {
    LoginHarness h;
    test::runTask(h.graph.container->notifierHandle(providers::deviceAccountsProvider)
                      ->record(test::auth::pupil(3), false));
    h.graph.settle();
    // A password typed earlier may belong to another account, so picking a row has to clear it and
    // not only replace the address.
    QTest::keyClicks(h.screen->passwordField()->edit(), QStringLiteral("old"));
    const QString email = test::auth::pupil(3).email;
    QWidget* row = h.screen->accountsSection()->rowOf(email);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(h.screen->emailField()->edit()->text(), email);
    EXPECT_TRUE(h.screen->passwordField()->edit()->text().isEmpty());
    EXPECT_TRUE(h.screen->passwordField()->edit()->hasFocus());
    // No bracket in the filter this time: it also catches the device and Google sign-ins, whose
    // names begin with the same word.
    EXPECT_TRUE(h.graph.api->calls.filter(QStringLiteral("login")).isEmpty());

    // This was the only remembered account, so removing it must hide the whole section and not
    // leave an empty list.
    qobject_cast<QAbstractButton*>(h.screen->accountsSection()->removeButtonOf(email))->click();
    h.graph.settle();
    EXPECT_FALSE(h.shows(h.screen->accountsSection()));
}

TEST(LoginScreenBehaviour, ARenamedPupilIsListedUnderTheNewName) {
    LoginHarness h;
    auto auth = h.graph.container->notifierHandle(providers::authProvider);
    // Lets the provider finish its first load, so that the login below starts from a settled state
    // and is not mixed up with it.
    test::runTask(h.graph.container->future(providers::authProvider).task());
    h.graph.api->answer("login", test::auth::authResult(3));
    test::runTask(auth->login(QStringLiteral("a@b.co"), QStringLiteral("secret12")));
    h.graph.settle();
    // The rename keeps the e-mail, so the same key finds the row before and after it.
    const QString email = test::auth::pupil(3).email;
    // The accessible name joins name and e-mail in one translated string, so a single comparison
    // covers both.
    const auto listedAs = [&](const QString& name) {
        return Tr::tr(u"auth.accounts.semantics",
                      {{QStringLiteral("name"), name}, {QStringLiteral("email"), email}});
    };
    ASSERT_NE(h.screen->accountsSection()->rowOf(email), nullptr);
    EXPECT_EQ(h.screen->accountsSection()->rowOf(email)->accessibleName(),
              listedAs(test::auth::pupil(3).name));

    h.graph.api->answer("updateMe", test::auth::pupil(3, QStringLiteral("Sara B")));
    models::UpdateMeRequest change;
    change.name = QStringLiteral("Sara B");
    test::runTask(auth->updateProfile(change));
    h.graph.settle();
    ASSERT_NE(h.screen->accountsSection()->rowOf(email), nullptr);
    // The row is looked up again and no pointer is kept from before, since a changed list may have
    // built new rows.
    EXPECT_EQ(h.screen->accountsSection()->rowOf(email)->accessibleName(),
              listedAs(QStringLiteral("Sara B")));
}

// --- the Google section ------------------------------------------------------------------

TEST(GoogleSection, NotConfiguredIsReportedWithoutAskingGoogle) {
    SignInGraph graph(signInConfig(true, true), true);
    // Set by hand before the section exists. The platform and configuration still allow Google, so
    // the refusal can come only from this flag.
    graph.container->notifierHandle(googleSignInSuppressedProvider)->set(true);
    std::exception_ptr reported;
    GoogleAuthSection section(*graph.container, {}, [&](std::exception_ptr e) { reported = e; });
    graph.settle();
    section.button()->click();
    graph.settle();
    EXPECT_EQ(l10n::errorText(reported), Tr::tr(u"errors.google_not_configured"));
    EXPECT_EQ(graph.base.google->signIns, 0);
}

TEST(GoogleSection, AServiceWithoutGoogleSwitchesItOffForTheRun) {
    SignInGraph graph(signInConfig(true, true), true);
    // With a credential ready, the Google step succeeds and the refusal comes from the service
    // afterwards.
    graph.base.google->credential = data::GoogleCredential{QStringLiteral("id-token")};
    graph.api->failures.insert(QStringLiteral("loginWithGoogle"),
                               core::ApiException(core::ApiErrorCode::googleNotConfigured));
    std::exception_ptr reported;
    QList<bool> busy;
    GoogleAuthSection section(
        *graph.container, [&](bool b) { busy << b; }, [&](std::exception_ptr e) { reported = e; });
    graph.settle();
    section.button()->click();
    graph.settle();
    EXPECT_TRUE(reported);
    // The exact pair matters: busy must also end after a failure, and be reported once each way,
    // or a screen holding its buttons meanwhile would stay locked.
    EXPECT_EQ(busy, QList<bool>({true, false}));
    // The flag lives in the container and not in the section, so a section built later in the same
    // run finds it set.
    EXPECT_TRUE(graph.container->read(googleSignInSuppressedProvider));
}

TEST(GoogleSection, OnlyALinkedAnswerIsAnnounced) {
    for (const bool linked : {true, false}) {
        SignInGraph graph(signInConfig(true, true), true);
        graph.base.google->credential = data::GoogleCredential{QStringLiteral("id-token")};
        auto result = test::auth::authResult(5);
        result.linked = linked;
        graph.api->answer(QStringLiteral("loginWithGoogle"), result);
        QWidget window;
        // The window owns the section and deletes it. Both callbacks are left empty, so the
        // section must work without them.
        auto* section = new GoogleAuthSection(*graph.container, {}, {}, &window);
        window.resize(400, 300);
        window.show();
        ui::SnackBarHost* snacks = ui::SnackBarHost::of(&window);
        graph.settle();
        section->button()->click();
        graph.settle();
        // Both rounds sign in successfully and differ only in the linked flag. An empty text means
        // that nothing was announced.
        EXPECT_EQ(snacks->currentText(), linked ? Tr::tr(u"auth.google.linked") : QString());
    }
}

} // namespace
} // namespace orva::features::auth
