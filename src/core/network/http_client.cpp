/*
 * Sends requests through QNetworkAccessManager and turns Qt's signals into steps a coroutine can
 * await. The client builds the address, issues the request and lets a pump follow the reply,
 * running its timer and waking whoever waits. Redirects are followed in a loop until a head
 * arrives that is to be kept. From there the body is either awaited whole or handed to a stream
 * that reads it on demand, and the same two helpers tell a finished answer from a broken transfer
 * and name the failure.
 */
#include "core/network/http_client.h"

#include "core/async/shared_future.h"
#include "core/network/api_paths.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>

#include <stdexcept>

namespace orva::core {

namespace {

constexpr int maxRedirects = 10;
constexpr qint64 chunkSize = 64 * 1024;

std::optional<int> statusOf(const QNetworkReply* reply) {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? std::optional(status.toInt()) : std::nullopt;
}

// Errors that Qt derives from an answer's status: the answer itself is complete.
bool isStatusError(QNetworkReply::NetworkError error) {
    // A 404 makes Qt report an error although its body arrived whole, so the content and server
    // ranges count as answers. ProtocolInvalidOperationError is listed by itself because Qt
    // reports it for status 400.
    return error == QNetworkReply::NoError ||
           (error >= QNetworkReply::ContentAccessDenied &&
            error <= QNetworkReply::UnknownContentError) ||
           error == QNetworkReply::ProtocolInvalidOperationError ||
           (error >= QNetworkReply::InternalServerError &&
            error <= QNetworkReply::UnknownServerError);
}

bool isSuccess(int status) {
    return status >= 200 && status <= 299;
}

// Other 3xx statuses, such as 304, are not followed and end as a badResponse failure.
bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

HttpResponse headOf(const QNetworkReply* reply) {
    HttpResponse head;
    head.status = statusOf(reply).value_or(0);
    for (const auto& [name, value] : reply->rawHeaderPairs())
        head.headers.append(name, value);
    head.url = reply->url();
    return head;
}

QNetworkReply* issue(QNetworkAccessManager& network, const QUrl& url, const HttpRequest& request) {
    QNetworkRequest out(url);
    // Redirects are followed here, so that credentials never travel to another origin.
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : request.headers.fields())
        out.setRawHeader(name, value);
    const QByteArray& method = request.method;
    // Without this default Qt would label the body as form data. A type set by the request wins,
    // whatever the case of its name.
    if (!request.headers.contains("Content-Type") && (method == "POST" || method == "PUT"))
        out.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const QByteArray body = request.body.value_or(QByteArray());
    // A GET or DELETE that has a body skips these shortcuts, which send none, and goes out through
    // sendCustomRequest below.
    if (method == "GET" && !request.body)
        return network.get(out);
    if (method == "HEAD")
        return network.head(out);
    if (method == "DELETE" && !request.body)
        return network.deleteResource(out);
    if (method == "POST")
        return network.post(out, body);
    if (method == "PUT")
        return network.put(out, body);
    return network.sendCustomRequest(out, method, body);
}

} // namespace

