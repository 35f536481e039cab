#pragma once
// The current parameter values of an experiment with the restart and rebuild flags, applying
// raw input by the one rule every experiment follows.

#include "core/json/json_fwd.h"
#include "lab3d/experiments/kit/lab_param.h"

#include <QList>
#include <QSet>
#include <QString>

namespace orva::experiments {

class LabParamState {
public:
    // Seeds every key from its parameter's default, in display order.
    LabParamState(QList<LabParam> params, QSet<QString> structuralKeys = {});

    const QList<LabParam>& params() const { return m_params; }
    const LabValues& values() const { return m_values; }

    // For each parameter in display order whose key is given: coerces the raw value, skips it
    // when it does not coerce or equals the current value, else stores it. A change of a
    // parameter that is not live sets needsRestart, a change of a structural key sets
    // needsRebuild. Keys that name no parameter, and input that is not an object, are
    // ignored. Returns the keys that changed.
    QSet<QString> apply(const orva::Json& raw);
    // Stores a value an action chose, by the same rule; true when it changed.
    bool set(const QString& key, const LabValue& value);

    bool needsRestart() const { return m_needsRestart; }
    bool needsRebuild() const { return m_needsRebuild; }
    void clearRestart() { m_needsRestart = false; }
    void clearRebuild() { m_needsRebuild = false; }

    // Typed reads; a missing key or another kind gives the fallback.
    double number(const QString& key, double fallback = 0) const;
    bool flag(const QString& key, bool fallback = false) const;
    QString text(const QString& key, const QString& fallback = {}) const;

private:
    bool store(const LabParam& param, const LabValue& value);

    QList<LabParam> m_params;
    QSet<QString> m_structuralKeys;
    LabValues m_values;
    bool m_needsRestart = false;
    bool m_needsRebuild = false;
};

} // namespace orva::experiments
