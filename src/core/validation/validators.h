#pragma once
// Checks of the account form fields. A missing text (a null QString) counts as empty.

#include <QString>

#include <functional>
#include <optional>

namespace orva::core {

enum class ValidationError {
    required,
    email,
    nameTooShort,
    passwordTooShort,
    passwordNeedsLetter,
    passwordNeedsDigit,
    passwordMismatch,
};

// The text key of the error's message ("widgets.validation.required").
QString messageKey(ValidationError error);

using Validator = std::function<std::optional<ValidationError>(const QString& value)>;
// A form-field validator: the localised message, or none when valid (l10n::Validators::field).
using FieldValidator = std::function<std::optional<QString>(const QString& value)>;

// Length, then a letter, then a digit (any script); the text is not trimmed.
std::optional<ValidationError> passwordPolicyError(const QString& value);

class Validators {
public:
    static std::optional<ValidationError> required(const QString& value);
    static std::optional<ValidationError> email(const QString& value);
    static std::optional<ValidationError> name(const QString& value);
    static std::optional<ValidationError> password(const QString& value) {
        return passwordPolicyError(value);
    }
    // Compares with the other field's text as it is at validation time.
    static Validator matches(std::function<QString()> other);
};

} // namespace orva::core
