#pragma once
// The one error type of service work, classified by ApiErrorCode.

#include "core/json/json_fwd.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace orva::core {

class HttpFailure;

// Server codes first (a body's "code" is honoured only for those), then client-only codes.
enum class ApiErrorCode {
    unauthenticated,
    forbidden,
    accountDisabled,
    deviceMismatch,
    notFound,
    methodNotAllowed,
    validationFailed,
    invalidCredentials,
    googleTokenInvalid,
    googleEmailUnverified,
    googleNotConfigured,
    otpInvalid,
    otpExpired,
    tooManyRequests,
    serverError,
    maintenance,
    // Produced by the client alone.
    network,
    timeout,
    unknown,
    googleConfig,
    googleFailed,
    notDownloadable,
};

// The snake_case wire text ("not_found").
QString wire(ApiErrorCode code);
// Exact, case-sensitive; none for any other text.
std::optional<ApiErrorCode> apiErrorCodeFromWire(QStringView text);
bool isServerCode(ApiErrorCode code);

// Per-field messages in the order the fields were read.
using FieldErrors = QList<std::pair<QString, QStringList>>;

// The optional parts of an ApiException; aggregate so that callers name what they set:
// ApiException(ApiErrorCode::notFound, {.status = 404}).
struct ApiErrorDetails {
    std::optional<QString> message{};
    std::optional<int> status{};
    FieldErrors fieldErrors{};
    std::optional<std::chrono::seconds> retryAfter{};
    bool cancelled = false;
    std::exception_ptr cause{};
};

class ApiException : public std::exception {
public:
    using Details = ApiErrorDetails;

    explicit ApiException(ApiErrorCode code, Details details = {});
    static ApiException of(ApiErrorCode code, std::optional<int> status = std::nullopt,
                           std::exception_ptr cause = nullptr);

    // An error answer whose body is already decoded (null: no body). `retryAfterHeader` is
    // the raw "retry-after" header value, if any.
    static ApiException fromResponse(std::optional<int> status, const Json& body,
                                     std::exception_ptr cause = nullptr,
                                     const std::optional<QString>& retryAfterHeader = {});

    // The exception for a failed exchange of the HTTP client; an ApiException attached to the
    // failure is the result unchanged. `body` replaces the response's body (bytes drained
    // from a streamed answer).
    static ApiException fromHttpError(const HttpFailure& failure,
                                      const std::optional<QByteArray>& body = std::nullopt);

    ApiErrorCode code() const { return m_code; }
    const std::optional<QString>& message() const { return m_details.message; }
    std::optional<int> status() const { return m_details.status; }
    const FieldErrors& fieldErrors() const { return m_details.fieldErrors; }
    std::optional<std::chrono::seconds> retryAfter() const { return m_details.retryAfter; }
    bool cancelled() const { return m_details.cancelled; }
    const std::exception_ptr& cause() const { return m_details.cause; }

    // The first message of the named field, or none.
    std::optional<QString> fieldError(QStringView name) const;

    // "ApiException(not_found, 404)"; "null" for a missing status.
    QString toString() const;
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    ApiErrorCode m_code;
    Details m_details;
    std::string m_what;
};

// The body of an error answer as JSON: null when empty or not JSON. Malformed UTF-8 is
// replaced, not rejected.
Json decodeErrorBody(QByteArrayView bytes);

} // namespace orva::core
