/*
 * Builds and takes apart the keys of saved documents, converts manifest entries to and from JSON,
 * and finds the saved copy of an item. The key layout ties the parts together: keyFor extends
 * prefixFor, while savedCopy tries the exact key first, then scans by the same prefix and ranks
 * the matches with versionOf. A change to the layout therefore has to be made in all of them at
 * once, and keys already stored would no longer match.
 */
#include "models/download.h"

#include "core/json/json.h"
#include "models/model_json.h"
#include "models/wire_table.h"

namespace orva::models {

namespace {

// These texts go into both keys and manifest entries, so changing one makes tryParse reject
// entries written earlier.
constexpr std::array<WireName<DownloadKind>, 5> kinds{{
    {DownloadKind::summary, u"summary"},
    {DownloadKind::exam, u"exam"},
    {DownloadKind::examSolution, u"examSolution"},
    {DownloadKind::summaryGenerated, u"summaryGenerated"},
    {DownloadKind::lessonDocument, u"lessonDocument"},
}};

} // namespace

QString wire(DownloadKind kind) {
    return wireOf(kinds, kind);
}

std::optional<DownloadKind> downloadKindFromWire(const std::optional<QString>& text) {
    return lookupWire(kinds, text);
}

QString DownloadRequest::prefixFor(DownloadKind kind, qint64 itemId) {
    // The closing dash keeps ids apart: "exam-1-" does not match "exam-12-5", which "exam-1"
    // would.
    return wire(kind) + u'-' + QString::number(itemId) + u'-';
}

QString DownloadRequest::keyFor(DownloadKind kind, qint64 itemId,
                                const std::optional<QDateTime>& updatedAt) {
    // Integer division drops the milliseconds: 1700000000999 becomes 1700000000, so two updates
    // within the same second share one key.
    const qint64 version = updatedAt ? updatedAt->toMSecsSinceEpoch() / 1000 : 0;
    return prefixFor(kind, itemId) + QString::number(version);
}

QString DownloadRequest::itemOf(const QString& key) {
    const qsizetype dash = key.lastIndexOf(u'-');
    return dash < 0 ? QString() : key.left(dash + 1);
}

qint64 DownloadRequest::versionOf(const QString& key) {
    const qsizetype dash = key.lastIndexOf(u'-');
    bool ok = false;
    // Without a dash the index is -1, so mid starts at 0 and the whole key is parsed.
    const qint64 version = QStringView(key).mid(dash + 1).toLongLong(&ok, 10);
    return ok ? version : 0;
}

std::optional<DownloadedFile> DownloadedFile::tryParse(const Json& json) {
    const auto kind = downloadKindFromWire(optText(json, "kind"));
    DownloadedFile f;
    f.key = text(json, "key");
    f.relativePath = text(json, "relative_path");
    if (!kind || f.key.isEmpty() || f.relativePath.isEmpty())
        return std::nullopt;
    f.kind = *kind;
    f.title = text(json, "title");
    f.sizeBytes = integer(json, "size_bytes");
    // Without a readable time the field keeps its default, the epoch, and the entry is still
    // accepted.
    if (auto at = instant(json, "downloaded_at"))
        f.downloadedAt = *at;
    return f;
}

// The names written here must stay those that tryParse reads, or a saved entry would be dropped or
// lose fields when read back.
Json DownloadedFile::toJson() const {
    Json out = Json::object();
    out["key"] = key;
    out["kind"] = wire(kind);
    out["title"] = title;
    out["relative_path"] = relativePath;
    out["size_bytes"] = sizeBytes;
    out["downloaded_at"] = isoUtc(downloadedAt);
    return out;
}

DownloadsState DownloadsState::copyWith(std::optional<QList<DownloadedFile>> newFiles,
                                        std::optional<QMap<QString, double>> newInFlight) const {
    // None keeps the current value, whereas an empty list or map replaces it and so clears it.
    return DownloadsState{newFiles ? std::move(*newFiles) : files,
                          newInFlight ? std::move(*newInFlight) : inFlight};
}

std::optional<DownloadedFile> DownloadsState::fileFor(const QString& key) const {
    for (const DownloadedFile& file : files)
        if (file.key == key)
            return file;
    return std::nullopt;
}

std::optional<DownloadedFile> DownloadsState::savedCopy(DownloadKind kind, qint64 itemId,
                                                        const std::optional<QDateTime>& updatedAt,
                                                        bool anyVersion) const {
    std::optional<DownloadedFile> exact;
    // Without an update time no exact match is tried, so a copy saved as version 0 is found only
    // through the scan below.
    if (updatedAt)
        exact = fileFor(DownloadRequest::keyFor(kind, itemId, updatedAt));
    if (exact || !anyVersion)
        return exact;
    const QString prefix = DownloadRequest::prefixFor(kind, itemId);
    const DownloadedFile* best = nullptr;
    for (const DownloadedFile& file : files) {
        if (!file.key.startsWith(prefix))
            continue;
        // Versions compare as numbers, not as text: of 900 and 1000, 1000 wins. On a tie the
        // earlier entry stays.
        if (!best || DownloadRequest::versionOf(file.key) > DownloadRequest::versionOf(best->key))
            best = &file;
    }
    if (!best)
        return std::nullopt;
    return *best;
}

} // namespace orva::models
