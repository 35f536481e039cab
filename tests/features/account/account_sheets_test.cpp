// The name and password sheets and the deletion dialog, driven directly: what they refuse,
// what they send, where the service's errors go, and when they can be pressed.

#include "account_fixture.h"

#include "core/network/api_exception.h"
#include "features/profile/account_sheets.h"
#include "l10n/tr.h"
#include "providers/session_providers.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_check_box.h"
#include "ui/kit/kit_text.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace orva::features::profile {
namespace {

using l10n::Tr;
using test::account::AccountGraph;
using test::account::emailPupil;

// A sheet in a window of its own, with its answer recorded.
template <class Sheet> struct Shown {
    std::unique_ptr<Sheet> sheet;
    // Empty until the sheet closes, then true if it did its work and false if it closed without.
    // This is how the tests tell a refusal, which keeps the sheet open, from a plain close.
    std::optional<bool> answer;
    template <class... A>
    explicit Shown(A&&... args)
        : sheet(std::make_unique<Sheet>(std::forward<A>(args)...)) {
        // The callback writes through this, so a Shown must stay where it was built.
        sheet->setOnClose([this](bool saved) { answer = saved; });
        sheet->resize(420, 700);
        sheet->show();
    }
};

// A 422 answer with one message for one field. The field goes by the service's name, such as
// current_password, and that name decides where a sheet shows the message.
core::ApiException fieldError(const char* field, const char* message) {
    return core::ApiException(
        core::ApiErrorCode::validationFailed,
        {.status = 422,
         .fieldErrors = {{QString::fromLatin1(field), {QString::fromLatin1(message)}}}});
}

TEST(EditNameSheet, RefusesShortAndUnchangedNamesWithoutSending) {
    AccountGraph graph;
    graph.signIn(emailPupil());
    struct Case {
        const char* typed;
        std::optional<bool> answer;
        const char16_t* error;
    };
    // Trimmed, the first entry is the current name: there is nothing to save, so the sheet closes
    // with false. The other two fail the checks and leave it open with a message.
    const Case cases[] = {
        {"  Sara Amrani  ", false, nullptr},
        {"S", std::nullopt, u"widgets.validation.name_short"},
        {"   ", std::nullopt, u"widgets.validation.required"},
    };
    for (const Case& c : cases) {
        Shown<EditNameSheet> s(*graph.container, QStringLiteral("Sara Amrani"));
        s.sheet->nameField()->edit()->setText(QString::fromUtf8(c.typed));
        s.sheet->submit();
        graph.settle();
        EXPECT_EQ(s.answer, c.answer) << c.typed;
        EXPECT_EQ(s.sheet->nameField()->errorText()->text(), c.error ? Tr::tr(c.error) : QString());
    }
    // Checked once after all cases: none of them may reach the service.
    EXPECT_EQ(graph.calls(QStringLiteral("updateMe")), 0);
}

TEST(EditNameSheet, PutsTheServiceNameErrorUnderTheFieldAndOthersInTheBanner) {
    AccountGraph graph;
    graph.signIn(emailPupil());
    {
        graph.api->failures.insert(QStringLiteral("updateMe"), fieldError("name", "Taken"));
        Shown<EditNameSheet> s(*graph.container, QStringLiteral("Sara"));
        // Changed and long enough to pass the sheet's own checks, so the error can only come from
        // the service.
        s.sheet->nameField()->edit()->setText(QStringLiteral("Sara B."));
        s.sheet->submit();
        graph.settle();
        EXPECT_FALSE(s.answer);
        EXPECT_EQ(s.sheet->nameField()->errorText()->text(), QStringLiteral("Taken"));
        EXPECT_TRUE(s.sheet->banner()->isHidden());
        EXPECT_TRUE(s.sheet->nameField()->isEnabled());
        // A key press counts as an edit by the user; QLineEdit::setText() would not send
        // textEdited. The first one after the error takes the message away.
        QTest::keyClick(s.sheet->nameField()->edit(), Qt::Key_X);
        EXPECT_TRUE(s.sheet->nameField()->errorText()->text().isEmpty());
    }
    {
        // An error that names no field has no place under one, so it goes to the banner in the
        // app's own words.
        graph.api->failures.insert(QStringLiteral("updateMe"),
                                   core::ApiException(core::ApiErrorCode::network));
        Shown<EditNameSheet> s(*graph.container, QStringLiteral("Sara"));
        s.sheet->nameField()->edit()->setText(QStringLiteral("Sara B."));
        s.sheet->submit();
        graph.settle();
        EXPECT_FALSE(s.sheet->banner()->isHidden());
        EXPECT_EQ(s.sheet->banner()->message(), Tr::tr(u"errors.network"));
    }
}

TEST(PasswordSheet, AnAccountWithoutPasswordSetsOneWithoutTheCurrentField) {
    AccountGraph graph;
    graph.signIn(emailPupil());
    // The flag says whether the account has a password. Without one currentField() is null, so the
    // first focus falls on the new password.
    Shown<PasswordSheet> s(*graph.container, false);
    EXPECT_FALSE(s.sheet->currentField());
    // focusWidget() gives the child chosen for focus even when the window is not active.
    EXPECT_EQ(s.sheet->focusWidget(), s.sheet->newField()->edit());
    s.sheet->newField()->edit()->setText(QStringLiteral("abc12345"));
    s.sheet->confirmField()->edit()->setText(QStringLiteral("abc12345"));
    s.sheet->submit();
    graph.settle();
    EXPECT_EQ(s.answer, true);
    // Where the current password would stand, the log shows none.
    EXPECT_TRUE(graph.api->calls.contains(QStringLiteral("changePassword(none,abc12345,abc12345)")))
        << graph.api->calls.join(QLatin1Char(' ')).toStdString();
}

TEST(PasswordSheet, AWrongCurrentPasswordShowsUnderItsFieldWithTheBannerEmpty) {
    AccountGraph graph;
    graph.signIn(emailPupil());
    graph.api->failures.insert(QStringLiteral("changePassword"),
                               fieldError("current_password", "Wrong password"));
    Shown<PasswordSheet> s(*graph.container, true);
    ASSERT_TRUE(s.sheet->currentField());
    EXPECT_EQ(s.sheet->focusWidget(), s.sheet->currentField()->edit());
    // The spaces are part of the password: unlike a name it is sent untrimmed, as the logged call
    // shows.
    s.sheet->currentField()->edit()->setText(QStringLiteral(" old "));
    s.sheet->newField()->edit()->setText(QStringLiteral("abc12345"));
    s.sheet->confirmField()->edit()->setText(QStringLiteral("abc12345"));
    s.sheet->submit();
    graph.settle();
    EXPECT_FALSE(s.answer);
    EXPECT_TRUE(
        graph.api->calls.contains(QStringLiteral("changePassword( old ,abc12345,abc12345)")));
    EXPECT_EQ(s.sheet->currentField()->errorText()->text(), QStringLiteral("Wrong password"));
    EXPECT_TRUE(s.sheet->banner()->message().isEmpty());
    EXPECT_TRUE(s.sheet->banner()->isHidden());

    // The toggle shows all three fields at once.
    s.sheet->visibilityToggle()->click();
    for (auto* field : {s.sheet->currentField(), s.sheet->newField(), s.sheet->confirmField()})
        EXPECT_EQ(field->edit()->echoMode(), QLineEdit::Normal);
}

TEST(DeleteAccountDialog, TheConfirmButtonWaitsForThePasswordOrTheTick) {
    AccountGraph graph;
    graph.signIn(emailPupil());
    {
        Shown<DeleteAccountDialog> d(*graph.container, true);
        EXPECT_FALSE(d.sheet->confirmButton()->isEnabled());
        // Done in the empty field does nothing.
        QTest::keyClick(d.sheet->passwordField()->edit(), Qt::Key_Return);
        graph.settle();
        EXPECT_EQ(graph.calls(QStringLiteral("deleteAccount")), 0);
        // One space is enough, so the password is not trimmed here either; clearing the field must
        // lock the button again.
        QTest::keyClick(d.sheet->passwordField()->edit(), Qt::Key_Space);
        EXPECT_TRUE(d.sheet->confirmButton()->isEnabled());
        d.sheet->passwordField()->edit()->clear();
        EXPECT_FALSE(d.sheet->confirmButton()->isEnabled());
    }
    {
        // Without a password a tick takes its place, and taking it back locks the button again.
        Shown<DeleteAccountDialog> d(*graph.container, false);
        EXPECT_FALSE(d.sheet->passwordField());
        EXPECT_FALSE(d.sheet->confirmButton()->isEnabled());
        d.sheet->understoodBox()->click();
        EXPECT_TRUE(d.sheet->confirmButton()->isEnabled());
        d.sheet->understoodBox()->click();
        EXPECT_FALSE(d.sheet->confirmButton()->isEnabled());
    }
}

TEST(DeleteAccountDialog, EveryControlIsDisabledWhileDeleting) {
    AccountGraph graph;
    graph.signIn(emailPupil());
    // Must come before the confirmation, since deleteAccount() copies the gate when it starts.
    graph.api->deleteGate.emplace();
    Shown<DeleteAccountDialog> d(*graph.container, true);
    d.sheet->passwordField()->edit()->setText(QStringLiteral("pw"));
    QTest::keyClick(d.sheet->passwordField()->edit(), Qt::Key_Return);
    graph.settle();
    // The call is logged before the wait, so it counts although no answer has come. Until it does,
    // nothing may be pressed or edited, or a second deletion could be sent.
    EXPECT_EQ(graph.calls(QStringLiteral("deleteAccount")), 1);
    EXPECT_FALSE(d.sheet->passwordField()->isEnabled());
    EXPECT_FALSE(d.sheet->cancelButton()->isEnabled());
    EXPECT_FALSE(d.sheet->confirmButton()->isEnabled());
    EXPECT_TRUE(d.sheet->confirmButton()->isBusy());
    // Releases the answer. Only now does the dialog close with true and the current user
    // disappear.
    graph.api->deleteGate->setValue();
    graph.settle();
    EXPECT_EQ(d.answer, true);
    EXPECT_FALSE(graph.container->read(providers::currentUserProvider));
}

TEST(DeleteAccountDialog, AServicePasswordErrorGoesUnderTheFieldAndKeepsTheSession) {
    AccountGraph graph;
    graph.signIn(emailPupil());
    graph.api->failures.insert(QStringLiteral("deleteAccount"), fieldError("password", "Wrong"));
    Shown<DeleteAccountDialog> d(*graph.container, true);
    d.sheet->passwordField()->edit()->setText(QStringLiteral("pw"));
    d.sheet->confirm();
    graph.settle();
    EXPECT_FALSE(d.answer);
    EXPECT_EQ(d.sheet->passwordField()->errorText()->text(), QStringLiteral("Wrong"));
    EXPECT_TRUE(d.sheet->banner()->isHidden());
    // After a failure the controls come back, so the pupil can try again in the same dialog.
    EXPECT_TRUE(d.sheet->passwordField()->isEnabled() && d.sheet->confirmButton()->isEnabled());
    EXPECT_TRUE(graph.container->read(providers::currentUserProvider));
}

// Opened as the app opens it, the dialog grows to show what the service said, whole.
TEST(DeleteAccountDialog, GrowsOverItsRouteToShowTheErrorsItIsGiven) {
    struct Case {
        bool hasPassword;
        core::ApiException failure;
    };
    // One error for each place: a long text under the password field, and one that names no field
    // for the banner of an account without a password.
    const Case cases[] = {
        {true, fieldError("password", "The password you typed does not match this account, "
                                      "so nothing was deleted.")},
        {false, core::ApiException(core::ApiErrorCode::serverError)},
    };
    for (const Case& c : cases) {
        AccountGraph graph;
        graph.signIn(emailPupil());
        graph.api->failures.insert(QStringLiteral("deleteAccount"), c.failure);
        QWidget window;
        window.resize(400, 800);
        window.show();
        // The task ends only when the dialog closes, so it is kept here and not waited for; the
        // cancel click at the end closes the dialog.
        auto task = showDeleteAccountDialog(&window, *graph.container, c.hasPassword);
        graph.settle();
        auto* dialog = window.findChild<DeleteAccountDialog*>();
        ASSERT_NE(dialog, nullptr);
        const int before = dialog->height();
        if (c.hasPassword)
            dialog->passwordField()->edit()->setText(QStringLiteral("pw"));
        else
            dialog->understoodBox()->click();
        dialog->confirm();
        graph.settle();
        QWidget* shown = c.hasPassword ? static_cast<QWidget*>(dialog->passwordField()->errorText())
                                       : dialog->banner();
        ASSERT_TRUE(shown->isVisibleTo(dialog));
        EXPECT_GT(dialog->height(), before);
        // The dialog is exactly as tall as its content needs at this width, neither cutting it off
        // nor leaving a gap.
        EXPECT_EQ(dialog->height(), dialog->heightForWidth(dialog->width()));
        // Positions are relative to each widget's parent, so they are mapped to the dialog before
        // being compared.
        const QRect box(shown->mapTo(dialog, QPoint(0, 0)), shown->size());
        // A wrapped text less tall than heightForWidth() asks for would lose its last lines.
        EXPECT_GE(shown->height(), shown->heightForWidth(shown->width()));
        EXPECT_TRUE(dialog->rect().contains(box));
        for (QWidget* button : {static_cast<QWidget*>(dialog->confirmButton()),
                                static_cast<QWidget*>(dialog->cancelButton())}) {
            const QRect b(button->mapTo(dialog, QPoint(0, 0)), button->size());
            EXPECT_TRUE(dialog->rect().contains(b));
            EXPECT_FALSE(b.intersects(box));
        }
        dialog->cancelButton()->click();
        graph.settle();
    }
}

} // namespace
} // namespace orva::features::profile
