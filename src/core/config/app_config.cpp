/*
 * Holds the service address in one function-local static that the getter copies and the setter
 * overwrites; the environment is read once, at the first use of either.
 */
#include "core/config/app_config.h"

#include <QByteArray>

namespace orva::core {
namespace {

QString& baseUrlStorage() {
    static QString value = QString::fromUtf8(qgetenv("ORVA_API_BASE_URL")).trimmed();
    return value;
}

} // namespace

QString AppConfig::apiBaseUrl() {
    return baseUrlStorage();
}

void AppConfig::setApiBaseUrl(const QString& url) {
    baseUrlStorage() = url.trimmed();
}

QString AppConfig::appVersion() {
    return QStringLiteral("1.0.3");
}

} // namespace orva::core
