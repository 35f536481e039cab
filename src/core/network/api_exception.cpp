/*
 * Turns failed HTTP exchanges into ApiException values and maps error codes to and from their wire
 * text. fromHttpError returns an attached exception as it is, sends error answers through
 * decodeErrorBody and fromResponse, and gives other failures a code by their kind. fromResponse
 * prefers the code in the body and falls back to the status. The wire table and isServerCode both
 * depend on the enum's order, so a new code needs the matching place in enum and table.
 */
#include "core/network/api_exception.h"

#include "core/json/json.h"
#include "core/json/json_coercion.h"
#include "core/json/json_parse.h"
#include "core/network/http_types.h"

#include <array>

namespace orva::core {

namespace {

// In enum order: one table serves both directions.
constexpr std::array<const char16_t*, 22> kWire = {
    u"unauthenticated",
    u"forbidden",
    u"account_disabled",
    u"device_mismatch",
    u"not_found",
    u"method_not_allowed",
    u"validation_failed",
    u"invalid_credentials",
    u"google_token_invalid",
    u"google_email_unverified",
    u"google_not_configured",
    u"otp_invalid",
    u"otp_expired",
    u"too_many_requests",
    u"server_error",
    u"maintenance",
    u"network",
    u"timeout",
    u"unknown",
    u"google_config",
    u"google_failed",
    u"not_downloadable",
};
// Catches a missing or extra entry but not two swapped ones, so the order has to be kept by hand.
static_assert(kWire.size() == std::size_t(ApiErrorCode::notDownloadable) + 1);

ApiErrorCode codeForStatus(std::optional<int> status) {
    if (!status)
        return ApiErrorCode::unknown;
    switch (*status) {
    case 401:
        return ApiErrorCode::unauthenticated;
    case 403:
        return ApiErrorCode::forbidden;
    case 404:
        return ApiErrorCode::notFound;
    case 405:
        return ApiErrorCode::methodNotAllowed;
    case 422:
        return ApiErrorCode::validationFailed;
    case 429:
        return ApiErrorCode::tooManyRequests;
    case 503:
        return ApiErrorCode::maintenance;
    default:
        // 500 and 502 give serverError and 418 gives unknown; 503 has its own case above.
        return *status >= 500 ? ApiErrorCode::serverError : ApiErrorCode::unknown;
    }
}

// Accepts a list or a single value for each field: {"name": "taken"} reads like {"name":
// ["taken"]}. Null values and empty lists add no entry, and errors that are not an object give an
// empty result.
FieldErrors readFieldErrors(const Json& errors) {
    FieldErrors out;
    if (!errors.is_object())
        return out;
    for (const auto& [key, value] : errors.items()) {
        QStringList messages;
        if (value.is_array())
            messages = asStringList(value);
        else if (!value.is_null())
            messages.append(asString(value).value_or(QString()));
        if (!messages.isEmpty())
            out.append({toQString(key), messages});
    }
    return out;
}

std::optional<std::chrono::seconds> readRetryAfter(const Json& body,
                                                   const std::optional<QString>& header) {
    // A number in the body wins over the header. The range test comes after that choice, so a body
    // value of -1 gives none even if the header says 30.
    std::optional<qint64> seconds = asInt(field(body, "retry_after"));
    if (!seconds && header)
        seconds = readWholeNumber(header->trimmed());
    if (!seconds || *seconds < 0)
        return std::nullopt;
    return std::chrono::seconds(*seconds);
}

} // namespace

QString wire(ApiErrorCode code) {
    return QString::fromUtf16(kWire[std::size_t(code)]);
}

std::optional<ApiErrorCode> apiErrorCodeFromWire(QStringView text) {
    for (std::size_t i = 0; i < kWire.size(); ++i) {
        if (text == QStringView(kWire[i]))
            return ApiErrorCode(i);
    }
    return std::nullopt;
}

bool isServerCode(ApiErrorCode code) {
    // Compares by enum position, so a server code added after maintenance would be ignored in
    // bodies.
    return code <= ApiErrorCode::maintenance;
}

// m_what is built last because toString reads m_code and m_details; the members are declared in
// that order. Storing the text lets what() return a pointer that lasts as long as the exception.
ApiException::ApiException(ApiErrorCode code, Details details)
    : m_code(code)
    , m_details(std::move(details))
    , m_what(toString().toStdString()) {}

ApiException ApiException::of(ApiErrorCode code, std::optional<int> status,
                              std::exception_ptr cause) {
    return ApiException(code, {.status = status, .cause = std::move(cause)});
}

ApiException ApiException::fromResponse(std::optional<int> status, const Json& body,
                                        std::exception_ptr cause,
                                        const std::optional<QString>& retryAfterHeader) {
    const Json& map = asMapRef(body);
    Details details;
    details.status = status;
    details.cause = std::move(cause);
    if (const Json& message = field(map, "message"); message.is_string()) {
        QString text = toQString(message.get_ref<const std::string&>());
        if (!text.isEmpty())
            details.message = std::move(text);
    }
    details.fieldErrors = readFieldErrors(field(map, "errors"));
    details.retryAfter = readRetryAfter(map, retryAfterHeader);

    const std::optional<QString> wireCode = asString(field(map, "code"));
    std::optional<ApiErrorCode> code = wireCode ? apiErrorCodeFromWire(*wireCode) : std::nullopt;
    // A client-only code in a body is treated like an unknown one. A 422 with "timeout" becomes
    // validationFailed and keeps its field errors; a 404 without a code becomes notFound and loses
    // them. A recognised server code keeps them whatever it is.
    if (!code || !isServerCode(*code)) {
        code = codeForStatus(status);
        if (*code != ApiErrorCode::validationFailed)
            details.fieldErrors.clear();
    }
    return ApiException(*code, std::move(details));
}

ApiException ApiException::fromHttpError(const HttpFailure& failure,
                                         const std::optional<QByteArray>& body) {
    // An attached ApiException is looked for ahead of the kind. ApiClient::reject attaches one to
    // the failure it throws, so classifying that failure again yields the same result.
    if (failure.error()) {
        try {
            std::rethrow_exception(failure.error());
        } catch (const ApiException& attached) {
            return attached;
        } catch (...) {
        }
    }
    const auto plain = [&](ApiErrorCode code, bool cancelled = false) {
        return ApiException(code,
                            {.cancelled = cancelled, .cause = std::make_exception_ptr(failure)});
    };
    switch (failure.kind()) {
    case HttpFailureKind::badResponse: {
        const std::optional<HttpResponse>& response = failure.response();
        const std::optional<int> status = response ? std::optional(response->status) : std::nullopt;
        const QByteArray bytes = body ? *body : response ? response->body : QByteArray();
        std::optional<QString> retryAfter;
        if (response) {
            if (const auto header = response->headers.value("retry-after"))
                retryAfter = QString::fromUtf8(*header);
        }
        return fromResponse(status, decodeErrorBody(bytes), std::make_exception_ptr(failure),
                            retryAfter);
    }
    case HttpFailureKind::cancel:
        // Cancelling has no code of its own: it is unknown with the cancelled flag set.
        return plain(ApiErrorCode::unknown, true);
    case HttpFailureKind::connectionError:
    case HttpFailureKind::badCertificate:
        return plain(ApiErrorCode::network);
    case HttpFailureKind::connectTimeout:
    case HttpFailureKind::receiveTimeout:
        return plain(ApiErrorCode::timeout);
    case HttpFailureKind::other:
        break;
    }
    // Only kind `other` gets here; a SocketError behind it counts as a network failure, anything
    // else as unknown.
    if (failure.error()) {
        try {
            std::rethrow_exception(failure.error());
        } catch (const SocketError&) {
            return plain(ApiErrorCode::network);
        } catch (...) {
        }
    }
    return plain(ApiErrorCode::unknown);
}

std::optional<QString> ApiException::fieldError(QStringView name) const {
    // The first entry with that exact name decides, even if its list is empty.
    for (const auto& [fieldName, messages] : m_details.fieldErrors) {
        if (fieldName == name)
            return messages.isEmpty() ? std::nullopt : std::optional(messages.first());
    }
    return std::nullopt;
}

QString ApiException::toString() const {
    const QString status =
        m_details.status ? QString::number(*m_details.status) : QStringLiteral("null");
    return QStringLiteral("ApiException(%1, %2)").arg(wire(m_code), status);
}

Json decodeErrorBody(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return nullptr;
    // Round-trip through QString so that malformed UTF-8 becomes U+FFFD instead of failing.
    const std::string text = toStdString(QString::fromUtf8(bytes));
    Json parsed = parseJson(text);
    if (parsed.is_discarded())
        return nullptr;
    return parsed;
}

} // namespace orva::core
