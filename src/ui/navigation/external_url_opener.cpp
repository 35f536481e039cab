/*
 * Filters what may reach the system's launcher. A mail address is rebuilt first and the rebuilt
 * form is what gets checked, then the launcher is called; a refusal, a null launcher and an
 * exception all end as false.
 */
#include "ui/navigation/external_url_opener.h"

#include <QDebug>
#include <QUrlQuery>

namespace orva::ui {

bool isExternalAddress(const QUrl& uri) {
    if (!uri.isValid())
        return false;
    const QString scheme = uri.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return !uri.host().isEmpty();
    return scheme == u"mailto" && !uri.path().isEmpty();
}

QUrl mailFieldsOnly(const QUrl& uri) {
    QUrl out;
    out.setScheme(QStringLiteral("mailto"));
    // The path is copied in its encoded form, so an escape such as "%3F" stays an escape and
    // cannot turn into the "?" that starts the query.
    out.setPath(uri.path(QUrl::FullyEncoded), QUrl::StrictMode);
    // Only the subject and the body go along: attach, cc, bcc and the rest are dropped.
    QStringList fields;
    // Values are decoded here and encoded again below: "Subject=a%26b" is read as "a&b" and
    // written as "subject=a%26b", so the "&" does not start another field.
    for (const auto& [name, value] : QUrlQuery(uri).queryItems(QUrl::FullyDecoded)) {
        const QString field = name.toLower();
        if (field == u"subject" || field == u"body")
            fields << field + QLatin1Char('=') +
                          QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    if (!fields.isEmpty())
        out.setQuery(fields.join(QLatin1Char('&')), QUrl::StrictMode);
    return out;
}

QCoro::Task<bool> launchExternal(std::shared_ptr<platform::UrlLauncher> launcher, QUrl uri) {
    if (uri.scheme().compare(u"mailto", Qt::CaseInsensitive) == 0)
        uri = mailFieldsOnly(uri);
    if (!launcher || !isExternalAddress(uri)) {
        // The scheme alone is logged, which keeps recipients and message text out of the debug
        // output.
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
