/*
 * Wraps an HTTP client so that send and stream share one loop: prepare adds headers and the
 * subject, the exchange runs, and a failure is either tried again after a pause or passed to
 * reject. There it becomes an ApiException, ends the stored session if the answer calls for it,
 * and is thrown. The session-ending state is shared by overlapping requests, so it has to be set
 * before the first suspension.
 */
#include "core/network/api_client.h"

#include "core/network/current_subject.h"
#include "core/storage/secure_store.h"
#include "core/time/delay.h"

#include <QDebug>

namespace orva::core {

namespace {

constexpr int maxRetries = 2;
constexpr Millis retryPause{300};

bool endsSession(ApiErrorCode code) {
    return code == ApiErrorCode::unauthenticated || code == ApiErrorCode::accountDisabled ||
           code == ApiErrorCode::deviceMismatch;
}

// A failure that already holds an ApiException has been classified, so shouldRetry leaves it
// alone. Rethrowing is the way to look at the type behind an exception_ptr.
bool carriesApiException(const HttpFailure& failure) {
    if (!failure.error())
        return false;
    try {
        std::rethrow_exception(failure.error());
    } catch (const ApiException&) {
        return true;
    } catch (...) {
        return false;
    }
}

bool isTransient(const HttpFailure& failure) {
    switch (failure.kind()) {
    case HttpFailureKind::connectTimeout:
    case HttpFailureKind::receiveTimeout:
    case HttpFailureKind::connectionError:
    case HttpFailureKind::other:
        return true;
    case HttpFailureKind::badResponse:
        // A 500 or 503 answer counts as passing, a 404 does not; a badResponse without a response
        // object is not retried either.
        return failure.response() && failure.response()->status >= 500;
    case HttpFailureKind::badCertificate:
    case HttpFailureKind::cancel:
        break;
    }
    return false;
}

// `request` is the caller's request, as it was before any redirect.
bool shouldRetry(const HttpRequest& request, const HttpFailure& failure) {
    // flags.retry counts the retries already made, so with maxRetries at 2 a GET that starts at 0
    // goes out at most three times.
    return request.method == "GET" && !request.flags.noRetry && request.flags.retry < maxRetries &&
           !carriesApiException(failure) && isTransient(failure);
}

} // namespace

std::unique_ptr<ApiClient> ApiClient::create(const QString& baseUrl, Dependencies dependencies) {
    if (baseUrl.trimmed().isEmpty())
        return nullptr;
    return std::make_unique<ApiClient>(baseUrl, std::move(dependencies));
}

// m_client is declared before m_deps, so the timers are read from `dependencies` before it is
// moved from. They are dereferenced here and must not be null.
ApiClient::ApiClient(const QString& baseUrl, Dependencies dependencies)
    : m_client({.baseUrl = baseUrl.trimmed(), .defaultHeaders = {{"Accept", "application/json"}}},
               *dependencies.timers)
    , m_origin(QUrl(baseUrl.trimmed(), QUrl::TolerantMode))
    , m_deps(std::move(dependencies)) {
    Q_ASSERT(m_deps.secureStore);
}

ApiClient::~ApiClient() {
    m_pauses.cancel();
}

QCoro::Task<HttpResponse> ApiClient::send(HttpRequest request) {
    return run<HttpResponse>(std::move(request),
                             [this](HttpRequest r) { return m_client.send(std::move(r)); });
}

QCoro::Task<HttpStream> ApiClient::stream(HttpRequest request) {
    return run<HttpStream>(std::move(request),
                           [this](HttpRequest r) { return m_client.stream(std::move(r)); });
}

template <class Result, class Send>
QCoro::Task<Result> ApiClient::run(HttpRequest request, Send send) {
    for (;;) {
        // Each pass prepares a new copy of the caller's request, so a retry picks up a token or
        // device id that changed meanwhile.
        auto preparing = prepare(request);
        HttpRequest prepared = co_await std::move(preparing);
        // Kept before `prepared` is moved away; reject uses it to recognise failures of the same
        // token.
        const QByteArray authorization = prepared.headers.value("Authorization").value_or("");
        std::optional<HttpFailure> failure;
        try {
            auto sending = send(std::move(prepared));
            co_return co_await std::move(sending);
        } catch (const HttpFailure& e) {
            // C++ forbids co_await inside a catch handler, so the failure is copied out and
            // handled below.
            failure = e;
        }
        if (shouldRetry(request, *failure)) {
            const int retry = request.flags.retry;
            request.flags.retry = retry + 1;
            // The pause grows linearly: 300 ms before the first retry, 600 ms before the second.
            co_await delay(*m_deps.timers, retryPause * (retry + 1), m_pauses);
            if (!request.cancel.isCancelled())
                continue;
            // A request cancelled during the pause fails as cancelled, not with the failure that
            // led to the pause.
            failure = HttpFailure(HttpFailureKind::cancel, failure->request());
        }
        // reject throws on every path, which is what ends the loop for a failure.
        co_await reject(std::move(*failure), request.flags, QString::fromUtf8(authorization));
    }
}

QCoro::Task<HttpRequest> ApiClient::prepare(HttpRequest request) {
    // Credentials only for the service itself.
    const bool trusted = sameOrigin(m_client.urlOf(request), m_origin);
    if (trusted && !request.flags.noAuth) {
        std::optional<QString> token;
        try {
            token = co_await m_deps.secureStore->readToken();
        } catch (const std::exception& e) {
            qDebug() << "[network] token unreadable:" << e.what();
        }
        if (token && !token->isEmpty())
            request.headers.set("Authorization", "Bearer " + token->toUtf8());
    }
    if (const auto subject = currentSubjectId();
        subject && !request.queryValue(QStringLiteral("subject_id"))) {
        request.query.append({QStringLiteral("subject_id"), QString::number(*subject)});
    }
    request.headers.set("Accept-Language",
                        m_deps.acceptLanguage ? m_deps.acceptLanguage().toUtf8() : QByteArray());
    request.headers.set("X-App-Version", m_deps.appVersion.toUtf8());
    if (trusted) {
        const std::optional<QString> deviceId = co_await readDeviceId();
        if (deviceId && !deviceId->isEmpty())
            request.headers.set("X-Device-Id", deviceId->toUtf8());
    }
    co_return request;
}

QCoro::Task<std::optional<QString>> ApiClient::readDeviceId() {
    if (!m_deps.deviceId)
        co_return std::nullopt;
    try {
        co_return co_await m_deps.deviceId();
    } catch (const std::exception& e) {
        qDebug() << "[network] device id unavailable:" << e.what();
    }
    co_return std::nullopt;
}

QCoro::Task<void> ApiClient::reject(HttpFailure failure, RequestFlags flags,
                                    QString authorization) {
    const ApiException exception = ApiException::fromHttpError(failure);
    // Only the service itself can end the session, not a host a redirect led to.
    const bool fromService = failure.response() && sameOrigin(failure.response()->url, m_origin);
    // Once per "Authorization" value: overlapping failures of one stale token end it once.
    if (endsSession(exception.code()) && fromService && !flags.skipSessionEnd && !m_endingSession &&
        authorization != m_lastEndedAuthorization) {
        // Both members are set before the first co_await, since another failing request can run
        // while this one is suspended and must find them. With two unauthenticated answers to
        // "Bearer abc", the first clears the session and the second only throws.
        m_endingSession = true;
        m_lastEndedAuthorization = authorization;
        try {
            co_await m_deps.secureStore->clearSession();
        } catch (const std::exception& e) {
            qDebug() << "[network] clearing the session failed:" << e.what();
        }
        if (m_deps.onSessionEnded) {
            try {
                co_await m_deps.onSessionEnded(exception);
            } catch (const std::exception& e) {
                qDebug() << "[network] session-end notice failed:" << e.what();
            }
        }
        m_endingSession = false;
    }
    throw failure.withError(std::make_exception_ptr(exception));
}

} // namespace orva::core
