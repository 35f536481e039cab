#pragma once
// Build and deployment settings of the application.

#include <QString>

namespace orva::core {

struct AppConfig {
    // The device name that sign-in and registration requests send as "device_name".
    static QString deviceName() { return QStringLiteral("windows"); }

    // The service base address ("https://host/api/v1"), or empty for the offline demo backend.
    // Taken from the environment variable ORVA_API_BASE_URL at first use; tests may set it.
    static QString apiBaseUrl();
    static void setApiBaseUrl(const QString& url);

    // The application's version text, sent as "X-App-Version".
    static QString appVersion();
};

} // namespace orva::core
