/*
 * Pins the arithmetic of the flashcard scheduler: how a grade and the previous state give the next
 * interval, ease, counts and due time. Due times of passed cards are whole days counted from local
 * midnight at UTC+1, while a failed card comes back after minutes. The last tests cover rounding
 * and damaged ease values, which must still give a usable interval.
 */
#include "core/study/sm2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orva::core;

namespace {

QDateTime utc(int d, int h, int mi = 0) {
    return QDateTime(QDate(2025, 1, d), QTime(h, mi), Qt::UTC);
}

// 10:30 UTC on the 9th: the next local midnight (UTC+1) is 23:00 UTC on the 9th.
const QDateTime now = utc(9, 10, 30);
// The start of the local day that contains now: 00:00 on the 9th at UTC+1. Adding the interval in
// days gives the due time, so 1 day leads to 23:00 UTC on the 9th.
const QDateTime localMidnight = utc(8, 23);

Sm2State card(double ease, qint64 interval, qint64 repetitions, qint64 lapses = 0) {
    Sm2State s;
    s.ease = ease;
    s.intervalDays = interval;
    s.repetitions = repetitions;
    s.lapses = lapses;
    return s;
}

TEST(Sm2Scheduler, NewCard) {
    const Sm2State good = Sm2Scheduler::apply(std::nullopt, FlashcardGrade::good, now);
    EXPECT_EQ(good.intervalDays, 1);
    EXPECT_EQ(good.repetitions, 1);
    EXPECT_EQ(good.lapses, 0);
    EXPECT_DOUBLE_EQ(good.ease, 2.5);
    EXPECT_EQ(good.dueAt, utc(9, 23));
    EXPECT_EQ(good.reviewedAt, now);

    // A default state is treated as a new card, just like no state at all.
    const Sm2State easy = Sm2Scheduler::apply(Sm2State{}, FlashcardGrade::easy, now);
    EXPECT_EQ(easy.intervalDays, 4);
    EXPECT_DOUBLE_EQ(easy.ease, 2.65);
    EXPECT_EQ(easy.dueAt, localMidnight.addDays(4));

    const Sm2State again = Sm2Scheduler::apply(std::nullopt, FlashcardGrade::again, now);
    EXPECT_EQ(again.intervalDays, 0);
    EXPECT_EQ(again.repetitions, 0);
    EXPECT_EQ(again.lapses, 1);
    EXPECT_DOUBLE_EQ(again.ease, 2.3);
    // A failed card is due 600 seconds after the review itself and is not moved to a midnight.
    EXPECT_EQ(again.dueAt, now.addSecs(600));
}

TEST(Sm2Scheduler, IntervalsByGrade) {
    struct Case {
        Sm2State state;
        FlashcardGrade grade;
        qint64 days;
        double ease;
    };
    // Easy multiplies by the ease from before the change: 10 * 2.5 * 1.3 = 32.5 gives 33, whereas
    // the raised 2.65 would give 34. Hard turns 10 days into 12 at ease 2.5 and at 1.4 alike, so
    // it does not use the ease. Hard and again keep the ease at 1.3 or more (1.4 - 0.15 = 1.25
    // becomes 1.3), and easy caps it at 99.99.
    const Case cases[] = {
        {card(2.5, 1, 1), FlashcardGrade::good, 3, 2.5},
        {card(2.5, 300, 2), FlashcardGrade::good, 365, 2.5}, // 750 capped
        {card(2.5, 0, 2), FlashcardGrade::good, 1, 2.5},     // 0 floored
        {card(2.5, 10, 3), FlashcardGrade::good, 25, 2.5},
        {card(2.5, 10, 3), FlashcardGrade::hard, 12, 2.35},
        {card(2.5, 10, 3), FlashcardGrade::easy, 33, 2.65}, // 32.5 rounds up
        {card(2.5, 5, 0), FlashcardGrade::hard, 1, 2.35},
        {card(1.4, 10, 3), FlashcardGrade::hard, 12, 1.3},
        {card(1.3, 0, 0, 2), FlashcardGrade::again, 0, 1.3},
        {card(1.2, 10, 3), FlashcardGrade::good, 12, 1.2}, // no floor for good
        {card(99.95, 1, 2), FlashcardGrade::easy, 130, 99.99},
        {card(2.36, 4, 2), FlashcardGrade::good, 9, 2.36}, // 9.44
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "ease " << c.state.ease << " interval " << c.state.intervalDays << " grade "
                     << static_cast<int>(c.grade));
        const Sm2State out = Sm2Scheduler::apply(c.state, c.grade, now);
        EXPECT_EQ(out.intervalDays, c.days);
        EXPECT_DOUBLE_EQ(out.ease, c.ease);
        // A failed card is due by seconds and not by days, so the midnight rule applies to the
        // other grades only.
        if (c.grade != FlashcardGrade::again) {
            EXPECT_EQ(out.repetitions, c.state.repetitions + 1);
            EXPECT_EQ(out.lapses, c.state.lapses);
            EXPECT_EQ(out.dueAt, localMidnight.addDays(c.days));
        } else {
            EXPECT_EQ(out.lapses, c.state.lapses + 1);
        }
    }
}

