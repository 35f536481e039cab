/*
 * Downloads raw bytes from absolute addresses and decides by origin whether credentials go along.
 * A fetch builds the request, adds the token and device id on a same-origin match, awaits the
 * client, and turns an HttpFailure or an empty body into an ApiException.
 */
#include "core/network/media_fetcher.h"

#include "core/network/api_exception.h"

namespace orva::core {

MediaFetcher::MediaFetcher(DeviceIdSource deviceId, const QString& serviceBaseUrl,
                           TimerSource& timers)
    : m_client({}, timers)
    , m_deviceId(std::move(deviceId))
    , m_trusted(QUrl(serviceBaseUrl.trimmed(), QUrl::TolerantMode)) {}

QCoro::Task<QByteArray> MediaFetcher::fetch(QUrl uri, std::optional<QString> token,
                                            std::function<void(double)> onProgress,
                                            CancelToken cancel) {
    HttpRequest request = HttpRequest::get(uri.toString(QUrl::FullyEncoded));
    request.cancel = std::move(cancel);
    if (sameOrigin(uri, m_trusted)) {
        // Asked anew at each fetch, so an id resolved later is sent from then on.
        const std::optional<QString> deviceId = m_deviceId ? m_deviceId() : std::nullopt;
        if (token && !token->isEmpty())
            request.headers.set("Authorization", "Bearer " + token->toUtf8());
        if (deviceId && !deviceId->isEmpty())
            request.headers.set("X-Device-Id", deviceId->toUtf8());
    }
    if (onProgress) {
        // A total of zero or less gives no report, which also avoids a division by zero; 256 of
        // 1024 bytes reports 0.25.
        request.onProgress = [onProgress = std::move(onProgress)](qint64 received, qint64 total) {
            if (total > 0)
                onProgress(double(received) / double(total));
        };
    }
    HttpResponse response;
    // Copied out of the handler, so the conversion to ApiException happens after the catch block
    // has ended.
    std::optional<HttpFailure> failure;
    try {
        response = co_await m_client.send(std::move(request));
    } catch (const HttpFailure& e) {
        failure = e;
    }
    if (failure)
        throw ApiException::fromHttpError(*failure);
    if (response.body.isEmpty())
        throw ApiException::of(ApiErrorCode::notFound, response.status);
    co_return response.body;
}

} // namespace orva::core
