/*
 * Holds the current value of an experiment's parameters and records what a change demands of the
 * run. Input arrives as a JSON object in apply or as one value in set; both coerce it through the
 * parameter's description and end in store, which writes the value and raises the flags. The flags
 * stay up until the owner clears them.
 */
#include "lab3d/experiments/kit/lab_param_state.h"

#include "core/json/json.h"
#include "core/json/json_coercion.h"

namespace orva::experiments {

LabParamState::LabParamState(QList<LabParam> params, QSet<QString> structuralKeys)
    : m_params(std::move(params))
    , m_structuralKeys(std::move(structuralKeys)) {
    // The defaults bypass store, so a new state starts with both flags down.
    for (const LabParam& param : std::as_const(m_params))
        m_values.insert(param.key, param.defaultValue);
}

QSet<QString> LabParamState::apply(const orva::Json& raw) {
    QSet<QString> changed;
    if (!raw.is_object())
        return changed;
    for (const LabParam& param : std::as_const(m_params)) {
        const auto it = raw.find(core::toStdString(param.key));
        if (it == raw.end())
            continue;
        const std::optional<LabValue> value = param.coerce(*it);
        if (value && store(param, *value))
            changed.insert(param.key);
    }
    return changed;
}

bool LabParamState::set(const QString& key, const LabValue& value) {
    for (const LabParam& param : std::as_const(m_params)) {
        if (param.key != key)
            continue;
        // The trip through JSON gives an action's value the same coercion as raw input.
        const std::optional<LabValue> coerced = param.coerce(labValueToJson(value));
        return coerced && store(param, *coerced);
    }
    return false;
}

bool LabParamState::store(const LabParam& param, const LabValue& value) {
    const auto current = m_values.constFind(param.key);
    // An equal value returns before the flags, so sending the current value again asks for no
    // restart.
    if (current != m_values.constEnd() && *current == value)
        return false;
    m_values.insert(param.key, value);
    // The two tests are independent: a structural key that is not live raises both flags.
    if (!param.live)
        m_needsRestart = true;
    if (m_structuralKeys.contains(param.key))
        m_needsRebuild = true;
    return true;
}

double LabParamState::number(const QString& key, double fallback) const {
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return fallback;
    const double* d = std::get_if<double>(&*it);
    return d ? *d : fallback;
}

bool LabParamState::flag(const QString& key, bool fallback) const {
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return fallback;
    const bool* b = std::get_if<bool>(&*it);
    return b ? *b : fallback;
}

QString LabParamState::text(const QString& key, const QString& fallback) const {
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return fallback;
    const QString* s = std::get_if<QString>(&*it);
    return s ? *s : fallback;
}

} // namespace orva::experiments
