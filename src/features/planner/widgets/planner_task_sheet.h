#pragma once
// The form in which the pupil creates or edits a planner task: title, kind, day and time,
// reminder and note. It checks the input when saving, writes through the planner store and
// closes with what happened; from an existing task it can also delete it after a confirmation.

#include "core/async/lifetime.h"
#include "providers/planner/planner_task.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/dialogs.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QTime>
#include <QWidget>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QVBoxLayout;

namespace orva::state {
class ProviderContainer;
}
namespace orva::ui {
class AppTextField;
class FormErrorBanner;
class KitButton;
class KitText;
} // namespace orva::ui

namespace orva::features::planner {

using providers::PlannerTask;
using providers::PlannerTaskKind;
using providers::ReminderLead;

struct PlannerSheetResult {
    enum class Kind { saved, deleted };
    Kind kind = Kind::saved;
    PlannerTask task;
};

// Where a new task starts: a later day's page at 18:00 that day; else two hours from now on
// the hour, or tomorrow at 08:00 when that passes 23:00.
struct PlannerSheetStart {
    QDate date;
    QTime time;
};
PlannerSheetStart plannerSheetStart(const QDateTime& now, const QDateTime& day);

// From the earlier of the shown date and today to the same day a year after today (28 February
// when today is 29 February).
ui::DatePickerOptions plannerDatePickerOptions(const QDate& shown, const QDateTime& now);

// The two save errors: a changed due time not after now, and a reminder that would already
// have fired (done tasks are exempt).
struct PlannerSaveCheck {
    bool past = false;
    bool reminderPast = false;
};
PlannerSaveCheck checkPlannerSave(const std::optional<PlannerTask>& task, const QDateTime& due,
                                  ReminderLead reminder, const QDateTime& now);

class PlannerTaskSheet : public QWidget {
    Q_OBJECT
public:
    using Close = std::function<void(std::optional<PlannerSheetResult>)>;

    // `day`: the planner day the screen shows, used for a new task.
    PlannerTaskSheet(state::ProviderContainer& container, std::optional<PlannerTask> task,
                     const QDateTime& day, QWidget* parent = nullptr);
    ~PlannerTaskSheet() override;
    // Runs once, after the event that closes the sheet has returned.
    void setOnClose(Close onClose) { m_onClose = std::move(onClose); }

    ui::AppTextField* titleField() const { return m_title; }
    QPlainTextEdit* noteEdit() const { return m_note; }
    QWidget* dateTile() const { return m_dateTile; }
    QWidget* timeTile() const { return m_timeTile; }
    QWidget* kindChip(PlannerTaskKind kind) const;
    QWidget* reminderChip(ReminderLead lead) const;
    ui::KitButton* saveButton() const { return m_save; }
    ui::KitButton* cancelButton() const { return m_cancel; }
    ui::KitButton* deleteButton() const { return m_delete; }
    ui::KitText* dateError() const { return m_dateError; }
    ui::KitText* reminderError() const { return m_reminderError; }
    ui::KitText* unsupportedNote() const { return m_unsupported; }
    ui::FormErrorBanner* failure() const { return m_failure; }
    bool busy() const { return m_busy; }
    QDate date() const { return m_date; }
    QTime time() const { return m_time; }

    void pickDate();
    void pickTime();
    void save();
    void remove();

private:
    QDateTime dueAt() const;
    void buildTitleField(QVBoxLayout* column);
    void buildKindChips(QVBoxLayout* column);
    void buildWhenTiles(QVBoxLayout* column);
    void buildReminderChips(QVBoxLayout* column);
    void buildNoteBox(QVBoxLayout* column);
    void buildActions(QVBoxLayout* column);
    void refresh();
    void failed(std::exception_ptr error);
    void closeWith(std::optional<PlannerSheetResult> result);

    state::ProviderContainer& m_container;
    std::optional<PlannerTask> m_task;
    PlannerTaskKind m_kind = PlannerTaskKind::task;
    ReminderLead m_reminder = ReminderLead::oneHour;
    QDate m_date;
    QTime m_time;
    bool m_pastError = false, m_reminderPastError = false, m_busy = false, m_closed = false;
    Close m_onClose;

    ui::AppTextField* m_title;
    QPlainTextEdit* m_note;
    QWidget* m_dateTile;
    QWidget* m_timeTile;
    QList<QWidget*> m_kindChips, m_reminderChips;
    ui::KitText* m_dateError;
    ui::KitText* m_reminderError;
    ui::KitText* m_unsupported;
    ui::FormErrorBanner* m_failure;
    ui::KitButton* m_cancel;
    ui::KitButton* m_save;
    ui::KitButton* m_delete = nullptr;
    core::Lifetime m_lifetime;
};

// Shows the sheet over `context`; none when it was cancelled or dismissed.
QCoro::Task<std::optional<PlannerSheetResult>>
showPlannerTaskSheet(QWidget* context, state::ProviderContainer& container,
                     std::optional<PlannerTask> task, QDateTime day);

// The delete confirmation's texts, read again after each change of language.
std::function<ui::ConfirmDialogOptions()> plannerDeleteDialog(const PlannerTask& task);
// Asks before a task is deleted; true only when the pupil confirmed.
QCoro::Task<bool> confirmPlannerDelete(QWidget* context, PlannerTask task);

} // namespace orva::features::planner
