#pragma once
// One task in the planner's lists: a card with its check box, the title, chips for kind, time,
// reminder, done and late, and the note. A tap edits it, a long press or the menu button opens
// its options, a swipe toward the end edits it and one toward the start deletes it after a
// confirmation. It holds no state: every action goes back to the screen.

#include "providers/planner/planner_calendar.h"
#include "providers/planner/planner_task.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

namespace orva::ui {
class IconButton;
class KitCheckBox;
class SwipeRow;
} // namespace orva::ui

namespace orva::features::planner {

struct PlannerTaskTileActions {
    std::function<void(bool done)> onToggle{};
    std::function<void()> onEdit{}, onOptions{};
    std::function<QCoro::Task<bool>()> onConfirmDelete{};
    std::function<void()> onDelete{};
};

// What the tile shows of a task, in one language.
struct PlannerTileLook {
    QString title, kind, time;
    bool struck = false;            // done: muted, with a line through
    std::optional<bool> bellActive; // none: no reminder, no bell
    std::optional<QString> reminder;
    bool doneChip = false, lateChip = false;
    std::optional<QString> note;
};
PlannerTileLook plannerTileLook(const providers::PlannerTask& task, bool late, bool showDate,
                                const providers::PlannerText& text);

class PlannerTaskTile : public QWidget {
    Q_OBJECT
public:
    PlannerTaskTile(providers::PlannerTask task, PlannerTaskTileActions actions, bool late,
                    bool showDate = false, QWidget* parent = nullptr);
    // "planner.task." + the task id.
    static QString keyOf(const QString& id);

    const providers::PlannerTask& task() const { return m_task; }
    bool isLate() const { return m_late; }
    bool showsDate() const { return m_showDate; }
    ui::SwipeRow* swipeRow() const { return m_swipe; }
    ui::KitCheckBox* checkBox() const { return m_check; }
    QWidget* body() const { return m_body; }
    ui::IconButton* menuButton() const { return m_menu; }
    PlannerTileLook look() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    void refresh();

    providers::PlannerTask m_task;
    PlannerTaskTileActions m_actions;
    bool m_late, m_showDate;
    ui::SwipeRow* m_swipe;
    ui::KitCheckBox* m_check;
    QWidget* m_body;
    ui::IconButton* m_menu;
};

} // namespace orva::features::planner
