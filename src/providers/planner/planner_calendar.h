#pragma once
// The planner's calendar on the application's fixed UTC+1 wall clock, whatever the machine's
// zone, and every planner text that depends on a date, a count, a kind or an event type. A
// planner week runs from Saturday to Friday.
//
// A day value is a date of that calendar kept as a UTC-flagged value at 00:00 of its year,
// month and day; a day text is "yyyy-MM-dd" and compares in date order.

#include "data/journal_event.h"
#include "l10n/app_strings.h"
#include "providers/planner/planner_task.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace orva::providers {

class PlannerTime {
public:
    // The instant plus exactly one hour, still flagged UTC: its fields read as the wall clock.
    static QDateTime wallClock(const QDateTime& instant);
    static QDateTime dayOf(const QDateTime& instant);
    // The instant at which the wall clock shows `day` at hour:minute.
    static QDateTime at(const QDateTime& day, int hour, int minute);
    static QString ymd(const QDateTime& day);
    // "HH:mm" on the wall clock.
    static QString clock(const QDateTime& instant);
    static QDateTime weekStart(const QDateTime& day);
    static QList<QDateTime> weekOf(const QDateTime& day);
    // A plain calendar date as a day value, and back.
    static QDateTime dayFromDate(const QDate& date);
};

class PlannerText {
public:
    // The texts of a language ("ar", "fr", "en").
    explicit PlannerText(QString language);
    // The texts of the interface language of the moment.
    static PlannerText current();

    // "zero", "one", "two", "few", "many" or "other": the planner's own categories.
    static QString pluralCategory(QStringView language, qint64 n);
    // "planner.count." + unit + "." + category; `unit` is "tasks" or "activities".
    static QString countKey(QStringView language, QStringView unit, qint64 n);

    QString count(QStringView unit, qint64 n) const;
    // Today, tomorrow or yesterday; none for any other distance.
    std::optional<QString> relativeDay(const QDateTime& day, const QDateTime& today) const;
    QString dayLong(const QDateTime& day) const;
    QString dayMonth(const QDateTime& day) const;
    QString weekRange(const QDateTime& first) const;
    QString month(const QDateTime& day) const;
    QString weekday(const QDateTime& day) const;
    QString weekdayShort(const QDateTime& day) const;
    QString separator() const;
    QString kind(PlannerTaskKind kind) const;
    QString reminder(ReminderLead lead) const;
    QString eventLabel(data::JournalEventType type) const;
    QString eventTitle(data::JournalEventType type) const;
    bool arabic() const { return m_language == QStringLiteral("ar"); }
    const QString& language() const { return m_language; }
    QString tr(QStringView key, const l10n::TrArgs& args = {}) const;

    // Wrapped as a left-to-right isolate.
    static QString ltr(const QString& text);

private:
    QString m_language;
};

} // namespace orva::providers
