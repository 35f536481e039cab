#include "support/http_test_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <map>

namespace orva::test {

namespace {

struct Route {
    QList<HttpTestServer::Answer> answers;
    int next = 0;
};

struct Connection {
    QByteArray buffer;
    bool waiting = false; // an answer is held back by its delay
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

struct HttpTestServer::State {
    core::TimeSource* time;
    QTcpServer server;
    std::map<QTcpSocket*, Connection> connections;
    QHash<QByteArray, Route> routes;
    Handler fallback;
    QList<Request> requests;
    QList<core::TimerSource::TimerId> timers;

    Answer answerFor(const Request& request) {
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
        const QUrl target(QString::fromLatin1(requestLine.value(1)), QUrl::StrictMode);
        request.path = target.path(QUrl::FullyDecoded);
        for (const auto& [name, value] : QUrlQuery(target).queryItems(QUrl::FullyDecoded))
            request.query.append({name, value});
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
        if (connection.buffer.size() < headEnd + 4 + length)
            return; // the body is still coming
        request.body = connection.buffer.mid(headEnd + 4, length);
        connection.buffer.remove(0, headEnd + 4 + length);
        request.receivedAt = time->now();
        requests.append(request);

        const Answer answer = answerFor(request);
        if (answer.delay.count() <= 0) {
            respond(socket, answer, request.method);
            return;
        }
        connection.waiting = true;
        QPointer<QTcpSocket> guarded(socket);
        timers.append(time->startTimer(answer.delay, [this, guarded, answer, request] {
            if (!guarded)
                return;
            if (const auto c = connections.find(guarded.data()); c != connections.end())
                c->second.waiting = false;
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
    State* state = m_state.get();
    QObject::connect(&state->server, &QTcpServer::newConnection, &state->server,
                     [state] { state->accept(); });
    state->server.listen(QHostAddress(QHostAddress::LocalHost), 0);
}

HttpTestServer::~HttpTestServer() {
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
    auto connections = std::move(m_state->connections);
    m_state->connections.clear();
    for (auto& [socket, connection] : connections) {
        QObject::disconnect(socket, nullptr, nullptr, nullptr);
        socket->abort();
        socket->deleteLater();
    }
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

bool processUntil(const std::function<bool()>& done, int guardMs) {
    QDeadlineTimer guard(guardMs);
    while (!done()) {
        if (guard.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

} // namespace orva::test
