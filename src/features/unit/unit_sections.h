#pragma once
// The sections of a unit, each on a page of its own, and the routines that open a section or
// one item of it.

#include "core/async/lifetime.h"
#include "models/exam.h"
#include "models/exercise.h"
#include "models/lesson.h"
#include "models/quiz.h"
#include "models/summary.h"
#include "ui/theme/app_icons.h"

#include <QString>

#include <optional>

class QWidget;

namespace orva::ui {
struct ScreenContext;
}

namespace orva::features::unit {

enum class UnitSection { lessons, summaries, exercises, series, prep, quizzes, simulations };
inline constexpr int kUnitSectionCount = 7;

struct UnitSectionInfo {
    const char* routeName; // "unit-lessons"
    const char* titleKey;
    const char* subtitleKey;
    const char* icon;
    const char* storageSuffix; // after "unit-<id>-"
    int placeholderHeight;
};
const UnitSectionInfo& sectionInfo(UnitSection section);

// The routines ignore what the pushed page returns.
void openUnitSection(QWidget& from, core::Lifetime& lifetime, UnitSection section, qint64 unitId,
                     const std::optional<QString>& unitTitle);
void openUnitLesson(QWidget& from, core::Lifetime& lifetime, const models::LessonListItem& lesson);
void openUnitExercise(QWidget& from, core::Lifetime& lifetime,
                      const models::ExerciseListItem& exercise);
void openUnitQuiz(QWidget& from, core::Lifetime& lifetime, const models::QuizListItem& quiz);
void openUnitSummary(QWidget& from, core::Lifetime& lifetime,
                     const models::SummaryListItem& summary);
// The paper's viewer, on the paper.
void openUnitPaper(QWidget& from, core::Lifetime& lifetime, const models::Exam& exam);
void openUnitSeries(QWidget& from, core::Lifetime& lifetime, const models::ExamSeriesEntry& series);
void openExperiment(QWidget& from, core::Lifetime& lifetime, const QString& slug,
                    const QString& title);

} // namespace orva::features::unit
