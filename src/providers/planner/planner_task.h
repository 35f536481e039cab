#pragma once
// One dated study task of the pupil's planner, its two small enumerations and its stored JSON
// form. The list lives only on this device.

#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

namespace orva::providers {

// The order is the index the task tile styles by.
enum class PlannerTaskKind { task, test, session };
// "task", "test", "session".
QString wire(PlannerTaskKind kind);
// Exactly a wire text (a value that is not text never matches); otherwise `task`.
PlannerTaskKind plannerTaskKindFromWire(const Json& value);

enum class ReminderLead { none, tenMinutes, oneHour, oneDay };
// "none", "10m", "1h", "1d".
QString wire(ReminderLead lead);
// Exactly a wire text; otherwise `none`.
ReminderLead reminderLeadFromWire(const Json& value);
// How long before the due time; none for `none`.
std::optional<std::chrono::seconds> durationOf(ReminderLead lead);

struct PlannerTaskChanges {
    std::optional<QString> title{};
    std::optional<PlannerTaskKind> kind{};
    std::optional<QDateTime> dueAt{};
    std::optional<QString> note{};
    bool clearNote = false;
    std::optional<ReminderLead> reminder{};
    std::optional<bool> done{};
    std::optional<QDateTime> doneAt{};
    bool clearDoneAt = false;
};

struct PlannerTask {
    QString id{};
    QString title{}; // trimmed, never empty
    PlannerTaskKind kind = PlannerTaskKind::task;
    QDateTime dueAt{};             // UTC
    qint64 notificationId = 0;     // 1..2147483647, fixed when the task is made
    std::optional<QString> note{}; // trimmed, never empty
    ReminderLead reminder = ReminderLead::none;
    bool done = false;
    std::optional<QDateTime> createdAt{};
    std::optional<QDateTime> doneAt{}; // only while done

    // None for anything but an object with an id, a title, a readable due time and a
    // notification id.
    static std::optional<PlannerTask> tryParse(const Json& value);
    Json toJson() const;
    // id, notification id and creation time always carry over.
    PlannerTask copyWith(const PlannerTaskChanges& changes) const;
    // The earlier due time first; equal ones by id in code-unit order.
    static bool byDue(const PlannerTask& a, const PlannerTask& b);

    bool operator==(const PlannerTask&) const = default;
};

// "2024-03-02T23:15:00.000Z": always three digits of milliseconds.
QString plannerIsoUtc(const QDateTime& instant);

} // namespace orva::providers
