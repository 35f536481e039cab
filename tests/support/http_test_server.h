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
//
// On virtual time a test may also hold every request that arrives until it releases it (so
// that it, not the speed of the sockets, decides the order in which simultaneous requests are
// served), and a LoopbackWatch tells when client and server have nothing left to do at the
// current instant.

#include "core/network/http_types.h"
#include "core/time/clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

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

    // While on, a request that has arrived waits, unanswered, until `release` hands it to its
    // route or handler. Off: those still waiting are released in arrival order.
    void holdArrivals(bool hold);
    // The requests waiting for `release`, in arrival order.
    QList<Request> arrivals() const;
    void release(qsizetype index);
    // The requests whose answer waits for its delay.
    QList<Request> delayed() const;
    // Whether something that reached the server is still to be read: a connection not yet
    // accepted, bytes not yet taken, a request only partly received.
    bool reading() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// Watches clients and servers on one virtual clock, to tell when nothing is left to do at the
// current instant: every request a client has open has reached its server and waits there for
// `release` or for its answer's delay, and no server has anything still to read. A test that
// moves the clock or releases a request only then gets the same run however loaded the machine
// is. A request is matched by port, method, path and every header the client set, with an
// arrival no earlier than the request was made (an abandoned request's twin may still wait);
// behind six waiting requests to one port (the most a client connects at once), further ones
// wait in the client.
class LoopbackWatch {
public:
    explicit LoopbackWatch(const core::TimeSource& time);
    ~LoopbackWatch();
    LoopbackWatch(const LoopbackWatch&) = delete;
    LoopbackWatch& operator=(const LoopbackWatch&) = delete;

    // Watched until it goes; its requests must be made after this call.
    void watch(QNetworkAccessManager& network);
    // Must outlive the watch.
    void watch(const HttpTestServer& server);
    bool quiet() const;

private:
    class Stamps;
    const core::TimeSource& m_time;
    std::unique_ptr<Stamps> m_stamps;
    QList<QPointer<QNetworkAccessManager>> m_networks;
    QList<const HttpTestServer*> m_servers;
};

// Runs the event loop until `done` holds; false when it still does not after `guardMs` of real
// time (a stuck test fails instead of hanging; nothing waits that long when all goes well).
bool processUntil(const std::function<bool()>& done, int guardMs = 10000);

} // namespace orva::test
