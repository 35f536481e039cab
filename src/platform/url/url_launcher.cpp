/*
 * Passes the address to QDesktopServices unchanged and returns its answer as is.
 */
#include "platform/url/url_launcher.h"

#include <QDesktopServices>
#include <QUrl>

namespace orva::platform {

bool DesktopUrlLauncher::openExternal(const QUrl& uri) {
    return QDesktopServices::openUrl(uri);
}

} // namespace orva::platform
