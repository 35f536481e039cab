#pragma once
// The bare HTTP client over QNetworkAccessManager: base address, default headers, separate
// connect and receive time-outs on a timer source, redirects that never carry credentials to
// another origin, cancellation, and bodies read whole or as a stream. Every failure is thrown
// as HttpFailure; a status outside 200..299 is the failure of kind badResponse.

#include "core/network/http_types.h"

#include <qcoro/qcorotask.h>

#include <memory>

class QNetworkAccessManager;

namespace orva::core {

namespace detail {
class ReplyPump;
}

// An answer whose head has arrived; its body is read chunk by chunk. Dropping the last copy
// stops the transfer.
class HttpStream {
public:
    HttpStream(std::shared_ptr<detail::ReplyPump> pump, HttpRequest request, HttpResponse head);

    // Status, headers and address; the body is empty.
    const HttpResponse& response() const { return m_head; }
    // The announced length of the body, or -1.
    qint64 expectedSize() const;
    // The next chunk, or none at the end. A failure while reading is thrown as HttpFailure.
    QCoro::Task<std::optional<QByteArray>> next();
    void cancel();

private:
    std::shared_ptr<detail::ReplyPump> m_pump;
    HttpRequest m_request;
    HttpResponse m_head;
};

// Whether two addresses share scheme, host and port.
bool sameOrigin(const QUrl& a, const QUrl& b);

class HttpClient {
public:
    // The largest error body read from a streamed answer; a longer one is dropped unread.
    static constexpr qsizetype maxStreamedErrorBody = 65536;

    struct Config {
        // Empty: every request names an absolute address.
        QString baseUrl;
        HttpHeaders defaultHeaders;
        // From the start of a request until it has been written.
        Millis connectTimeout{10'000};
        // The longest silence while waiting for the answer and its body.
        Millis receiveTimeout{20'000};
    };

    // `timers` runs the time-outs and must outlive the client.
    HttpClient(Config config, TimerSource& timers);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const Config& config() const { return m_config; }
    QNetworkAccessManager& network() { return *m_network; }
    TimerSource& timers() { return m_timers; }

    // The full address: the path against the base address, then the query, encoded.
    QUrl urlOf(const HttpRequest& request) const;

    // The whole answer.
    QCoro::Task<HttpResponse> send(HttpRequest request);
    // The answer once its head arrived. An error answer's body is read up to
    // maxStreamedErrorBody bytes into the failure's response (left empty when longer).
    QCoro::Task<HttpStream> stream(HttpRequest request);

private:
    struct Opened;
    QCoro::Task<Opened> open(HttpRequest request);

    Config m_config;
    TimerSource& m_timers;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

} // namespace orva::core
