#pragma once
// Everything a chart block draws, decided without painting: ranges, steps, grid and tick
// positions, line paths, marker dots and their label boxes, left to right always.

#include "ui/text/text_layout.h"
#include "ui/theme/decoration.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QRectF>

#include <optional>

namespace orva::models {
struct ChartAxis;
struct ChartBlock;
struct ChartSeries;
} // namespace orva::models

namespace orva::ui {

struct AppTheme;

inline constexpr int chartMaxGridLines = 50;
inline constexpr qreal chartPlotHeight = 220;

double chartNiceStep(int count, double span);

struct ChartRange {
    double min = 0;
    double max = 1;
    bool operator==(const ChartRange&) const = default;
};
ChartRange chartRange(const QList<double>& values, const models::ChartAxis& axis);

// A served step that would draw more than chartMaxGridLines lines is replaced by the nice one.
double chartAxisStep(const std::optional<double>& given, const ChartRange& range, int count);

QColor chartSeriesColor(const models::ChartSeries& series, int index, Brightness brightness);
QString chartSummaryOf(const models::ChartBlock& block);

struct ChartTick {
    qreal pos = 0; // x for the bottom axis, y for the left one
    TextBox text;
    QPointF origin;
};

struct ChartLine {
    QPainterPath path;
    QColor color;
};

struct ChartMarkerDot {
    QPointF centre;
    std::optional<QRectF> tip; // label box above the dot
    TextBox label;
    QPointF labelOrigin;
};

struct ChartState {
    bool empty = true; // nothing at all is drawn
    ChartRange x, y;
    double xStep = 1, yStep = 1;
    QRectF plot;
    QList<qreal> gridX, gridY;
    QList<ChartTick> ticksX, ticksY;
    QList<ChartLine> lines;
    QList<ChartMarkerDot> markers;
    QColor markerColor, ring, axis, grid, surface, onSurface;
    std::optional<TextBox> title;
    QPointF titleOrigin;
    TextBox yTitle, xTitle, summary;
    QPointF yTitleOrigin, xTitleOrigin, summaryOrigin;
    QSizeF size;
};

// A monotone cubic through the points (sorted by x as given): no overshoot between two points.
QPainterPath chartMonotonePath(const QList<QPointF>& points);

// The title and the summary follow `direction`; the plot and axis titles are left to right.
ChartState layoutChart(qreal width, const models::ChartBlock& block, const AppTheme& theme,
                       Qt::LayoutDirection direction = Qt::LeftToRight);
void paintChart(QPainter& painter, const ChartState& state);

} // namespace orva::ui
