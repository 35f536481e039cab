#pragma once
// The signed-in pupil's planner tasks, kept on this device only under "planner.tasks.<id>",
// and every change to them. A change is published before it is written, so screens update at
// once; each write stores the whole list as it stands when the write starts.

#include "core/storage/local_store.h"
#include "providers/notification_scheduler.h"
#include "providers/planner/planner_task.h"
#include "state/notifier_provider.h"

#include <QList>

#include <memory>
#include <optional>

namespace orva::providers {

struct NewPlannerTask {
    QString title{}; // not empty once trimmed
    PlannerTaskKind kind = PlannerTaskKind::task;
    QDateTime dueAt{};
    QString note{};
    ReminderLead reminder = ReminderLead::none;
};

class PlannerTasksNotifier : public state::Notifier<QList<PlannerTask>> {
public:
    static constexpr const char* needsStudent = "The planner needs a signed-in student.";
    static constexpr const char* reminderSeqKey = "planner.reminder_seq";

    // Every changing operation fails with std::logic_error(needsStudent) when nobody is signed
    // in, leaving the list as it was.
    QCoro::Task<PlannerTask> add(NewPlannerTask input);
    // Replaces the task with the same id; nothing for an unknown id.
    QCoro::Task<void> edit(PlannerTask task);
    // The removed task; none for an unknown id.
    QCoro::Task<std::optional<PlannerTask>> remove(QString id);
    // Puts a removed task back; nothing when its id is present.
    QCoro::Task<void> restore(PlannerTask task);
    QCoro::Task<void> setDone(QString id, bool done);

    std::optional<PlannerTask> byId(const QString& id) const;
    QCoro::Task<ReminderAccess> ensureReminderAccess();
    // False on any failure.
    QCoro::Task<bool> openNotificationSettings();
    bool remindersSupported() const { return m_scheduler && m_scheduler->supportsReminders(); }

protected:
    QList<PlannerTask> build(state::Ref& ref) override;

private:
    qint64 requireUser() const;
    QDateTime now();
    void publish(QList<PlannerTask> list);
    QCoro::Task<void> save(qint64 userId);
    void arm(const PlannerTask& task);
    void disarm(const PlannerTask& task);
    qint64 nextNotificationId();

    std::optional<qint64> m_userId;
    qint64 m_idSeq = 0;
    std::shared_ptr<NotificationScheduler> m_scheduler;
    std::shared_ptr<core::LocalStore> m_store;
};

// Kept for the whole run; read again whenever the signed-in pupil changes.
extern const state::NotifierProvider<PlannerTasksNotifier> plannerTasksProvider;

} // namespace orva::providers
