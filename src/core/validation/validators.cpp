/*
 * Checks form texts and names the first rule that fails, or none when the text passes. Rules run
 * from the most basic on, so an empty field is reported as missing before its form or length is
 * judged. Message keys are looked up separately, which keeps the checks free of wording.
 */
#include "core/validation/validators.h"

#include "core/text/arabic_normalize.h"

#include <QRegularExpression>

namespace orva::core {

namespace {

template <typename Pred> bool anyCodePoint(const QString& text, Pred&& pred) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        // A valid surrogate pair is joined and tested as one character, so letters beyond the
        // 16-bit range are recognised; a lone surrogate is passed on as it is.
        if (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (pred(c))
            return true;
    }
    return false;
}

} // namespace

QString messageKey(ValidationError error) {
    switch (error) {
    case ValidationError::required:
        return QStringLiteral("widgets.validation.required");
    case ValidationError::email:
        return QStringLiteral("widgets.validation.email");
    case ValidationError::nameTooShort:
        return QStringLiteral("widgets.validation.name_short");
    case ValidationError::passwordTooShort:
        return QStringLiteral("widgets.validation.password_short");
    case ValidationError::passwordNeedsLetter:
        return QStringLiteral("widgets.validation.password_letter");
    case ValidationError::passwordNeedsDigit:
        return QStringLiteral("widgets.validation.password_digit");
    case ValidationError::passwordMismatch:
        return QStringLiteral("widgets.validation.password_mismatch");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::optional<ValidationError> passwordPolicyError(const QString& value) {
    if (codePointCount(value) < 8)
        return ValidationError::passwordTooShort;
    if (!anyCodePoint(value, [](char32_t c) { return QChar::isLetter(c); }))
        return ValidationError::passwordNeedsLetter;
    // Accepts each Unicode number category, so an Arabic-Indic digit counts and so does a fraction
    // sign.
    if (!anyCodePoint(value, [](char32_t c) { return QChar::isNumber(c); }))
        return ValidationError::passwordNeedsDigit;
    return std::nullopt;
}

std::optional<ValidationError> Validators::required(const QString& value) {
    if (value.trimmed().isEmpty())
        return ValidationError::required;
    return std::nullopt;
}

std::optional<ValidationError> Validators::email(const QString& value) {
    static const QRegularExpression pattern(QStringLiteral(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return ValidationError::required;
    if (!pattern.match(trimmed).hasMatch())
        return ValidationError::email;
    return std::nullopt;
}

std::optional<ValidationError> Validators::name(const QString& value) {
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return ValidationError::required;
    // Measured after trimming, so spaces around a single letter do not make it long enough.
    if (codePointCount(trimmed) < 2)
        return ValidationError::nameTooShort;
    return std::nullopt;
}

Validator Validators::matches(std::function<QString()> other) {
    return [other = std::move(other)](const QString& value) -> std::optional<ValidationError> {
        // Without a function the value is compared with an empty text. Two empty fields match, so
        // a required check has to come from elsewhere.
        if (value == (other ? other() : QString()))
            return std::nullopt;
        return ValidationError::passwordMismatch;
    };
}

} // namespace orva::core
