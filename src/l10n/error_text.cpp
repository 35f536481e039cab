/*
 * Turns a caught failure into one sentence to show. The pointer overload rethrows its exception to
 * recover the type, then hands it to the reference overload, which does the choosing.
 */
#include "l10n/error_text.h"

#include "core/network/api_exception.h"
#include "l10n/tr.h"

namespace orva::l10n {

using core::ApiErrorCode;
using core::ApiException;

QString errorText(const std::exception& error) {
    const auto* api = dynamic_cast<const ApiException*>(&error);
    if (!api)
        return Tr::tr(u"errors.unknown");
    if (api->message())
        return *api->message();
    if (api->code() == ApiErrorCode::validationFailed) {
        // Fields with an empty message list are skipped; if none holds a message, control falls
        // through to the text of the code itself.
        for (const auto& [field, messages] : api->fieldErrors()) {
            if (!messages.isEmpty())
                return messages.first();
        }
    }
    return Tr::tr(QString(QStringLiteral("errors.") + core::wire(api->code())));
}

QString errorText(const std::exception_ptr& error) {
    if (error) {
        try {
            // rethrow_exception needs a non-null pointer, hence the test above. A thrown object
            // that is not a std::exception lands in the empty catch and ends at the return below.
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return errorText(e);
        } catch (...) {
        }
    }
    return Tr::tr(u"errors.unknown");
}

} // namespace orva::l10n
