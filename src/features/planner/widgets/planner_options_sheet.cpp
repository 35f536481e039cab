/*
 * Builds the menu that opens for one task and hands back what was chosen. Each row is a tile whose
 * click closes the surrounding route with its action as an integer, and showPlannerOptions()
 * passes that value on to its caller. The task itself is not changed here; the caller carries out
 * the action.
 */
#include "features/planner/widgets/planner_options_sheet.h"

#include "features/planner/widgets/planner_controls.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/kit_text.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/modal_sheet.h"

#include <QVBoxLayout>

namespace orva::features::planner {

using providers::PlannerTask;

QWidget* makePlannerOptionsSheet(const PlannerTask& task) {
    auto* sheet = new QWidget;
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(ui::AppSpacing::lg, 0, ui::AppSpacing::lg, ui::AppSpacing::xl);
    column->setSpacing(ui::AppSpacing::xs);
    auto* title = new ui::KitText(sheet);
    title->setText(task.title);
    title->setStyle([](const ui::AppTheme& t) { return t.text.titleMedium.withWeight(800); });
    title->setMaxLines(2);
    title->setContentsMargins(ui::AppSpacing::sm, 0, ui::AppSpacing::sm, ui::AppSpacing::sm);
    column->addWidget(title);
    const auto row = [sheet, column](const char* icon, const char* key, PlannerTaskAction action,
                                     bool danger) {
        auto* tile = new PlannerActionTile(ui::MaterialIcon{QLatin1String(icon)}, sheet);
        tile->setBoxed(false);
        tile->setValue(ui::LiveText(key));
        tile->setObjectName(QLatin1String(key));
        if (danger)
            tile->setInk([](const ui::AppTheme&) { return ui::dangerRed(); });
        // The sheet is the context of both the connection and the queued call, so a call still
        // waiting when the sheet is destroyed is dropped. The route is looked up when that call
        // runs.
        QObject::connect(tile, &QAbstractButton::clicked, sheet, [sheet, action] {
            // After the click has returned.
            QMetaObject::invokeMethod(
                sheet,
                [sheet, action] {
                    if (ui::ModalRoute* route = ui::routeOf(sheet))
                        route->close(static_cast<int>(action));
                },
                Qt::QueuedConnection);
        });
        column->addWidget(tile);
    };
    row("edit", "planner.task.edit", PlannerTaskAction::edit, false);
    // Both wordings send the same toggle action; the caller works out the new state from the task.
    if (task.done)
        row("radio_button_unchecked", "planner.task.mark_undone", PlannerTaskAction::toggle, false);
    else
        row("check_circle", "planner.task.mark_done", PlannerTaskAction::toggle, false);
    row("delete", "planner.task.delete", PlannerTaskAction::remove, true);
    return sheet;
}

QCoro::Task<QVariant> showPlannerOptions(QWidget* context, PlannerTask task) {
    // The builder holds its own copy of the task, so it does not depend on the caller's object
    // when the sheet is built.
    std::function<QWidget*()> build = [task]() -> QWidget* {
        return makePlannerOptionsSheet(task);
    };
    co_return co_await ui::showAppSheet(context, build, false);
}

} // namespace orva::features::planner
