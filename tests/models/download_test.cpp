/*
 * Checks the keys that tie a download to one version of a document, the search for a saved copy,
 * and the JSON form of a manifest entry. A key joins the kind, the id and the update time in whole
 * seconds. The search depends on that format, and its tests read the found version back out of the
 * key.
 */
#include "models/download.h"

#include "core/json/json.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::models;

namespace {

QDateTime at(qint64 msecs) {
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

// The kind member is left unset even for an examSolution key, so a lookup over these files has to
// go by the key.
DownloadedFile file(const QString& key) {
    DownloadedFile f;
    f.key = key;
    f.relativePath = QStringLiteral("downloads/") + key + QStringLiteral(".qvk");
    return f;
}

TEST(DownloadRequest, Keys) {
    // Milliseconds are cut, not rounded: 100900 gives 100, not 101. A missing time gives version
    // 0.
    EXPECT_EQ(DownloadRequest::keyFor(DownloadKind::exam, 12, at(100900)),
              QStringLiteral("exam-12-100"));
    EXPECT_EQ(DownloadRequest::keyFor(DownloadKind::examSolution, 12, at(100000)),
              QStringLiteral("examSolution-12-100"));
    EXPECT_EQ(DownloadRequest::keyFor(DownloadKind::summary, 3, std::nullopt),
              QStringLiteral("summary-3-0"));
    // The same instant in another zone gives the same key.
    EXPECT_EQ(DownloadRequest::keyFor(DownloadKind::exam, 12, at(100000).toOffsetFromUtc(3600)),
              QStringLiteral("exam-12-100"));

    // The trailing dash stays on as part of the item, so "exam-1-" is not a prefix of
    // "exam-12-999".
    EXPECT_EQ(DownloadRequest::itemOf(QStringLiteral("summaryGenerated-7-250")),
              QStringLiteral("summaryGenerated-7-"));
    EXPECT_EQ(DownloadRequest::itemOf(QStringLiteral("nodash")), QString());
    EXPECT_EQ(DownloadRequest::versionOf(QStringLiteral("summaryGenerated-7-250")), 250);
    EXPECT_EQ(DownloadRequest::versionOf(QStringLiteral("exam-7-")), 0);
    EXPECT_EQ(DownloadRequest::versionOf(QStringLiteral("exam-7-x")), 0);
    // With no dash the whole text is read as the version.
    EXPECT_EQ(DownloadRequest::versionOf(QStringLiteral("42")), 42);
}

TEST(DownloadsState, SavedCopy) {
    DownloadsState state;
    // The last two files have higher versions than either copy of exam 1, so too loose a match
    // would return 900 or 999 instead of 200.
    state.files = {file(QStringLiteral("exam-1-100")), file(QStringLiteral("exam-1-200")),
                   file(QStringLiteral("examSolution-1-900")), file(QStringLiteral("exam-12-999"))};
    auto version = [&](std::optional<qint64> seconds, bool any) -> std::optional<qint64> {
        const auto updated = seconds ? std::optional(at(*seconds * 1000)) : std::nullopt;
        const auto copy = state.savedCopy(DownloadKind::exam, 1, updated, any);
        return copy ? std::optional(DownloadRequest::versionOf(copy->key)) : std::nullopt;
    };
    // No copy has version 300, so the newest one, 200, is given when any is true and nothing
    // otherwise. For 100 the exact copy wins over the newer 200. An unknown update time matches no
    // copy exactly.
    EXPECT_EQ(version(300, true), 200);
    EXPECT_EQ(version(300, false), std::nullopt);
    EXPECT_EQ(version(100, true), 100);
    EXPECT_EQ(version(100, false), 100);
    EXPECT_EQ(version(std::nullopt, true), 200);
    EXPECT_EQ(version(std::nullopt, false), std::nullopt);
    EXPECT_FALSE(state.savedCopy(DownloadKind::exam, 5, std::nullopt, true));
    EXPECT_FALSE(state.savedCopy(DownloadKind::summary, 1, std::nullopt, true));

    // A std::nullopt argument keeps the current files; just the downloads in flight are replaced.
    const DownloadsState moved = state.copyWith(std::nullopt, QMap<QString, double>{{"k", 0.5}});
    EXPECT_EQ(moved.files, state.files);
    EXPECT_EQ(moved.inFlight.value(QStringLiteral("k")), 0.5);
}

TEST(DownloadedFile, ManifestEntries) {
    DownloadedFile f = file(QStringLiteral("lessonDocument-4-17"));
    f.kind = DownloadKind::lessonDocument;
    f.title = QStringLiteral("Notes");
    f.sizeBytes = 2048;
    f.downloadedAt = at(1736406300000);
    const Json json = f.toJson();
    // The text is compared exactly, so key order counts. The time 1736406300000 ms is written as
    // 07:05 UTC, without milliseconds.
    EXPECT_EQ(
        json.dump(),
        R"({"key":"lessonDocument-4-17","kind":"lessonDocument","title":"Notes","relative_path":"downloads/lessonDocument-4-17.qvk","size_bytes":2048,"downloaded_at":"2025-01-09T07:05:00Z"})");
    EXPECT_EQ(DownloadedFile::tryParse(json), f);

    // An unknown or wrongly cased kind, an empty key or a missing path refuses the whole entry. A
    // missing title or time does not: the title is then empty and the time is the epoch.
    for (const char* bad : {R"({"key": "k", "kind": "video", "relative_path": "p"})",
                            R"({"key": "k", "kind": "Exam", "relative_path": "p"})",
                            R"({"key": "", "kind": "exam", "relative_path": "p"})",
                            R"({"key": "k", "kind": "exam"})"})
        EXPECT_FALSE(DownloadedFile::tryParse(Json::parse(bad))) << bad;
    const auto minimal = DownloadedFile::tryParse(
        Json::parse(R"({"key": "k", "kind": "exam", "relative_path": "p"})"));
    ASSERT_TRUE(minimal);
    EXPECT_EQ(minimal->downloadedAt, at(0));
    EXPECT_TRUE(minimal->title.isEmpty());
}

} // namespace
