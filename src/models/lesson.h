#pragma once
// A unit's lessons: the row, the page with its sections, video and documents, the pupil's
// progress in a lesson and the progress change the application sends.

#include "core/json/json_fwd.h"
#include "models/content_block.h"
#include "models/curriculum.h"
#include "models/experiment.h"
#include "models/quiz.h"
#include "models/summary.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orva::models {

enum class VideoProvider { youtube, url, none, unknown };

// Exact: "youtube", "url"; missing, "" and "none" are none; any other text is unknown.
VideoProvider videoProviderFromWire(const std::optional<QString>& text);

struct LessonProgress {
    qint64 lessonId = 0;
    qint64 watchedSeconds = 0;
    qint64 progressPercent = 0; // 0..100
    bool completed = false;
    std::optional<QDateTime> completedAt;
    std::optional<QDateTime> lastOpenedAt;

    // `lessonId` stands when the object has no "lesson_id".
    static LessonProgress fromJson(const Json& json, qint64 lessonId);
    // The lesson id is not written; instants as UTC text or null.
    Json toJson() const;
    // Combines the service's value (this) with the pupil's local one (other).
    LessonProgress merge(const LessonProgress& other) const;
    bool operator==(const LessonProgress&) const = default;
};

struct LessonListItem {
    qint64 id = 0;
    qint64 unitId = 0;
    qint64 number = 0;
    QString title;
    std::optional<QString> description;
    std::optional<qint64> durationSeconds;
    std::optional<QString> thumbnailUrl;
    bool hasVideo = false;
    VideoProvider provider = VideoProvider::none;
    std::optional<QString> youtubeId;
    bool isFavorite = false;
    LessonProgress progress;
    std::optional<bool> hasPage;
    std::optional<qint64> documentsCount;
    bool isDownloadable = true;

    static LessonListItem fromJson(const Json& json);
    bool operator==(const LessonListItem&) const = default;
};

struct LessonVideo {
    VideoProvider provider = VideoProvider::none;
    std::optional<QString> videoUrl;
    std::optional<QString> youtubeId;
    std::optional<qint64> durationSeconds;
    std::optional<QString> thumbnailUrl;

    static LessonVideo fromJson(const Json& json);
    // The thumbnail, else YouTube's poster for the id, else none.
    std::optional<QString> posterUrl() const;
    bool operator==(const LessonVideo&) const = default;
};

struct LessonSection {
    QString title;
    QList<ContentBlock> blocks;

    static LessonSection fromJson(const Json& json);
    bool operator==(const LessonSection&) const = default;
};

struct LessonDocument {
    qint64 id = 0;
    QString kind; // "summary", "laws", "questions", "exercises", "solutions" or another
    QString title;
    std::optional<QDateTime> updatedAt; // the version of saved copies
    bool isDownloadable = true;

    // None for a row without an integer id.
    static std::optional<LessonDocument> tryParse(const Json& json);
    bool operator==(const LessonDocument&) const = default;
};

// A lesson page. The inherited duration, thumbnail, video flag, provider and YouTube id
// are completed from the video record, and hasPage tells whether htmlUrl is set.
struct LessonDetail : LessonListItem {
    std::optional<UnitRef> unit;
    std::optional<LessonVideo> video;
    QList<LessonSection> sections;
    std::optional<SummaryRefData> summary;
    qint64 exercisesCount = 0;
    QList<QuizListItem> quizzes;
    QList<ExperimentSummary> experiments;
    std::optional<LessonRef> next;
    std::optional<QString> htmlUrl;
    QList<LessonDocument> documents;

    static LessonDetail fromJson(const Json& json);
    bool operator==(const LessonDetail&) const = default;
};

// A progress change to send (and to queue while offline).
struct LessonProgressUpdate {
    std::optional<qint64> watchedSeconds;
    std::optional<qint64> progressPercent;
    bool completed = false;

    // At most "watched_seconds" (not below 0), "progress_percent" (0..100) and
    // "completed": true.
    Json toJson() const;
    // The progress assumed while the change is pending: completed from 90 %.
    LessonProgress asProgress(qint64 lessonId, const QDateTime& at) const;
};

} // namespace orva::models
