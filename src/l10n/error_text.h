#pragma once
// The text shown for a failure: the service's message, else the first field error of a
// validation failure, else the text of the error code, in the interface language.

#include <QString>

#include <exception>

namespace orva::l10n {

QString errorText(const std::exception& error);
// Anything that is not an ApiException (or nothing) reads as "errors.unknown".
QString errorText(const std::exception_ptr& error);

} // namespace orva::l10n
