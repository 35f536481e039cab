#pragma once
// The account form checks with messages in the interface language.

#include "core/validation/validators.h"

namespace orva::l10n {

class Validators : public core::Validators {
public:
    // A form-field validator: the message of the check's failure, or none when valid.
    static core::FieldValidator field(core::Validator validator);
};

} // namespace orva::l10n
