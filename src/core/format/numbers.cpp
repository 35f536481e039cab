/*
 * Builds number, percent and time texts by plain arithmetic. Percent goes through the number
 * formatter, while durations stay in integers and take their words from ArabicCount.
 */
#include "core/format/numbers.h"

#include "core/format/arabic.h"

#include <cmath>

namespace orva::core {

namespace {

QString withoutNegativeZero(QString text) {
    if (text == u"-0")
        return QStringLiteral("0");
    return text;
}

} // namespace

QString formatNumber(double value, int decimals) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Rounding before printing settles halves: 2.5 with no decimals gives "3". Whole values leave
    // here without a fraction.
    if (decimals < 1 || value == std::trunc(value))
        return withoutNegativeZero(QString::number(std::round(value), 'f', 0));
    QString text = QString::number(value, 'f', std::min(decimals, 20));
    qsizetype end = text.size();
    // Stops at the point, so integer zeros survive: 99.999 with two decimals prints "100.00" and
    // ends as "100".
    while (end > 0 && text[end - 1] == u'0')
        --end;
    if (end > 0 && text[end - 1] == u'.')
        --end;
    text.truncate(end);
    return withoutNegativeZero(text);
}

QString formatPercent(double value, int decimals) {
    return formatNumber(value, decimals) + u'%';
}

QString formatClock(std::chrono::milliseconds duration) {
    const qint64 s = std::max<qint64>(0, duration.count() / 1000);
    return QStringLiteral("%1:%2")
        .arg(s / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString formatDurationAr(qint64 seconds) {
    if (seconds <= 59)
        return ArabicCount::minutes(0);
    // 3599 seconds becomes 60 minutes, hence one hour and no remainder.
    const qint64 m = (seconds + 30) / 60; // seconds > 59: half rounds up, away from zero
    const qint64 h = m / 60;
    const qint64 r = m % 60;
    if (h == 0)
        return ArabicCount::minutes(r);
    if (r == 0)
        return ArabicCount::hours(h);
    return ArabicCount::hours(h) + QStringLiteral(" و") + ArabicCount::minutes(r);
}

} // namespace orva::core
