#pragma once
// The client of the remote service: every request carries the identifying headers and the
// active subject, failed GETs that look transient are tried again, every failure carries an
// ApiException, and an answer saying that the session is over ends it once per token.
//
// Credentials (the bearer token, the device id) go only to the origin of the base address;
// requests elsewhere, and redirects elsewhere, go without them.

#include "core/async/cancel_scope.h"
#include "core/network/api_exception.h"
#include "core/network/http_client.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orva::core {

class SecureStore;

class ApiClient {
public:
    using DeviceIdSource = std::function<QCoro::Task<std::optional<QString>>()>;
    using LanguageSource = std::function<QString()>;
    using SessionEndedCallback = std::function<QCoro::Task<void>(ApiException)>;

    struct Dependencies {
        // Braced, so that a designated initializer may leave them out.
        QString appVersion{};
        DeviceIdSource deviceId{};             // may be empty
        LanguageSource acceptLanguage{};       // may be empty
        SessionEndedCallback onSessionEnded{}; // may be empty
        SecureStore* secureStore = nullptr;    // required
        TimerSource* timers = nullptr;         // time-outs and retry pauses; required
    };

    // None when `baseUrl` is empty: the application then runs on the demo backend.
    static std::unique_ptr<ApiClient> create(const QString& baseUrl, Dependencies dependencies);

    ApiClient(const QString& baseUrl, Dependencies dependencies);
    ~ApiClient();
    ApiClient(const ApiClient&) = delete;
    ApiClient& operator=(const ApiClient&) = delete;

    // The whole answer. A failure is thrown as HttpFailure carrying its ApiException (read it
    // through runApi).
    QCoro::Task<HttpResponse> send(HttpRequest request);
    // The answer once its head arrived, the body to be read from the stream.
    QCoro::Task<HttpStream> stream(HttpRequest request);

    QString baseUrl() const { return m_client.config().baseUrl; }
    // The configured client beneath, for its settings (the request steps live here).
    HttpClient& transport() { return m_client; }

private:
    template <class Result, class Send> QCoro::Task<Result> run(HttpRequest request, Send send);
    QCoro::Task<HttpRequest> prepare(HttpRequest request);
    QCoro::Task<std::optional<QString>> readDeviceId();
    // Builds the failure's ApiException, ends the session when it says so, and throws.
    // `authorization` is the header the request was sent with ("" for none).
    QCoro::Task<void> reject(HttpFailure failure, RequestFlags flags, QString authorization);

    HttpClient m_client;
    QUrl m_origin;
    Dependencies m_deps;
    bool m_endingSession = false;
    std::optional<QString> m_lastEndedAuthorization;
    CancelScope m_pauses; // retry pauses: a request pausing when the client goes fails
};

} // namespace orva::core
