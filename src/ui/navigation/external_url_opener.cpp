#include "ui/navigation/external_url_opener.h"

#include <QDebug>

namespace orva::ui {

bool isExternalAddress(const QUrl& uri) {
    if (!uri.isValid())
        return false;
    const QString scheme = uri.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return !uri.host().isEmpty();
    return scheme == u"mailto" && !uri.path().isEmpty();
}

QCoro::Task<bool> launchExternal(std::shared_ptr<platform::UrlLauncher> launcher, QUrl uri) {
    if (!launcher || !isExternalAddress(uri)) {
        qDebug() << "[nav] refused to hand an address to the system:" << uri.scheme();
        co_return false;
    }
    try {
        co_return launcher->openExternal(uri);
    } catch (const std::exception& e) {
        qDebug() << "[nav] the system did not open an address:" << uri.scheme() << e.what();
        co_return false;
    } catch (...) {
        qDebug() << "[nav] the system did not open an address:" << uri.scheme();
        co_return false;
    }
}

} // namespace orva::ui
