/*
 * Lays out a line chart for a given width and paints the result. layoutChart gathers points and
 * markers, derives each axis range and step, places titles, plot and summary from top to bottom,
 * and converts values to pixels. Its ChartState then holds what paintChart needs, so painting does
 * no layout of its own. The range and step helpers keep free axes on round numbers and the count
 * of grid lines bounded. Charts whose series hold no points come back early, and paintChart draws
 * nothing for an empty state.
 */
#include "ui/blocks/chart_geometry.h"

#include "core/format/numbers.h"
#include "l10n/tr.h"
#include "models/content_block.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_theme.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orva::ui {

namespace {

// chartSeriesColor wraps its index by 5, so that number has to change along with this list.
const QRgb chartPalette[] = {0xE53935, 0x4278B1, 0xF2650A, 0x0DA066, 0x5B2EF0};

constexpr qreal chartLeftReserve = 40;
constexpr qreal chartBottomReserve = 24;
constexpr qreal chartTickGap = 4;
constexpr qreal chartTipMaxWidth = 120;

// Grid values from min to max, both ends included, at multiples of step from min.
QList<double> chartStepsOf(const ChartRange& r, double step) {
    QList<double> out;
    if (!(step > 0))
        return out;
    // The tolerance admits a last value that rounding pushes just past max: three steps of 0.1
    // come to slightly more than 0.3. The min() below then pulls it back to the end of the range.
    const double eps = step * 1e-9;
    for (int i = 0;; ++i) {
        const double v = r.min + i * step;
        if (v > r.max + eps || i > chartMaxGridLines)
            break;
        out.append(std::min(v, r.max));
    }
    return out;
}

} // namespace

// Rounds span / count up to 1, 2, 2.5, 5 or 10 times a power of ten. A span of 120 over 5 gives
// 24, magnitude 10, and 25 is the first candidate to reach it, so the step is 25. A zero, negative
// or non-finite span gives 1.
double chartNiceStep(int count, double span) {
    if (!std::isfinite(span) || !(span > 0))
        return 1;
    const double raw = span / std::max(count, 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 2.5, 5.0}) {
        if (f * magnitude >= raw)
            return f * magnitude;
    }
    return 10 * magnitude;
}

// Missing ends come from the data: a positive minimum is pulled to 0, and free ends are rounded
// outward to a nice step. Values from -3 to 12 span 15, step 5, so max becomes 15; the span is now
// 18, step still 5, so min becomes -5.
ChartRange chartRange(const QList<double>& values, const models::ChartAxis& axis) {
    double lo = axis.min ? *axis.min
                         : (values.isEmpty() ? 0 : *std::min_element(values.begin(), values.end()));
    double hi = axis.max ? *axis.max
                         : (values.isEmpty() ? 1 : *std::max_element(values.begin(), values.end()));
    if (!axis.min && lo > 0)
        lo = 0;
    // A single value or reversed ends would give a zero or negative span; a span of 1 replaces it,
    // even over a given max.
    if (!(hi > lo))
        hi = lo + 1;
    if (!axis.max) {
        const double s = chartNiceStep(5, hi - lo);
        hi = std::ceil(hi / s) * s;
    }
    if (!axis.min && lo < 0) {
        const double s = chartNiceStep(5, hi - lo);
        lo = std::floor(lo / s) * s;
    }
    return {lo, hi};
}

double chartAxisStep(const std::optional<double>& given, const ChartRange& range, int count) {
    const double nice = chartNiceStep(count, range.max - range.min);
    if (!given || !(*given > 0))
        return nice;
    // A tiny served step over a wide range would build millions of lines.
    if ((range.max - range.min) / *given > chartMaxGridLines)
        return nice;
    return *given;
}

QColor chartSeriesColor(const models::ChartSeries& series, int index, Brightness brightness) {
    // The double modulo keeps the index in 0 to 4 even for negatives: 7 gives 2 and -1 gives 4.
    const QColor base = QColor::fromRgb(chartPalette[((index % 5) + 5) % 5]);
    if (!series.color || series.color->isEmpty())
        return base;
    const AppHue fallback{QStringLiteral("fallback"), base, base, std::nullopt};
    return AppHues::resolve(series.color, fallback).mark(brightness);
}

QString chartSummaryOf(const models::ChartBlock& block) {
    const bool titled = block.title.has_value();
    return l10n::Tr::tr(titled ? u"widgets.chart.summary" : u"widgets.chart.summary_untitled",
                        {{QStringLiteral("title"), block.title.value_or(QString())},
                         {QStringLiteral("x"), block.x.title()},
                         {QStringLiteral("y"), block.y.title()}});
}

