/*
 * Builds the configuration record from JSON, one section at a time, and answers which store
 * address belongs to a platform. AppConfigData::fromJson hands each section to that section's own
 * parser and fills in defaults for what is missing. Some texts are trimmed while parsing; store
 * and news addresses are kept as read and only checked when storeUrlFor or NewsItem::uri is
 * called, so callers should go through those instead of the raw fields.
 */
#include "models/app_config_data.h"

#include "models/model_json.h"

namespace orva::models {

namespace {

// Trimmed; none when missing or blank.
std::optional<QString> trimmedText(const Json& json, const char* key) {
    auto value = optText(json, key);
    if (!value)
        return std::nullopt;
    QString trimmed = value->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

StoreUrls StoreUrls::fromJson(const Json& json) {
    // Filled by position: the order must follow the fields of StoreUrls. All three have the same
    // type, so a swap would still compile.
    return StoreUrls{optText(json, "android"), optText(json, "ios"), optText(json, "windows")};
}

MaintenanceInfo MaintenanceInfo::fromJson(const Json& json) {
    return MaintenanceInfo{flag(json, "active"), optText(json, "message")};
}

FeatureFlags FeatureFlags::fromJson(const Json& json) {
    FeatureFlags f;
    // The last argument is the value for a missing key and has to agree with the member's default
    // in the struct, or a parsed record and a default one would differ.
    f.googleLogin = flag(json, "google_login", true);
    f.emailLogin = flag(json, "email_login", true);
    f.deviceLogin = flag(json, "device_login", true);
    f.lab = flag(json, "lab", true);
    f.search = flag(json, "search", true);
    f.flashcards = flag(json, "flashcards", true);
    f.newsTicker = flag(json, "news_ticker", true);
    f.usageTracking = flag(json, "usage_tracking", true);
    f.unitDownload = flag(json, "unit_download", true);
    return f;
}

GoogleConfig GoogleConfig::fromJson(const Json& json) {
    return GoogleConfig{trimmedText(json, "server_client_id")};
}

NewsItem NewsItem::fromJson(const Json& json) {
    return NewsItem{core::read::text(json, "text"), optText(json, "url")};
}

std::optional<QUrl> NewsItem::uri() const {
    if (!url)
        return std::nullopt;
    const QString trimmed = url->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Strict mode refuses malformed text instead of repairing it.
    const QUrl parsed(trimmed, QUrl::StrictMode);
    if (!parsed.isValid())
        return std::nullopt;
    const QString scheme = parsed.scheme().toLower();
    // The host is required as well, since a scheme followed by a bare path can still parse as
    // valid.
    if ((scheme != u"http" && scheme != u"https") || parsed.host().isEmpty())
        return std::nullopt;
    return parsed;
}

AppLinksConfig AppLinksConfig::fromJson(const Json& json) {
    AppLinksConfig l;
    l.privacy = optText(json, "privacy");
    l.terms = optText(json, "terms");
    l.accountDelete = optText(json, "account_delete");
    l.supportEmail = optText(json, "support_email");
    l.instagram = optText(json, "instagram");
    l.telegram = optText(json, "telegram");
    return l;
}

SubjectsTexts SubjectsTexts::fromJson(const Json& json) {
    return SubjectsTexts{trimmedText(json, "sheet_title"), trimmedText(json, "sheet_note")};
}

AppConfigData AppConfigData::fromJson(const Json& json) {
    AppConfigData c;
    // A blank text counts as missing here, so "  " also becomes "0.0.0"; latestVersion has no such
    // fallback and stays none.
    c.minVersion = trimmedText(json, "min_version").value_or(QStringLiteral("0.0.0"));
    c.latestVersion = trimmedText(json, "latest_version");
    c.storeUrls = StoreUrls::fromJson(asMapRef(field(json, "store_urls")));
    c.maintenance = MaintenanceInfo::fromJson(asMapRef(field(json, "maintenance")));
    c.features = FeatureFlags::fromJson(asMapRef(field(json, "features")));
    c.google = GoogleConfig::fromJson(asMapRef(field(json, "google")));
    // Taken by mutable reference so that kept items can be moved into the list. Blankness is
    // tested on a trimmed copy, while the stored text keeps its spaces.
    for (NewsItem& item : parseList(field(json, "news"), &NewsItem::fromJson))
        if (!item.text.trimmed().isEmpty())
            c.news.append(std::move(item));
    c.links = AppLinksConfig::fromJson(asMapRef(field(json, "links")));
    c.subjects = SubjectsTexts::fromJson(asMapRef(field(json, "subjects")));
    return c;
}

std::optional<QString> AppConfigData::storeUrlFor(TargetPlatform platform) const {
    // Points into storeUrls, so that the blank check below is written once for the three stores.
    const std::optional<QString>* entry = nullptr;
    switch (platform) {
    case TargetPlatform::android:
        entry = &storeUrls.android;
        break;
    case TargetPlatform::ios:
        entry = &storeUrls.ios;
        break;
    case TargetPlatform::windows:
        entry = &storeUrls.windows;
        break;
    // Catches macos, desktopLinux and fuchsia; a newly added platform also lands here until it
    // gets its own case.
    default:
        return std::nullopt;
    }
    if (!*entry)
        return std::nullopt;
    QString trimmed = (*entry)->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace orva::models
