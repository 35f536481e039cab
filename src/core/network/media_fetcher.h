#pragma once
// A bare client for images and PDF files at absolute addresses: no base address, no request
// steps, bodies as raw bytes. The token and device id go only to the service's own origin.

#include "core/network/http_client.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace orva::core {

class MediaFetcher {
public:
    // The device id once resolved, or none while it is still being resolved.
    using DeviceIdSource = std::function<std::optional<QString>()>;

    // `serviceBaseUrl` names the origin trusted with credentials (empty: none is).
    MediaFetcher(DeviceIdSource deviceId, const QString& serviceBaseUrl, TimerSource& timers);

    // The bytes at `uri`; `onProgress` receives the fraction received when the size is known.
    // Failures are thrown as ApiException; an empty body is notFound.
    QCoro::Task<QByteArray> fetch(QUrl uri, std::optional<QString> token,
                                  std::function<void(double)> onProgress = {},
                                  CancelToken cancel = {});

    HttpClient& transport() { return m_client; }

private:
    HttpClient m_client;
    DeviceIdSource m_deviceId;
    QUrl m_trusted;
};

} // namespace orva::core
