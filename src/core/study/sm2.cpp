/*
 * Computes a card's next schedule from a copy of its old state, or from the defaults for a new
 * card. The grade first settles ease, interval and counters; the interval is then clamped and
 * turned into a due time, and ease is capped and rounded last. Nothing is kept between calls.
 */
#include "core/study/sm2.h"

#include "core/util/local_day.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orva::core {

namespace {

constexpr double minEase = 1.3;
constexpr double maxEase = 99.99;
constexpr int maxIntervalDays = 365;

// Printing 15 significant digits and parsing them back drops binary noise, so a product that
// should end in .5 really does before it is rounded.
double preRound(double x) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", x);
    return std::strtod(buffer, nullptr);
}

// Clamped to 1..365; a NaN (from a corrupt stored ease) counts as the shortest interval.
qint64 clampDays(double days) {
    // std::clamp would hand a NaN back, and converting that to an integer is undefined.
    if (std::isnan(days))
        return 1;
    return static_cast<qint64>(std::clamp(days, 1.0, static_cast<double>(maxIntervalDays)));
}

} // namespace

double Sm2Scheduler::roundHalfAway(double x) {
    if (!std::isfinite(x))
        return x;
    return std::round(preRound(x));
}

Sm2State Sm2Scheduler::apply(const std::optional<Sm2State>& state, FlashcardGrade grade,
                             const QDateTime& now, const std::optional<QDateTime>& reviewedAt) {
    const Sm2State s = state.value_or(Sm2State{});
    const QDateTime nowUtc = now.toUTC();
    QDateTime reviewed = reviewedAt.value_or(nowUtc).toUTC();
    // A review time ahead of now, as from a device with a fast clock, is pulled back to now.
    if (reviewed > nowUtc)
        reviewed = nowUtc;

    const double e = s.ease;
    const double i = static_cast<double>(s.intervalDays);
    const qint64 n = s.repetitions;

    Sm2State out;
    double ease = e;
    if (grade == FlashcardGrade::again) {
        ease = std::max(e - 0.2, minEase);
        out.intervalDays = 0;
        // With repetitions at 0 the next successful grade takes the n == 0 branch, so old
        // intervals have no effect.
        out.repetitions = 0;
        out.lapses = s.lapses + 1;
        out.dueAt = nowUtc.addSecs(10 * 60);
    } else {
        double days = 1;
        switch (grade) {
        case FlashcardGrade::hard:
            days = n == 0 ? 1 : roundHalfAway(i * 1.2);
            ease = std::max(e - 0.15, minEase);
            break;
        case FlashcardGrade::good:
            // Example: interval 3 and ease 2.5 give 7.5, hence 8 days.
            days = n == 0 ? 1 : n == 1 ? 3 : roundHalfAway(i * e);
            break;
        case FlashcardGrade::easy:
            days = n == 0 ? 4 : roundHalfAway(i * e * 1.3);
            ease = e + 0.15;
            break;
        case FlashcardGrade::again:
            break;
        }
        out.intervalDays = clampDays(days);
        out.repetitions = n + 1;
        out.lapses = s.lapses;
        out.dueAt = LocalTime::startOfLocalDayUtc(nowUtc).addSecs(out.intervalDays * 86400);
    }
    // No floor here: only again and hard apply one.
    if (ease > maxEase)
        ease = maxEase;
    // Ease is stored in hundredths: 2.5 graded hard becomes 2.35.
    out.ease = roundHalfAway(ease * 100) / 100;
    out.reviewedAt = reviewed;
    return out;
}

} // namespace orva::core
