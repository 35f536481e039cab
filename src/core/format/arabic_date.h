#pragma once

#include <QDateTime>
#include <QString>

namespace orva::core {

class ArabicDate {
public:
    // "1 جانفي 2025": day, Algerian month name and year in the machine's own time zone.
    static QString full(const QDateTime& instant);
    // The month name for 1..12, empty otherwise.
    static QString monthName(int month);
};

} // namespace orva::core
