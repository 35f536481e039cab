#pragma once
// Charts of an experiment: series, axes and markers, updated in place as the run goes.

#include "lab3d/experiments/kit/lab_event.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace orva::experiments {

// Looks a text key up in the current screen's language, with placeholder values.
using LabTranslate = std::function<QString(const QString& key, const LabArgs& args)>;

enum class LabSeriesStyle { line, dots, dashed };

enum class LabMarkerKind { vLine, hLine, point };

struct LabSeries {
    explicit LabSeries(quint32 color, LabSeriesStyle style = LabSeriesStyle::line,
                       int maxPoints = 600)
        : color(color)
        , style(style)
        , maxPoints(maxPoints) {}

    quint32 color;
    LabSeriesStyle style;
    int maxPoints;
    QList<double> xs{};
    QList<double> ys{};

    // Appends a point; a full series first keeps only its even-indexed points, so it goes on
    // covering the whole run at half the resolution.
    void add(double x, double y);
    void clear();
};

struct LabAxisBounds {
    double lower = 0;
    double upper = 1;

    bool operator==(const LabAxisBounds&) const = default;
};

struct LabAxis {
    QString label{}; // the axis symbol, such as "t" or "θ"
    QString unit{};
    double min = 0;
    std::optional<double> max{}; // none: automatic
    bool grow = false;           // a fixed max gives way when the data pass it

    // The drawn range for data whose smallest and largest finite values are given (none when
    // there are no finite data).
    LabAxisBounds bounds(std::optional<double> smallest, std::optional<double> largest) const;
};

struct LabMarker {
    LabMarkerKind kind = LabMarkerKind::point;
    double x = 0;
    double y = 0;
    std::optional<QString> label{};
    bool visible = true;
    std::optional<quint32> color{}; // none: the chart's default
};

struct LabChart {
    QString id{};
    LabAxis x{};
    LabAxis y{};
    QList<LabSeries> series{};
    QList<LabMarker> markers{};
    std::function<QString(const LabTranslate&)> summary{};

    QString titleKey(const QString& slug) const;
    // The axis ranges over the finite points of every series.
    LabAxisBounds xBounds() const;
    LabAxisBounds yBounds() const;
};

} // namespace orva::experiments
