/*
 * Merges JSON parameter values into the stored ones and reports what the merge altered, then gives
 * typed reads of that same store. The walk goes over the declared parameters rather than the
 * input, which fixes the order of the reported keys and makes a missing entry noticeable. The
 * readers test which kind the variant holds, so a mismatch does not throw.
 */
#include "lab3d/experiments/kit/param_changes.h"

#include "core/json/json.h"
#include "core/json/json_coercion.h"

namespace orva::experiments {

ParamChanges applyParamValues(const QList<LabParam>& params, LabValues& values,
                              const orva::Json& incoming) {
    ParamChanges out;
    if (!incoming.is_object()) {
        // With no parameters nothing can be missing, so even a non-object is complete then.
        out.complete = params.isEmpty();
        return out;
    }
    for (const LabParam& param : params) {
        const auto it = incoming.find(core::toStdString(param.key));
        if (it == incoming.end()) {
            out.complete = false;
            continue;
        }
        const std::optional<LabValue> value = param.coerce(*it);
        // A refused value keeps the stored one and leaves complete as it is.
        if (!value)
            continue;
        const auto current = values.constFind(param.key);
        if (current != values.constEnd() && *current == *value)
            continue;
        values.insert(param.key, *value);
        out.changed.append(param.key);
        if (param.live)
            out.changedLive.append(param.key);
        else
            out.anyNonLive = true;
    }
    return out;
}

double numberOf(const LabValues& values, const QString& key) {
    const auto it = values.constFind(key);
    const double* d = it == values.constEnd() ? nullptr : std::get_if<double>(&*it);
    return d ? *d : 0.0;
}

bool boolOf(const LabValues& values, const QString& key) {
    const auto it = values.constFind(key);
    const bool* b = it == values.constEnd() ? nullptr : std::get_if<bool>(&*it);
    return b && *b;
}

QString choiceOf(const LabValues& values, const QString& key) {
    const auto it = values.constFind(key);
    const QString* s = it == values.constEnd() ? nullptr : std::get_if<QString>(&*it);
    return s ? *s : QString();
}

} // namespace orva::experiments
