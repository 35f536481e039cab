#pragma once
// The application's calendar: a fixed UTC+1 offset, no daylight saving, whatever the
// machine's zone. Days are keyed "yyyy-MM-dd".

#include <QDateTime>
#include <QString>

#include <utility>

namespace orva::core {

class LocalTime {
public:
    static constexpr qint64 offsetSeconds = 3600;

    static QString localDateOf(const QDateTime& instant);
    static int hourOf(const QDateTime& instant);
    // Local midnight of the instant's day, as a UTC instant (23:00 UTC the day before).
    static QDateTime startOfLocalDayUtc(const QDateTime& instant);
    // [start, end) of the day of a key; throws FormatException("Expected yyyy-MM-dd") when
    // the key does not have three numeric parts. Out-of-range fields roll over.
    static std::pair<QDateTime, QDateTime> dayRangeUtc(const QString& dateKey);
};

} // namespace orva::core
