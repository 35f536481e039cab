#pragma once
// How long ago an instant was, cut to whole minutes, hours, days, months (30 days) or years
// (365 days). An instant in the future reads "now".

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace orva::l10n {

class ArabicRelativeTime {
public:
    static QString of(const QDateTime& instant, const QDateTime& now);
};

// In the interface language (Tr); the Arabic interface uses ArabicRelativeTime.
QString relativeTime(const QDateTime& instant, const QDateTime& now);
QString relativeTime(QStringView language, const QDateTime& instant, const QDateTime& now);

} // namespace orva::l10n
