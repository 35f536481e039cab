/*
 * Turns a readout's number into display text by its format, and its name or text into text keys
 * under the experiment's slug.
 */
#include "lab3d/experiments/kit/lab_readout.h"

#include "lab3d/experiments/kit/lab_format.h"
#include "lab3d/experiments/kit/lab_text_keys.h"

#include <cmath>

namespace orva::experiments {

QString LabReadout::labelKey(const QString& slug) const {
    return labKey(slug, u"readout", key);
}

std::optional<QString> LabReadout::valueText() const {
    // Past this guard the value is present and finite, so the switch can use it directly.
    if (format == LabValueFormat::text || !value || !std::isfinite(*value))
        return std::nullopt;
    const double v = *value;
    QString number;
    bool takesUnit = false;
    switch (format) {
    case LabValueFormat::fixed:
        number = LabFormat::fixed(decimals, v);
        takesUnit = true;
        break;
    case LabValueFormat::scientific: {
        const double a = std::abs(v);
        // Zero is tested apart because it would fail the lower bound. With 2 decimals, 0.05 stays
        // fixed, while 0.0005 and 2000000 go to sci with 3.
        number = (v == 0 || (a >= 0.001 && a < 1e6)) ? LabFormat::fixed(decimals, v)
                                                     : LabFormat::sci(decimals + 1, v);
        takesUnit = true;
        break;
    }
    case LabValueFormat::duration:
        number = LabFormat::duration(v);
        break;
    case LabValueFormat::percent:
        number = LabFormat::percent(v, decimals);
        break;
    case LabValueFormat::angle:
        number = LabFormat::angle(v, decimals);
        break;
    case LabValueFormat::integer:
        number = LabFormat::integer(v);
        takesUnit = true;
        break;
    case LabValueFormat::text:
        return std::nullopt;
    }
    // Duration, percent and angle leave takesUnit false, so a unit set on such a readout is not
    // appended.
    if (takesUnit && !unit.isEmpty())
        number += QLatin1Char(' ') + unit;
    return number;
}

std::optional<QString> LabReadout::textKey(const QString& slug) const {
    if (!text || text->isEmpty())
        return std::nullopt;
    return labTextKey(slug, u"text", *text);
}

} // namespace orva::experiments
