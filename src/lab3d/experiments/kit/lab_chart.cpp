/*
 * Holds the chart's data series and works out the range each axis shows. Points enter through
 * LabSeries::add, which limits their number; the bounds functions then scan every series for its
 * finite extremes and let the axis settle the range from them and its own limits. Nothing is
 * cached, so each call reads the current points.
 */
#include "lab3d/experiments/kit/lab_chart.h"

#include "lab3d/engine/lab_math.h"
#include "lab3d/experiments/kit/lab_text_keys.h"

#include <algorithm>
#include <cmath>

namespace orva::experiments {

namespace {

// The smallest and largest finite values of one coordinate over every series.
LabAxisBounds extent(const QList<LabSeries>& series, QList<double> LabSeries::*values,
                     const LabAxis& axis) {
    std::optional<double> smallest;
    std::optional<double> largest;
    for (const LabSeries& s : series) {
        for (const double v : s.*values) {
            if (!std::isfinite(v))
                continue;
            if (!smallest || v < *smallest)
                smallest = v;
            if (!largest || v > *largest)
                largest = v;
        }
    }
    // Without a finite value both extremes stay empty, and the axis falls back on its own limits.
    return axis.bounds(smallest, largest);
}

} // namespace

void LabSeries::add(double x, double y) {
    // A full series loses every second point before the new one is added: with a limit of 4, the
    // fifth point leaves indices 0 and 2 plus itself, three in all. The first point survives each
    // thinning, and older stretches become coarser than recent ones.
    if (maxPoints > 1 && xs.size() >= maxPoints) {
        // Thinning in place keeps the lists' capacity, so a long run does not reallocate.
        const qsizetype n = std::min(xs.size(), ys.size());
        qsizetype kept = 0;
        for (qsizetype i = 0; i < n; i += 2, ++kept) {
            xs[kept] = xs[i];
            ys[kept] = ys[i];
        }
        xs.resize(kept);
        ys.resize(kept);
    }
    xs.append(x);
    ys.append(y);
}

void LabSeries::clear() {
    xs.clear();
    ys.clear();
}

LabAxisBounds LabAxis::bounds(std::optional<double> smallest, std::optional<double> largest) const {
    const double lower = (smallest && *smallest < min) ? *smallest : min;
    double upper = 0;
    // A fixed maximum holds unless growing is allowed and the data exceed it. Otherwise the range
    // is rounded up from min, or is 1 long when no value lies above min.
    if (max && !(grow && largest && *largest > *max)) {
        upper = *max;
    } else if (largest && *largest > min) {
        upper = min + lab3d::LabMath::niceCeil(*largest - min);
    } else {
        upper = min + 1;
    }
    // Guards against an empty range: min and max both 5 give 5 to 6.
    if (!(upper > lower))
        upper = lower + 1;
    return {lower, upper};
}

LabAxisBounds LabChart::xBounds() const {
    return extent(series, &LabSeries::xs, x);
}

LabAxisBounds LabChart::yBounds() const {
    return extent(series, &LabSeries::ys, y);
}

QString LabChart::titleKey(const QString& slug) const {
    return labKey(slug, u"chart", id);
}

} // namespace orva::experiments
