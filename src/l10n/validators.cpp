/*
 * Wraps a check that reports an error code into one that reports a readable message, by mapping
 * the error to a text key and translating that key.
 */
#include "l10n/validators.h"

#include "l10n/tr.h"

namespace orva::l10n {

// The check is taken by value and moved into the returned function, which therefore owns it and
// can outlive the caller's copy.
core::FieldValidator Validators::field(core::Validator validator) {
    return [validator = std::move(validator)](const QString& value) -> std::optional<QString> {
        const std::optional<core::ValidationError> error = validator(value);
        // An empty result means the value is valid, both for the inner check and for the form
        // field.
        if (!error)
            return std::nullopt;
        // Translated when the check runs, not when the validator is built, so a form created
        // before a language change gives its next messages in the new language.
        return Tr::tr(core::messageKey(*error));
    };
}

} // namespace orva::l10n
