/*
 * Turns instants into days and times of the planner's wall clock, and turns dates, counts and enum
 * values into translated text. The time half adds the fixed offset to an instant and then reads
 * plain UTC fields, so the machine's zone plays no part; day values are UTC midnights, a whole
 * number of 86400-second steps apart. The text half builds a string key from a number, a plural
 * category or a wire text and resolves it through tr in the language the object was made with.
 */
#include "providers/planner/planner_calendar.h"

#include "core/util/local_day.h"
#include "l10n/tr.h"

namespace orva::providers {

namespace {

QString plannerPad(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

QDateTime PlannerTime::wallClock(const QDateTime& instant) {
    return instant.toUTC().addSecs(core::LocalTime::offsetSeconds);
}

// The shift comes before the date is cut: 23:30 UTC on 2 March is 00:30 on the wall clock and
// gives the day value of 3 March.
QDateTime PlannerTime::dayOf(const QDateTime& instant) {
    return dayFromDate(wallClock(instant).date());
}

// The inverse of wallClock: the fields are laid out as if they were UTC and the offset is then
// taken off, so 00:30 on 3 March yields 23:30 UTC on 2 March.
QDateTime PlannerTime::at(const QDateTime& day, int hour, int minute) {
    return QDateTime(day.date(), QTime(hour, minute), Qt::UTC)
        .addSecs(-core::LocalTime::offsetSeconds);
}

// The zero padding is what lets these texts be compared as strings: without it "2024-3-10" would
// sort after "2024-12-01".
QString PlannerTime::ymd(const QDateTime& day) {
    const QDate d = day.date();
    return plannerPad(d.year(), 4) + QLatin1Char('-') + plannerPad(d.month(), 2) +
           QLatin1Char('-') + plannerPad(d.day(), 2);
}

QString PlannerTime::clock(const QDateTime& instant) {
    const QTime t = wallClock(instant).time();
    return plannerPad(t.hour(), 2) + QLatin1Char(':') + plannerPad(t.minute(), 2);
}

// Qt numbers the days from Monday 1 to Sunday 7, so the remainder is the number of days since
// Saturday: Saturday 6 gives 0, Sunday 7 gives 1 and Friday 5 gives 6.
QDateTime PlannerTime::weekStart(const QDateTime& day) {
    return day.addDays(-((day.date().dayOfWeek() + 1) % 7));
}

QList<QDateTime> PlannerTime::weekOf(const QDateTime& day) {
    QList<QDateTime> week;
    QDateTime next = weekStart(day);
    for (int i = 0; i < 7; ++i) {
        week << next;
        // A fixed step of 86400 seconds is exactly one date further because day values are UTC,
        // where no day is shortened or lengthened by a clock change.
        next = next.addSecs(86400);
    }
    return week;
}

QDateTime PlannerTime::dayFromDate(const QDate& date) {
    return QDateTime(date, QTime(0, 0), Qt::UTC);
}

PlannerText::PlannerText(QString language)
    : m_language(std::move(language)) {}

PlannerText PlannerText::current() {
    return PlannerText(l10n::Tr::language());
}

// Zero is tested before the language, so French 0 is "zero" although its own rule would make it
// "one".
QString PlannerText::pluralCategory(QStringView language, qint64 n) {
    if (n == 0)
        return QStringLiteral("zero");
    if (language == u"ar") {
        if (n == 1)
            return QStringLiteral("one");
        if (n == 2)
            return QStringLiteral("two");
        // Only the last two digits decide, with the sign dropped: 103 leaves 3 and is "few", while
        // 11, 100 and 102 leave 11, 0 and 2 and are "many".
        const qint64 rest = (n < 0 ? -n : n) % 100;
        return rest >= 3 && rest <= 10 ? QStringLiteral("few") : QStringLiteral("many");
    }
    if (language == u"fr")
        return (n < 0 ? -n : n) <= 1 ? QStringLiteral("one") : QStringLiteral("other");
    return n == 1 ? QStringLiteral("one") : QStringLiteral("other");
}

QString PlannerText::countKey(QStringView language, QStringView unit, qint64 n) {
    return QStringLiteral("planner.count.") + unit.toString() + QLatin1Char('.') +
           pluralCategory(language, n);
}

QString PlannerText::tr(QStringView key, const l10n::TrArgs& args) const {
    return l10n::AppStrings::resolve(m_language, key, args);
}

QString PlannerText::count(QStringView unit, qint64 n) const {
    return tr(countKey(m_language, unit, n), {{QStringLiteral("n"), n}});
}

// Both arguments are meant to be day values; with raw instants a gap of 23 hours either way would
// still count as today.
std::optional<QString> PlannerText::relativeDay(const QDateTime& day,
                                                const QDateTime& today) const {
    // Whole days, cut toward zero.
    const qint64 days = today.secsTo(day) / 86400;
    if (days == 0)
        return tr(u"planner.today");
    if (days == 1)
        return tr(u"planner.tomorrow");
    if (days == -1)
        return tr(u"planner.yesterday");
    return std::nullopt;
}

QString PlannerText::dayLong(const QDateTime& day) const {
    return tr(u"planner.date.long", {{QStringLiteral("weekday"), weekday(day)},
                                     {QStringLiteral("day"), day.date().day()},
                                     {QStringLiteral("month"), month(day)}});
}

QString PlannerText::dayMonth(const QDateTime& day) const {
    return tr(u"planner.date.day_month",
              {{QStringLiteral("day"), day.date().day()}, {QStringLiteral("month"), month(day)}});
}

QString PlannerText::weekRange(const QDateTime& first) const {
    return tr(u"planner.week.range", {{QStringLiteral("from"), dayMonth(first)},
                                      {QStringLiteral("to"), dayMonth(first.addDays(6))}});
}

QString PlannerText::month(const QDateTime& day) const {
    return tr(QStringLiteral("planner.month.%1").arg(day.date().month()));
}

QString PlannerText::weekday(const QDateTime& day) const {
    return tr(QStringLiteral("planner.weekday.%1").arg(day.date().dayOfWeek()));
}

QString PlannerText::weekdayShort(const QDateTime& day) const {
    return tr(QStringLiteral("planner.weekday_short.%1").arg(day.date().dayOfWeek()));
}

QString PlannerText::separator() const {
    return tr(u"planner.separator");
}

// The wire text is part of the translation key, so changing it changes the key looked up here as
// well as the stored form.
QString PlannerText::kind(PlannerTaskKind kind) const {
    return tr(QStringLiteral("planner.kind.") + wire(kind));
}

QString PlannerText::reminder(ReminderLead lead) const {
    return tr(QStringLiteral("planner.reminder.") + wire(lead));
}

QString PlannerText::eventLabel(data::JournalEventType type) const {
    return tr(QStringLiteral("planner.event.") + data::wire(type));
}

QString PlannerText::eventTitle(data::JournalEventType type) const {
    return tr(QStringLiteral("planner.event.") + data::wire(type) + QStringLiteral(".title"));
}

// U+2066 opens the isolate and U+2069 closes it; both are needed so that right-to-left text around
// it does not reorder its parts.
QString PlannerText::ltr(const QString& text) {
    return QChar(0x2066) + text + QChar(0x2069);
}

} // namespace orva::providers
