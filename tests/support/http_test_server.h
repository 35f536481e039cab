#pragma once
// A small scriptable HTTP/1.1 server on 127.0.0.1, so that tests of network clients run over
// real sockets.
//
//   orva::core::ManualClock clock;
//   HttpTestServer server(clock);          // answer delays and arrival times use this clock
//   server.on("GET", "/api/v1/units/1", {HttpTestServer::json(502, R"({"message":"x"})"),
//                                        HttpTestServer::json(200, R"({"data":{}})")});
//   client base address: server.url("/api/v1")
//   ... run the client ...
//   server.requests()  // every request received, in order: method, path, query, headers, body,
//                      // the clock's time of arrival
//
// The answers of a route are used in turn; its last one repeats. A request with no route gets
// 404 with an empty body; a handler set with onAny answers such requests instead. An answer
// can wait `delay` on the clock (virtual time under ManualClock: it goes out when the test
// advances the clock) and can drop the connection instead of answering. Connections are kept
// alive; requests on one connection are answered in order. An answer with the header
// "Transfer-Encoding: chunked" goes without "Content-Length", its body as one chunk.

#include "core/network/http_types.h"
#include "core/time/clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace orva::test {

class HttpTestServer {
public:
    struct Request {
        QByteArray method;
        QString path; // decoded, without the query
        core::QueryItems query;
        core::HttpHeaders headers;
        QByteArray body;
        QDateTime receivedAt;

        std::optional<QByteArray> header(const QByteArray& name) const {
            return headers.value(name);
        }
        std::optional<QString> queryValue(const QString& name) const;
    };

    struct Answer {
        int status = 200;
        core::HttpHeaders headers;
        QByteArray body;
        core::Millis delay{0};
        bool dropConnection = false; // close the connection without answering
    };
    using Handler = std::function<Answer(const Request&)>;

    static Answer json(int status, QByteArray body = {});
    static Answer bytes(int status, QByteArray body,
                        QByteArray contentType = "application/octet-stream");
    // A redirect to `location` (absolute or relative).
    static Answer redirect(int status, QByteArray location);

    // Listens at once on a free port. `time` must outlive the server; none: the system clock.
    explicit HttpTestServer(core::TimeSource* time = nullptr);
    explicit HttpTestServer(core::TimeSource& time)
        : HttpTestServer(&time) {}
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // "http://127.0.0.1:<port>" + path.
    QUrl url(const QString& path = {}) const;
    quint16 port() const;

    void on(const QByteArray& method, const QString& path, QList<Answer> answers);
    void onAny(Handler handler);
    // Stops listening and drops every connection: later requests are refused.
    void close();

    const QList<Request>& requests() const;
    int count(const QString& path) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// Runs the event loop until `done` holds; false when it still does not after `guardMs` of real
// time (a stuck test fails instead of hanging; nothing waits that long when all goes well).
bool processUntil(const std::function<bool()>& done, int guardMs = 10000);

} // namespace orva::test
