// The registration page driven as the pupil would: what the form refuses, what it sends, how
// the service's field errors land, which ways in show, and what a terms link may open.

#include "auth_flow_harness.h"

#include "features/auth/register_screen.h"
#include "features/auth/widgets/auth_fields.h"
#include "features/auth/widgets/google_auth_section.h"
#include "l10n/tr.h"
#include "ui/kit/auth_error_banner.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_check_box.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/section_header.h"
#include "ui/navigation/routes.h"
#include "ui/text/text_layout.h"
#include "ui/widgets/live_change.h"

#include <QLineEdit>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace orva::features::auth {
namespace {

using l10n::Tr;
using test::signin::AuthFlowHarness;
using test::signin::signInConfig;

// Opens the registration route through AuthFlowHarness and keeps the page on top as `screen`. The
// base class is built before the members, so the page already exists when `top` is asked for it.
struct RegisterHarness : AuthFlowHarness {
    RegisterScreen* screen;
    // Leaving the argument out gives a configuration with email and device login on; passing
    // `std::nullopt` is different and stands for no configuration at all.
    explicit RegisterHarness(std::optional<models::AppConfigData> config = signInConfig(true, true))
        : AuthFlowHarness(ui::Routes::registration(), std::move(config))
        , screen(top<RegisterScreen>()) {}
    // `isVisibleTo` asks whether the widget would show along with the page, so the answer does not
    // depend on the window itself. A null widget counts as not shown.
    bool shows(QWidget* w) const { return w && w->isVisibleTo(screen); }
    // As a paste would (key clicks carry only ASCII).
    static void retype(QLineEdit* edit, const QString& text) {
        // `insert` replaces the selection. Without selecting first, the new text would be added to
        // what the previous row left in the field.
        edit->selectAll();
        edit->insert(text);
    }
    void fill(const QString& name, const QString& email, const QString& password) {
        retype(screen->nameField()->edit(), name);
        retype(screen->emailField()->edit(), email);
        retype(screen->passwordField()->edit(), password);
    }
    void tickTerms() {
        screen->terms()->checkBox()->click();
        graph.settle();
    }
    // Fills values that pass the form's own checks (`secret12` has 8 characters, letters and
    // digits), so the call goes out and the service's answer is what puts errors on the page.
    // Callers tick the terms first.
    void failWithFields(core::FieldErrors fields) {
        fill(QStringLiteral("Sara"), QStringLiteral("a@b.co"), QStringLiteral("secret12"));
        screen->submit();
        // There is no settling between submitting and failing: `fail` answers the last recorded
        // call, and `last()` on an empty list is invalid, so `submit` must record its call before
        // it returns.
        script->fail(QStringLiteral("register"),
                     core::ApiException(core::ApiErrorCode::validationFailed,
                                        {.fieldErrors = std::move(fields)}));
        graph.settle();
    }
};

// Judges by visibility, not by text alone, so wording left in a hidden label reads as no error.
// `isVisible` needs every ancestor shown too, so the page must be on display when this is asked.
QString registerFieldError(ui::AppTextField* field) {
    return field->errorText()->isVisible() ? field->errorText()->text() : QString();
}

// The refused rows run first on one page, which lets each of them check that the list of calls is
// still empty; the accepted values come last and account for the single call.
TEST(RegisterForm, ChecksCountCodePointsAndAnyScriptThenSendsTrimmedValues) {
    RegisterHarness h;
    ASSERT_NE(h.screen, nullptr);
    EXPECT_FALSE(h.screen->submitButton()->isEnabled());
    h.tickTerms();
    EXPECT_TRUE(h.screen->submitButton()->isEnabled());

    // One code point outside the basic plane, which QString stores as two UTF-16 units. Counting
    // units would let a single one pass as a name of two characters.
    const QString astral = QString::fromUcs4(U"\U0001D400");
    struct Row {
        QString name, password;
        const char16_t *nameError, *passwordError; // null: passes
    };
    // The limits are two code points for a name and eight for a password. Length is judged before
    // content: seven Arabic letters also lack a digit, yet report `password_short`, and the eighth
    // letter turns that into `password_digit`. Arabic-Indic digits count as digits, so eight of
    // them lack only a letter.
    const Row rows[] = {
        {QStringLiteral("a"), QStringLiteral("abc12345"), u"widgets.validation.name_short",
         nullptr},
        {astral, QStringLiteral("abc12345"), u"widgets.validation.name_short", nullptr},
        {astral + astral, QStringLiteral("abc1234"), nullptr, u"widgets.validation.password_short"},
        {QStringLiteral("Sara"), QStringLiteral("abcdefgh"), nullptr,
         u"widgets.validation.password_digit"},
        {QStringLiteral("Sara"), QStringLiteral("12345678"), nullptr,
         u"widgets.validation.password_letter"},
        {QStringLiteral("Sara"), QStringLiteral("كلماتسر"), nullptr,
         u"widgets.validation.password_short"},
        {QStringLiteral("Sara"), QStringLiteral("كلماتسري"), nullptr,
         u"widgets.validation.password_digit"},
        {QStringLiteral("Sara"), QStringLiteral("١٢٣٤٥٦٧٨"), nullptr,
         u"widgets.validation.password_letter"},
    };
    // The page is shared by all rows, so a row also shows that the error of the one before has
    // gone: the third row expects no name error right after `name_short`.
    for (const Row& row : rows) {
        h.fill(row.name, QStringLiteral("a@b.co"), row.password);
        h.screen->submit();
        h.graph.settle();
        const auto expected = [](const char16_t* key) { return key ? Tr::tr(key) : QString(); };
        EXPECT_EQ(registerFieldError(h.screen->nameField()), expected(row.nameError))
            << row.name.toStdString();
        EXPECT_EQ(registerFieldError(h.screen->passwordField()->field()),
                  expected(row.passwordError))
            << row.password.toStdString();
        EXPECT_TRUE(h.script->calls.isEmpty()) << row.password.toStdString();
    }

    // Spaces around the name and the address are dropped, while those around the password are
    // kept, since they are part of what the pupil chose.
    h.fill(QStringLiteral("  ") + astral + astral + QStringLiteral(" "),
           QStringLiteral(" a@b.co  "), QStringLiteral(" سلام١٢٣٤ "));
    h.screen->submit();
    h.graph.settle();
    ASSERT_EQ(h.script->of(QStringLiteral("register")).size(), 1);
    // The order is name, email, password, confirmation. The last two are equal because the page
    // fills the confirmation from its one password field.
    EXPECT_EQ(h.script->calls[0].args,
              (QStringList{astral + astral, QStringLiteral("a@b.co"), QStringLiteral(" سلام١٢٣٤ "),
                           QStringLiteral(" سلام١٢٣٤ ")}));
    // The scripted call is still unanswered, so the page is waiting and its controls are locked.
    EXPECT_FALSE(h.screen->nameField()->isEnabled());
    EXPECT_FALSE(h.screen->signInButton()->isEnabled());
    // Calling `submit` directly goes round the disabled button, so the page itself has to ignore a
    // second submission while one is pending.
    h.screen->submit();
    EXPECT_EQ(h.script->calls.size(), 1);
}

TEST(RegisterForm, ServiceFieldErrorsLandUnderTheirFieldsAndOnlyStrangersRaiseTheBanner) {
    {
        RegisterHarness h;
        h.tickTerms();
        // The confirmation has no field of its own here, so its error belongs under the password
        // and the banner stays down.
        h.failWithFields({{QStringLiteral("password_confirmation"), {QStringLiteral("weak")}}});
        EXPECT_EQ(registerFieldError(h.screen->passwordField()->field()), QStringLiteral("weak"));
        EXPECT_FALSE(h.shows(h.screen->banner()));
    }
    {
        RegisterHarness h;
        h.tickTerms();
        // `email` has a field and `phone` has none. One unplaced error is enough to raise the
        // banner, and the placed one still lands under its field.
        h.failWithFields({{QStringLiteral("email"), {QStringLiteral("taken")}},
                          {QStringLiteral("phone"), {QStringLiteral("bad")}}});
        EXPECT_EQ(registerFieldError(h.screen->emailField()), QStringLiteral("taken"));
        EXPECT_TRUE(h.shows(h.screen->banner()));
        // Typing elsewhere leaves the address's error; typing in the address clears it.
        QTest::keyClicks(h.screen->nameField()->edit(), QStringLiteral("x"));
        EXPECT_EQ(registerFieldError(h.screen->emailField()), QStringLiteral("taken"));
        QTest::keyClicks(h.screen->emailField()->edit(), QStringLiteral("x"));
        EXPECT_EQ(registerFieldError(h.screen->emailField()), QString());
    }
}

TEST(RegisterForm, APasswordErrorTakesTheHelpersPlaceWhileShown) {
    RegisterHarness h;
    h.tickTerms();
    ui::AppTextField* field = h.screen->passwordField()->field();
    const ui::KitText* helper = nullptr;
    // The helper is found by its wording. The pointer is used again after the error comes and
    // goes, so the field must hide and show this same widget, not rebuild it.
    for (const auto* text : field->findChildren<ui::KitText*>())
        if (text->text() == Tr::tr(u"auth.register.password_helper"))
            helper = text;
    ASSERT_NE(helper, nullptr);
    EXPECT_TRUE(helper->isVisibleTo(field));

    QTest::keyClicks(h.screen->passwordField()->edit(), QStringLiteral("abc"));
    // A real click reaches an enabled button only, which is why the terms are ticked at the start.
    QTest::mouseClick(h.screen->submitButton(), Qt::LeftButton);
    h.graph.settle();
    ASSERT_EQ(registerFieldError(field), Tr::tr(u"widgets.validation.password_short"));
    EXPECT_FALSE(helper->isVisibleTo(field));
    EXPECT_FALSE(field->state().caption.has_value()); // no room kept for it

    h.fill(QStringLiteral("Sara"), QStringLiteral("a@b.co"), QStringLiteral("abc12345"));
    QTest::mouseClick(h.screen->submitButton(), Qt::LeftButton);
    h.graph.settle();
    EXPECT_EQ(registerFieldError(field), QString());
    EXPECT_TRUE(helper->isVisibleTo(field));
}

// The box stands level with the label's first line, in each language's font.
TEST(RegisterLayout, TheTermsBoxStandsLevelWithTheFirstLineOfItsLabel) {
    RegisterHarness h;
    TermsCheckbox* terms = h.screen->terms();
    ASSERT_NE(terms, nullptr);
    for (const char16_t* language : {u"ar", u"fr", u"en"}) {
        // The page is already built, so setting the language is not enough: the broadcast makes
        // live texts change, and settling lets the new layout happen before anything is measured.
        const l10n::ScopedLanguage scope(language);
        ui::broadcastLanguageChange();
        h.graph.settle();
        const ui::KitCheckBox* box = terms->checkBox();
        const ui::KitText* label = terms->label();
        // The box and the label each have their own coordinates; both middles are mapped into
        // `terms` so that they can be compared.
        const qreal boxMiddle = box->mapTo(terms, box->state().box.center()).y();
        // Laid out at the label's current width, so the lines break as they do on display. `text`
        // must stay alive while `first` is used, because a QTextLine refers to its layout.
        const ui::TextBox text = label->layoutAt(label->width());
        ASSERT_GT(text.lines, 0);
        const QTextLine first = text.layout->lineAt(0);
        const qreal lineMiddle =
            label->mapTo(terms, QPointF(0, first.y() + first.height() / 2)).y();
        EXPECT_NEAR(boxMiddle, lineMiddle, 1.0) << QString::fromUtf16(language).toStdString();
    }
}

TEST(RegisterLayout, TheConfigurationDecidesTheFormAndTheTermsLinks) {
    {
        // With email login off the form gives way to the note, although device login is still on.
        RegisterHarness h(signInConfig(false, true, false));
        EXPECT_TRUE(h.shows(h.screen->unavailableNote()));
        EXPECT_FALSE(h.shows(h.screen->form()));
        EXPECT_FALSE(h.shows(h.screen->googleSection()));
    }
    {
        // With no configuration the form still shows, but there are no addresses, so neither link
        // button is made.
        RegisterHarness h(std::nullopt);
        EXPECT_TRUE(h.shows(h.screen->form()));
        EXPECT_FALSE(h.shows(h.screen->unavailableNote()));
        EXPECT_EQ(h.screen->terms()->termsButton(), nullptr);
        EXPECT_EQ(h.screen->terms()->privacyButton(), nullptr);
        EXPECT_EQ(h.screen->intro()->text(), Tr::tr(u"auth.register.intro"));
    }
}

TEST(RegisterLinks, OnlyAddressesTheOpenerAcceptsReachTheSystem) {
    // `launcherAccepts` is the launcher's scripted answer; `reachesLauncher` says whether the
    // address gets that far. The three bad addresses have a willing launcher, so an empty `opened`
    // list proves they were stopped before it.
    struct Row {
        QString link;
        bool launcherAccepts;
        bool reachesLauncher;
    };
    const Row rows[] = {
        {QStringLiteral("https://example.com/terms"), true, true},
        {QStringLiteral("https://example.com/terms"), false, true},
        {QStringLiteral("file:///etc/passwd"), true, false},
        {QStringLiteral("javascript:alert(1)"), true, false},
        {QStringLiteral("http://exa mple.com/%zz"), true, false},
    };
    // The link comes from the configuration given when the page is built, so each row needs its
    // own harness.
    for (const Row& row : rows) {
        auto config = signInConfig(true, true);
        config.links.terms = row.link;
        RegisterHarness h(config);
        h.launcher->accept = row.launcherAccepts;
        ASSERT_NE(h.screen->terms()->termsButton(), nullptr);
        h.screen->terms()->termsButton()->click();
        h.graph.settle();
        EXPECT_EQ(h.launcher->opened.size(), row.reachesLauncher ? 1 : 0) << row.link.toStdString();
        // Both kinds of failure give the same message. In the second row the launcher is handed
        // the address and refuses it, so `opened` holds one entry and the snack bar still reports
        // the failure.
        const bool opened = row.reachesLauncher && row.launcherAccepts;
        EXPECT_EQ(h.snack(), opened ? QString() : Tr::tr(u"auth.register.link_failed"))
            << row.link.toStdString();
        EXPECT_FALSE(h.screen->terms()->value()); // a link press does not tick the box
    }
}

} // namespace
} // namespace orva::features::auth
