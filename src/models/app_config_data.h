#pragma once
// The remote app configuration: versions, store addresses, maintenance, feature flags,
// Google sign-in, news, links and the subject switcher's texts.

#include "core/json/json_fwd.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace orva::models {

// The platforms a store address may be asked for.
enum class TargetPlatform { android, ios, windows, macos, desktopLinux, fuchsia };

struct StoreUrls {
    std::optional<QString> android;
    std::optional<QString> ios;
    std::optional<QString> windows;

    static StoreUrls fromJson(const Json& json);
};

struct MaintenanceInfo {
    bool active = false;
    std::optional<QString> message;

    static MaintenanceInfo fromJson(const Json& json);
};

// A missing flag leaves its feature on.
struct FeatureFlags {
    bool googleLogin = true;
    bool emailLogin = true;
    bool deviceLogin = true;
    bool lab = true;
    bool search = true;
    bool flashcards = true;
    bool newsTicker = true;
    bool usageTracking = true;
    bool unitDownload = true;

    static FeatureFlags fromJson(const Json& json);
};

struct GoogleConfig {
    std::optional<QString> serverClientId; // trimmed, never empty

    static GoogleConfig fromJson(const Json& json);
};

struct NewsItem {
    QString text;
    std::optional<QString> url;

    static NewsItem fromJson(const Json& json);
    // The url as an http or https address; none for anything else.
    std::optional<QUrl> uri() const;
};

struct AppLinksConfig {
    std::optional<QString> privacy;
    std::optional<QString> terms;
    std::optional<QString> accountDelete;
    std::optional<QString> supportEmail;
    std::optional<QString> instagram;
    std::optional<QString> telegram;

    static AppLinksConfig fromJson(const Json& json);
};

struct SubjectsTexts {
    std::optional<QString> sheetTitle; // trimmed, never empty
    std::optional<QString> sheetNote;  // trimmed, never empty

    static SubjectsTexts fromJson(const Json& json);
};

struct AppConfigData {
    QString minVersion = QStringLiteral("0.0.0");
    std::optional<QString> latestVersion;
    StoreUrls storeUrls;
    MaintenanceInfo maintenance;
    FeatureFlags features;
    GoogleConfig google;
    QList<NewsItem> news; // only items with a non-blank text
    AppLinksConfig links;
    SubjectsTexts subjects;

    static AppConfigData fromJson(const Json& json);
    // Trimmed; none when missing or blank, and for platforms without a store entry.
    std::optional<QString> storeUrlFor(TargetPlatform platform) const;
};

} // namespace orva::models