QPainterPath chartMonotonePath(const QList<QPointF>& p) {
    QPainterPath path;
    const qsizetype n = p.size();
    if (n == 0)
        return path;
    path.moveTo(p[0]);
    if (n < 3) {
        for (qsizetype i = 1; i < n; ++i)
            path.lineTo(p[i]);
        return path;
    }
    // Fritsch-Carlson tangents: zero at turning points, so no segment leaves its two ends.
    QList<qreal> d(n - 1), m(n);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const qreal dx = p[i + 1].x() - p[i].x();
        d[i] = dx != 0 ? (p[i + 1].y() - p[i].y()) / dx : 0;
    }
    m[0] = d[0];
    m[n - 1] = d[n - 2];
    // Slopes of opposite sign, or a flat one, mean a turning point and get tangent 0; otherwise
    // the mean of both sides is used.
    for (qsizetype i = 1; i + 1 < n; ++i)
        m[i] = (d[i - 1] * d[i] <= 0) ? 0 : (d[i - 1] + d[i]) / 2;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (d[i] == 0) {
            m[i] = m[i + 1] = 0;
            continue;
        }
        // Limits the tangents, relative to the slope, to a circle of radius 3. For points (0,0),
        // (1,1), (2,11) the slopes are 1 and 10 and the middle tangent 5.5; the first segment has
        // h = 1 + 30.25 = 31.25, so t is about 0.54 and that tangent shrinks to about 2.95.
        const qreal a = m[i] / d[i], b = m[i + 1] / d[i];
        const qreal h = a * a + b * b;
        if (h > 9) {
            const qreal t = 3 / std::sqrt(h);
            m[i] = t * a * d[i];
            m[i + 1] = t * b * d[i];
        }
    }
    for (qsizetype i = 0; i + 1 < n; ++i) {
        // A cubic Bézier matches a Hermite segment when its control points lie a third of dx from
        // the ends along the tangents.
        const qreal dx = (p[i + 1].x() - p[i].x()) / 3;
        path.cubicTo(QPointF(p[i].x() + dx, p[i].y() + m[i] * dx),
                     QPointF(p[i + 1].x() - dx, p[i + 1].y() - m[i + 1] * dx), p[i + 1]);
    }
    return path;
}

