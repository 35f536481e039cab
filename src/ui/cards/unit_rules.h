#pragma once
// What a unit card, the library and the lab agree on about a unit: its status, whether it
// opens, its ordinal title, and the year's progress counted in lessons. No widgets here.

#include "models/curriculum.h"

#include <QList>
#include <QString>

namespace orva::ui {

class UnitStatus {
public:
    enum Value { soon, notStarted, inProgress, completed };
    constexpr UnitStatus(Value value)
        : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    // A unit without lessons is coming soon whatever the service says of its progress.
    static UnitStatus of(const models::UnitSummary& unit);
    // "curriculum.unit.soon", "curriculum.unit.status.<member>".
    const char* labelKey() const;

private:
    Value m_value;
};

// progress_percent within 0..100.
int unitPercent(const models::UnitSummary& unit);
// True when the unit has a lesson to open.
bool isUnitOpen(const models::UnitSummary& unit);
// "Unit {ordinal}": the Arabic feminine ordinal word (up to 10) with the Arabic interface,
// digits otherwise.
QString unitOrdinal(qint64 number);
// Completed lessons over lessons, each unit's count within 0..lessons_count, rounded half away
// from zero; 0 when no unit has lessons.
int yearProgressPercent(const QList<models::UnitSummary>& units);

} // namespace orva::ui
