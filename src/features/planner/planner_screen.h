#pragma once
// The study planner: one chosen day with its tasks and its activity journal, a week strip to
// move between days and weeks, and the ways to add, edit, tick off and delete tasks. It opens on
// today; the chosen day is its only state of its own.

#include "core/async/lifetime.h"
#include "features/planner/widgets/planner_options_sheet.h"
#include "providers/planner/planner_journal.h"
#include "providers/planner/planner_task.h"

#include <QDateTime>
#include <QHash>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace orva::ui {
struct ScreenContext;
class AppBar;
class IconButton;
class KitButton;
class KitText;
class ScrollPage;
} // namespace orva::ui

namespace orva::features::planner {

class PlannerTaskTile;
class PlannerWeekStrip;

// What the screen shows for one day, derived from the tasks, the journal and the time.
struct PlannerDayView {
    QDateTime now, today, selected;
    bool isToday = true;
    QList<providers::PlannerTask> dayTasks; // open ones first, each part in due order
    QList<providers::PlannerTask> overdue;  // today only: open tasks of earlier days
    QList<providers::PlannerTask> upcoming; // today only: the first three open later ones
    QList<data::JournalEvent> events;
    int open = 0, done = 0;
    QSet<QString> taskDays; // days with open tasks
};
PlannerDayView plannerDayView(const QList<providers::PlannerTask>& tasks,
                              const providers::PlannerJournal& journal, const QDateTime& now,
                              const std::optional<QDateTime>& selected);

class PlannerScreen : public QWidget {
    Q_OBJECT
public:
    explicit PlannerScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~PlannerScreen() override;

    void select(std::optional<QDateTime> day);
    const PlannerDayView& view() const { return m_view; }

    ui::AppBar* appBar() const;
    ui::IconButton* todayButton() const { return m_todayButton; }
    ui::KitButton* addButton() const { return m_add; }
    PlannerWeekStrip* weekStrip() const { return m_strip; }
    ui::KitText* heroLine() const { return m_line; }
    QWidget* ring() const { return m_ring; }
    // The ring's centre: done of total, empty for a day without tasks.
    QString ringText() const;
    QWidget* taskSection() const { return m_taskSection; }
    QWidget* upcomingSection() const { return m_upcomingSection; }
    QWidget* journalSection() const { return m_journalSection; }
    // The tiles shown, top to bottom.
    QList<PlannerTaskTile*> tiles() const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHero(QVBoxLayout* column);
    void buildTaskSections(QVBoxLayout* column, QWidget* body);
    void buildJournalSection(QVBoxLayout* column, QWidget* body);
    void buildAddButton();
    void placeAddButton();
    void render();
    void renderTasks();
    void renderJournal();
    void fixTabOrder();
    PlannerTaskTile* tileFor(const providers::PlannerTask& task, bool showDate);
    void openSheet(QDateTime day, std::optional<providers::PlannerTask> task);
    void options(const providers::PlannerTask& task);
    void removeTask(const providers::PlannerTask& task);
    void showUndo(const providers::PlannerTask& task);
    void ensureReminders();
    void setDone(const QString& id, bool done);

    ui::ScreenContext& m_context;
    std::optional<QDateTime> m_selected;
    QList<providers::PlannerTask> m_tasks;
    providers::PlannerJournal m_journal;
    PlannerDayView m_view;
    struct JournalShown {
        QList<data::JournalEvent> events;
        bool firstLoad = false;
        bool failed = false;
        bool isToday = false;
        QString language;
        bool operator==(const JournalShown&) const = default;
    };
    std::optional<JournalShown> m_journalShown; // what the journal section was built for

    ui::ScrollPage* m_page;
    ui::IconButton* m_todayButton;
    ui::KitText* m_heading;
    ui::KitText* m_line;
    QWidget* m_ring;
    PlannerWeekStrip* m_strip;
    QWidget* m_taskSection;
    QWidget* m_upcomingTitle;
    QWidget* m_upcomingSection;
    QWidget* m_journalSection;
    ui::KitButton* m_add;
    QHash<QString, PlannerTaskTile*> m_tiles; // by key: id and whether the date shows
    core::Lifetime m_lifetime;
};

} // namespace orva::features::planner
