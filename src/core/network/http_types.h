#pragma once
// Requests, responses and failures of the HTTP client.

#include "core/json/json_fwd.h"
#include "core/network/cancel_token.h"
#include "core/time/clock.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace orva::core {

// Header fields in order; names compare without regard to case.
class HttpHeaders {
public:
    using Field = std::pair<QByteArray, QByteArray>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields);

    // Replaces every field of that name.
    void set(const QByteArray& name, const QByteArray& value);
    void remove(const QByteArray& name);
    bool contains(const QByteArray& name) const { return value(name).has_value(); }
    // The first value of that name.
    std::optional<QByteArray> value(const QByteArray& name) const;
    const QList<Field>& fields() const { return m_fields; }
    void append(const QByteArray& name, const QByteArray& value) { m_fields.append({name, value}); }

private:
    QList<Field> m_fields;
};

// The per-request flags the API client reads.
struct RequestFlags {
    bool noAuth = false;         // no "Authorization" header
    bool noRetry = false;        // a failed GET is never retried
    bool skipSessionEnd = false; // an unauthenticated answer does not end the session
    int retry = 0;               // retries already made; written by the client
};

using QueryItems = QList<std::pair<QString, QString>>;

struct HttpRequest {
    QByteArray method = "GET";
    // Relative to the client's base address, or absolute.
    QString path;
    // Appended to the address in order.
    QueryItems query;
    // Sent as is with its "Content-Type"; none for no body.
    std::optional<QByteArray> body;
    HttpHeaders headers;
    RequestFlags flags;
    // Replaces the client's receive time-out for this request.
    std::optional<Millis> receiveTimeout;
    CancelToken cancel;
    // Bytes received and the expected total (-1 when unknown), while the body arrives.
    std::function<void(qint64, qint64)> onProgress;

    static HttpRequest get(QString path, QueryItems query = {});
    // A request whose body is `json` written as UTF-8 with "Content-Type: application/json".
    static HttpRequest withJson(QByteArray method, QString path, const Json& json);

    std::optional<QString> queryValue(const QString& name) const;
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
    // The address that answered (after redirects).
    QUrl url;

    // The body decoded from JSON; a body that is not JSON as a JSON text; null when empty.
    Json json() const;
    QString text() const { return QString::fromUtf8(body); }
};

enum class HttpFailureKind {
    connectTimeout,
    receiveTimeout,
    badCertificate,
    badResponse, // a status outside 200..299
    cancel,      // cancelled by the caller
    connectionError,
    other,
};

// The error attached to a failure that came from the socket (a closed connection and the like).
class SocketError : public std::exception {
public:
    SocketError(int code, QString text);
    int code() const { return m_code; }
    const QString& text() const { return m_text; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_code;
    QString m_text;
    QByteArray m_what;
};

// A failed exchange: its kind, the request, the response when one arrived, and the error
// attached to it (a SocketError, or an ApiException set by the API client).
class HttpFailure : public std::exception {
public:
    HttpFailure(HttpFailureKind kind, HttpRequest request,
                std::optional<HttpResponse> response = std::nullopt,
                std::exception_ptr error = nullptr);

    HttpFailureKind kind() const { return m_kind; }
    const HttpRequest& request() const { return m_request; }
    const std::optional<HttpResponse>& response() const { return m_response; }
    const std::exception_ptr& error() const { return m_error; }
    // The same failure with another attached error.
    HttpFailure withError(std::exception_ptr error) const;
    const char* what() const noexcept override;

private:
    HttpFailureKind m_kind;
    HttpRequest m_request;
    std::optional<HttpResponse> m_response;
    std::exception_ptr m_error;
};

} // namespace orva::core
