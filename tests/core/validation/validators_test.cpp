/*
 * Calls the form-field validators on sample strings and compares the optional error they give,
 * where std::nullopt means the value is accepted. The rules are reached directly, through a stored
 * callable that compares with another field, and through the l10n wrapper that turns an error code
 * into text in the current language. Many samples break more than one rule, so the expected values
 * also fix which check comes first.
 */
#include "core/validation/validators.h"
#include "l10n/tr.h"
#include "l10n/validators.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace orva::core;

namespace {
using orva::test::u;
using E = ValidationError;
} // namespace

TEST(Validators, RequiredEmailName) {
    EXPECT_EQ(Validators::required(QString()), E::required);
    EXPECT_EQ(Validators::required(QStringLiteral(" \t")), E::required);
    EXPECT_EQ(Validators::required(QStringLiteral("x")), std::nullopt);

    EXPECT_EQ(Validators::email(QStringLiteral("  pupil@school.dz  ")), std::nullopt);
    // A blank address is reported as missing, not as malformed, so the test for emptiness works on
    // the trimmed text and comes before the test of the shape.
    EXPECT_EQ(Validators::email(QStringLiteral("   ")), E::required);
    EXPECT_EQ(Validators::email(QStringLiteral("pupil@school")), E::email);
    EXPECT_EQ(Validators::email(QStringLiteral("pu pil@school.dz")), E::email);
    EXPECT_EQ(Validators::email(QStringLiteral("a@b@c.dz")), E::email);
    EXPECT_EQ(Validators::email(QStringLiteral("a.b@c")), E::email);
    EXPECT_EQ(Validators::email(u(u"a@b\u00A0c.dz")), E::email); // no-break space is white space

    EXPECT_EQ(Validators::name(QStringLiteral(" x ")), E::nameTooShort);
    EXPECT_EQ(Validators::name(QStringLiteral("  ")), E::required);
    EXPECT_EQ(Validators::name(u(u"\U0001F600")), E::nameTooShort); // one code point
    EXPECT_EQ(Validators::name(u(u"علي")), std::nullopt);
}

TEST(Validators, PasswordPolicyOrderAndScripts) {
    // Length is judged first: an empty password lacks a letter and a digit too, yet the answer is
    // passwordTooShort, not required.
    const struct {
        QString password;
        std::optional<E> error;
    } cases[] = {
        {QString(), E::passwordTooShort},
        {QStringLiteral("abcdef1"), E::passwordTooShort},
        {QStringLiteral("abcdefgh"), E::passwordNeedsDigit},
        {QStringLiteral("12345678"), E::passwordNeedsLetter},
        {QStringLiteral("abcdefg1"), std::nullopt},
        {u(u"كلمةسرة١"), std::nullopt}, // seven Arabic letters and an Arabic-Indic digit
        {QStringLiteral("       1"), E::passwordNeedsLetter},          // not trimmed: 8 code points
        {u(u"\U0001F600\U0001F600\U0001F600a1"), E::passwordTooShort}, // 5 code points, 8 units
    };
    for (const auto& c : cases)
        EXPECT_EQ(passwordPolicyError(c.password), c.error) << c.password.toStdString();
    EXPECT_EQ(Validators::password(QStringLiteral("abcdefgh")), E::passwordNeedsDigit);
}

TEST(Validators, MatchesReadsTheOtherFieldAtValidationTime) {
    QString first = QStringLiteral("secret12");
    // The lambda captures `first` by reference, so `first` must outlive `confirm`, and an
    // assignment made later is seen at the next call.
    const Validator confirm = Validators::matches([&] { return first; });
    EXPECT_EQ(confirm(QStringLiteral("secret12")), std::nullopt);
    // The trailing space makes a mismatch because neither side is trimmed.
    EXPECT_EQ(confirm(QStringLiteral("secret12 ")), E::passwordMismatch);
    first = QStringLiteral("changed1");
    EXPECT_EQ(confirm(QStringLiteral("secret12")), E::passwordMismatch);
    first.clear();
    EXPECT_EQ(confirm(QString()), std::nullopt); // absent counts as empty
}

TEST(Validators, FieldGivesTheLocalisedMessage) {
    const FieldValidator email = orva::l10n::Validators::field(&Validators::email);
    EXPECT_EQ(email(QStringLiteral("a@b.dz")), std::nullopt);
    EXPECT_EQ(email(QStringLiteral("a@b")), u(u"أدخل بريدًا إلكترونيًا صحيحًا"));
    // The same `email` object answered in Arabic above and answers in English from here on, so the
    // text is looked up at each call and not when field() builds the validator.
    orva::l10n::ScopedLanguage en(u"en");
    EXPECT_EQ(email(QString()), QStringLiteral("This field is required"));
    // Runs while English is still active. A message equal to its own key would mean that the error
    // code has no text.
    for (const E e : {E::required, E::email, E::nameTooShort, E::passwordTooShort,
                      E::passwordNeedsLetter, E::passwordNeedsDigit, E::passwordMismatch})
        EXPECT_NE(orva::l10n::Tr::tr(messageKey(e)), messageKey(e)) << messageKey(e).toStdString();
}
