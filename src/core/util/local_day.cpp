/*
 * Converts between instants and the days of the fixed-offset calendar. An instant is shifted by
 * the offset and its UTC fields are then read as local ones; a local midnight is built as if in
 * UTC and shifted back by the same amount.
 */
#include "core/util/local_day.h"

#include "core/util/format_exception.h"

#include <QStringList>

namespace orva::core {
namespace {

QDateTime shifted(const QDateTime& instant) {
    return instant.toUTC().addSecs(LocalTime::offsetSeconds);
}

QString pad(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QDateTime utcMidnight(const QDate& date) {
    return QDateTime(date, QTime(0, 0), Qt::UTC);
}

int readPart(const QString& part) {
    bool ok = false;
    const int v = part.toInt(&ok, 10);
    if (!ok)
        throw FormatException(QStringLiteral("Invalid radix-10 number"), part);
    return v;
}

} // namespace

QString LocalTime::localDateOf(const QDateTime& instant) {
    const QDate d = shifted(instant).date();
    return pad(d.year(), 4) + QLatin1Char('-') + pad(d.month(), 2) + QLatin1Char('-') +
           pad(d.day(), 2);
}

int LocalTime::hourOf(const QDateTime& instant) {
    return shifted(instant).time().hour();
}

QDateTime LocalTime::startOfLocalDayUtc(const QDateTime& instant) {
    // 23:30 UTC on 10 March shifts to 00:30 on 11 March, whose midnight goes back to 23:00 UTC on
    // 10 March.
    return utcMidnight(shifted(instant).date()).addSecs(-offsetSeconds);
}

std::pair<QDateTime, QDateTime> LocalTime::dayRangeUtc(const QString& dateKey) {
    // Empty parts are kept, so "2025--1" has three and fails in readPart instead.
    const QStringList parts = dateKey.split(QLatin1Char('-'));
    if (parts.size() != 3)
        throw FormatException(QStringLiteral("Expected yyyy-MM-dd"), dateKey);
    const int year = readPart(parts[0]);
    const int month = readPart(parts[1]);
    const int day = readPart(parts[2]);
    // Roll over like a proleptic calendar: day 32 of January is 1 February.
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    const QDateTime start = utcMidnight(date).addSecs(-offsetSeconds);
    return {start, utcMidnight(date.addDays(1)).addSecs(-offsetSeconds)};
}

} // namespace orva::core
