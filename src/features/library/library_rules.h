#pragma once
// What the library's tabs compute without widgets: the recent activity list, the saved items'
// links and looks, the review marks' order and the size of a saved document.

#include "models/app_link.h"
#include "models/library.h"
#include "providers/review_marks_notifier.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace orva::features::library {

struct QuizActivity {
    models::QuizAttemptSummary attempt;
};

struct ExperimentActivity {
    // Runs without a creation time sort after every dated activity.
    static QDateTime undated() { return QDateTime::fromSecsSinceEpoch(0, Qt::UTC); }
    models::LabRunSummary run;
    bool everFinished = false; // some run of the same experiment in the overview finished
};

using ContinueActivity = std::variant<QuizActivity, ExperimentActivity>;

QDateTime activityTime(const ContinueActivity& activity);
int activityKindRank(const ContinueActivity& activity);
QString activityTitle(const ContinueActivity& activity);

// Negative when `a` goes first: later time, then quiz before run, then title by UTF-16 units.
int newestFirst(const ContinueActivity& a, const ContinueActivity& b);

// The latest attempt of each quiz (or source) and the latest run of each experiment, newest
// first, at most 5.
QList<ContinueActivity> recentActivity(const models::LibraryData& data);

// Where a saved item opens; NoLink for an experiment without slug.
models::AppLink savedItemLink(const models::FavoriteItem& favorite);

struct SavedLook {
    QString glyph;
    QString hue;                     // an AppHues name
    std::optional<QString> badgeHue; // an AppHues name
};
SavedLook savedLook(const models::FavoriteItem& favorite);

QList<providers::ReviewMark> newestMarksFirst(QList<providers::ReviewMark> marks);

// "12 KB", "1.5 MB", "3 B" in the current language.
QString downloadSizeLabel(qint64 bytes);

} // namespace orva::features::library
