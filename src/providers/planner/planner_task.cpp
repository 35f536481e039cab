/*
 * Converts planner tasks to and from their stored JSON and holds the rules for reminder leads,
 * changed copies and sort order. One table per enumeration pairs members with texts and serves
 * both reading and writing, so the two directions cannot disagree. tryParse refuses a value that
 * lacks an essential field but lets the remaining fields fall back to a default or to nothing, and
 * toJson writes the same field names back.
 */
#include "providers/planner/planner_task.h"

#include "core/json/json.h"
#include "core/json/json_coercion.h"

#include <array>

namespace orva::providers {

using namespace core::read;

namespace {

template <class E> struct PlannerWire {
    E member;
    const char* text;
};

// A new kind needs a row here and a larger array size; without a row it would be written as an
// empty text and read back as `task`.
constexpr std::array<PlannerWire<PlannerTaskKind>, 3> kTaskKindWires{{
    {PlannerTaskKind::task, "task"},
    {PlannerTaskKind::test, "test"},
    {PlannerTaskKind::session, "session"},
}};

constexpr std::array<PlannerWire<ReminderLead>, 4> kReminderWires{{
    {ReminderLead::none, "none"},
    {ReminderLead::tenMinutes, "10m"},
    {ReminderLead::oneHour, "1h"},
    {ReminderLead::oneDay, "1d"},
}};

// The type is tested first because get_ref throws when the value is not a string. The match is
// exact, so "Task" or "1h " gives the fallback.
template <class E, std::size_t N>
E plannerFromWire(const std::array<PlannerWire<E>, N>& table, const Json& value, E fallback) {
    if (!value.is_string())
        return fallback;
    const std::string& text = value.get_ref<const std::string&>();
    for (const auto& entry : table)
        if (text == entry.text)
            return entry.member;
    return fallback;
}

template <class E, std::size_t N>
QString plannerWireOf(const std::array<PlannerWire<E>, N>& table, E member) {
    for (const auto& entry : table)
        if (entry.member == member)
            return QString::fromLatin1(entry.text);
    return QString();
}

// A note of blanks only becomes no note at all, which keeps the rule that a stored note is never
// empty.
std::optional<QString> trimmedNote(const std::optional<QString>& note) {
    if (!note)
        return std::nullopt;
    const QString trimmed = note->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

QString wire(PlannerTaskKind kind) {
    return plannerWireOf(kTaskKindWires, kind);
}

PlannerTaskKind plannerTaskKindFromWire(const Json& value) {
    return plannerFromWire(kTaskKindWires, value, PlannerTaskKind::task);
}

QString wire(ReminderLead lead) {
    return plannerWireOf(kReminderWires, lead);
}

ReminderLead reminderLeadFromWire(const Json& value) {
    return plannerFromWire(kReminderWires, value, ReminderLead::none);
}

// arm subtracts this as a count of seconds, so each unit is converted here: "10m" is 600, "1h"
// 3600 and "1d" 86400. With no default case, a compiler can warn about a new member that is not
// handled.
std::optional<std::chrono::seconds> durationOf(ReminderLead lead) {
    switch (lead) {
    case ReminderLead::tenMinutes:
        return std::chrono::minutes(10);
    case ReminderLead::oneHour:
        return std::chrono::hours(1);
    case ReminderLead::oneDay:
        return std::chrono::hours(24);
    case ReminderLead::none:
        break;
    }
    return std::nullopt;
}

// The conversion to UTC comes before the fields are read, since the trailing Z is fixed: 00:15 at
// UTC+1 on 3 March is written as 23:15 on 2 March. Milliseconds are padded too, so 5 becomes
// "005".
QString plannerIsoUtc(const QDateTime& instant) {
    const QDateTime u = instant.toUTC();
    const QDate d = u.date();
    const QTime t = u.time();
    const auto pad = [](int v, int w) {
        return QStringLiteral("%1").arg(v, w, 10, QLatin1Char('0'));
    };
    return pad(d.year(), 4) + QLatin1Char('-') + pad(d.month(), 2) + QLatin1Char('-') +
           pad(d.day(), 2) + QLatin1Char('T') + pad(t.hour(), 2) + QLatin1Char(':') +
           pad(t.minute(), 2) + QLatin1Char(':') + pad(t.second(), 2) + QLatin1Char('.') +
           pad(t.msec(), 3) + QLatin1Char('Z');
}

std::optional<PlannerTask> PlannerTask::tryParse(const Json& value) {
    if (!value.is_object())
        return std::nullopt;
    const std::optional<QString> id = asString(field(value, "id"));
    const QString title = asString(field(value, "title")).value_or(QString()).trimmed();
    const std::optional<QDateTime> due = asDate(field(value, "due_at"));
    const std::optional<qint64> notificationId = asInt(field(value, "notification_id"));
    // The tests run from left to right, so id and due are dereferenced only once known to be
    // present. The title is already trimmed, so one of blanks only is refused as well.
    if (!id || id->isEmpty() || title.isEmpty() || !due || !due->isValid() || !notificationId)
        return std::nullopt;
    PlannerTask task;
    task.id = *id;
    task.title = title;
    task.dueAt = due->toUTC();
    task.notificationId = *notificationId;
    task.note = trimmedNote(asString(field(value, "note")));
    // An unknown kind or reminder does not cost the pupil the task; it becomes `task` or `none`.
    task.kind = plannerTaskKindFromWire(field(value, "kind"));
    task.reminder = reminderLeadFromWire(field(value, "reminder"));
    task.done = asBool(field(value, "done"));
    task.createdAt = utcDate(field(value, "created_at"));
    task.doneAt = utcDate(field(value, "done_at"));
    return task;
}

// A missing note, creation time or completion time leaves its key out rather than writing null,
// while the other keys are written each time.
Json PlannerTask::toJson() const {
    Json out = Json::object();
    out["id"] = core::toStdString(id);
    out["title"] = core::toStdString(title);
    out["kind"] = core::toStdString(wire(kind));
    out["due_at"] = core::toStdString(plannerIsoUtc(dueAt));
    out["notification_id"] = notificationId;
    if (note)
        out["note"] = core::toStdString(*note);
    out["reminder"] = core::toStdString(wire(reminder));
    out["done"] = done;
    if (createdAt)
        out["created_at"] = core::toStdString(plannerIsoUtc(*createdAt));
    if (doneAt)
        out["done_at"] = core::toStdString(plannerIsoUtc(*doneAt));
    return out;
}

// An empty optional means "leave as it is", so it cannot also mean "remove"; the two clear flags
// do that and win over a value given at the same time. Values are taken over as given, so trimming
// is up to the caller.
PlannerTask PlannerTask::copyWith(const PlannerTaskChanges& changes) const {
    PlannerTask next = *this;
    if (changes.title)
        next.title = *changes.title;
    if (changes.kind)
        next.kind = *changes.kind;
    if (changes.dueAt)
        next.dueAt = *changes.dueAt;
    if (changes.clearNote)
        next.note.reset();
    else if (changes.note)
        next.note = *changes.note;
    if (changes.reminder)
        next.reminder = *changes.reminder;
    if (changes.done)
        next.done = *changes.done;
    if (changes.clearDoneAt)
        next.doneAt.reset();
    else if (changes.doneAt)
        next.doneAt = *changes.doneAt;
    return next;
}

// The id settles equal due times, so tasks with different ids have one fixed order and do not swap
// places between sorts.
bool PlannerTask::byDue(const PlannerTask& a, const PlannerTask& b) {
    if (a.dueAt != b.dueAt)
        return a.dueAt < b.dueAt;
    return a.id < b.id;
}

} // namespace orva::providers
