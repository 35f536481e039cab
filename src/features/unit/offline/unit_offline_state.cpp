/*
 * Turns the state of a unit's offline copy into display numbers, debug text and a hash, and builds
 * and reads the record of a finished copy. Progress runs from done and total through fraction to
 * percent. UnitOfflineKeys holds both sides of the stored record, so body and savedAtOf have to
 * agree on its field name.
 */
#include "features/unit/offline/unit_offline_state.h"

#include "core/json/json.h"
#include "core/json/json_coercion.h"
#include "models/model_json.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>

namespace orva::features::unit {

QString phaseName(UnitOfflinePhase phase) {
    switch (phase) {
    case UnitOfflinePhase::idle:
        return QStringLiteral("idle");
    case UnitOfflinePhase::running:
        return QStringLiteral("running");
    case UnitOfflinePhase::saved:
        return QStringLiteral("saved");
    case UnitOfflinePhase::failed:
        return QStringLiteral("failed");
    }
    // Reached only when the value is none of the enumerators above.
    return QString();
}

double UnitOfflineState::fraction() const {
    if (total < 1)
        return 0;
    // The cast avoids integer division: 3 of 12 gives 0.25, not 0. The clamp holds 5 of 4 at 1.
    return std::clamp(static_cast<double>(done) / total, 0.0, 1.0);
}

int UnitOfflineState::percent() const {
    // Rounds to the nearest whole number, so 399 of 400 (99.75) already shows 100 before the last
    // step is done.
    return static_cast<int>(std::lround(fraction() * 100));
}

QString UnitOfflineState::toString() const {
    QString errorPart = QStringLiteral("null");
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errorPart = QString::fromUtf8(e.what());
        } catch (...) {
            errorPart = QStringLiteral("error");
        }
    }
    // The last call fills %4 and %5 together, so a "%1" inside the error text is left as it is.
    return QStringLiteral("UnitOfflineState(%1, %2/%3, saved: %4, error: %5)")
        .arg(phaseName(phase))
        .arg(done)
        .arg(total)
        .arg(savedAt ? models::isoUtc(*savedAt) : QStringLiteral("null"), errorPart);
}

// States that compare equal must hash alike, so the time goes in as an instant, with -1 for none.
size_t qHash(const UnitOfflineState& state, size_t seed) {
    // Errors compare by identity; only their presence is hashed.
    return qHashMulti(seed, static_cast<int>(state.phase), state.done, state.total,
                      state.savedAt ? state.savedAt->toMSecsSinceEpoch() : qint64(-1),
                      state.error != nullptr);
}

QString UnitOfflineKeys::marker(qint64 userId, qint64 unitId) {
    // Pupil 7 and unit 42 give "unit-offline:7:42"; the pupil's id keeps accounts on one device
    // apart.
    return QStringLiteral("unit-offline:%1:%2").arg(userId).arg(unitId);
}

Json UnitOfflineKeys::body(const QDateTime& savedAt) {
    Json json = Json::object();
    json["saved_at"] = models::isoUtc(savedAt).toStdString();
    return json;
}

std::optional<QDateTime> UnitOfflineKeys::savedAtOf(const std::optional<Json>& value) {
    if (!value)
        return std::nullopt;
    return core::utcDate(core::field(*value, "saved_at"));
}

} // namespace orva::features::unit
