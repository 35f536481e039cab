/*
 * Keeps the signed-in pupil's tasks sorted by due time, stores them as one JSON array per user and
 * keeps the device's reminders in step. build loads the list and runs again when the user changes.
 * A change first demands a user, then edits a copy of the state, publishes it, waits for save and
 * only then arms or disarms the reminder. The screen therefore shows the change before it is
 * written, and a write that throws a standard exception is logged while list and reminder keep the
 * change.
 */
#include "providers/planner/planner_tasks_notifier.h"

#include "core/json/json.h"
#include "core/storage/local_store.h"
#include "core/time/clock.h"
#include "providers/core_providers.h"
#include "providers/session_providers.h"

#include <QDebug>

#include <algorithm>
#include <stdexcept>

namespace orva::providers {

namespace {

constexpr qint64 kMaxNotificationId = 2147483647;

QString base36(quint64 value) {
    return QString::number(value, 36);
}

QList<PlannerTask> sortedByDue(QList<PlannerTask> list) {
    std::stable_sort(list.begin(), list.end(), PlannerTask::byDue);
    return list;
}

// The store is passed by value because nextNotificationId does not wait for this task: the
// coroutine's own copy keeps the store alive until the write ends. A failure is logged here, as no
// caller would receive it.
QCoro::Task<void> storeSequence(std::shared_ptr<core::LocalStore> store, qint64 value) {
    try {
        auto writing =
            store->setInt(QString::fromLatin1(PlannerTasksNotifier::reminderSeqKey), value);
        co_await std::move(writing);
    } catch (const std::exception& e) {
        qDebug() << "[planner] reminder number not stored:" << e.what();
    }
}

} // namespace

// Signed out, or with nothing stored or something other than an array, the list is empty. Elements
// that tryParse refuses are skipped, and the next save writes the array without them.
QList<PlannerTask> PlannerTasksNotifier::build(state::Ref& ref) {
    m_userId = ref.watch(sessionUserIdProvider);
    m_store = ref.watch(localStoreProvider);
    m_scheduler = ref.watch(notificationSchedulerProvider);
    if (!m_userId)
        return {};
    QList<PlannerTask> list;
    const std::optional<Json> stored = m_store->getJson(core::StoreKeys::plannerTasks(*m_userId));
    if (!stored || !stored->is_array())
        return list;
    for (const Json& element : *stored)
        if (auto task = PlannerTask::tryParse(element))
            list.append(std::move(*task));
    return sortedByDue(std::move(list));
}

// Called before anything is changed, so a call without a user leaves list, store and reminders
// untouched; in the coroutines the exception reaches whoever awaits the task.
qint64 PlannerTasksNotifier::requireUser() const {
    if (!m_userId)
        throw std::logic_error(needsStudent);
    return *m_userId;
}

QDateTime PlannerTasksNotifier::now() {
    return ref().read(clockProvider)->now().toUTC();
}

// Sorting here is what lets callers append a task or change a due time without caring about its
// position.
void PlannerTasksNotifier::publish(QList<PlannerTask> list) {
    setState(sortedByDue(std::move(list)));
}

// The user id comes from the caller, who took it before changing the list. The array is built
// before the first suspension, so the list is written as it stood at the call.
QCoro::Task<void> PlannerTasksNotifier::save(qint64 userId) {
    if (!mounted() || !m_store)
        co_return;
    Json array = Json::array();
    for (const PlannerTask& task : state())
        array.push_back(task.toJson());
    // A local copy keeps the store alive during the wait, even if a rebuild replaces m_store
    // meanwhile.
    const auto store = m_store;
    try {
        auto writing = store->setJson(core::StoreKeys::plannerTasks(userId), std::move(array));
        co_await std::move(writing);
    } catch (const std::exception& e) {
        qDebug() << "[planner] tasks not stored:" << e.what();
    }
}

// Does nothing for a finished task or one without a lead. A task due at 10:00 with "10m" fires 600
// seconds earlier, at 09:50.
void PlannerTasksNotifier::arm(const PlannerTask& task) {
    const auto lead = durationOf(task.reminder);
    if (!m_scheduler || !lead || task.done)
        return;
    ReminderRequest request;
    request.notificationId = task.notificationId;
    request.title = task.title;
    request.payload = ReminderPayload::of(task.id);
    request.fireAt = task.dueAt.addSecs(-lead->count());
    request.leadWire = wire(task.reminder);
    m_scheduler->schedule(request);
}

void PlannerTasksNotifier::disarm(const PlannerTask& task) {
    if (m_scheduler)
        m_scheduler->cancel(task.notificationId);
}

// Counts from 1 to the maximum and then starts over: nothing stored gives 1, a stored 2147483646
// gives 2147483647, and that in turn gives 1.
qint64 PlannerTasksNotifier::nextNotificationId() {
    const QString key = QString::fromLatin1(reminderSeqKey);
    const qint64 stored = m_store ? m_store->getInt(key).value_or(0) : 0;
    qint64 rest = stored % kMaxNotificationId;
    // The remainder of a negative number is negative in C++; a stored -1 is lifted to 2147483646
    // and gives 2147483647 instead of 0.
    if (rest < 0)
        rest += kMaxNotificationId;
    const qint64 next = rest + 1;
    if (m_store)
        storeSequence(m_store, next);
    return next;
}

// The input is taken by value and the notifier is retained because the coroutine goes on after a
// suspension, when the caller's objects may be gone.
QCoro::Task<PlannerTask> PlannerTasksNotifier::add(NewPlannerTask input) {
    auto self = retain();
    const qint64 user = requireUser();
    const QDateTime at = now();
    PlannerTask task;
    // The counter after the hyphen keeps apart two tasks added by this notifier within the same
    // millisecond.
    task.id = base36(quint64(at.toMSecsSinceEpoch()) * 1000) + QLatin1Char('-') + base36(m_idSeq);
    ++m_idSeq;
    task.title = input.title.trimmed();
    task.kind = input.kind;
    task.dueAt = input.dueAt.toUTC();
    task.notificationId = nextNotificationId();
    const QString note = input.note.trimmed();
    if (!note.isEmpty())
        task.note = note;
    task.reminder = input.reminder;
    task.createdAt = at;
    QList<PlannerTask> next = state();
    next.append(task);
    publish(std::move(next));
    co_await save(user);
    arm(task);
    co_return task;
}

// Replaces the whole entry that has the same id; an unknown id changes nothing. Title and note are
// trimmed again, since the caller built the task freely.
QCoro::Task<void> PlannerTasksNotifier::edit(PlannerTask task) {
    auto self = retain();
    const qint64 user = requireUser();
    QList<PlannerTask> next = state();
    const auto found = std::find_if(next.begin(), next.end(),
                                    [&](const PlannerTask& t) { return t.id == task.id; });
    if (found == next.end())
        co_return;
    // A blank note sets clearNote, which wins in copyWith over the empty text passed along with
    // it.
    const QString note = task.note.value_or(QString()).trimmed();
    const PlannerTask stored =
        task.copyWith({.title = task.title.trimmed(), .note = note, .clearNote = note.isEmpty()});
    *found = stored;
    publish(std::move(next));
    co_await save(user);
    // The old reminder must be cancelled first, because arm returns without touching the scheduler
    // when the edited task is done or has no lead.
    disarm(stored);
    arm(stored);
}

QCoro::Task<std::optional<PlannerTask>> PlannerTasksNotifier::remove(QString id) {
    auto self = retain();
    const qint64 user = requireUser();
    // A copy taken before the removal: disarm needs its notification id, and the caller gets a
    // task that restore can put back.
    const std::optional<PlannerTask> removed = byId(id);
    if (!removed)
        co_return std::nullopt;
    QList<PlannerTask> next = state();
    next.removeIf([&](const PlannerTask& t) { return t.id == id; });
    publish(std::move(next));
    co_await save(user);
    disarm(*removed);
    co_return removed;
}

// The task returns with its old id and notification id. If the id is already in the list nothing
// happens, so a repeated call adds no duplicate.
QCoro::Task<void> PlannerTasksNotifier::restore(PlannerTask task) {
    auto self = retain();
    const qint64 user = requireUser();
    if (byId(task.id))
        co_return;
    QList<PlannerTask> next = state();
    next.append(task);
    publish(std::move(next));
    co_await save(user);
    arm(task);
}

QCoro::Task<void> PlannerTasksNotifier::setDone(QString id, bool done) {
    auto self = retain();
    const qint64 user = requireUser();
    const std::optional<PlannerTask> current = byId(id);
    // Setting the state a task already has is ignored, so marking it done twice keeps the first
    // completion time.
    if (!current || current->done == done)
        co_return;
    // Reopening clears the completion time, which keeps it present only while the task is done.
    const PlannerTask changed = done ? current->copyWith({.done = true, .doneAt = now()})
                                     : current->copyWith({.done = false, .clearDoneAt = true});
    QList<PlannerTask> next = state();
    for (PlannerTask& t : next)
        if (t.id == id) {
            t = changed;
            break;
        }
    publish(std::move(next));
    co_await save(user);
    if (done)
        disarm(changed);
    else
        arm(changed);
}

std::optional<PlannerTask> PlannerTasksNotifier::byId(const QString& id) const {
    for (const PlannerTask& task : state())
        if (task.id == id)
            return task;
    return std::nullopt;
}

// The local copy holds the scheduler through the wait. A failure of the request goes on to the
// caller, whereas openNotificationSettings turns it into false.
QCoro::Task<ReminderAccess> PlannerTasksNotifier::ensureReminderAccess() {
    const auto scheduler = m_scheduler;
    if (!scheduler)
        co_return ReminderAccess::unsupported;
    co_return co_await scheduler->requestAccess();
}

QCoro::Task<bool> PlannerTasksNotifier::openNotificationSettings() {
    const auto scheduler = m_scheduler;
    if (!scheduler)
        co_return false;
    try {
        co_return co_await scheduler->openSettings();
    } catch (...) {
        co_return false;
    }
}

const state::NotifierProvider<PlannerTasksNotifier> plannerTasksProvider;

} // namespace orva::providers