ChartState layoutChart(qreal width, const models::ChartBlock& block, const AppTheme& theme,
                       Qt::LayoutDirection direction) {
    ChartState s;
    // Empty series drop out here, so palette colours are dealt out by position among the drawn
    // ones, and lines.first() further down has something to return.
    QList<const models::ChartSeries*> drawn;
    for (const auto& series : block.series) {
        if (!series.points.isEmpty())
            drawn.append(&series);
    }
    if (drawn.isEmpty())
        return s;
    s.empty = false;

    QList<double> xs, ys;
    for (const auto* series : drawn) {
        for (const auto& pt : series->points) {
            xs.append(pt.x);
            ys.append(pt.y);
        }
    }
    // Markers widen the ranges too, so one lying beyond the lines still falls inside an axis
    // without given ends.
    for (const auto& marker : block.markers) {
        xs.append(marker.x);
        ys.append(marker.y);
    }
    s.x = chartRange(xs, block.x);
    s.y = chartRange(ys, block.y);
    s.xStep = chartAxisStep(block.x.step, s.x, 6);
    s.yStep = chartAxisStep(block.y.step, s.y, 5);

    s.axis = theme.scheme.onSurfaceVariant;
    s.grid = theme.controls.divider.color;
    s.surface = theme.scheme.surface;
    s.onSurface = theme.scheme.onSurface;
    TextStyle tick = theme.text.bodySmall.withSize(11).withColor(s.axis);
    tick = AppTypography::tabular(tick);

    qreal y = 0;
    if (block.title) {
        s.title = layoutText({*block.title, theme.text.titleSmall.withWeight(700), width, direction,
                              Qt::AlignLeading, 0});
        s.titleOrigin = {0, 0};
        y += s.title->size.height() + 8;
    }
    const TextStyle axisTitle = theme.text.labelMedium.withColor(theme.scheme.onSurface);
    s.yTitle = layoutText({block.y.title(), axisTitle, width, Qt::LeftToRight, Qt::AlignLeft, 0});
    s.yTitleOrigin = {0, y};
    y += s.yTitle.size.height() + 4 + 8;
    // The plot gives up 40 px on the left and 24 px below for tick labels, and 8 px on the right.
    // y still moves on by the full chartPlotHeight, which includes the lower 24.
    s.plot = QRectF(chartLeftReserve, y, std::max<qreal>(0, width - chartLeftReserve - 8),
                    chartPlotHeight - chartBottomReserve);
    y += chartPlotHeight;
    s.xTitle = layoutText({block.x.title(), axisTitle, width, Qt::LeftToRight, Qt::AlignRight, 0});
    s.xTitleOrigin = {width - s.xTitle.size.width(), y};
    y += s.xTitle.size.height() + 4;
    s.summary = layoutText(
        {chartSummaryOf(block), theme.text.bodySmall, width, direction, Qt::AlignLeading, 0});
    s.summaryOrigin = {0, y};
    y += s.summary.size.height();
    s.size = {width, y};

    const QRectF& plot = s.plot;
    // The divisors rest on chartRange, which widens a zero span to 1. In py the value is measured
    // up from the bottom edge, since pixels grow downward.
    auto px = [&](double v) {
        return plot.left() + (v - s.x.min) / (s.x.max - s.x.min) * plot.width();
    };
    auto py = [&](double v) {
        return plot.bottom() - (v - s.y.min) / (s.y.max - s.y.min) * plot.height();
    };
    for (double v : chartStepsOf(s.x, s.xStep)) {
        const qreal at = px(v);
        s.gridX.append(at);
        ChartTick t{at, layoutText({core::formatNumber(v, 2), tick}), {}};
        t.origin = {at - t.text.size.width() / 2, plot.bottom() + chartTickGap};
        s.ticksX.append(t);
    }
    for (double v : chartStepsOf(s.y, s.yStep)) {
        const qreal at = py(v);
        s.gridY.append(at);
        ChartTick t{at, layoutText({core::formatNumber(v, 2), tick}), {}};
        t.origin = {plot.left() - chartTickGap - t.text.size.width(),
                    at - t.text.size.height() / 2};
        s.ticksY.append(t);
    }
    for (int i = 0; i < drawn.size(); ++i) {
        QList<QPointF> pts;
        for (const auto& pt : drawn[i]->points)
            pts.append({px(pt.x), py(pt.y)});
        ChartLine line;
        line.color = chartSeriesColor(*drawn[i], i, theme.brightness);
        if (drawn[i]->smooth) {
            line.path = chartMonotonePath(pts);
        } else {
            line.path.moveTo(pts[0]);
            for (int k = 1; k < pts.size(); ++k)
                line.path.lineTo(pts[k]);
        }
        s.lines.append(line);
    }
    s.markerColor = s.lines.first().color;
    s.ring = s.surface;
    const TextStyle tipStyle =
        theme.baseStyle().withSize(11).withWeight(700).withColor(s.onSurface);
    for (int i = 0; i < block.markers.size(); ++i) {
        const auto& marker = block.markers[i];
        ChartMarkerDot dot;
        dot.centre = {px(marker.x), py(marker.y)};
        // Two markers at one point show the first one's label.
        QString label = marker.label;
        for (int k = 0; k < i; ++k) {
            if (block.markers[k].x == marker.x && block.markers[k].y == marker.y) {
                label = block.markers[k].label;
                break;
            }
        }
        if (!label.isEmpty()) {
            dot.label = layoutText(
                {label, tipStyle, chartTipMaxWidth - 12, Qt::LeftToRight, Qt::AlignHCenter, 0});
            const QSizeF box(dot.label.size.width() + 12, dot.label.size.height() + 4);
            // The tip is centred over the dot and ends 10 px above its centre: 4 for the dot's
            // radius and 6 of clearance. The box is 12 px wider and 4 px taller than the text,
            // hence the label offset of (6, 2).
            dot.tip = QRectF(dot.centre.x() - box.width() / 2,
                             dot.centre.y() - 4 - 6 - box.height(), box.width(), box.height());
            dot.labelOrigin = dot.tip->topLeft() + QPointF(6, 2);
        }
        s.markers.append(dot);
    }
    return s;
}

void paintChart(QPainter& painter, const ChartState& s) {
    if (s.empty)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (s.title)
        paintText(painter, *s.title, s.titleOrigin);
    paintText(painter, s.yTitle, s.yTitleOrigin);
    // Order decides what covers what: grid, axes, tick labels, lines, then markers with their
    // tips.
    painter.setPen(QPen(s.grid, 1));
    for (qreal x : s.gridX)
        painter.drawLine(QPointF(x, s.plot.top()), QPointF(x, s.plot.bottom()));
    for (qreal y : s.gridY)
        painter.drawLine(QPointF(s.plot.left(), y), QPointF(s.plot.right(), y));
    painter.setPen(QPen(s.axis, 1.5));
    painter.drawLine(s.plot.bottomLeft(), s.plot.bottomRight());
    painter.drawLine(s.plot.bottomLeft(), s.plot.topLeft());
    for (const auto& t : s.ticksX)
        paintText(painter, t.text, t.origin);
    for (const auto& t : s.ticksY)
        paintText(painter, t.text, t.origin);
    painter.setBrush(Qt::NoBrush);
    for (const auto& line : s.lines) {
        painter.setPen(QPen(line.color, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(line.path);
    }
    for (const auto& m : s.markers) {
        painter.setPen(QPen(s.ring, 2));
        painter.setBrush(s.markerColor);
        painter.drawEllipse(m.centre, 4, 4);
        if (m.tip) {
            painter.setPen(QPen(s.grid, 1));
            painter.setBrush(s.surface);
            painter.drawRoundedRect(*m.tip, 6, 6);
            paintText(painter, m.label, m.labelOrigin);
        }
    }
    paintText(painter, s.xTitle, s.xTitleOrigin);
    paintText(painter, s.summary, s.summaryOrigin);
    painter.restore();
}

} // namespace orva::ui
