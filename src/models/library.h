#pragma once
// The library overview (statistics, lessons in progress, recent attempts, lab runs) and the
// pupil's favourites.

#include "core/json/json.h"
#include "models/home.h"
#include "models/lab_run.h"
#include "models/quiz_attempt.h"

#include <QList>
#include <QString>

#include <optional>

namespace orva::models {

struct LibraryStats {
    qint64 lessonsCompleted = 0;
    qint64 lessonsTotal = 0;
    qint64 quizzesTaken = 0;
    std::optional<double> averagePercent;
    qint64 labRuns = 0;
    Streak streak;

    static LibraryStats fromJson(const Json& json);
};

struct LibraryData {
    LibraryStats stats;
    QList<ContinueLearning> continueLearning;
    QList<QuizAttemptSummary> recentAttempts;
    QList<LabRunSummary> labRuns;

    static LibraryData fromJson(const Json& json);
};

// No fallback member: a favourite of any other type is dropped.
enum class FavoriteType { lesson, summary, exercise, exam, experiment, quiz };

// Exactly the member name; none otherwise.
std::optional<FavoriteType> favoriteTypeFromWire(const std::optional<QString>& text);
QString wire(FavoriteType type);

struct FavoriteItem {
    FavoriteType type = FavoriteType::lesson;
    qint64 id = 0;
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> slug;
    Json item = Json::object(); // a private copy of the favourite object as sent

    // None when the type is not one of the six.
    static std::optional<FavoriteItem> tryParse(const Json& json);
};

} // namespace orva::models
