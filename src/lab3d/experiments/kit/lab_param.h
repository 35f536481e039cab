#pragma once
// Parameter descriptions of an experiment and their coercion of raw input.

#include "core/json/json_fwd.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace orva::experiments {

// A parameter value: a toggle's boolean, a slider's double or a choice's option text.
using LabValue = std::variant<bool, double, QString>;
using LabValues = QHash<QString, LabValue>;

orva::Json labValueToJson(const LabValue& value);

enum class LabParamKind { slider, toggle, choice };

// Preferred-number series of a logarithmic slider.
enum class LabSnap { none, e12, e6, oneTwoFive };

// Shown only while another parameter holds this value.
struct LabCondition {
    QString key{};
    LabValue value{};

    bool holds(const LabValues& values) const;
};

// A constant parameter description; experiments declare them with designated initialisers.
struct LabParam {
    QString key{};
    LabParamKind kind = LabParamKind::slider;
    LabValue defaultValue = 0.0;
    std::optional<double> min{};
    std::optional<double> max{};
    std::optional<double> step{}; // 0 on logarithmic sliders that snap to a series
    QString unit{};
    bool logScale = false;
    LabSnap snap = LabSnap::none;
    int decimals = 0;
    std::optional<QStringList> options{};
    bool live = false;
    std::optional<LabCondition> visibleWhen{};

    // The value this parameter takes for a raw input (service JSON or a control), or none
    // when the input does not fit its kind.
    std::optional<LabValue> coerce(const orva::Json& raw) const;

    QString labelKey(const QString& slug) const;
    QString optionKey(const QString& slug, const QString& option) const;
};

} // namespace orva::experiments
