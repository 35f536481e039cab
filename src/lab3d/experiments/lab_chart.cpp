#include "lab3d/experiments/lab_chart.h"

#include "lab3d/experiments/lab_text_keys.h"

#include <algorithm>
#include <cmath>

namespace orva::experiments {

void LabSeries::add(double x, double y) {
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

QString LabChart::titleKey(const QString& slug) const {
    return labKey(slug, u"chart", id);
}

} // namespace orva::experiments
