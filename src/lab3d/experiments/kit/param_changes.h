#pragma once
// The applyParams rule shared by the experiment bases: coerce each given value through its
// parameter, in display order, and store it when it differs.

#include "core/json/json_fwd.h"
#include "lab3d/experiments/kit/lab_param.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace orva::experiments {

struct ParamChanges {
    QStringList changed;     // in display order
    QStringList changedLive; // the live ones among them, in display order
    bool anyNonLive = false;
    bool complete = true; // every parameter had an entry (whether or not it coerced)

    QSet<QString> changedSet() const { return {changed.cbegin(), changed.cend()}; }
};

// Keys that name no parameter, and input that is not an object, are ignored.
ParamChanges applyParamValues(const QList<LabParam>& params, LabValues& values,
                              const orva::Json& incoming);

// Typed reads of a stored value; a missing key or another kind gives the zero of the type.
double numberOf(const LabValues& values, const QString& key);
bool boolOf(const LabValues& values, const QString& key);
QString choiceOf(const LabValues& values, const QString& key);

} // namespace orva::experiments
