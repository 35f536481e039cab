/*
 * Spells a date in Arabic by turning the instant into local time first and then joining day, month
 * name and year from that one local date.
 */
#include "core/format/arabic_date.h"

namespace orva::core {

namespace {
constexpr const char16_t* kMonths[] = {u"جانفي",  u"فيفري",  u"مارس",   u"أفريل",
                                       u"ماي",    u"جوان",   u"جويلية", u"أوت",
                                       u"سبتمبر", u"أكتوبر", u"نوفمبر", u"ديسمبر"};
} // namespace

QString ArabicDate::monthName(int month) {
    if (month < 1 || month > 12)
        return {};
    // Months count from 1 and the table from 0, so 12 reads entry 11.
    return QString::fromUtf16(kMonths[month - 1]);
}

QString ArabicDate::full(const QDateTime& instant) {
    const QDate date = instant.toLocalTime().date();
    return QString::number(date.day()) + u' ' + monthName(date.month()) + u' ' +
           QString::number(date.year());
}

} // namespace orva::core
