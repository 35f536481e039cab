#pragma once
// What the unit's quiz and paper pages show, without widgets: the rows in order, the texts of
// a quiz or paper row, whether a paper's current version is saved, and the quizzes page's
// value made of two lists.

#include "models/download.h"
#include "models/exam.h"
#include "models/quiz.h"
#include "state/async_value.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace orva::features::unit {

// "10 questions • 2 minutes"; the questions alone without a time limit.
QString quizMeta(const models::QuizListItem& quiz);
// Arabic hours and minutes in Arabic, counted minutes otherwise.
QString durationText(qint64 minutes);

// The best score once attempted at least once (a stored best of a quiz never tried is ignored).
std::optional<double> quizBestPercent(const models::QuizListItem& quiz);

struct ExamTypeLook {
    QString typeKey;
    const char16_t* hue;
};
// `unknown` looks like a term test.
ExamTypeLook examTypeLook(models::ExamType type);
// "Duration: …" when the paper lasts at least a minute.
std::optional<QString> examDurationText(const models::Exam& exam);
// The type, then the duration when there is one.
QString examMeta(const models::Exam& exam);
// The series' description, or a general line without one.
QString seriesDescription(const models::ExamSeriesEntry& series);
QString seriesMeta(const models::ExamSeriesEntry& series);

// True only for a downloadable paper whose saved copy is of the paper's current version.
bool examSaved(const models::Exam& exam, const models::DownloadsState* saved);

struct UnitExamsData {
    QList<models::QuizListItem> quizzes;
    QList<models::ExamListEntry> entries;
};
// Data once both lists have it (a reloading list keeps its last data); else the quiz list's
// error, then the paper list's; else loading.
state::AsyncValue<UnitExamsData>
combineUnitExams(const state::AsyncValue<QList<models::QuizListItem>>& quizzes,
                 const state::AsyncValue<QList<models::ExamListEntry>>& entries);

struct UnitGroupHeading {
    QString key;
    bool first = false;
    bool operator==(const UnitGroupHeading&) const = default;
};
using UnitExamsRow =
    std::variant<UnitGroupHeading, models::QuizListItem, models::Exam, models::ExamSeriesEntry>;

// Practice quizzes, exam quizzes, then the papers and series, each group under its heading;
// no rows when all three are empty.
QList<UnitExamsRow> unitExamsRows(const UnitExamsData& data);
// The papers of a list, in order; series are left out.
QList<models::Exam> papersOf(const QList<models::ExamListEntry>& entries);

} // namespace orva::features::unit
