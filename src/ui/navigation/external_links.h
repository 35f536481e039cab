#pragma once
// Configured texts made into safe addresses, addresses handed to the system, and dates shown
// to the pupil, for every screen with outside links.

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

namespace orva::state {
class ProviderContainer;
}
namespace orva::models {
struct AppLinksConfig;
}
namespace orva::ui {

class MenuTile;

// The trimmed text as an http or https address with a host; none for anything else.
std::optional<QUrl> webLink(const std::optional<QString>& text);

// "mailto:" with the trimmed address as the path (decoded text, so "?" and "#" stay in it)
// and the subject as the only query item: a configured address cannot add cc or body. Only
// the text before a comma is taken, so that it cannot add a recipient either.
QUrl mailtoUri(const QString& email, const std::optional<QString>& subject = std::nullopt);

// Opens `uri` through the external URL opener; a refusal or a throwing opener shows
// `failureText` in the snack bar of `from`'s window.
QCoro::Task<void> launchExternal(QWidget* from, state::ProviderContainer& container, QUrl uri,
                                 QString failureText);

// In Arabic the long Algerian date; otherwise the locale's medium date. Both in local time.
QString formatLocalDate(const QDateTime& time);

// "@" and the last non-blank path segment, else the host.
QString socialHandle(const QUrl& uri);

// The Instagram and Telegram rows for the configured addresses; a tap hands the address to
// `open`.
QList<MenuTile*> socialLinkTiles(QWidget* parent, const models::AppLinksConfig& links,
                                 const std::function<void(QUrl)>& open);

} // namespace orva::ui
