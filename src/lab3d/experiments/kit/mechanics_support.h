#pragma once
// Small pieces the mechanics experiments share: readout and time-axis declarations, and the
// oscillators' time axes, which grow in steps of 10 s as a run goes on.

#include "lab3d/experiments/kit/lab_chart.h"
#include "lab3d/experiments/kit/lab_readout.h"

#include <QList>

#include <cmath>

namespace orva::experiments::mechanics {

inline LabReadout readout(const char* key, const QString& unit, int decimals, LabValueFormat format,
                          bool primary = false) {
    return LabReadout{.key = QString::fromLatin1(key),
                      .unit = unit,
                      .decimals = decimals,
                      .format = format,
                      .primary = primary};
}
inline LabReadout readout(const char* key, const char* unit, int decimals, LabValueFormat format,
                          bool primary = false) {
    return readout(key, QString::fromUtf8(unit), decimals, format, primary);
}

// "t" in seconds from 0; the oscillators' axes grow, the fall's are rescaled at each restart.
inline LabAxis timeAxis(double max, bool grow) {
    return LabAxis{
        .label = QStringLiteral("t"), .unit = QStringLiteral("s"), .max = max, .grow = grow};
}

// A growing time axis whose end the run has passed moves on to the next multiple of 10 s.
inline void growTimeAxes(QList<LabChart>& charts, double simTime) {
    for (LabChart& chart : charts) {
        if (!chart.x.grow)
            continue;
        const double end = chart.x.max.value_or(10);
        if (simTime > end)
            chart.x.max = std::ceil(simTime / 10) * 10;
    }
}

// Restarts the time axes at 0 … 10 s and empties every series.
inline void clearRun(QList<LabChart>& charts) {
    for (LabChart& chart : charts) {
        chart.x.max = 10;
        for (LabSeries& series : chart.series)
            series.clear();
    }
}

} // namespace orva::experiments::mechanics