TEST(Sm2Scheduler, ReviewTimeIsNeverAfterNowAndStoredInUtc) {
    const QDateTime earlier = utc(9, 8).toOffsetFromUtc(3600);
    const Sm2State past = Sm2Scheduler::apply(std::nullopt, FlashcardGrade::good, now, earlier);
    EXPECT_EQ(past.reviewedAt, utc(9, 8));
    // QDateTime compares instants, so the equality above would also hold for a value still stored
    // at UTC+1. The time spec needs its own check.
    EXPECT_EQ(past.reviewedAt->timeSpec(), Qt::UTC);
    EXPECT_EQ(past.dueAt, utc(9, 23)); // the schedule follows `now`
    const Sm2State future =
        Sm2Scheduler::apply(std::nullopt, FlashcardGrade::good, now, utc(10, 8));
    EXPECT_EQ(future.reviewedAt, now);

    // Local midnight, not UTC midnight: 23:30 UTC is already the next local day.
    const Sm2State late = Sm2Scheduler::apply(std::nullopt, FlashcardGrade::good, utc(9, 23, 30));
    // 23:30 UTC on the 9th is 00:30 on the 10th locally, so one day later is local midnight of the
    // 11th, which is 23:00 UTC on the 10th.
    EXPECT_EQ(late.dueAt, utc(10, 23));
}

TEST(Sm2Scheduler, RoundHalfAwayDropsNoise) {
    // This is the double just below 2.5. Products of an interval and an ease can miss a half by
    // such a tiny amount and must still round as the half would.
    EXPECT_EQ(Sm2Scheduler::roundHalfAway(2.4999999999999996), 3);
    EXPECT_EQ(Sm2Scheduler::roundHalfAway(2.5), 3);
    EXPECT_EQ(Sm2Scheduler::roundHalfAway(-2.5), -3);
    EXPECT_EQ(Sm2Scheduler::roundHalfAway(2.49), 2);
    // NaN and infinity pass through unchanged, so the caller has to bound them before making a
    // whole number of days.
    EXPECT_TRUE(std::isnan(Sm2Scheduler::roundHalfAway(std::nan(""))));
    EXPECT_EQ(Sm2Scheduler::roundHalfAway(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
}

TEST(Sm2Scheduler, CorruptEaseDoesNotBreakTheInterval) {
    const double inf = std::numeric_limits<double>::infinity();
    // An infinite ease ends at the upper limits. NaN compares false with every bound, so it needs
    // handling of its own and falls to the shortest interval, 1 day.
    EXPECT_EQ(Sm2Scheduler::apply(card(inf, 10, 3), FlashcardGrade::good, now).intervalDays, 365);
    EXPECT_DOUBLE_EQ(Sm2Scheduler::apply(card(inf, 10, 3), FlashcardGrade::good, now).ease, 99.99);
    EXPECT_EQ(
        Sm2Scheduler::apply(card(std::nan(""), 10, 3), FlashcardGrade::good, now).intervalDays, 1);
}

} // namespace
