// The forgotten-password and reset pages with answers released one at a time: the per-address
// wait, the code check as the pupil types (also when answers arrive late), the submit, the
// resend, and the Arabic layout of the code and the address.

#include "auth_flow_harness.h"

#include "core/theme/app_motion.h"
#include "features/auth/auth_ui_state.h"
#include "features/auth/forgot_password_screen.h"
#include "features/auth/reset_password_screen.h"
#include "features/auth/widgets/auth_fields.h"
#include "features/auth/widgets/emphasis_text.h"
#include "features/auth/widgets/otp_boxes.h"
#include "features/auth/widgets/resend_countdown.h"
#include "features/auth/widgets/reset_code_status.h"
#include "l10n/tr.h"
#include "models/font_settings.h"
#include "ui/kit/auth_error_banner.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/section_header.h"
#include "ui/navigation/routes.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/size_reveal.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace orva::features::auth {
namespace {

using l10n::Tr;
using std::chrono::seconds;
using test::signin::AuthFlowHarness;

const QString kResetAddress = QStringLiteral("a@b.co");

// Carries the code alone, with no wait and no field errors, so the page has only the code to
// decide by.
core::ApiException resetFailure(core::ApiErrorCode code) {
    return core::ApiException(code);
}

// Reads the wait from the container and not from a page, so it also works after the page is gone.
// The address is passed on as written, which lets tests try other spellings of it.
std::chrono::milliseconds cooldownFor(AuthFlowHarness& h, const QString& email) {
    return h.graph.container->notifierHandle(resetCodeCooldownsProvider)->remaining(email);
}

// --- forgot ------------------------------------------------------------------------------

struct ForgotHarness : AuthFlowHarness {
    // Set after the base class has opened the route. It is not owned and is invalid once the page
    // has been popped and deleted.
    ForgotPasswordScreen* screen;
    explicit ForgotHarness(std::optional<QString> email = QStringLiteral("a@b.co"))
        : AuthFlowHarness(ui::Routes::forgotPassword(std::move(email)))
        , screen(top<ForgotPasswordScreen>()) {}
};

TEST(ForgotPassword, AGivenAddressIsShownTrimmedAndUnfocusedAMissingOneFocused) {
    // Only the outer spaces go and the capitals stay as given. An address already filled in leaves
    // the focus alone, while an empty field takes it.
    for (const auto& [given, shown] :
         {std::pair{std::optional(QStringLiteral(" A@B.C ")), QStringLiteral("A@B.C")},
          std::pair{std::optional<QString>(), QString()}}) {
        ForgotHarness h(given);
        ASSERT_NE(h.screen, nullptr);
        EXPECT_EQ(h.screen->emailField()->edit()->text(), shown);
        EXPECT_EQ(h.screen->emailField()->edit()->hasFocus(), shown.isEmpty());
    }
}

TEST(ForgotPassword, ASendRecordsTheWaitNotesItAndOpensTheResetPage) {
    // Zero is a valid answer from the service: it must be taken as no wait and not replaced by
    // some default.
    for (const seconds delay : {seconds(60), seconds(0)}) {
        ForgotHarness h;
        h.screen->send();
        h.graph.settle();
        // The keyboard's send during the request does nothing.
        QTest::keyClick(h.screen->emailField()->edit(), Qt::Key_Return);
        h.screen->send();
        // Neither the Return key nor the second send may add a request while the first is
        // unanswered.
        ASSERT_EQ(h.script->calls.size(), 1);
        EXPECT_EQ(h.script->calls[0].args, QStringList{kResetAddress});
        h.script->succeed(QStringLiteral("forgot"), delay);
        h.graph.settle();
        // The spelling differs on purpose: the wait is found whatever the capitals and outer
        // spaces, so retyping the address another way does not get round it.
        EXPECT_EQ(cooldownFor(h, QStringLiteral(" A@b.CO ")), delay);
        EXPECT_EQ(h.snack(), Tr::tr(u"auth.forgot.sent"));
        auto* reset = h.top<ResetPasswordScreen>();
        ASSERT_NE(reset, nullptr);
        EXPECT_EQ(reset->email(), kResetAddress);
        // The reset page takes its countdown from the recorded wait, so it starts at 60 in the
        // first round and at 0 in the second.
        EXPECT_EQ(reset->countdown()->secondsLeft(), delay.count());
    }
}

TEST(ForgotPassword, ARateLimitCountsDownInTheBannerAndHoldsTheAddress) {
    ForgotHarness h;
    h.screen->send();
    h.script->fail(QStringLiteral("forgot"), core::ApiException(core::ApiErrorCode::tooManyRequests,
                                                                {.retryAfter = seconds(30)}));
    h.graph.settle();
    // A refusal's wait goes into the same record as the delay after a successful send, so both
    // hold the address alike.
    EXPECT_EQ(cooldownFor(h, kResetAddress), seconds(30));
    EXPECT_EQ(h.screen->banner()->secondsLeft(), 30);
    EXPECT_FALSE(h.screen->sendButton()->isEnabled());
    h.graph.base.clock.advance(seconds(1));
    EXPECT_EQ(h.screen->banner()->visibleText(),
              Tr::tr(u"auth.error.too_many_wait", {{QStringLiteral("n"), 29}}));
    // One second has already passed, so 29 more complete the 30 and the button comes back by
    // itself.
    h.graph.base.clock.advance(seconds(29));
    EXPECT_TRUE(h.screen->sendButton()->isEnabled());
    // The refused request must leave the pupil on this page, as no code was sent.
    EXPECT_EQ(h.navigator->routeNames().last(), QStringLiteral("forgot-password"));
}

TEST(ForgotPassword, TheWaitIsRecordedAlsoWhenThePageHasGoneMeanwhile) {
    for (const bool rateLimited : {false, true}) {
        ForgotHarness h;
        h.screen->send();
        // The request is still open here. Once the deletion below has run, h.screen points to a
        // destroyed page, so the rest looks only at the container and the navigator.
        h.navigator->pop();
        // The event loop deletes the popped page.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        h.graph.settle();
        if (rateLimited)
            h.script->fail(QStringLiteral("forgot"),
                           core::ApiException(core::ApiErrorCode::tooManyRequests,
                                              {.retryAfter = seconds(30)}));
        else
            h.script->succeed(QStringLiteral("forgot"), seconds(60));
        h.graph.settle();
        // The answer comes after the page was deleted, so whatever records the wait may not depend
        // on the page being alive.
        EXPECT_EQ(cooldownFor(h, kResetAddress), rateLimited ? seconds(30) : seconds(60));
        // The late success must not open the reset page either: the pupil has gone back and stays
        // there.
        EXPECT_EQ(h.navigator->routeNames(), QStringList{QStringLiteral("login")});
    }
}

TEST(ForgotPassword, HavingACodeOpensTheResetPageWithoutARequest) {
    ForgotHarness h;
    h.screen->haveCodeButton()->click();
    h.graph.settle();
    EXPECT_TRUE(h.script->calls.isEmpty());
    ASSERT_NE(h.top<ResetPasswordScreen>(), nullptr);
    // Nothing was sent, so no wait is on record and a code can be requested at once.
    EXPECT_EQ(h.top<ResetPasswordScreen>()->countdown()->secondsLeft(), 0);
}

// --- reset -------------------------------------------------------------------------------

struct ResetHarness : AuthFlowHarness {
    ResetPasswordScreen* screen;
    ResetHarness()
        : AuthFlowHarness(ui::Routes::resetPassword(kResetAddress))
        , screen(top<ResetPasswordScreen>()) {}
    QLineEdit* codeEdit() const { return screen->codeBoxes()->edit(); }
    // Replaces the code as a paste would.
    void type(const QString& code) {
        // Inserting over the selection replaces the old code in one edit, unlike typed keys, which
        // would pass through every shorter code on the way.
        codeEdit()->selectAll();
        codeEdit()->insert(code);
        graph.settle();
    }
    QStringList checkedCodes() const {
        QStringList codes;
        // The second argument of a check is the code. The list keeps the order of the requests, so
        // its last entry is the newest check.
        for (const auto& call : script->of(QStringLiteral("verify")))
            codes.append(call.args.value(1));
        return codes;
    }
    // Needs a complete code and no other check still open, since the success is given to the check
    // under way. The frame drawn at the end lets the opened section and the focus take effect.
    void verifyNow(const QString& code) {
        type(code);
        script->succeed(QStringLiteral("verify"));
        graph.settle();
        graph.frames.drawFrame();
    }
    bool boxesRed() const {
        // The expected border comes from the layout function with the same theme, so the
        // comparison holds for whatever colour the theme uses. Only the first box is compared.
        const auto red =
            layoutOtpBoxes(-1, {{}, true, false, true, false}, ui::themeOf(screen->codeBoxes()));
        return screen->codeBoxes()->state().boxes[0].border == red.boxes[0].border;
    }
};

TEST(ResetCode, SixPastedDigitsOfAnyScriptAreCheckedAtOnceFiveAreNot) {
    ResetHarness h;
    ASSERT_NE(h.screen, nullptr);
    h.type(QStringLiteral("12345"));
    EXPECT_TRUE(h.checkedCodes().isEmpty());
    // Arabic-Indic digits with spaces between them, eleven characters in all. They must reach the
    // edit as the six plain digits 123456, which is also what is sent.
    h.type(QStringLiteral("١ ٢ ٣ ٤ ٥ ٦"));
    EXPECT_EQ(h.codeEdit()->text(), QStringLiteral("123456"));
    // A single entry shows that the five digits before were never sent and that the full code was
    // checked once.
    EXPECT_EQ(h.checkedCodes(), QStringList{QStringLiteral("123456")});
    EXPECT_EQ(h.screen->codeStatus()->shown(), ResetCodeStatus::Shown::verifying);
    h.script->succeed(QStringLiteral("verify"));
    h.graph.settle();
    h.graph.frames.drawFrame();
    EXPECT_EQ(h.screen->verifiedCode(), QStringLiteral("123456"));
    EXPECT_TRUE(h.screen->passwordSection()->isOpen());
    EXPECT_TRUE(h.screen->newPasswordField()->edit()->hasFocus());

    // One digit changed closes the section; the new complete code is checked again.
    QTest::keyClick(h.codeEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(h.screen->passwordSection()->isOpen());
    EXPECT_EQ(h.screen->verifiedCode(), std::nullopt);
    // Backspace left 12345, so the 9 completes 123459. The earlier success counts for nothing now,
    // and a new check must go out.
    QTest::keyClicks(h.codeEdit(), QStringLiteral("9"));
    h.graph.settle();
    EXPECT_EQ(h.checkedCodes().last(), QStringLiteral("123459"));
}

TEST(ResetCode, ARejectedCodeEmptiesTheRedBoxesAndTakesTheFocusAtCheckOrSubmit) {
    for (const auto code : {core::ApiErrorCode::otpInvalid, core::ApiErrorCode::otpExpired}) {
        // The service may still refuse at the submit a code it accepted at the check, so both
        // moments must end in the same state.
        for (const bool atSubmit : {false, true}) {
            ResetHarness h;
            if (atSubmit) {
                h.verifyNow(QStringLiteral("123456"));
                // Both passwords are equal, so the form's own checks pass and the reset request
                // really goes out to be refused.
                QTest::keyClicks(h.screen->newPasswordField()->edit(), QStringLiteral("secret12"));
                QTest::keyClicks(h.screen->confirmationField()->edit(), QStringLiteral("secret12"));
                h.screen->submit();
                h.script->fail(QStringLiteral("reset"), resetFailure(code));
            } else {
                h.type(QStringLiteral("123456"));
                h.script->fail(QStringLiteral("verify"), resetFailure(code));
            }
            h.graph.settle();
            // The refused code is cleared and the boxes take the focus, so the pupil can type the
            // next one straight away.
            EXPECT_TRUE(h.codeEdit()->text().isEmpty());
            EXPECT_TRUE(h.boxesRed());
            EXPECT_TRUE(h.codeEdit()->hasFocus());
            EXPECT_FALSE(h.screen->passwordSection()->isOpen());
            EXPECT_TRUE(h.screen->banner()->isVisibleTo(h.screen));
            // The first new digit clears the look and the error.
            QTest::keyClicks(h.codeEdit(), QStringLiteral("1"));
            EXPECT_FALSE(h.boxesRed());
            EXPECT_FALSE(h.screen->banner()->isVisibleTo(h.screen));
        }
    }
}

TEST(ResetCode, LateAnswersCountOnlyForTheCodeOnScreen) {
    {
        // A rejection of the old code leaves the newer one; the newer one is checked after.
        ResetHarness h;
        h.type(QStringLiteral("111111"));
        h.type(QStringLiteral("222222"));
        // Only one check runs at a time. The second code waits for the answer to the first and is
        // not sent beside it.
        EXPECT_EQ(h.checkedCodes(), QStringList{QStringLiteral("111111")});
        // This answer belongs to 111111 while 222222 is on screen, so it may neither clear the
        // boxes nor turn them red nor show the banner.
        h.script->fail(QStringLiteral("verify"), resetFailure(core::ApiErrorCode::otpInvalid));
        h.graph.settle();
        EXPECT_EQ(h.codeEdit()->text(), QStringLiteral("222222"));
        EXPECT_FALSE(h.boxesRed());
        EXPECT_FALSE(h.screen->banner()->isVisibleTo(h.screen));
        EXPECT_EQ(h.checkedCodes(), (QStringList{"111111", "222222"}));
        h.script->succeed(QStringLiteral("verify"));
        h.graph.settle();
        EXPECT_EQ(h.screen->verifiedCode(), QStringLiteral("222222"));
    }
    {
        // A success for the old code does not verify the newer one.
        ResetHarness h;
        h.type(QStringLiteral("111111"));
        h.type(QStringLiteral("222222"));
        h.script->succeed(QStringLiteral("verify"));
        h.graph.settle();
        // Taking this success for the code on screen would open the password section for 222222,
        // which the service has not confirmed.
        EXPECT_EQ(h.screen->verifiedCode(), std::nullopt);
        EXPECT_FALSE(h.screen->passwordSection()->isOpen());
        EXPECT_EQ(h.checkedCodes().last(), QStringLiteral("222222"));
        // A failure that is not a rejection offers the same code again, once.
        h.script->fail(QStringLiteral("verify"), resetFailure(core::ApiErrorCode::network));
        h.graph.settle();
        // Still two checks: after a network failure the page does not repeat the request by itself
        // but waits for the button.
        EXPECT_EQ(h.checkedCodes().size(), 2);
        ASSERT_EQ(h.screen->codeStatus()->shown(), ResetCodeStatus::Shown::retry);
        h.screen->codeStatus()->retryButton()->click();
        EXPECT_EQ(h.checkedCodes(), (QStringList{"111111", "222222", "222222"}));
    }
}

TEST(ResetSubmit, SendsTheVerifiedCodeAndKeepsFieldErrorsUnderTheFields) {
    ResetHarness h;
    h.verifyNow(QStringLiteral("123456"));
    QTest::keyClicks(h.screen->newPasswordField()->edit(), QStringLiteral("secret12"));
    QTest::keyClicks(h.screen->confirmationField()->edit(), QStringLiteral("secret13"));
    h.screen->submit();
    // Read without settling, so the mismatch must be found within submit itself, before any
    // request.
    EXPECT_EQ(h.screen->confirmationField()->field()->errorText()->text(),
              Tr::tr(u"widgets.validation.password_mismatch"));
    EXPECT_TRUE(h.script->of(QStringLiteral("reset")).isEmpty());

    // Replacing the last digit turns secret13 into secret12, so both fields now agree and the form
    // may be sent.
    QTest::keyClick(h.screen->confirmationField()->edit(), Qt::Key_Backspace);
    QTest::keyClicks(h.screen->confirmationField()->edit(), QStringLiteral("2"));
    h.screen->submit();
    ASSERT_EQ(h.script->of(QStringLiteral("reset")).size(), 1);
    // The order is address, code, password, confirmation. The code is the one that was verified.
    EXPECT_EQ(h.script->of(QStringLiteral("reset"))[0].args,
              (QStringList{kResetAddress, "123456", "secret12", "secret12"}));
    // Each error is keyed by the service's field name and must land under the matching field with
    // the service's own text.
    h.script->fail(
        QStringLiteral("reset"),
        core::ApiException(core::ApiErrorCode::validationFailed,
                           {.fieldErrors = {{QStringLiteral("password"), {QStringLiteral("weak")}},
                                            {QStringLiteral("password_confirmation"),
                                             {QStringLiteral("again")}}}}));
    h.graph.settle();
    EXPECT_EQ(h.screen->newPasswordField()->field()->errorText()->text(), QStringLiteral("weak"));
    EXPECT_EQ(h.screen->confirmationField()->field()->errorText()->text(), QStringLiteral("again"));
    // Both errors found a field, so nothing is left for the banner.
    EXPECT_FALSE(h.screen->banner()->isVisibleTo(h.screen));
    // A weak password says nothing against the code, so the code stays verified and the pupil can
    // submit again without a new check.
    EXPECT_EQ(h.screen->verifiedCode(), QStringLiteral("123456"));
}

// Every line under the password fields shows whole: the section holding them grows with them.
TEST(ResetLayout, TheHelperAndAMismatchMessageShowWholeInTheOpenSection) {
    // The setting is shared by the whole process, so the old value is kept and put back after the
    // inner block has destroyed the harness.
    const bool reducedBefore = core::AppMotion::userReduced();
    // With motion reduced the section opens in one step. Halfway through an animation it would
    // still clip its fields, and the measurements would mean nothing.
    core::AppMotion::setUserReduced(true);
    {
        ResetHarness h;
        h.navigator->resize(400, 640); // the page scrolls
        h.graph.settle();
        h.verifyNow(QStringLiteral("123456"));
        QTest::keyClicks(h.screen->newPasswordField()->edit(), QStringLiteral("secret12"));
        QTest::keyClicks(h.screen->confirmationField()->edit(), QStringLiteral("other"));
        h.screen->submit();
        h.graph.settle();
        QCoreApplication::processEvents();
        ui::SizeReveal* section = h.screen->passwordSection();
        // The section's own rectangle, starting at its top left corner. The fields and the button
        // are mapped into the same coordinates before they are compared with it.
        const QRect shown = section->rect();
        for (PasswordField* field : {h.screen->newPasswordField(), h.screen->confirmationField()}) {
            ui::AppTextField* f = field->field();
            // The field must have exactly the height its text needs at this width. A smaller one
            // would cut off the helper or the error line.
            EXPECT_EQ(f->height(), f->heightForWidth(f->width()));
            const QRect box(f->mapTo(section, QPoint(0, 0)), f->size());
            EXPECT_TRUE(shown.contains(box)) << box.bottom() << " " << shown.bottom();
        }
        ui::KitText* error = h.screen->confirmationField()->field()->errorText();
        ASSERT_TRUE(error->isVisibleTo(h.screen));
        EXPECT_GE(error->height(), error->heightForWidth(error->width()));
        // The button shares the section with the fields, so it is the first to be pushed out if
        // the section does not grow with the error line.
        const QRect submit(h.screen->submitButton()->mapTo(section, QPoint(0, 0)),
                           h.screen->submitButton()->size());
        EXPECT_TRUE(shown.contains(submit));
    }
    core::AppMotion::setUserReduced(reducedBefore);
}

TEST(ResetResend, RestartsFromTheServiceDelayOrTheRateLimitWait) {
    ResetHarness h;
    h.verifyNow(QStringLiteral("123456"));
    h.screen->countdown()->button()->click();
    h.script->succeed(QStringLiteral("forgot"), seconds(45));
    h.graph.settle();
    // A resend starts over: the code typed before is removed and the password section closes, even
    // though that code had been verified.
    EXPECT_TRUE(h.codeEdit()->text().isEmpty());
    EXPECT_FALSE(h.screen->passwordSection()->isOpen());
    EXPECT_EQ(h.screen->countdown()->secondsLeft(), 45);
    EXPECT_EQ(h.snack(), Tr::tr(u"auth.reset.resent"));

    // The wait from the first resend has to run out first, or the button would not be available
    // for the second.
    h.graph.base.clock.advance(seconds(45));
    h.screen->countdown()->button()->click();
    h.script->fail(QStringLiteral("forgot"), core::ApiException(core::ApiErrorCode::tooManyRequests,
                                                                {.retryAfter = seconds(20)}));
    h.graph.settle();
    // The refusal's 20 seconds take over the countdown. As the countdown already shows the wait,
    // the banner stays hidden.
    EXPECT_EQ(h.screen->countdown()->secondsLeft(), 20);
    EXPECT_FALSE(h.screen->banner()->isVisibleTo(h.screen));
    EXPECT_EQ(cooldownFor(h, kResetAddress), seconds(20));
}

TEST(ResetResend, ReopeningContinuesTheWaitInWholeSecondsRoundedUp) {
    ResetHarness h;
    // Started under another spelling than the page is opened with, so the page must find the wait
    // through the normalised address.
    h.graph.container->notifierHandle(resetCodeCooldownsProvider)
        ->start(QStringLiteral("A@B.co "), std::chrono::milliseconds(60000));
    // 60000 less 10400 leaves 49600 ms, shown as 50. Rounding down would show 49, and later 0
    // while part of a second was still to wait.
    h.graph.base.clock.advance(std::chrono::milliseconds(10400));
    h.open(ui::Routes::resetPassword(kResetAddress));
    // Asks for the top page afresh, because h.screen still refers to the one opened before the
    // wait was started.
    EXPECT_EQ(h.top<ResetPasswordScreen>()->countdown()->secondsLeft(), 50);
}

TEST(ResetLayout, ArabicKeepsTheCodeAndAddressLeftToRightAndReducedMotionJumps) {
    l10n::ScopedLanguage arabic(u"ar");
    // Set for the whole application before the harness builds its widgets, so they are laid out
    // from right to left from the start.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    const bool reducedBefore = core::AppMotion::userReduced();
    core::AppMotion::setUserReduced(true);
    {
        ResetHarness h;
        h.type(QStringLiteral("12"));
        const auto boxes = h.screen->codeBoxes()->state().boxes;
        // A code reads from left to right in Arabic too: the first box stays leftmost and holds
        // the first digit typed.
        EXPECT_LT(boxes[0].rect.left(), boxes[5].rect.left());
        EXPECT_EQ(boxes[0].digit, QStringLiteral("1"));

        // U+2066 and U+2069 isolate the address as left-to-right text. Without them the
        // surrounding Arabic could reorder its parts around the dot and the at sign.
        const QString isolated = QChar(0x2066) + kResetAddress + QChar(0x2069);
        auto* text = h.screen->instructions();
        EXPECT_EQ(text->emphasised(), isolated);
        const auto at = text->text().indexOf(isolated);
        ASSERT_GE(at, 0);
        const auto formats = text->layoutAt(300)->formats();
        // Exactly one formatted range, starting at the isolated address: the bold covers the
        // address and does not begin in the sentence before it.
        ASSERT_EQ(formats.size(), 1);
        EXPECT_EQ(formats[0].start, at);
        EXPECT_EQ(formats[0].format.fontWeight(), 700);

        h.verifyNow(QStringLiteral("123456"));
        EXPECT_EQ(h.screen->passwordSection()->factor(), 1.0);
        QTest::keyClick(h.codeEdit(), Qt::Key_Backspace);
        // Read straight after the key press with no frame drawn between, so the section must drop
        // from open to closed in one step.
        EXPECT_EQ(h.screen->passwordSection()->factor(), 0.0);
    }
    core::AppMotion::setUserReduced(reducedBefore);
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

// The glyph leads the text in reading order, the pair stays centred, and the check is drawn
// larger than the spinner, in both directions.
TEST(ResetCodeStatusLayout, GlyphLeadsTheCentredText) {
    const ui::AppTheme theme = ui::AppTheme::light({});
    struct Case {
        Qt::LayoutDirection direction;
        bool verified;
        // The expected side of the square glyph: 16 for the spinner and 18 for the check.
        qreal glyph;
    };
    for (const Case c : {Case{Qt::LeftToRight, false, 16}, Case{Qt::LeftToRight, true, 18},
                         Case{Qt::RightToLeft, false, 16}, Case{Qt::RightToLeft, true, 18}}) {
        SCOPED_TRACE(testing::Message()
                     << "rtl " << (c.direction == Qt::RightToLeft) << " verified " << c.verified);
        const QSizeF size(300, 40);
        // The layout is a plain function of its arguments, so both directions can be tried without
        // a widget or a change to the application.
        const CodeStatusState s =
            layoutCodeStatus(size, QStringLiteral("Code"), c.verified, c.direction, theme);
        EXPECT_EQ(s.glyph.size(), QSizeF(c.glyph, c.glyph));
        EXPECT_DOUBLE_EQ(s.glyph.center().y(), size.height() / 2);
        const qreal textLeft = s.textAt.x(), textRight = textLeft + s.text.size.width();
        if (c.direction == Qt::LeftToRight)
            EXPECT_LT(s.glyph.right(), textLeft);
        else
            EXPECT_GT(s.glyph.left(), textRight);
        const qreal groupLeft = std::min(s.glyph.left(), textLeft);
        const qreal groupRight = std::max(s.glyph.right(), textRight);
        // The space left of the pair must equal the space right of it. In a width of 300, a pair
        // from 100 to 200 passes, as 300 less 200 is 100. The small tolerance absorbs
        // floating-point error.
        EXPECT_NEAR(groupLeft, size.width() - groupRight, 1e-6);
    }
}

} // namespace
} // namespace orva::features::auth
