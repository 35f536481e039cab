/*
 * Derives a unit's status, ordinal title and the year's completion from the numbers in its
 * summary. Whether a unit opens follows from its status, and the status from the clamped percent
 * and the lesson counts, while the year's figure reads lesson counts and leaves the percent aside.
 */
#include "ui/cards/unit_rules.h"

#include "core/format/arabic.h"
#include "l10n/tr.h"

#include <algorithm>
#include <cmath>

namespace orva::ui {

UnitStatus UnitStatus::of(const models::UnitSummary& unit) {
    if (unit.lessonsCount < 1)
        return soon;
    const int p = unitPercent(unit);
    if (p > 99)
        return completed;
    // Percent 0 with one completed lesson still counts as started.
    if (p > 0 || unit.completedLessonsCount > 0)
        return inProgress;
    return notStarted;
}

const char* UnitStatus::labelKey() const {
    switch (m_value) {
    case soon:
        return "curriculum.unit.soon";
    case notStarted:
        return "curriculum.unit.status.not_started";
    case inProgress:
        return "curriculum.unit.status.in_progress";
    case completed:
        return "curriculum.unit.status.completed";
    }
    return "curriculum.unit.soon";
}

int unitPercent(const models::UnitSummary& unit) {
    return static_cast<int>(std::clamp<qint64>(unit.progressPercent, 0, 100));
}

bool isUnitOpen(const models::UnitSummary& unit) {
    return UnitStatus::of(unit) != UnitStatus::soon;
}

QString unitOrdinal(qint64 number) {
    const QString ordinal = l10n::Tr::isArabicUi() ? core::ArabicOrdinal::feminineWord(number)
                                                   : QString::number(number);
    return l10n::Tr::tr(u"curriculum.unit.ordinal", {{QStringLiteral("ordinal"), ordinal}});
}

int yearProgressPercent(const QList<models::UnitSummary>& units) {
    qint64 done = 0, total = 0;
    for (const auto& unit : units) {
        if (unit.lessonsCount < 1)
            continue;
        // Units without lessons were skipped above, so the clamp's upper bound is at least 1; 12
        // completed of 10 counts as 10.
        done += std::clamp<qint64>(unit.completedLessonsCount, 0, unit.lessonsCount);
        total += unit.lessonsCount;
    }
    if (total == 0)
        return 0;
    // Units weigh by their lessons: 2 of 2 and 0 of 6 give 25, not 50.
    return static_cast<int>(std::round(static_cast<double>(done) * 100 / total));
}

} // namespace orva::ui
