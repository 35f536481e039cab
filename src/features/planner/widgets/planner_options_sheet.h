#pragma once
// The sheet of a task's options: edit, tick off or on, delete.

#include "providers/planner/planner_task.h"

#include <QCoro/QCoroTask>
#include <QVariant>

class QWidget;

namespace orva::features::planner {

// The sheet closes with the chosen PlannerTaskAction as an int.
enum class PlannerTaskAction { edit, toggle, remove };
QWidget* makePlannerOptionsSheet(const providers::PlannerTask& task);
// Shows the sheet over `context`; its result is the chosen action, or none when dismissed.
QCoro::Task<QVariant> showPlannerOptions(QWidget* context, providers::PlannerTask task);

} // namespace orva::features::planner
