// The shared sign-in kit: reset-code waits, the consent links, the
// Google status, the code boxes and the resend countdown.

#include "core/network/api_exception.h"
#include "core/run_task.h"
#include "core/time/manual_clock.h"
#include "data/google/google_auth_gateway.h"
#include "features/auth/auth_ui_state.h"
#include "features/auth/widgets/auth_fields.h"
#include "features/auth/widgets/otp_boxes.h"
#include "features/auth/widgets/resend_countdown.h"
#include "l10n/tr.h"
#include "models/app_config_data.h"
#include "providers/app_config_providers.h"
#include "providers/auth_notifier.h"
#include "providers/core_providers.h"
#include "state/provider_container.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace orva::features::auth {
namespace {

TEST(AuthKitCooldown, ResetCodeWaitIsKeptPerNormalisedAddress) {
    core::ManualClock clock;
    // The container holds a plain pointer to the clock, so the clock is declared first and
    // outlives it.
    state::ProviderContainer container({providers::clockProvider.overrideWithValue(&clock)});
    auto cooldowns = container.notifierHandle(resetCodeCooldownsProvider);
    cooldowns->start(QStringLiteral("a@b.c"), std::chrono::seconds(60));
    clock.advance(std::chrono::seconds(20));
    EXPECT_EQ(cooldowns->remaining(QStringLiteral(" A@B.C ")), std::chrono::seconds(40));
    EXPECT_EQ(cooldowns->remaining(QStringLiteral("x@b.c")), std::chrono::milliseconds(0));
    // Now 120 s have passed since the 60 s wait began. The remainder must stop at zero and not
    // turn into -60 s.
    clock.advance(std::chrono::seconds(100));
    EXPECT_EQ(cooldowns->remaining(QStringLiteral("a@b.c")), std::chrono::milliseconds(0));
}

TEST(AuthKitTerms, OnlyUsableLinksGetAButton) {
    // A blank link loses its button without taking the other one along, and the padded privacy
    // link still counts.
    TermsCheckbox blankTerms(QStringLiteral("   "), QStringLiteral(" https://p.example "), {}, {});
    EXPECT_EQ(blankTerms.termsButton(), nullptr);
    ASSERT_NE(blankTerms.privacyButton(), nullptr);
    // With one blank and one absent link the whole row is missing, not just its two buttons.
    TermsCheckbox none(QStringLiteral(" "), std::nullopt, {}, {});
    EXPECT_EQ(none.linkRow(), nullptr);

    QString opened;
    TermsCheckbox both(QStringLiteral(" https://t.example "), QStringLiteral("https://p.example"),
                       {}, [&](QString link) { opened = link; });
    // The callback must receive the address without its surrounding blanks, ready to be opened.
    both.termsButton()->click();
    EXPECT_EQ(opened, QStringLiteral("https://t.example"));
}

TEST(AuthKitPassword, TheToggleShowsAndHidesAndFollowsTheField) {
    ui::TextFieldOptions options;
    options.label = QStringLiteral("password");
    PasswordField field(options);
    EXPECT_EQ(field.edit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field.toggle()->toolTip(), l10n::Tr::tr(u"auth.password.show"));
    // The tooltip names what the next click will do, so it changes together with the echo mode.
    field.toggle()->click();
    EXPECT_EQ(field.edit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(field.toggle()->toolTip(), l10n::Tr::tr(u"auth.password.hide"));
    // Disabling goes through the field's own method, which has to take the toggle along; otherwise
    // a locked field could still reveal its text.
    field.setFieldEnabled(false);
    EXPECT_FALSE(field.toggle()->isEnabled());
}

// --- Google status -----------------------------------------------------------------------

struct StatusGateway : data::GoogleAuthGateway {
    // The three outcomes of the availability question. A failure is kept apart from a plain no
    // because it reaches the provider by another path.
    enum class Answer { yes, no, fail } answer = Answer::yes;
    QCoro::Task<std::optional<data::GoogleCredential>> signIn() override { co_return std::nullopt; }
    QCoro::Task<bool> isAvailable() override {
        // The function is a coroutine, so the exception is kept in the task and thrown where the
        // task is awaited, not at the call itself.
        if (answer == Answer::fail)
            throw std::runtime_error("not ready");
        co_return answer == Answer::yes;
    }
    QCoro::Task<void> signOut() override { co_return; }
    QCoro::Task<void> disconnect() override { co_return; }
};

// A missing client id is passed as std::nullopt, so the feature flag and the id can be varied
// separately.
models::AppConfigData googleConfig(bool flag, std::optional<QString> clientId) {
    models::AppConfigData config;
    config.features.googleLogin = flag;
    config.google.serverClientId = std::move(clientId);
    return config;
}

TEST(AuthKitGoogleStatus, FollowsPlatformConfigurationSuppressionAndGateway) {
    using S = GoogleSignInStatus;
    using A = StatusGateway::Answer;
    const QString id = QStringLiteral("client");
    struct Case {
        bool platform;
        std::optional<models::AppConfigData> config;
        bool suppressed;
        A answer;
        S expected;
    };
    // The rows fix an order of precedence. An unsuitable platform or a feature flag that is off
    // wins over everything else, even over suppression in the third row. Next come suppression, a
    // missing client id and a missing configuration, all of which count as not configured. The
    // gateway's answer decides only in the last three rows, where a thrown error counts the same
    // as a no.
    const Case cases[] = {
        {false, googleConfig(true, id), false, A::yes, S::switchedOff},
        {true, googleConfig(false, id), false, A::yes, S::switchedOff},
        {true, googleConfig(false, id), true, A::yes, S::switchedOff},
        {true, googleConfig(true, id), true, A::yes, S::notConfigured},
        {true, googleConfig(true, std::nullopt), false, A::yes, S::notConfigured},
        {true, std::nullopt, false, A::yes, S::notConfigured},
        {true, googleConfig(true, id), false, A::yes, S::available},
        {true, googleConfig(true, id), false, A::no, S::unavailable},
        {true, googleConfig(true, id), false, A::fail, S::unavailable},
    };
    for (const Case& c : cases) {
        // A new gateway and container for each case, so no status computed for one row can be
        // reused for the next.
        auto gateway = std::make_shared<StatusGateway>();
        gateway->answer = c.answer;
        state::ProviderContainer container({
            googleSignInPlatformProvider.overrideWithValue(c.platform),
            providers::appConfigProvider.overrideWithValue(c.config),
            providers::googleAuthGatewayProvider.overrideWithValue(
                std::shared_ptr<data::GoogleAuthGateway>(gateway)),
        });
        // Set before the status is first read, so the computation already sees it.
        container.notifierHandle(googleSignInSuppressedProvider)->set(c.suppressed);
        EXPECT_EQ(test::runTask(container.future(googleSignInStatusProvider).task()), c.expected);
    }
}

// --- code boxes and resend ---------------------------------------------------------------

TEST(AuthKitOtp, BoxSizeFollowsTheWidthWithinItsClamp) {
    const auto& theme = ui::themeOf(nullptr);
    // Six boxes with five gaps of 8 fill the row: (310 - 40) / 6 = 45, and the row takes the full
    // width of 310.
    const auto narrow = layoutOtpBoxes(310, {}, theme);
    EXPECT_DOUBLE_EQ(narrow.boxSize, 45);
    EXPECT_DOUBLE_EQ(narrow.row.width(), 310);
    // Here (400 - 40) / 6 would be 60, but a box stops at 52. The row is then 6 * 52 + 40 = 352
    // wide, and the remaining 48 are split evenly, which puts its left edge at 24.
    const auto wide = layoutOtpBoxes(400, {}, theme);
    EXPECT_DOUBLE_EQ(wide.boxSize, 52);
    EXPECT_DOUBLE_EQ(wide.row.width(), 352);
    EXPECT_DOUBLE_EQ(wide.row.left(), 24);
    // The first digit is always the leftmost box.
    EXPECT_LT(wide.boxes[0].rect.left(), wide.boxes[5].rect.left());
}

TEST(AuthKitOtp, ErrorLookWinsAndOnlyTheNextBoxOfAFocusedInputIsActive) {
    const auto& theme = ui::themeOf(nullptr);
    // With "12" typed, the box at index 2 is the next one and would be active, yet it must take
    // the error colour.
    const auto both = layoutOtpBoxes(320, {QStringLiteral("12"), true, true, true, true}, theme);
    EXPECT_EQ(both.boxes[2].border, QColor(0xDC, 0x26, 0x26));
    // Three digits fill the indexes 0 to 2, so index 3 is active and the last filled box is not.
    const auto typing = layoutOtpBoxes(320, {QStringLiteral("123"), true, true}, theme);
    EXPECT_EQ(typing.boxes[3].border, theme.scheme.primary);
    EXPECT_NE(typing.boxes[2].border, theme.scheme.primary);
    // After six digits the next index would be 6, past the end, so the last box stays active.
    const auto full = layoutOtpBoxes(320, {QStringLiteral("123456"), true, true}, theme);
    EXPECT_EQ(full.boxes[5].border, theme.scheme.primary);
    const auto blurred = layoutOtpBoxes(320, {QStringLiteral("123"), true, false}, theme);
    const auto disabled = layoutOtpBoxes(320, {QStringLiteral("123"), false, true}, theme);
    // No box at all may look active when the input has lost the focus or is disabled, even though
    // "123" has a next box.
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(blurred.boxes[i].border, theme.scheme.primary);
        EXPECT_NE(disabled.boxes[i].border, theme.scheme.primary);
    }
}

TEST(AuthKitOtp, PastedArabicDigitsBecomeOneAsciiCodeAndTheCaretStaysAtTheEnd) {
    QStringList changes;
    OtpBoxes boxes(ui::LiveText::literal(QStringLiteral("code")),
                   [&](const QString& code) { changes << code; });
    boxes.resize(320, 56);
    boxes.show();
    // Six Arabic-Indic digits with blanks between them, eleven characters in all. The blanks must
    // go before the length is limited, or the code would be cut off after three digits.
    QApplication::clipboard()->setText(QString::fromUtf8("١ ٢ ٣ ٤ ٥ ٦"));
    boxes.edit()->paste();
    // The paste is reported once with the whole code, not digit by digit.
    EXPECT_EQ(changes, QStringList({QStringLiteral("123456")}));
    // A seventh digit and a letter are both dropped, and a keystroke that changes nothing must not
    // call the callback again.
    QTest::keyClicks(boxes.edit(), QStringLiteral("7x"));
    EXPECT_EQ(boxes.code(), QStringLiteral("123456"));
    EXPECT_EQ(changes.size(), 1);

    boxes.setCode(QStringLiteral("12"));
    QTest::keyClicks(boxes.edit(), QStringLiteral("a-"));
    EXPECT_EQ(boxes.code(), QStringLiteral("12"));
    boxes.edit()->setCursorPosition(1); // a click between the digits
    // The caret is pushed back to the end. If it stayed at 1, the 3 typed next would make 132
    // instead of 123.
    EXPECT_EQ(boxes.edit()->cursorPosition(), 2);
    QTest::keyClicks(boxes.edit(), QStringLiteral("3"));
    EXPECT_EQ(boxes.code(), QStringLiteral("123"));
}

TEST(AuthKitResend, CountsWholeSecondsUpAndHoldsTheButton) {
    core::ManualClock clock;
    int resends = 0;
    // 59200 ms is 59.2 s, and rounding up shows 60. Rounding down would let the label reach zero
    // while the button is still held.
    ResendCountdown counting(clock, std::chrono::milliseconds(59200), [&] { ++resends; });
    EXPECT_EQ(counting.button()->content().label,
              l10n::Tr::tr(u"auth.reset.resend_in", {{QStringLiteral("n"), 60}}));
    EXPECT_FALSE(counting.button()->isEnabled());
    // 60 s is past the 59.2 s wait, so the label loses its number and the click is accepted.
    clock.advance(std::chrono::seconds(60));
    EXPECT_EQ(counting.button()->content().label, l10n::Tr::tr(u"auth.reset.resend"));
    counting.button()->click();
    EXPECT_EQ(resends, 1);

    ResendCountdown ready(clock, std::chrono::milliseconds(0), [&] { ++resends; });
    EXPECT_EQ(ready.button()->content().label, l10n::Tr::tr(u"auth.reset.resend"));
    // Both countdowns share this clock. Zero pending timers means that the finished one has
    // stopped ticking and that the one without a wait never left a timer running.
    EXPECT_EQ(clock.pendingTimers(), 0);
    // Being busy blocks the click although no wait is left, so the count stays at the one resend
    // made by the first button.
    ready.setBusy(true);
    EXPECT_TRUE(ready.button()->content().busy);
    ready.button()->click();
    EXPECT_EQ(resends, 1);
}

} // namespace
} // namespace orva::features::auth
