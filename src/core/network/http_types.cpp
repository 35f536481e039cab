/*
 * Holds the data of one exchange: header lists searched in order, requests built from their parts,
 * bodies decoded on demand, and failures that carry the request and any response with them.
 */
#include "core/network/http_types.h"

#include "core/json/json.h"
#include "core/json/json_coercion.h"
#include "core/json/json_parse.h"

namespace orva::core {

namespace {

bool sameName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Returns literals, so the pointer given out by what() stays valid even after the failure is gone.
const char* kindName(HttpFailureKind kind) {
    switch (kind) {
    case HttpFailureKind::connectTimeout:
        return "HttpFailure(connect timeout)";
    case HttpFailureKind::receiveTimeout:
        return "HttpFailure(receive timeout)";
    case HttpFailureKind::badCertificate:
        return "HttpFailure(bad certificate)";
    case HttpFailureKind::badResponse:
        return "HttpFailure(bad response)";
    case HttpFailureKind::cancel:
        return "HttpFailure(cancelled)";
    case HttpFailureKind::connectionError:
        return "HttpFailure(connection error)";
    case HttpFailureKind::other:
        break;
    }
    return "HttpFailure(other)";
}

} // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields)
    : m_fields(fields) {}

void HttpHeaders::set(const QByteArray& name, const QByteArray& value) {
    // Drops all duplicates first. The new field goes to the end, so a replaced header loses its
    // old place.
    remove(name);
    m_fields.append({name, value});
}

void HttpHeaders::remove(const QByteArray& name) {
    m_fields.removeIf([&](const Field& f) { return sameName(f.first, name); });
}

std::optional<QByteArray> HttpHeaders::value(const QByteArray& name) const {
    for (const auto& [fieldName, fieldValue] : m_fields) {
        if (sameName(fieldName, name))
            return fieldValue;
    }
    return std::nullopt;
}

HttpRequest HttpRequest::get(QString path, QueryItems query) {
    HttpRequest request;
    request.path = std::move(path);
    request.query = std::move(query);
    return request;
}

HttpRequest HttpRequest::withJson(QByteArray method, QString path, const Json& json) {
    HttpRequest request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.body = QByteArray::fromStdString(json.dump());
    request.headers.set("Content-Type", "application/json");
    return request;
}

std::optional<QString> HttpRequest::queryValue(const QString& name) const {
    for (const auto& [key, value] : query) {
        // The first match wins, and unlike header names the case must match.
        if (key == name)
            return value;
    }
    return std::nullopt;
}

Json HttpResponse::json() const {
    if (body.isEmpty())
        return nullptr;
    Json parsed = parseJsonBytes(body);
    // A plain "Bad Gateway" comes back as a JSON string, so a caller that expects an object must
    // check the type.
    if (parsed.is_discarded())
        return toStdString(QString::fromUtf8(body));
    return parsed;
}

// The UTF-8 bytes are kept in a member because what() returns a pointer into them. They are made
// from m_text, which is declared and so initialised earlier; the parameter has been moved from by
// then.
SocketError::SocketError(int code, QString text)
    : m_code(code)
    , m_text(std::move(text))
    , m_what(m_text.toUtf8()) {}

HttpFailure::HttpFailure(HttpFailureKind kind, HttpRequest request,
                         std::optional<HttpResponse> response, std::exception_ptr error)
    : m_kind(kind)
    , m_request(std::move(request))
    , m_response(std::move(response))
    , m_error(std::move(error)) {}

HttpFailure HttpFailure::withError(std::exception_ptr error) const {
    // The original stays unchanged, while the copied request still shares its cancellation state.
    HttpFailure copy = *this;
    copy.m_error = std::move(error);
    return copy;
}

const char* HttpFailure::what() const noexcept {
    return kindName(m_kind);
}

} // namespace orva::core
