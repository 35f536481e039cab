/*
 * Serves prepared HTTP answers on a loopback port and tells tests when the traffic of watched Qt
 * clients has come to rest. Bytes from a socket collect in its connection's buffer; serveNext cuts
 * off one complete request, answer picks the reply from a route or the fallback, and respond
 * writes it and turns to the next buffered request. One request per connection is in progress at a
 * time, kept so by the waiting flag. LoopbackWatch matches unfinished replies with the requests
 * the servers hold or delay by comparing times, so it and the servers need the same clock.
 */
#include "support/http_test_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <algorithm>
#include <map>

namespace orva::test {

namespace {

// The last answer repeats once the list is used up: with two answers, requests get the first, the
// second, the second and so on.
struct Route {
    QList<HttpTestServer::Answer> answers;
    int next = 0;
};

struct Connection {
    QByteArray buffer;
    bool waiting = false; // an answer is held back by its delay or by holdArrivals
    std::optional<HttpTestServer::Request> delayed; // the request whose answer waits
};

struct Arrival {
    QPointer<QTcpSocket> socket;
    HttpTestServer::Request request;
};

QByteArray reasonOf(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

// The lambdas on sockets and timers hold a plain pointer to this state, so both must be ended
// before it goes; the destructor of HttpTestServer does that.
struct HttpTestServer::State {
    core::TimeSource* time;
    QTcpServer server;
    std::map<QTcpSocket*, Connection> connections;
    QHash<QByteArray, Route> routes;
    Handler fallback;
    QList<Request> requests;
    QList<core::TimerSource::TimerId> timers;
    bool holding = false;
    QList<Arrival> arrivals;

    Answer answerFor(const Request& request) {
        // The key is the method and the decoded path. The query plays no part, and a route with an
        // empty list falls through to the fallback.
        const auto route = routes.find(request.method + ' ' + request.path.toUtf8());
        if (route != routes.end() && !route->answers.isEmpty()) {
            const int at = std::min<int>(route->next, route->answers.size() - 1);
            ++route->next;
            return route->answers.at(at);
        }
        if (fallback)
            return fallback(request);
        return json(404);
    }

    void accept() {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            connections.emplace(socket, Connection{});
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { read(socket); });
            // The entry goes first, so later lookups find nothing. The socket is sending this
            // signal, so its deletion waits for the event loop.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                connections.erase(socket);
                socket->deleteLater();
            });
        }
    }

    void read(QTcpSocket* socket) {
        const auto found = connections.find(socket);
        if (found == connections.end())
            return;
        // TCP keeps no message borders: one read may bring half a request or several, so bytes are
        // gathered until serveNext can use them.
        found->second.buffer += socket->readAll();
        serveNext(socket);
    }

    // Answers the next complete request on the connection, unless one is still held back.
    void serveNext(QTcpSocket* socket) {
        const auto found = connections.find(socket);
        if (found == connections.end() || found->second.waiting)
            return;
        Connection& connection = found->second;
        const qsizetype headEnd = connection.buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QList<QByteArray> lines = connection.buffer.left(headEnd).split('\n');
        Request request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        // Split into path and query before decoding, so an encoded "?" stays in the path:
        // /a%3Fb?x=1 gives the path "/a?b" and the query x = 1.
        const QUrl target(QString::fromLatin1(requestLine.value(1)), QUrl::StrictMode);
        request.path = target.path(QUrl::FullyDecoded);
        for (const auto& [name, value] : QUrlQuery(target).queryItems(QUrl::FullyDecoded))
            request.query.append({name, value});
        // Only Content-Length tells the size of a body here; without it the body counts as empty
        // and what follows the head is taken as the next request.
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append(name, value);
            if (name.compare("content-length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        // The 4 is the length of the separator after the head: with a head of 50 bytes and a
        // length of 10, 64 bytes are needed. Until then nothing is removed, and the head is parsed
        // again at the next read.
        if (connection.buffer.size() < headEnd + 4 + length)
            return; // the body is still coming
        request.body = connection.buffer.mid(headEnd + 4, length);
        connection.buffer.remove(0, headEnd + 4 + length);
        request.receivedAt = time->now();
        requests.append(request);
        // Set before the answer is looked for, since answer clears it again. While it is set,
        // further bytes only collect in the buffer.
        connection.waiting = true;
        if (holding) {
            arrivals.append({QPointer<QTcpSocket>(socket), request});
            return;
        }
        answer(socket, request);
    }

    // Answers `request` of the connection of `socket`, now or after the answer's delay. A
    // request whose connection went meanwhile still reaches the route or handler.
    void answer(const QPointer<QTcpSocket>& socket, const Request& request) {
        const Answer answer = answerFor(request);
        const auto found = socket ? connections.find(socket.data()) : connections.end();
        if (found == connections.end())
            return;
        if (answer.delay.count() <= 0) {
            // Cleared before respond, which calls serveNext: with the flag still set, a request
            // already in the buffer would be passed over.
            found->second.waiting = false;
            respond(socket.data(), answer, request.method);
            return;
        }
        found->second.delayed = request;
        QPointer<QTcpSocket> guarded(socket);
        timers.append(time->startTimer(answer.delay, [this, guarded, answer, request] {
            if (!guarded)
                return;
            if (const auto c = connections.find(guarded.data()); c != connections.end()) {
                c->second.waiting = false;
                c->second.delayed.reset();
            }
            respond(guarded.data(), answer, request.method);
        }));
    }

    void respond(QTcpSocket* socket, const Answer& answer, const QByteArray& method) {
        if (answer.dropConnection) {
            socket->abort();
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' +
                         reasonOf(answer.status) + "\r\n";
        for (const auto& [name, value] : answer.headers.fields())
            out += name + ": " + value + "\r\n";
        if (answer.headers.value("Transfer-Encoding") == QByteArray("chunked")) {
            // A body of unannounced length: one chunk, then the last.
            out += "\r\n";
            // The chunk size is hexadecimal: a body of 26 bytes starts with "1a". An empty body
            // gets no such chunk, since a size of zero marks the end.
            if (method != "HEAD" && !answer.body.isEmpty())
                out += QByteArray::number(answer.body.size(), 16) + "\r\n" + answer.body + "\r\n";
            if (method != "HEAD")
                out += "0\r\n\r\n";
        } else {
            out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n";
            if (method != "HEAD")
                out += answer.body;
        }
        socket->write(out);
        // A request that came while this one waited is already in the buffer and brings no further
        // readyRead, so it is served from here.
        serveNext(socket);
    }
};

std::optional<QString> HttpTestServer::Request::queryValue(const QString& name) const {
    for (const auto& [key, value] : query) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

HttpTestServer::Answer HttpTestServer::json(int status, QByteArray body) {
    Answer answer;
    answer.status = status;
    answer.body = std::move(body);
    if (!answer.body.isEmpty())
        answer.headers.set("Content-Type", "application/json");
    return answer;
}

HttpTestServer::Answer HttpTestServer::bytes(int status, QByteArray body, QByteArray contentType) {
    Answer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.headers.set("Content-Type", contentType);
    return answer;
}

HttpTestServer::Answer HttpTestServer::redirect(int status, QByteArray location) {
    Answer answer;
    answer.status = status;
    answer.headers.set("Location", location);
    return answer;
}

HttpTestServer::HttpTestServer(core::TimeSource* time)
    : m_state(std::make_shared<State>()) {
    m_state->time = time ? time : &core::SystemClock::instance();
    // The lambda takes a plain pointer: a shared one, stored in a connection of the server that
    // State owns, would keep State alive for ever.
    State* state = m_state.get();
    QObject::connect(&state->server, &QTcpServer::newConnection, &state->server,
                     [state] { state->accept(); });
    state->server.listen(QHostAddress(QHostAddress::LocalHost), 0);
}

HttpTestServer::~HttpTestServer() {
    // Timers first: their callbacks use State, which may go with this object. The list also holds
    // ids of timers that have fired.
    for (const auto id : m_state->timers)
        m_state->time->cancelTimer(id);
    close();
}

QUrl HttpTestServer::url(const QString& path) const {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port());
    url.setPath(path);
    return url;
}

quint16 HttpTestServer::port() const {
    return m_state->server.serverPort();
}

void HttpTestServer::on(const QByteArray& method, const QString& path, QList<Answer> answers) {
    m_state->routes.insert(method + ' ' + path.toUtf8(), Route{std::move(answers), 0});
}

void HttpTestServer::onAny(Handler handler) {
    m_state->fallback = std::move(handler);
}

void HttpTestServer::close() {
    m_state->server.close();
    m_state->arrivals.clear();
    // Moved out first, so the map this loop walks is not the one the handlers erase from. Each
    // socket is then disconnected before abort, so its disconnected handler does not run here.
    auto connections = std::move(m_state->connections);
    m_state->connections.clear();
    for (auto& [socket, connection] : connections) {
        QObject::disconnect(socket, nullptr, nullptr, nullptr);
        socket->abort();
        socket->deleteLater();
    }
}

void HttpTestServer::holdArrivals(bool hold) {
    // Set before the loop, so the next request on a released connection is answered and not held
    // again. Requests go in the order they came.
    m_state->holding = hold;
    while (!hold && !m_state->arrivals.isEmpty())
        release(0);
}

QList<HttpTestServer::Request> HttpTestServer::arrivals() const {
    QList<Request> out;
    for (const Arrival& arrival : m_state->arrivals)
        out.append(arrival.request);
    return out;
}

void HttpTestServer::release(qsizetype index) {
    // Taken out before it is answered: with holding on, answering can let the next request of the
    // connection join the list. The index must be a valid one.
    const Arrival arrival = m_state->arrivals.takeAt(index);
    m_state->answer(arrival.socket, arrival.request);
}

QList<HttpTestServer::Request> HttpTestServer::delayed() const {
    QList<Request> out;
    for (const auto& [socket, connection] : m_state->connections)
        if (connection.delayed)
            out.append(*connection.delayed);
    return out;
}

bool HttpTestServer::reading() const {
    if (m_state->server.hasPendingConnections())
        return true;
    for (const auto& [socket, connection] : m_state->connections) {
        // Leftover bytes of a waiting connection do not count as reading, for they stay until its
        // answer is written. Those of any other connection are an unfinished request.
        if (socket->bytesAvailable() > 0 || (!connection.waiting && !connection.buffer.isEmpty()))
            return true;
    }
    return false;
}

const QList<HttpTestServer::Request>& HttpTestServer::requests() const {
    return m_state->requests;
}

int HttpTestServer::count(const QString& path) const {
    int n = 0;
    for (const Request& request : m_state->requests)
        n += request.path == path ? 1 : 0;
    return n;
}

// Each reply's making, on the clock of the watch (a request can only be matched by an arrival
// that came no earlier), and whether the client has heard that it was written: the network
// thread says so through a queued signal, which may come after the server has read the request,
// and the client's time-outs start from it.
class LoopbackWatch::Stamps : public QObject {
public:
    explicit Stamps(const core::TimeSource& time)
        : m_time(time) {}
    struct Stamp {
        QDateTime made;
        int written = 0;
    };
    QHash<const QObject*, Stamp> replies;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            // The manager is the parent of its replies, so a new child marks the making of one.
            // Other children are stamped too, but quiet looks up replies only.
            QObject* child = static_cast<QChildEvent*>(event)->child();
            replies.insert(child, {m_time.now(), 0});
            // The reply is not built yet; posted now, this runs before anything the network
            // thread posts about it.
            QMetaObject::invokeMethod(
                this,
                [this, child = QPointer<QObject>(child)] {
                    auto* reply = qobject_cast<QNetworkReply*>(child.data());
                    if (!reply)
                        return;
                    QObject::connect(reply, &QNetworkReply::requestSent, this, [this, reply] {
                        if (const auto found = replies.find(reply); found != replies.end())
                            ++found->written;
                    });
                },
                Qt::QueuedConnection);
        } else if (event->type() == QEvent::ChildRemoved) {
            // A later object may get the same address and must not inherit this stamp.
            replies.remove(static_cast<QChildEvent*>(event)->child());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const core::TimeSource& m_time;
};

LoopbackWatch::LoopbackWatch(const core::TimeSource& time)
    : m_time(time)
    , m_stamps(std::make_unique<Stamps>(time)) {}

LoopbackWatch::~LoopbackWatch() {
    for (const auto& network : m_networks)
        if (network)
            network->removeEventFilter(m_stamps.get());
}

void LoopbackWatch::watch(QNetworkAccessManager& network) {
    // Must come before the client sends: a reply made earlier has no stamp, and quiet then takes
    // it as made now, so no earlier arrival matches it.
    network.installEventFilter(m_stamps.get());
    m_networks.append(QPointer<QNetworkAccessManager>(&network));
}

void LoopbackWatch::watch(const HttpTestServer& server) {
    m_servers.append(&server);
}

namespace {

QByteArray methodOf(const QNetworkReply& reply) {
    switch (reply.operation()) {
    case QNetworkAccessManager::HeadOperation:
        return "HEAD";
    case QNetworkAccessManager::GetOperation:
        return "GET";
    case QNetworkAccessManager::PutOperation:
        return "PUT";
    case QNetworkAccessManager::PostOperation:
        return "POST";
    case QNetworkAccessManager::DeleteOperation:
        return "DELETE";
    default:
        return reply.request().attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
    }
}

// Compares only the headers set on the request, not those Qt adds in sending. Query and body are
// left out, so requests alike in the rest are told apart by time.
bool isRequestOf(const HttpTestServer::Request& request, const QNetworkReply& reply) {
    if (request.method != methodOf(reply) || request.path != reply.url().path(QUrl::FullyDecoded))
        return false;
    const QNetworkRequest& sent = reply.request();
    for (const QByteArray& name : sent.rawHeaderList()) {
        if (request.header(name) != sent.rawHeader(name))
            return false;
    }
    return true;
}

} // namespace

// Rest means that no server is reading and each unfinished reply has its request waiting at a
// server or stands in line behind six that do.
bool LoopbackWatch::quiet() const {
    struct Waiting {
        quint16 port;
        HttpTestServer::Request request;
        bool taken = false;
    };
    QList<Waiting> waiting;
    for (const HttpTestServer* server : m_servers) {
        if (server->reading())
            return false;
        for (HttpTestServer::Request& request : server->arrivals())
            waiting.append({server->port(), std::move(request)});
        for (HttpTestServer::Request& request : server->delayed())
            waiting.append({server->port(), std::move(request)});
    }
    // The latest arrival first, so that an older arrival is left for an older request.
    std::sort(waiting.begin(), waiting.end(), [](const Waiting& a, const Waiting& b) {
        return a.request.receivedAt > b.request.receivedAt;
    });
    struct Open {
        QDateTime made;
        const QNetworkReply* reply;
        const QNetworkAccessManager* network;
    };
    QList<Open> open;
    for (const auto& network : m_networks) {
        if (!network)
            continue;
        for (const QNetworkReply* reply :
             network->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly)) {
            if (reply->isFinished())
                continue;
            const Stamps::Stamp stamp = m_stamps->replies.value(reply, {m_time.now(), 0});
            // Once the server read it, the client must have heard that it wrote it. (A request
            // written again after a dropped connection is not always told of again.)
            if (stamp.written == 0) {
                for (const HttpTestServer* server : m_servers) {
                    if (server->port() != reply->url().port())
                        continue;
                    // The list includes requests already answered, so a finished exchange the
                    // client has not heard of also counts as unrest.
                    for (const HttpTestServer::Request& request : server->requests())
                        if (request.receivedAt >= stamp.made && isRequestOf(request, *reply))
                            return false;
                }
            }
            open.append({stamp.made, reply, network.data()});
        }
    }
    // The latest reply chooses first. With replies made at 1 and 5 and arrivals at 2 and 6, the
    // reply of 1 would otherwise take the arrival of 6, and 2 is too early for the other.
    std::sort(open.begin(), open.end(),
              [](const Open& a, const Open& b) { return a.made > b.made; });
    // By client and port: requests waiting at the server, and requests not there.
    QHash<std::pair<const QNetworkAccessManager*, int>, std::pair<int, int>> counts;
    for (const Open& o : open) {
        const int port = o.reply->url().port();
        const auto match = std::find_if(waiting.begin(), waiting.end(), [&](const Waiting& w) {
            return !w.taken && w.port == port && w.request.receivedAt >= o.made &&
                   isRequestOf(w.request, *o.reply);
        });
        auto& [there, elsewhere] = counts[{o.network, port}];
        if (match == waiting.end()) {
            ++elsewhere;
        } else {
            match->taken = true;
            ++there;
        }
    }
    // Qt opens at most six connections to one host and keeps further requests back until one
    // is free: behind six waiting requests, the rest wait too.
    constexpr int connectionsPerHost = 6;
    // For one client and port, 5 waiting and 1 elsewhere is still moving, while 6 waiting and 3
    // elsewhere is at rest.
    for (const auto& [there, elsewhere] : std::as_const(counts)) {
        if (elsewhere > 0 && there < connectionsPerHost)
            return false;
    }
    return true;
}

bool processUntil(const std::function<bool()>& done, int guardMs) {
    QDeadlineTimer guard(guardMs);
    // The condition is asked before the guard, so one that already holds needs no events and
    // succeeds even with a guard of 0.
    while (!done()) {
        if (guard.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

} // namespace orva::test
