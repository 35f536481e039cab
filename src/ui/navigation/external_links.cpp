/*
 * Turns configured texts into web and mail addresses, hands addresses to the external opener with
 * a snack bar on failure, and makes the date and handle labels. The social tiles combine these
 * parts: each configured address passes the link check, supplies its handle as the subtitle, and
 * goes to the caller's function on a tap.
 */
#include "ui/navigation/external_links.h"

#include "core/format/arabic_date.h"
#include "l10n/tr.h"
#include "models/app_config_data.h"
#include "state/provider_container.h"
#include "ui/navigation/external_url_opener.h"
#include "ui/pictures/menu_tile.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/snack_bar_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QLocale>
#include <QPointer>
#include <QUrlQuery>

namespace orva::ui {

using l10n::Tr;

std::optional<QUrl> webLink(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Strict parsing makes malformed text an invalid address, where the default tolerant mode
    // would try to repair it.
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A host-less address ("https:///x", "http:x") would only be refused by the opener.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// For "x, y" the path is "x"; a text without a comma is taken whole. An empty text leaves an empty
// path, which isExternalAddress later refuses.
QUrl mailtoUri(const QString& email, const std::optional<QString>& subject) {
    QUrl uri;
    uri.setScheme(QStringLiteral("mailto"));
    // One recipient: a comma would start a second.
    uri.setPath(email.section(QLatin1Char(','), 0, 0).trimmed(), QUrl::DecodedMode);
    // The subject "a+b c" becomes "subject=a%2Bb%20c". A subject that is present but empty still
    // writes "subject=".
    if (subject) {
        // Percent-encoded by hand so that a blank is %20 and "&", "=", "+" stay data.
        uri.setQuery(QStringLiteral("subject=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(*subject)),
                     QUrl::StrictMode);
    }
    return uri;
}

// The address and the failure text are taken by value because the coroutine needs them across the
// wait; the container is a reference and is read only before it.
QCoro::Task<void> launchExternal(QWidget* from, state::ProviderContainer& container, QUrl uri,
                                 QString failureText) {
    // Taken before the wait: the page may be gone by the answer.
    QPointer<SnackBarHost> host = from ? SnackBarHost::of(from) : nullptr;
    const ExternalUrlOpener opener = container.read(externalUrlOpenerProvider);
    bool opened = false;
    try {
        opened = co_await opener(std::move(uri));
    } catch (const std::exception&) {
        opened = false;
    }
    // The pointer turns null when the host is destroyed during the wait; the failure then goes
    // without a message.
    if (!opened && host) {
        host->hideCurrent();
        host->show(failureText);
    }
}

QString formatLocalDate(const QDateTime& time) {
    if (Tr::isArabicUi())
        return core::ArabicDate::full(time);
    const QLocale locale(Tr::language());
    const QString format = locale.language() == QLocale::English ? QStringLiteral("MMM d, yyyy")
                                                                 : QStringLiteral("d MMM yyyy");
    // Converted to local time before the date is taken: an evening in UTC can already be the next
    // day for the pupil.
    return locale.toString(time.toLocalTime().date(), format);
}

// Searches from the end so that a trailing slash does no harm: "/club/" splits into "", "club" and
// "", and gives "@club". A path of "/" alone has no usable segment and falls back to the host.
QString socialHandle(const QUrl& uri) {
    const QStringList segments = uri.path().split(QLatin1Char('/'));
    for (auto it = segments.crbegin(); it != segments.crend(); ++it)
        if (!it->trimmed().isEmpty())
            return QStringLiteral("@") + it->trimmed();
    return uri.host();
}

QList<MenuTile*> socialLinkTiles(QWidget* parent, const models::AppLinksConfig& links,
                                 const std::function<void(QUrl)>& open) {
    // The address is a reference into `links`, so these entries must not outlive the call; the
    // closures below copy what they need.
    struct Social {
        const std::optional<QString>& address;
        const char* icon;
        const char16_t* title;
        const char* key;
    };
    const Social socials[] = {
        {links.instagram, "photo_camera", u"about.instagram", "social.instagram"},
        {links.telegram, "send", u"about.telegram", "social.telegram"},
    };
    QList<MenuTile*> tiles;
    for (const Social& social : socials) {
        const auto url = webLink(social.address);
        if (!url)
            continue;
        // Called here for the first input and passed to setLiveInput as well, so it captures
        // values instead of the loop's variables. The title is translated inside, which makes each
        // run use the language current at that time.
        const auto input = [icon = social.icon, title = social.title, handle = socialHandle(*url)] {
            MenuTileInput in;
            in.icon = MaterialIcon{QString::fromLatin1(icon)};
            in.title = Tr::tr(title);
            in.subtitle = handle;
            in.ltrSubtitle = true;
            in.trailingIcon = MaterialIcon{QStringLiteral("open_in_new")};
            return in;
        };
        auto* tile = new MenuTile(input(), parent);
        tile->setObjectName(QString::fromLatin1(social.key));
        setLiveInput(tile, input);
        tile->setOnTap([open, address = *url] { open(address); });
        tiles.append(tile);
    }
    return tiles;
}

} // namespace orva::ui
