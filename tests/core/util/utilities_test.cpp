/*
 * Checks small helpers that other code relies on for exact results: local day borders at a fixed
 * UTC+1, CRC-32 values, repeatable shuffling and the debouncer. Dates are given as UTC instants,
 * and the debouncer runs on a manual clock, so nothing depends on the machine's time zone or
 * speed.
 */
#include "core/time/manual_clock.h"
#include "core/util/crc32.h"
#include "core/util/debouncer.h"
#include "core/util/format_exception.h"
#include "core/util/local_day.h"
#include "core/util/seeded_random.h"

#include <gtest/gtest.h>

using namespace orva::core;
using namespace std::chrono_literals;

namespace {
QDateTime utc(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}
} // namespace

TEST(LocalTime, DaysAreUtcPlusOne) {
    // 23:30 UTC is 00:30 on the next local day, while 22:59 is still 23:59 on the same one.
    EXPECT_EQ(LocalTime::localDateOf(utc(2024, 12, 31, 23, 30)), QStringLiteral("2025-01-01"));
    EXPECT_EQ(LocalTime::localDateOf(utc(2024, 12, 31, 22, 59)), QStringLiteral("2024-12-31"));
    EXPECT_EQ(LocalTime::hourOf(utc(2024, 12, 31, 23, 30)), 0);
    // Both instants lie in the local 1 March, which starts at 23:00 UTC on 29 February, 2024 being
    // a leap year.
    EXPECT_EQ(LocalTime::startOfLocalDayUtc(utc(2024, 3, 1, 0, 30)), utc(2024, 2, 29, 23, 0));
    EXPECT_EQ(LocalTime::startOfLocalDayUtc(utc(2024, 3, 1, 22, 30)), utc(2024, 2, 29, 23, 0));
    // A local (non-UTC) instant is converted first.
    const QDateTime plusTwo = utc(2024, 12, 31, 23, 30).toOffsetFromUtc(7200);
    EXPECT_EQ(LocalTime::localDateOf(plusTwo), QStringLiteral("2025-01-01"));
}

TEST(LocalTime, DayRangeOfKey) {
    const auto [start, end] = LocalTime::dayRangeUtc(QStringLiteral("2024-03-01"));
    EXPECT_EQ(start, utc(2024, 2, 29, 23, 0));
    EXPECT_EQ(end, utc(2024, 3, 1, 23, 0));
    // A day past the end of the month is not refused but carried over: 32 January becomes 1
    // February.
    EXPECT_EQ(LocalTime::dayRangeUtc(QStringLiteral("2025-01-32")).first, utc(2025, 1, 31, 23, 0));
    try {
        LocalTime::dayRangeUtc(QStringLiteral("2024-3"));
        FAIL() << "expected a format error";
    } catch (const FormatException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Expected yyyy-MM-dd"));
        EXPECT_EQ(e.source(), QStringLiteral("2024-3"));
    }
    EXPECT_THROW(LocalTime::dayRangeUtc(QStringLiteral("2024-aa-01")), FormatException);
}

TEST(Crc32, StandardCheckValues) {
    EXPECT_EQ(crc32(QStringLiteral("123456789")), 0xCBF43926U);
    EXPECT_EQ(crc32(QString()), 0U);
    // Text is hashed as its UTF-8 bytes, so this one character contributes two.
    EXPECT_EQ(crc32(QStringLiteral("é")), crc32Bytes(QByteArrayView("\xC3\xA9")));
}

TEST(SeededRandom, XorShiftAndShuffle) {
    // From state 1, the left shift by 13 gives 8193, the right shift by 17 changes nothing, and
    // the left shift by 5 gives 8193 ^ 262176 = 270369.
    EXPECT_EQ(XorShift32(1).next(), 270369U);
    // Shifts and XOR can never leave state 0, so a zero seed is replaced by a fixed one.
    XorShift32 zero(0), fixed(0x6D2B79F5U);
    EXPECT_EQ(zero.next(), fixed.next());

    const QList<int> items{1, 2, 3, 4, 5, 6, 7, 8};
    auto a = XorShift32::fromText(QStringLiteral("quiz-7"));
    auto b = XorShift32::fromText(QStringLiteral("quiz-7"));
    // Shuffling advances the generator, so the repeat needs a second one made from the same text.
    const QList<int> first = seededShuffle(items, a);
    EXPECT_EQ(first, seededShuffle(items, b));
    EXPECT_NE(first, items);
    EXPECT_EQ(items, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    QList<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, items);

    XorShift32 untouched(5);
    EXPECT_EQ(seededShuffle(QList<int>{9}, untouched), QList<int>{9});
    EXPECT_EQ(untouched.state(), 5U); // one item draws nothing
}

TEST(Debouncer, RunsOnlyTheLastActionOnce) {
    ManualClock clock;
    Debouncer debouncer(clock, 2s);
    QStringList ran;
    debouncer.run([&] { ran << QStringLiteral("first"); });
    clock.advance(1500ms);
    // Replaces the first action and restarts the full two seconds: it is now due at 3.5 s, and the
    // first never runs at 2 s.
    debouncer.run([&] { ran << QStringLiteral("second"); });
    clock.advance(1999ms);
    EXPECT_TRUE(ran.isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(ran, QStringList{QStringLiteral("second")});
    clock.advance(10s);
    EXPECT_EQ(ran.size(), 1);

    debouncer.run([&] { ran << QStringLiteral("cancelled"); });
    debouncer.cancel();
    clock.advance(5s);
    EXPECT_EQ(ran.size(), 1);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(Debouncer, DestroyingItCancels) {
    ManualClock clock;
    bool ran = false;
    {
        // The action holds a reference to a local variable, so the destructor must remove the
        // timer and not leave it to fire later.
        Debouncer debouncer(clock, 100ms);
        debouncer.run([&] { ran = true; });
    }
    clock.advance(1s);
    EXPECT_FALSE(ran);
}
