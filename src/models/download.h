#pragma once
// Documents saved for offline reading: their kinds, a request to save one, the manifest
// entry of a saved file and the state of all saved files. A saved copy is keyed
// "<kind>-<item id>-<version>", the version being the item's update time in whole seconds,
// so a new version is saved beside, and found apart from, an older one.

#include "core/json/json_fwd.h"
#include "core/media/pdf_source.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace orva::models {

enum class DownloadKind { summary, exam, examSolution, summaryGenerated, lessonDocument };

QString wire(DownloadKind kind);
// Exactly the member name; none otherwise.
std::optional<DownloadKind> downloadKindFromWire(const std::optional<QString>& text);

// Kinds of item whose cached responses can be forgotten.
enum class OfflineItemKind { lesson, summary, exercise, exam, quiz };

struct DownloadRequest {
    QString key; // from keyFor
    DownloadKind kind = DownloadKind::summary;
    QString title;
    core::PdfSource source;

    // "<kind>-<id>-": every saved version of one item starts with it.
    static QString prefixFor(DownloadKind kind, qint64 itemId);
    // The prefix and the update time in whole UTC seconds (fraction dropped), 0 without one.
    static QString keyFor(DownloadKind kind, qint64 itemId,
                          const std::optional<QDateTime>& updatedAt);
    // Up to and including the last "-"; empty without one.
    static QString itemOf(const QString& key);
    // The decimal number after the last "-" (the whole key without one); 0 otherwise.
    static qint64 versionOf(const QString& key);
};

struct DownloadedFile {
    QString key;
    DownloadKind kind = DownloadKind::summary;
    QString title;
    QString relativePath; // below the application support folder
    qint64 sizeBytes = 0;
    QDateTime downloadedAt = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);

    // None without a known kind, a key or a relative path.
    static std::optional<DownloadedFile> tryParse(const Json& json);
    Json toJson() const;

    bool operator==(const DownloadedFile&) const = default;
};

struct DownloadsState {
    QList<DownloadedFile> files;
    QMap<QString, double> inFlight; // key to progress 0..1 of saves under way

    DownloadsState copyWith(std::optional<QList<DownloadedFile>> newFiles = std::nullopt,
                            std::optional<QMap<QString, double>> newInFlight = std::nullopt) const;
    std::optional<DownloadedFile> fileFor(const QString& key) const;
    // The exact version when known; with `anyVersion`, else the highest saved version.
    std::optional<DownloadedFile> savedCopy(DownloadKind kind, qint64 itemId,
                                            const std::optional<QDateTime>& updatedAt,
                                            bool anyVersion) const;
};

} // namespace orva::models
