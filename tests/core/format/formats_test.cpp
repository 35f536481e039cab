/*
 * Checks the text forms shown to users: Arabic counts, ordinals and dates, relative times in three
 * languages, numbers, durations and the digit input filter. Most tests are tables of input and
 * exact text, with the rows placed at the limits where the wording or the rounding changes.
 * Results that depend on the machine's time zone or the interface language are tested with that
 * setting pinned for the enclosing scope, and relative times take the current moment as an
 * argument.
 */
#include "core/format/arabic.h"
#include "core/format/arabic_date.h"
#include "core/format/input_formatters.h"
#include "core/format/numbers.h"
#include "l10n/relative_time.h"
#include "l10n/tr.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orva::core;
using orva::l10n::ArabicRelativeTime;
using orva::l10n::relativeTime;
using namespace std::chrono_literals;

namespace {
using orva::test::u;
} // namespace

TEST(ArabicCount, AgreementByNumber) {
    // One and two have wordings without digits. From three on, the last two digits decide: 103
    // ends in 03 and takes the plural like 3, 111 takes the form of 11, and 102 and 201 take that
    // of 100. Zero has a wording of its own for each noun. -3 follows 3, but -1 does not get the
    // wording for one. An unknown noun leaves the bare number.
    const struct {
        const char16_t* noun;
        qint64 n;
        const char16_t* text;
    } cases[] = {
        {u"lessons", 0, u"لا توجد دروس"},
        {u"lessons", 1, u"درس واحد"},
        {u"lessons", 2, u"درسان"},
        {u"lessons", 5, u"5 دروس"},
        {u"lessons", 10, u"10 دروس"},
        {u"lessons", 11, u"11 درسًا"},
        {u"lessons", 99, u"99 درسًا"},
        {u"lessons", 100, u"100 درس"},
        {u"lessons", 102, u"102 درس"},
        {u"lessons", 103, u"103 دروس"},
        {u"lessons", 111, u"111 درسًا"},
        {u"lessons", 201, u"201 درس"},
        {u"lessons", 1000, u"1000 درس"},
        {u"lessons", -1, u"-1 درسًا"},
        {u"lessons", -3, u"-3 دروس"},
        {u"flashcards", 3, u"3 بطاقات"},
        {u"compositions", 2, u"اختباران"},
        {u"days", 0, u"0 أيام"},
        {u"points", 0, u"بلا نقاط"},
        {u"minutes", 12, u"12 دقيقة"},
        {u"widgets", 3, u"3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArabicCount::of(c.noun, c.n), u(c.text)) << c.n;
    // The smallest qint64 has no positive counterpart, so its size cannot be found by plain
    // negation. It ends in 08 and therefore takes the plural.
    EXPECT_EQ(ArabicCount::of(u"lessons", std::numeric_limits<qint64>::min()),
              QString::number(std::numeric_limits<qint64>::min()) + u(u" دروس")); // ...808
    EXPECT_EQ(ArabicCount::hours(1), u(u"ساعة واحدة"));
}

TEST(ArabicCount, LettersAndOrdinals) {
    EXPECT_EQ(ArabicCount::choiceLetter(0), u(u"أ"));
    EXPECT_EQ(ArabicCount::choiceLetter(4), u(u"هـ"));
    EXPECT_EQ(ArabicCount::choiceLetter(9), u(u"ي"));
    // Letters exist for indexes 0 to 9. Outside that range the one-based position is printed, so
    // 10 gives 11 and -1 gives 0.
    EXPECT_EQ(ArabicCount::choiceLetter(10), QStringLiteral("11"));
    EXPECT_EQ(ArabicCount::choiceLetter(-1), QStringLiteral("0"));
    EXPECT_EQ(ArabicOrdinal::feminineWord(1), u(u"الأولى"));
    EXPECT_EQ(ArabicOrdinal::feminineWord(10), u(u"العاشرة"));
    EXPECT_EQ(ArabicOrdinal::masculineWord(3), u(u"الثالث"));
    // Ordinals already count from one, so a number without a word is printed unchanged.
    EXPECT_EQ(ArabicOrdinal::feminineWord(0), QStringLiteral("0"));
    EXPECT_EQ(ArabicOrdinal::masculineWord(11), QStringLiteral("11"));
}

TEST(ArabicDate, MachineZoneAndAlgerianMonths) {
    // Half an hour before midnight UTC is 00:30 on the next day in Algiers, so the zone changes
    // the day, the month and the year.
    const QDateTime instant(QDate(2024, 12, 31), QTime(23, 30), Qt::UTC);
    {
        orva::test::TimeZonePin tz("Africa/Algiers");
        EXPECT_EQ(ArabicDate::full(instant), u(u"1 جانفي 2025"));
    }
    {
        orva::test::TimeZonePin tz("UTC");
        EXPECT_EQ(ArabicDate::full(instant), u(u"31 ديسمبر 2024"));
        // August has its Algerian name here.
        EXPECT_EQ(ArabicDate::full(QDateTime(QDate(2025, 8, 5), QTime(9, 0), Qt::UTC)),
                  u(u"5 أوت 2025"));
    }
}

TEST(RelativeTime, Arabic) {
    const QDateTime now(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);
    // Units are cut, not rounded: 61 minutes are one hour. Months count 30 days and years 365, so
    // 45 days are one month and 800 days two years. 360 days already make twelve months and read
    // as one year, although 360 / 365 is below one. A moment in the future reads as now.
    const struct {
        qint64 secondsAgo;
        const char16_t* text;
    } cases[] = {
        {-3600, u"الآن"},
        {59, u"الآن"},
        {60, u"منذ دقيقة"},
        {120, u"منذ دقيقتين"},
        {10 * 60, u"منذ 10 دقائق"},
        {11 * 60, u"منذ 11 دقيقة"},
        {61 * 60, u"منذ ساعة"},
        {2 * 3600, u"منذ ساعتين"},
        {5 * 3600, u"منذ 5 ساعات"},
        {23 * 3600, u"منذ 23 ساعة"},
        {24 * 3600, u"أمس"},
        {48 * 3600, u"منذ يومين"},
        {7 * 86400, u"منذ 7 أيام"},
        {15 * 86400, u"منذ 15 يومًا"},
        {45 * 86400, u"منذ شهر"},
        {60 * 86400, u"منذ شهرين"},
        {150 * 86400, u"منذ 5 أشهر"},
        {330 * 86400, u"منذ 11 شهرًا"},
        {360 * 86400, u"منذ سنة"},
        {400 * 86400, u"منذ سنة"},
        {800 * 86400, u"منذ سنتين"},
        {1500 * 86400, u"منذ 4 سنوات"},
        {4100 * 86400, u"منذ 11 سنة"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArabicRelativeTime::of(now.addSecs(-c.secondsAgo), now), u(c.text))
            << c.secondsAgo;
        // The general function must give the same text when asked for Arabic.
        EXPECT_EQ(relativeTime(u"ar", now.addSecs(-c.secondsAgo), now), u(c.text));
    }
}

TEST(RelativeTime, EnglishAndFrench) {
    const QDateTime now(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);
    const auto en = [&](qint64 secondsAgo) {
        return relativeTime(u"en", now.addSecs(-secondsAgo), now);
    };
    EXPECT_EQ(en(30), QStringLiteral("just now"));
    EXPECT_EQ(en(-30), QStringLiteral("just now"));
    EXPECT_EQ(en(5 * 60), QStringLiteral("5 min ago"));
    // One minute short of a day is still 23 hours, and the next row shows the change to yesterday.
    EXPECT_EQ(en(23 * 3600 + 59 * 60), QStringLiteral("23 h ago"));
    EXPECT_EQ(en(86400), QStringLiteral("yesterday"));
    EXPECT_EQ(en(3 * 86400), QStringLiteral("3 days ago"));
    EXPECT_EQ(en(35 * 86400), QStringLiteral("a month ago"));
    EXPECT_EQ(en(100 * 86400), QStringLiteral("3 months ago"));
    // 700 / 365 is 1.9, which is cut to one year.
    EXPECT_EQ(en(700 * 86400), QStringLiteral("a year ago"));
    EXPECT_EQ(en(800 * 86400), QStringLiteral("2 years ago"));
    EXPECT_EQ(relativeTime(u"fr", now.addSecs(-2 * 3600), now), QStringLiteral("il y a 2 h"));
    // The interface language decides.
    orva::l10n::ScopedLanguage fr(u"fr");
    // This overload takes no language and uses the one set by the scoped object above.
    EXPECT_EQ(relativeTime(now.addSecs(-86400), now), QStringLiteral("hier"));
}

TEST(Numbers, FormatNumberAndPercent) {
    EXPECT_EQ(formatNumber(2.5), QStringLiteral("2.5"));
    // Two decimals are the default, and trailing zeros are dropped after rounding: 2.999 becomes
    // 3.00 and then 3.
    EXPECT_EQ(formatNumber(3.14159), QStringLiteral("3.14"));
    EXPECT_EQ(formatNumber(7), QStringLiteral("7"));
    EXPECT_EQ(formatNumber(3.0), QStringLiteral("3"));
    EXPECT_EQ(formatNumber(2.999), QStringLiteral("3"));
    // A negative value that rounds to zero must lose its sign.
    EXPECT_EQ(formatNumber(-0.001), QStringLiteral("0"));
    EXPECT_EQ(formatNumber(-0.0), QStringLiteral("0"));
    EXPECT_EQ(formatNumber(-1.25, 1), QStringLiteral("-1.3")); // -1.25 is exact: half away
    // A half goes away from zero. Rounding to even would give 2 here.
    EXPECT_EQ(formatNumber(2.5, 0), QStringLiteral("3"));
    EXPECT_EQ(formatNumber(-2.5, 0), QStringLiteral("-3"));
    EXPECT_EQ(formatNumber(-0.4, 0), QStringLiteral("0"));
    // This value is beyond the range of qint64, so whole numbers cannot simply be printed through
    // an integer cast. No exponent may appear either.
    EXPECT_EQ(formatNumber(1e20), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(formatNumber(std::nan("")), QStringLiteral("NaN"));
    EXPECT_EQ(formatNumber(-INFINITY), QStringLiteral("-Infinity"));
    // Percentages keep one decimal at most.
    EXPECT_EQ(formatPercent(66.666), QStringLiteral("66.7%"));
    EXPECT_EQ(formatPercent(50.0), QStringLiteral("50%"));
    EXPECT_EQ(formatPercent(87.5), QStringLiteral("87.5%"));
}

TEST(Numbers, ClockAndArabicDuration) {
    EXPECT_EQ(formatClock(75s), QStringLiteral("01:15"));
    // Minutes are not carried into hours, so two hours are 120 minutes.
    EXPECT_EQ(formatClock(2h), QStringLiteral("120:00"));
    EXPECT_EQ(formatClock(-5s), QStringLiteral("00:00"));
    // Part of a second is cut, so the clock does not show a minute that is not yet complete.
    EXPECT_EQ(formatClock(59999ms), QStringLiteral("00:59"));

    // The test for less than a minute comes before rounding, otherwise 59 seconds would round up
    // to one minute.
    EXPECT_EQ(formatDurationAr(59), u(u"أقل من دقيقة"));
    EXPECT_EQ(formatDurationAr(-10), u(u"أقل من دقيقة"));
    EXPECT_EQ(formatDurationAr(60), u(u"دقيقة واحدة"));
    EXPECT_EQ(formatDurationAr(89), u(u"دقيقة واحدة"));
    // 90 seconds are 1.5 minutes and round up to two, while 89 still round down to one.
    EXPECT_EQ(formatDurationAr(90), u(u"دقيقتان"));
    EXPECT_EQ(formatDurationAr(3600), u(u"ساعة واحدة"));
    EXPECT_EQ(formatDurationAr(3900), u(u"ساعة واحدة و5 دقائق"));
    // Rounding has to come before the split into hours, or this would read as 60 minutes.
    EXPECT_EQ(formatDurationAr(3570), u(u"ساعة واحدة")); // 59.5 minutes round to an hour
    EXPECT_EQ(formatDurationAr(2 * 3600 + 11 * 60), u(u"ساعتان و11 دقيقة"));
}

TEST(AsciiDigitsFormatter, KeepsSixAsciiDigitsCaretAtEnd) {
    // The old value has its caret in the middle and the new one at the start. Neither may
    // influence the result, whose caret is at the end.
    const TextEditValue old{QStringLiteral("12"), 1, 1};
    const auto format = [&](const QString& text) {
        return AsciiDigitsFormatter::formatEditUpdate(old, {text, 0, 0});
    };
    // The input mixes Arabic-Indic and Persian digits.
    EXPECT_EQ(format(u(u"١٢٣۴۵")), (TextEditValue{QStringLiteral("12345"), 5, 5}));
    // Separators are removed before the text is cut to six, so they do not use up places.
    EXPECT_EQ(format(QStringLiteral("12-34-56-78")),
              (TextEditValue{QStringLiteral("123456"), 6, 6}));
    EXPECT_EQ(format(QStringLiteral("a1b2c")), (TextEditValue{QStringLiteral("12"), 2, 2}));
    EXPECT_EQ(format(QString()), (TextEditValue{QString(), 0, 0}));
    // The plain conversion replaces digits and leaves other characters in place. Dropping them is
    // the formatter's work.
    EXPECT_EQ(toAsciiDigits(u(u"x٣۹")), QStringLiteral("x39"));
}
