/*
 * Serves HTML held in memory to local HTTP clients. Publishing a page stores its bytes under a
 * random token and returns an address containing that token; releasing the address removes the
 * entry. Each connection collects bytes until the request head is complete, gets one answer and is
 * closed. How far a connection has come is kept in the socket's "head" and "answered" properties,
 * which the read handler and the idle timer both consult.
 */
#include "core/web/loopback_pages.h"

#include "core/time/clock.h"
#include "core/util/secure_random.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace orva::core {

namespace {

constexpr qsizetype maxRequestHead = 16 * 1024;
constexpr int tokenBytes = 16;

QStringList segmentsOf(const QString& path) {
    QString trimmed = path;
    if (trimmed.startsWith(QLatin1Char('/')))
        trimmed.remove(0, 1);
    if (trimmed.isEmpty())
        return {};
    QStringList segments = trimmed.split(QLatin1Char('/'));
    // Decoded only after the split, so an encoded slash stays inside its segment.
    for (QString& segment : segments)
        segment = QUrl::fromPercentEncoding(segment.toUtf8());
    return segments;
}

// The path of a request target: origin form "/a/b?q" or absolute form "http://h/a/b".
QString pathOfTarget(const QByteArray& target) {
    if (target.startsWith('/')) {
        qsizetype end = target.size();
        // Cuts at whichever of the two comes first: "/a/b?q#f" gives "/a/b".
        for (char stop : {'?', '#'}) {
            const qsizetype at = target.indexOf(stop);
            if (at >= 0 && at < end)
                end = at;
        }
        return QString::fromLatin1(target.left(end));
    }
    return QUrl(QString::fromLatin1(target)).path(QUrl::FullyEncoded);
}

} // namespace

LoopbackPages& LoopbackPages::instance() {
    // Owned by the application object so that the server closes with it.
    static QPointer<LoopbackPages> pages;
    // The pointer clears itself when the object is destroyed, so a dead server is never returned.
    if (!pages)
        pages = new LoopbackPages(QCoreApplication::instance());
    return *pages;
}

LoopbackPages::LoopbackPages(QObject* parent, TimerSource* timers,
                             std::chrono::milliseconds idleTimeout)
    : QObject(parent)
    , m_timers(timers ? *timers : SystemClock::instance())
    , m_idleTimeout(idleTimeout) {}

LoopbackPages::~LoopbackPages() = default;

void LoopbackPages::start() {
    // Set before listening is tried, so a failure is remembered and not retried.
    m_started = true;
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackPages::accept);
    // Port 0 lets the system choose a free port, which serve() reads back for the address.
    if (!m_server->listen(QHostAddress(QHostAddress::LocalHost), 0))
        m_startError = QStringLiteral("Cannot start the page server: ") + m_server->errorString();
}

QCoro::Task<QUrl> LoopbackPages::serve(QString html, QString kind) {
    if (!m_started)
        start();
    // Inside a coroutine, so the exception reaches the caller when the task is awaited.
    if (m_startError)
        throw LoopbackServerException(m_startError->toStdString());
    const QString token = secureRandomHex(tokenBytes);
    // Kept as UTF-8 to match the declared charset, and so that the size is the byte count that
    // content-length needs.
    m_pages.insert(token, html.toUtf8());
    QUrl address;
    address.setScheme(QStringLiteral("http"));
    address.setHost(QStringLiteral("127.0.0.1"));
    address.setPort(m_server->serverPort());
    address.setPath(QLatin1Char('/') + kind + QLatin1Char('/') + token + QStringLiteral(".html"));
    co_return address;
}

void LoopbackPages::release(const QUrl& address) {
    if (const auto token = tokenOf(segmentsOf(address.path(QUrl::FullyEncoded))))
        m_pages.remove(*token);
}

std::optional<QString> LoopbackPages::tokenOf(const QStringList& segments) {
    static const QString suffix = QStringLiteral(".html");
    if (segments.size() != 2 || !segments[1].endsWith(suffix))
        return std::nullopt;
    return segments[1].chopped(suffix.size());
}

void LoopbackPages::accept() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // A connection that never completes its request must not hold a socket for ever.
        const TimerSource::TimerId idle =
            m_timers.startTimer(m_idleTimeout, [socket = QPointer<QTcpSocket>(socket)] {
                if (socket && !socket->property("answered").toBool()) {
                    socket->abort();
                    socket->deleteLater();
                }
            });
        // Cancels the idle timer together with the socket, so that finished connections leave no
        // timers behind.
        connect(socket, &QObject::destroyed, this, [this, idle] { m_timers.cancelTimer(idle); });
    }
}

void LoopbackPages::readRequest(QTcpSocket* socket) {
    // One answer per connection: whatever arrives later is read and discarded.
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    // The head may come in several reads. Searching the joined bytes also finds a blank line split
    // between two of them.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        // While the blank line is missing, up to 16 384 bytes are kept; beyond that the answer is
        // 431.
        if (head.size() <= maxRequestHead) {
            socket->setProperty("head", head);
            return;
        }
        socket->setProperty("answered", true);
        socket->write("HTTP/1.1 431 Request Header Fields Too Large\r\n"
                      "content-length: 0\r\nconnection: close\r\n\r\n");
        // Closes only after the written bytes have been sent, unlike abort().
        socket->disconnectFromHost();
        return;
    }
    socket->setProperty("answered", true);
    socket->setProperty("head", QVariant());
    const QByteArray requestLine = head.left(head.indexOf("\r\n"));
    const QList<QByteArray> parts = requestLine.split(' ');
    const QByteArray method = parts.value(0);
    // "GET /p/x.html HTTP/1.1" gives the middle part; a line without a space gives an empty
    // target, which ends in a 404.
    const QByteArray target = parts.size() >= 2 ? parts.at(1) : QByteArray();
    socket->write(respond(method, target));
    socket->disconnectFromHost();
}

QByteArray LoopbackPages::respond(const QByteArray& method, const QByteArray& target) const {
    const auto token = tokenOf(segmentsOf(pathOfTarget(target)));
    // Only the token is looked up; the first path segment plays no part.
    const auto page = token ? m_pages.constFind(*token) : m_pages.constEnd();
    if (page == m_pages.constEnd())
        return "HTTP/1.1 404 Not Found\r\ncontent-length: 0\r\nconnection: close\r\n\r\n";
    QByteArray response = "HTTP/1.1 200 OK\r\n"
                          "content-type: text/html; charset=utf-8\r\n"
                          "cache-control: no-store\r\n"
                          "content-length: " +
                          QByteArray::number(page->size()) +
                          "\r\n"
                          "connection: close\r\n\r\n";
    if (method != "HEAD") // a HEAD answer carries the headers only
        response += *page;
    return response;
}

} // namespace orva::core
