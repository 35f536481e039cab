#pragma once
// The page server of the embedded web view: generated HTML is served from memory on
// 127.0.0.1 under an unguessable address until its view releases it.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>

#include <optional>
#include <stdexcept>

class QTcpServer;
class QTcpSocket;

namespace orva::core {

class TimerSource;

class LoopbackServerException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LoopbackPages : public QObject {
    Q_OBJECT
public:
    // The process-wide server.
    static LoopbackPages& instance();

    // A connection that has not sent a whole request this long after it opened is closed.
    static constexpr std::chrono::milliseconds defaultIdleTimeout{5000};

    // `timers` none: the system clock's.
    explicit LoopbackPages(QObject* parent = nullptr, TimerSource* timers = nullptr,
                           std::chrono::milliseconds idleTimeout = defaultIdleTimeout);
    ~LoopbackPages() override;

    // "http://127.0.0.1:<port>/<kind>/<32 hex digits>.html". The first call starts the server;
    // a failure to start fails this call and every later one.
    QCoro::Task<QUrl> serve(QString html, QString kind = QStringLiteral("p"));
    // Forgets the page of the address; an address that names no page is ignored.
    void release(const QUrl& address);

    // The page token of a path's segments: exactly two, the second ending in ".html".
    static std::optional<QString> tokenOf(const QStringList& segments);

    int pageCount() const { return static_cast<int>(m_pages.size()); }

private:
    void start();
    void accept();
    void readRequest(QTcpSocket* socket);
    QByteArray respond(const QByteArray& method, const QByteArray& target) const;

    TimerSource& m_timers;
    std::chrono::milliseconds m_idleTimeout;
    QTcpServer* m_server = nullptr;
    bool m_started = false;
    std::optional<QString> m_startError;
    QHash<QString, QByteArray> m_pages;
};

} // namespace orva::core
