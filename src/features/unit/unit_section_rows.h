#pragma once
// The rows of the unit's section pages: lessons, summaries, exercises grouped by lesson,
// simulations, quizzes with their papers, and the empty state of each.

#include "features/unit/unit_papers.h"
#include "models/curriculum.h"
#include "models/download.h"
#include "models/exam.h"
#include "models/exercise.h"
#include "models/experiment.h"
#include "models/lesson.h"
#include "models/summary.h"
#include "providers/exercise_status_overlay.h"
#include "state/async_value.h"
#include "ui/theme/app_hues.h"

#include <QList>
#include <QStringView>

#include <optional>

class QWidget;

namespace orva::core {
class Lifetime;
}

namespace orva::ui {
struct ScreenContext;
}

namespace orva::features::unit {

const ui::AppHue& sectionHue(QStringView name);
QWidget* sectionEmpty(const char* key, const char* icon, QStringView hue);

// Rows open their pages from `from`; the opening runs in `tasks`.
QWidget* lessonRow(ui::ScreenContext& context, QWidget& from, core::Lifetime& tasks,
                   const models::LessonListItem& lesson, const models::LessonProgress& progress,
                   const std::optional<QString>& glyph);
QWidget* summaryRow(QWidget& from, core::Lifetime& tasks, const models::SummaryListItem& item);
QList<QWidget*> exerciseRows(QWidget& from, core::Lifetime& tasks,
                             const QList<models::ExerciseListItem>& exercises,
                             const QList<models::LessonListItem>& lessons,
                             const providers::ExerciseProgressMap& overlay);
QWidget* experimentCard(ui::ScreenContext& context, QWidget& from, core::Lifetime& tasks,
                        const models::ExperimentSummary& e);
QWidget* paperRow(QWidget& from, core::Lifetime& tasks, const models::Exam& exam, bool saved);
QList<QWidget*> unitExamsWidgets(QWidget& from, core::Lifetime& tasks, const UnitExamsData& data,
                                 const models::DownloadsState* saved);

} // namespace orva::features::unit
