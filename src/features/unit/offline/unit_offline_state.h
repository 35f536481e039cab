#pragma once
// The state of one unit's offline copy for the signed-in pupil, and where a finished copy is
// remembered: a preference entry and a marker among the cached responses (the copy itself).

#include "core/json/json_fwd.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>

namespace orva::features::unit {

enum class UnitOfflinePhase { idle, running, saved, failed };

QString phaseName(UnitOfflinePhase phase);

struct UnitOfflineState {
    UnitOfflinePhase phase = UnitOfflinePhase::idle;
    int done = 0;
    int total = 0;
    std::optional<QDateTime> savedAt;
    std::exception_ptr error;

    // 0 without a total, else done / total within 0..1.
    double fraction() const;
    int percent() const;
    QString toString() const;

    bool operator==(const UnitOfflineState&) const = default;
};

size_t qHash(const UnitOfflineState& state, size_t seed = 0);

struct UnitOfflineKeys {
    // The key of the marker among the cached responses.
    static QString marker(qint64 userId, qint64 unitId);
    // {"saved_at": "YYYY-MM-DDTHH:MM:SSZ"}
    static Json body(const QDateTime& savedAt);
    // The time a stored value holds, read leniently; none when it holds no readable time.
    static std::optional<QDateTime> savedAtOf(const std::optional<Json>& value);
};

} // namespace orva::features::unit
