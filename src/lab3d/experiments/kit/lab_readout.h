#pragma once
// A live readout of an experiment, updated in place as the run goes.

#include <QString>

#include <optional>

namespace orva::experiments {

// How the lab screens show a readout value.
enum class LabValueFormat { fixed, scientific, duration, percent, angle, integer, text };

struct LabReadout {
    QString key{};
    QString unit{};
    int decimals = 0;
    LabValueFormat format = LabValueFormat::fixed;
    bool primary = false;
    std::optional<double> value{};
    std::optional<QString> text{}; // the current text of a text readout

    QString labelKey(const QString& slug) const;

    // The shown number with its unit where the format takes one; none when there is nothing to
    // show as a number (a text readout, no value, a value that is not finite), which the
    // screens show as the common dash.
    std::optional<QString> valueText() const;
    // The text key of a text readout; none when it has no text.
    std::optional<QString> textKey(const QString& slug) const;
};

} // namespace orva::experiments