namespace detail {

// Why the pump itself ended the reply; stays none when Qt ended it.
enum class AbortReason { none, connectTimeout, receiveTimeout, cancel };

// Follows one QNetworkReply: runs its time-outs, turns a cancellation into an abort and wakes
// the coroutine waiting for its next event. Owns the reply.
class ReplyPump {
public:
    ReplyPump(QNetworkReply* reply, TimerSource& timers, Millis connectTimeout,
              Millis receiveTimeout, const CancelToken& cancel,
              std::function<void(qint64, qint64)> onProgress)
        : m_reply(reply)
        , m_timer(timers)
        , m_receiveTimeout(receiveTimeout)
        , m_onProgress(std::move(onProgress)) {
        // The connect limit runs until the first sign of activity, which restarts the same timer
        // with the receive limit: 10 s, then 20 s of silence with the default settings.
        m_timer.start(connectTimeout, [this] { abort(AbortReason::connectTimeout); });
        QObject::connect(reply, &QNetworkReply::requestSent, &m_context, [this] { onActivity(); });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &m_context, [this] {
            onActivity();
            notify();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, &m_context, [this] {
            onActivity();
            notify();
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, &m_context,
                         [this](qint64 received, qint64 total) {
                             onActivity();
                             if (m_onProgress)
                                 m_onProgress(received, total);
                         });
        QObject::connect(reply, &QNetworkReply::finished, &m_context, [this] { onFinished(); });
        // An already cancelled token runs the action at once, inside this constructor, so the
        // connections above must exist by now.
        m_cancelled = cancel.onCancel([this] { abort(AbortReason::cancel); });
    }

    ~ReplyPump() {
        // The token, the timer and the signals are cut off before the abort, because aborting
        // emits finished at once and would call into a pump that is being destroyed. The reply
        // goes through deleteLater since this may run inside one of its own signals.
        m_cancelled.cancel();
        m_timer.cancel();
        QObject::disconnect(m_reply, nullptr, &m_context, nullptr);
        if (!m_finished)
            m_reply->abort();
        m_reply->deleteLater();
    }

    ReplyPump(const ReplyPump&) = delete;
    ReplyPump& operator=(const ReplyPump&) = delete;

    QNetworkReply* reply() const { return m_reply; }
    bool finished() const { return m_finished; }
    AbortReason reason() const { return m_reason; }
    // A reply that ended without a status counts too; otherwise a refused connection would leave
    // open waiting forever.
    bool hasHead() const { return m_finished || statusOf(m_reply).has_value(); }

    // Settles at the reply's next event.
    SharedFuture<void> changed() {
        // Callers before the next event share one promise. A wake says only that something
        // happened, so they test the pump's state again in a loop.
        if (!m_waiter)
            m_waiter.emplace();
        return m_waiter->future();
    }

    void abort(AbortReason reason) {
        if (m_finished)
            return;
        // Set before the reply is aborted: finished fires during that call, and the resumed
        // coroutine reads the reason.
        m_reason = reason;
        // Expires together with the pump, so its destruction during the abort is noticed before a
        // member is touched.
        const std::weak_ptr<int> alive = m_alive;
        m_reply->abort();
        // Whoever waited may have dropped this pump on the way.
        if (!alive.expired() && !m_finished)
            onFinished();
    }

private:
    // The limit measures silence, not total time: with 20 s, a body that brings some bytes every
    // 15 s does not time out.
    void onActivity() {
        if (!m_finished)
            m_timer.start(m_receiveTimeout, [this] { abort(AbortReason::receiveTimeout); });
    }

    void onFinished() {
        // Must be true before the wake, or the resumed coroutine would wait for an event that does
        // not come.
        m_finished = true;
        m_timer.cancel();
        notify();
    }

    // Last thing a handler does: the resumed coroutine may destroy this pump.
    void notify() {
        if (!m_waiter)
            return;
        // The promise leaves the member before it settles, since the resumed coroutine may ask for
        // the next event at once and needs a fresh one.
        SharedPromise<void> waiter = std::move(*m_waiter);
        m_waiter.reset();
        waiter.setValue();
    }

    QNetworkReply* m_reply;
    // Receiver of all the reply's connections, so that the destructor drops them with one
    // disconnect.
    QObject m_context;
    Timer m_timer;
    Millis m_receiveTimeout;
    std::function<void(qint64, qint64)> m_onProgress;
    Subscription m_cancelled;
    std::optional<SharedPromise<void>> m_waiter;
    bool m_finished = false;
    AbortReason m_reason = AbortReason::none;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace detail

namespace {

using detail::AbortReason;
using detail::ReplyPump;

// The failure of a reply that ended without a complete answer.
HttpFailure transportFailure(const ReplyPump& pump, const HttpRequest& request,
                             std::optional<HttpResponse> head) {
    // The pump's own reason comes first: after an abort Qt reports a cancelled operation, which
    // could not tell a time-out from the caller's cancellation.
    switch (pump.reason()) {
    case AbortReason::connectTimeout:
        return HttpFailure(HttpFailureKind::connectTimeout, request, std::move(head));
    case AbortReason::receiveTimeout:
        return HttpFailure(HttpFailureKind::receiveTimeout, request, std::move(head));
    case AbortReason::cancel:
        return HttpFailure(HttpFailureKind::cancel, request, std::move(head));
    case AbortReason::none:
        break;
    }
    const QNetworkReply* reply = pump.reply();
    const QNetworkReply::NetworkError code = reply->error();
    const auto socketError = [&] {
        return std::make_exception_ptr(SocketError(int(code), reply->errorString()));
    };
    // Moves the head away, so it may run only once; each case returns right after it.
    const auto failure = [&](HttpFailureKind kind, std::exception_ptr error) {
        return HttpFailure(kind, request, std::move(head), std::move(error));
    };
    switch (code) {
    case QNetworkReply::OperationCanceledError:
        return failure(HttpFailureKind::cancel, nullptr);
    case QNetworkReply::TimeoutError:
        return failure(HttpFailureKind::receiveTimeout, nullptr);
    case QNetworkReply::SslHandshakeFailedError:
        return failure(HttpFailureKind::badCertificate, socketError());
    // These keep a connection from coming about, while those in the next group, such as a host
    // closing the connection, can also strike after the request went out.
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return failure(HttpFailureKind::connectionError, socketError());
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return failure(HttpFailureKind::other, socketError());
    // Other errors keep only Qt's text, without the code.
    default:
        return failure(HttpFailureKind::other, std::make_exception_ptr(std::runtime_error(
                                                   reply->errorString().toStdString())));
    }
}

// Whether the reply ended without the whole body (an abort or a transport error).
bool endedBroken(const ReplyPump& pump) {
    // A 404 received in full is not broken; a 200 whose connection is lost halfway is.
    return pump.reason() != AbortReason::none || !isStatusError(pump.reply()->error());
}

} // namespace

bool sameOrigin(const QUrl& a, const QUrl& b) {
    // Fills in the default port, so an https address without a port matches one that names 443.
    const auto port = [](const QUrl& url) {
        return url.port(url.scheme().compare(u"https", Qt::CaseInsensitive) == 0 ? 443 : 80);
    };
    // An invalid address or one without a host matches nothing, not even itself.
    return a.isValid() && b.isValid() && !a.host().isEmpty() &&
           a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
}

HttpStream::HttpStream(std::shared_ptr<detail::ReplyPump> pump, HttpRequest request,
                       HttpResponse head)
    : m_pump(std::move(pump))
    , m_request(std::move(request))
    , m_head(std::move(head)) {}

qint64 HttpStream::expectedSize() const {
    bool ok = false;
    // A missing field becomes an empty text, which fails the conversion, so absent, garbled and
    // negative lengths all give -1.
    const qint64 size =
        m_head.headers.value("content-length").value_or("").trimmed().toLongLong(&ok);
    return ok && size >= 0 ? size : -1;
}

QCoro::Task<std::optional<QByteArray>> HttpStream::next() {
    // The coroutine's own reference keeps the pump alive across the await.
    const std::shared_ptr<ReplyPump> pump = m_pump;
    for (;;) {
        // An abort wins over bytes still in the buffer: after a cancellation no further chunk is
        // handed out.
        if (pump->reason() != AbortReason::none)
            throw transportFailure(*pump, m_request, m_head);
        // Comes before the test for the end, because a finished reply can still hold unread data:
        // 150 KiB in the buffer leave as chunks of 64, 64 and 22 KiB.
        if (pump->reply()->bytesAvailable() > 0)
            co_return pump->reply()->read(chunkSize);
        if (pump->finished()) {
            if (endedBroken(*pump))
                throw transportFailure(*pump, m_request, m_head);
            co_return std::nullopt;
        }
        co_await pump->changed();
    }
}

void HttpStream::cancel() {
    // Wakes a waiting next(), which then throws the cancel failure. Does nothing once the reply
    // has finished.
    m_pump->abort(AbortReason::cancel);
}

// What open hands over. The request is the one last sent, so after redirects its method, headers
// and address may differ from the caller's.
struct HttpClient::Opened {
    std::shared_ptr<ReplyPump> pump;
    HttpRequest request;
    HttpResponse head;
};

HttpClient::HttpClient(Config config, TimerSource& timers)
    : m_config(std::move(config))
    , m_timers(timers)
    , m_network(std::make_unique<QNetworkAccessManager>()) {}

// Defined here, where QNetworkAccessManager is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
HttpClient::~HttpClient() = default;

QUrl HttpClient::urlOf(const HttpRequest& request) const {
    QUrl url = m_config.baseUrl.isEmpty() ? QUrl(request.path.trimmed(), QUrl::TolerantMode)
                                          : ApiPaths::absolute(request.path, m_config.baseUrl);
    if (!request.query.isEmpty()) {
        // The items join a query the path already has: "list?x=1" with the item y = "a&b" ends in
        // x=1&y=a%26b. StrictMode takes the encoded text as it is.
        QString query = url.query(QUrl::FullyEncoded);
        for (const auto& [name, value] : request.query) {
            if (!query.isEmpty())
                query += QLatin1Char('&');
            query += ApiPaths::encodeComponent(name) + QLatin1Char('=') +
                     ApiPaths::encodeComponent(value);
        }
        url.setQuery(query, QUrl::StrictMode);
    }
    return url;
}

QCoro::Task<HttpClient::Opened> HttpClient::open(HttpRequest request) {
    // The request's fields replace defaults of the same name. The merged list goes back into the
    // request, so that a redirect can strip default credentials as well.
    HttpHeaders headers = m_config.defaultHeaders;
    for (const auto& [name, value] : request.headers.fields())
        headers.set(name, value);
    request.headers = std::move(headers);
    QUrl url = urlOf(request);
    const Millis receiveTimeout = request.receiveTimeout.value_or(m_config.receiveTimeout);

    for (int redirects = 0;; ++redirects) {
        // Tested on each round, so a cancellation between two redirects starts no further request.
        if (request.cancel.isCancelled())
            throw HttpFailure(HttpFailureKind::cancel, request);
        // Each hop has its own pump. Leaving the round drops it, which stops the rest of a
        // redirect's body.
        auto pump = std::make_shared<ReplyPump>(issue(*m_network, url, request), m_timers,
                                                m_config.connectTimeout, receiveTimeout,
                                                request.cancel, request.onProgress);
        while (!pump->hasHead())
            co_await pump->changed();
        // Past this point a status is known; a reply that ended without one never got an answer.
        if (pump->reason() != AbortReason::none || !statusOf(pump->reply()))
            throw transportFailure(*pump, request, std::nullopt);

        HttpResponse head = headOf(pump->reply());
        const std::optional<QByteArray> location = head.headers.value("location");
        // A redirect status without a "Location" is handed on like any other answer.
        if (!isRedirect(head.status) || !location)
            co_return Opened{std::move(pump), std::move(request), std::move(head)};

        // A relative location is resolved against the address just asked, not against the base
        // address.
        const QUrl next = url.resolved(QUrl::fromEncoded(location->trimmed()));
        const QString scheme = next.scheme().toLower();
        // Once on https the chain stays on https; from http it may go to either.
        const bool allowed =
            (scheme == u"https" || (scheme == u"http" && url.scheme() != u"https"));
        // Ten redirects are followed, the eleventh is refused.
        if (redirects >= maxRedirects || !allowed) {
            throw HttpFailure(HttpFailureKind::other, request, std::move(head),
                              std::make_exception_ptr(std::runtime_error("redirect refused")));
        }
        // The fields leave the request for good, so a later hop back to the first origin does not
        // carry them either.
        if (!sameOrigin(url, next)) {
            for (const char* name : {"Authorization", "X-Device-Id", "Cookie"})
                request.headers.remove(name);
        }
        // A POST answered with 302 goes on as a GET without its body, while a PUT answered with
        // 302, or anything answered with 307 or 308, is sent again as it was.
        const bool toGet = head.status == 303 ||
                           ((head.status == 301 || head.status == 302) && request.method == "POST");
        if (toGet && request.method != "HEAD") {
            request.method = "GET";
            request.body.reset();
            request.headers.remove("Content-Type");
        }
        url = next;
        // Keeps the request in step with the address now asked, since failures carry it. The new
        // address already contains its query, so the old items must go.
        request.path = next.toString(QUrl::FullyEncoded);
        request.query.clear();
    }
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
    Opened opened = co_await open(std::move(request));
    ReplyPump& pump = *opened.pump;
    while (!pump.finished())
        co_await pump.changed();
    // An error status passes this test and is reported below with its body; a broken transfer is
    // reported with the head alone.
    if (endedBroken(pump))
        throw transportFailure(pump, opened.request, opened.head);
    HttpResponse response = std::move(opened.head);
    // Nothing was read before, so Qt's buffer still holds the whole body.
    response.body = pump.reply()->readAll();
    if (!isSuccess(response.status))
        throw HttpFailure(HttpFailureKind::badResponse, opened.request, std::move(response));
    co_return response;
}

QCoro::Task<HttpStream> HttpClient::stream(HttpRequest request) {
    Opened opened = co_await open(std::move(request));
    if (isSuccess(opened.head.status))
        co_return HttpStream(std::move(opened.pump), std::move(opened.request),
                             std::move(opened.head));

    // The error body, when it is small enough to be worth reading.
    ReplyPump& pump = *opened.pump;
    QByteArray drained;
    bool whole = true;
    for (;;) {
        if (pump.reply()->bytesAvailable() > 0) {
            const QByteArray chunk = pump.reply()->read(chunkSize);
            // Tested before the chunk is added: exactly 65536 bytes still fit, one more gives up.
            // The throw below then drops the pump, which stops the transfer.
            if (drained.size() + chunk.size() > maxStreamedErrorBody) {
                whole = false;
                break;
            }
            drained += chunk;
            continue;
        }
        if (pump.finished()) {
            // A body cut short is left out too, but the failure stays badResponse because the
            // status is already known.
            whole = !endedBroken(pump);
            break;
        }
        co_await pump.changed();
    }
    HttpResponse response = std::move(opened.head);
    if (whole)
        response.body = std::move(drained);
    throw HttpFailure(HttpFailureKind::badResponse, std::move(opened.request), std::move(response));
}

} // namespace orva::core
