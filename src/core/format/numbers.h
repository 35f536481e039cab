#pragma once
// Number, percent, clock and duration texts shown to the pupil, always in ASCII digits.

#include <QString>

#include <chrono>

namespace orva::core {

// Up to `decimals` digits after the point, trailing zeros dropped ("2.5", "3", "0" for -0.001);
// whole values and decimals below 1 round half away from zero.
QString formatNumber(double value, int decimals = 2);
// 87.5 gives "87.5%": the value is already a percentage.
QString formatPercent(double value, int decimals = 1);
// "mm:ss" with at least two digits each ("01:15", "120:00"); negative counts as 0.
QString formatClock(std::chrono::milliseconds duration);
// Hours and minutes in Arabic words ("ساعة واحدة و5 دقائق"); under a minute "أقل من دقيقة".
QString formatDurationAr(qint64 seconds);

} // namespace orva::core
