#pragma once
// The week navigator of the planner: the week's date range with buttons for the previous and
// next week, seven day cells from Saturday to Friday that mark today, the selected day, days
// with recorded activity and days with open tasks, and a legend of the two dots. It holds no
// state of its own: the screen gives it what to show.

#include <QColor>
#include <QDateTime>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

namespace orva::ui {
struct AppTheme;
class IconButton;
class KitText;
} // namespace orva::ui

namespace orva::features::planner {

struct PlannerWeekInput {
    QDateTime selected, today;            // day values
    QSet<QString> activityDays, taskDays; // day texts
};

struct PlannerDayCellModel {
    QDateTime day;
    bool selected = false, today = false, activity = false, tasks = false;
    bool operator==(const PlannerDayCellModel&) const = default;
};

struct PlannerDayCellState {
    QRectF label, circle;
    QColor labelColor, circleFill, numberColor;
    bool labelBold = false;
    std::optional<QColor> ring;
    QList<QPair<QRectF, QColor>> dots;
};

class PlannerWeekStrip : public QWidget {
    Q_OBJECT
public:
    using OnSelect = std::function<void(const QDateTime& day)>;
    using OnWeek = std::function<void(int weeks)>;

    PlannerWeekStrip(OnSelect onSelect, OnWeek onWeek, QWidget* parent = nullptr);
    void setInput(PlannerWeekInput input);
    const PlannerWeekInput& input() const { return m_input; }

    // The seven cells of the selected day's week, Saturday first.
    static QList<PlannerDayCellModel> cellsOf(const PlannerWeekInput& input);
    // "planner.week." + the day text.
    static QString dayKey(const QDateTime& day);
    static QColor taskDot(const ui::AppTheme& theme);
    static QColor activityDot(const ui::AppTheme& theme);
    static QColor hairline(const ui::AppTheme& theme);
    static PlannerDayCellState layoutDayCell(const QSizeF& size, const PlannerDayCellModel& cell,
                                             const ui::AppTheme& theme);

    QWidget* cell(int index) const { return m_cells.value(index); }
    ui::IconButton* previousButton() const { return m_previous; }
    ui::IconButton* nextButton() const { return m_next; }
    ui::KitText* rangeText() const { return m_range; }

private:
    void refresh();

    OnSelect m_onSelect;
    OnWeek m_onWeek;
    PlannerWeekInput m_input;
    ui::IconButton* m_previous;
    ui::IconButton* m_next;
    ui::KitText* m_range;
    QList<QWidget*> m_cells;
};

} // namespace orva::features::planner
