#pragma once
// The measurement table and the scrub slider of the experiments that have them.

#include <QList>
#include <QString>
#include <QStringList>

namespace orva::experiments {

struct LabTable {
    QStringList columns{}; // short column keys or full keys beginning "lab."
    int maxRows = 12;      // the screens show the last maxRows rows
    QList<QStringList> rows{};
};

struct LabScrubber {
    QString key{};
    double min = 0;
    double max = 0;
    double step = 0;
    QString unit{};
    double value = 0; // the current position
};

} // namespace orva::experiments
