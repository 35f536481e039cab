/*
 * Words the time between two instants by testing units from seconds up to years and stopping at
 * the first limit not reached. Arabic phrases are built here, since the noun changes with the
 * number; other languages fill templates taken from AppStrings by key. Both paths share elapsed()
 * but repeat the limits, so a changed limit has to change in both.
 */
#include "l10n/relative_time.h"

#include "l10n/app_strings.h"
#include "l10n/tr.h"

namespace orva::l10n {

namespace {

struct Elapsed {
    qint64 seconds;
    qint64 minutes() const { return seconds / 60; }
    qint64 hours() const { return seconds / 3600; }
    qint64 days() const { return seconds / 86400; }
};

// An invalid QDateTime makes msecsTo() return 0, so it too reads as "now". 59,999 ms gives 59
// seconds, still under the one-minute limit.
Elapsed elapsed(const QDateTime& instant, const QDateTime& now) {
    // Whole seconds, cut toward zero; a future instant counts as no time at all.
    const qint64 ms = instant.msecsTo(now);
    return {ms > 0 ? ms / 1000 : 0};
}

QString ago(qint64 n, const char16_t* unit) {
    return QStringLiteral("منذ ") + QString::number(n) + u' ' + QString::fromUtf16(unit);
}

// 1, 2, 3..10 and 11+ forms of "n <unit> ago".
QString arabicAgo(qint64 n, const char16_t* one, const char16_t* two, const char16_t* plural,
                  const char16_t* singular) {
    // One and two have their own complete phrases with no digit, so these arguments already
    // include the "ago" word, while plural and singular are bare nouns that ago() completes.
    if (n == 1)
        return QString::fromUtf16(one);
    if (n == 2)
        return QString::fromUtf16(two);
    // n is at least 3 here: 5 minutes takes the plural noun, 11 minutes goes back to the singular
    // one.
    return ago(n, n <= 10 ? plural : singular);
}

} // namespace

QString ArabicRelativeTime::of(const QDateTime& instant, const QDateTime& now) {
    const Elapsed e = elapsed(instant, now);
    if (e.seconds < 60)
        return QStringLiteral("الآن");
    if (e.minutes() < 60)
        return arabicAgo(e.minutes(), u"منذ دقيقة", u"منذ دقيقتين", u"دقائق", u"دقيقة");
    if (e.hours() < 24)
        return arabicAgo(e.hours(), u"منذ ساعة", u"منذ ساعتين", u"ساعات", u"ساعة");
    const qint64 days = e.days();
    // "Yesterday" means 24 to 48 hours elapsed, not the previous calendar date. One day is
    // answered here, so the empty first form is not reached.
    if (days < 30)
        return days == 1 ? QStringLiteral("أمس")
                         : arabicAgo(days, u"", u"منذ يومين", u"أيام", u"يومًا");
    const qint64 months = days / 30;
    if (months < 12)
        return arabicAgo(months, u"منذ شهر", u"منذ شهرين", u"أشهر", u"شهرًا");
    const qint64 years = days / 365;
    // Days 360 to 364 make 12 months of 30 days but 0 years of 365: 362 / 30 = 12 and 362 / 365 =
    // 0. Testing for <= 1 words them as one year.
    if (years <= 1)
        return QStringLiteral("منذ سنة");
    return arabicAgo(years, u"", u"منذ سنتين", u"سنوات", u"سنة");
}

QString relativeTime(const QDateTime& instant, const QDateTime& now) {
    return relativeTime(Tr::language(), instant, now);
}

QString relativeTime(QStringView language, const QDateTime& instant, const QDateTime& now) {
    if (language == u"ar")
        return ArabicRelativeTime::of(instant, now);
    // The default -1 marks a text without a number; real counts are not negative, because
    // elapsed() stops at zero.
    const auto text = [&](const char16_t* key, qint64 n = -1) {
        if (n < 0)
            return AppStrings::resolve(language, key);
        return AppStrings::resolve(language, key, {{QStringLiteral("n"), n}});
    };
    const Elapsed e = elapsed(instant, now);
    if (e.seconds < 60)
        return text(u"common.time.now");
    if (e.minutes() < 60)
        return text(u"common.time.minutes", e.minutes());
    if (e.hours() < 24)
        return text(u"common.time.hours", e.hours());
    const qint64 days = e.days();
    if (days == 1)
        return text(u"common.time.yesterday");
    if (days < 30)
        return text(u"common.time.days", days);
    const qint64 months = days / 30;
    if (months < 12)
        return months == 1 ? text(u"common.time.month_one") : text(u"common.time.months", months);
    const qint64 years = days / 365;
    // As in the Arabic path, 360 to 364 days give 0 years and take the one-year text.
    return years > 1 ? text(u"common.time.years", years) : text(u"common.time.year_one");
}

} // namespace orva::l10n
