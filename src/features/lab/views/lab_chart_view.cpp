/*
 * Draws a lab chart and, unless it is compact, sets axis titles and a summary around it, the
 * summary also being its spoken name. LabChartView::layout turns the data and a box size into a
 * geometry: ranges first, then steps, plot rectangle and ticks; the painting helpers place values
 * through that geometry's map. The constructor leaves an empty gap in its column and paintEvent
 * draws into it, so that spacing and plotBox have to agree. The geometry is not cached but worked
 * out at each paint, so a resize needs no more than a repaint.
 */
#include "features/lab/views/lab_chart_view.h"

#include "features/lab/widgets/lab_symbol_text.h"
#include "features/lab/widgets/lab_texts.h"
#include "l10n/tr.h"
#include "lab3d/engine/lab_math.h"
#include "lab3d/experiments/kit/lab_format.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orva::features::lab {

using experiments::LabChart;
using experiments::LabMarkerKind;
using experiments::LabSeriesStyle;

namespace {

// These rooms are shared by layout, which keeps them free around the plot, and by the code that
// fills them with labels and titles. Changing one moves both sides together.
constexpr qreal yLabelRoom = 40;
constexpr qreal xLabelRoom = 24;
constexpr qreal titleRoom = 22;

// The two ends of the range are ticks even when they are not multiples of the step. From 1 to 7
// with step 2, the first multiple is 2, and the ticks are 1, 2, 4, 6 and 7.
QList<LabChartTick> ticksOf(double lo, double hi, double step) {
    QList<LabChartTick> out;
    out << LabChartTick{lo, LabChartView::tick(lo, step)};
    const double first = std::ceil(lo / step) * step;
    // The margin of a millionth of a step keeps rounding errors from placing a second tick on
    // either end. The size limit bounds the loop when the step is tiny against the range; at most
    // 64 ticks are collected before the upper end is added.
    for (double v = first; v < hi - step * 1e-6 && out.size() < 64; v += step)
        if (v > lo + step * 1e-6)
            out << LabChartTick{v, LabChartView::tick(v, step)};
    out << LabChartTick{hi, LabChartView::tick(hi, step)};
    return out;
}

QString axisTitle(const experiments::LabAxis& axis) {
    return axis.unit.isEmpty() ? axis.label
                               : axis.label + QStringLiteral(" (") + axis.unit + QLatin1Char(')');
}

// The grid: one line through each tick of both axes.
void paintGrid(QPainter& p, const LabChartGeometry& g, const QColor& divider) {
    p.setPen(QPen(divider, 1));
    for (const auto& tk : g.xTicks) {
        const qreal x = g.map(tk.value, g.y.lower).x();
        p.drawLine(QPointF(x, g.plot.top()), QPointF(x, g.plot.bottom()));
    }
    for (const auto& tk : g.yTicks) {
        const qreal y = g.map(g.x.lower, tk.value).y();
        p.drawLine(QPointF(g.plot.left(), y), QPointF(g.plot.right(), y));
    }
}

// The tick labels: left of the plot for y, under it for x.
void paintTickLabels(QPainter& p, const LabChartGeometry& g, const ui::AppTheme& t) {
    ui::TextStyle labels = t.text.labelSmall.withSize(11);
    labels.tabular = true;
    p.setFont(labels.toFont());
    p.setPen(t.scheme.onSurfaceVariant);
    for (const auto& tk : g.yTicks) {
        const qreal y = g.map(g.x.lower, tk.value).y();
        // The label's box starts at the widget's left edge, which works because plotBox begins at
        // x 0. It is 36 wide, so right-aligned text ends 4 pixels before the plot at 40, and 16
        // high, centred on its grid line.
        p.drawText(QRectF(0, y - 8, yLabelRoom - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                   tk.text);
    }
    for (const auto& tk : g.xTicks) {
        const qreal x = g.map(tk.value, g.y.lower).x();
        p.drawText(QRectF(x - 30, g.plot.bottom() + 2, 60, xLabelRoom - 4), Qt::AlignCenter,
                   tk.text);
    }
}

// Each series as dots or as a solid or dashed line; points that are not finite are skipped.
void paintSeries(QPainter& p, const LabChartGeometry& g, const LabChart& chart) {
    for (const auto& s : chart.series) {
        const QColor c = QColor::fromRgba(s.color);
        // Coordinates are paired by index, so when the lists differ in length the surplus values
        // of the longer one are not drawn.
        const qsizetype n = std::min(s.xs.size(), s.ys.size());
        if (s.style == LabSeriesStyle::dots) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            for (qsizetype i = 0; i < n; ++i)
                if (std::isfinite(s.ys[i]) && std::isfinite(s.xs[i]))
                    p.drawEllipse(g.map(s.xs[i], s.ys[i]), 2.5, 2.5);
            continue;
        }
        QPainterPath path;
        bool started = false;
        for (qsizetype i = 0; i < n; ++i) {
            // A skipped point does not break the line: with y values 1, NaN and 3, the path runs
            // straight from the first point to the third.
            if (!std::isfinite(s.ys[i]) || !std::isfinite(s.xs[i]))
                continue;
            const QPointF at = g.map(s.xs[i], s.ys[i]);
            if (started)
                path.lineTo(at);
            else
                path.moveTo(at);
            started = true;
        }
        QPen pen(c, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        // Qt measures dashes in pen widths, so dividing by 2.5 gives dashes of 6 pixels and gaps
        // of 4, before the round caps lengthen each dash.
        if (s.style == LabSeriesStyle::dashed)
            pen.setDashPattern({6 / 2.5, 4 / 2.5});
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
}

// The visible markers: ringed points, and dashed vertical or horizontal lines with a label.
void paintMarkers(QPainter& p, const LabChartGeometry& g, const LabChart& chart,
                  const ui::AppTheme& t) {
    for (const auto& m : chart.markers) {
        if (!m.visible)
            continue;
        if (m.kind == LabMarkerKind::point) {
            const QColor c = m.color ? QColor::fromRgba(*m.color) : t.scheme.primary;
            p.setPen(QPen(t.scheme.surface, 2));
            p.setBrush(c);
            p.drawEllipse(g.map(m.x, m.y), 4, 4);
            continue;
        }
        const QColor c = m.color ? QColor::fromRgba(*m.color) : t.scheme.onSurfaceVariant;
        QPen pen(c, 1.5);
        pen.setDashPattern({4 / 1.5, 4 / 1.5});
        p.setPen(pen);
        QPointF a, b;
        if (m.kind == LabMarkerKind::vLine) {
            // The zero is a placeholder: map works out the two coordinates independently, and just
            // x is used here. The horizontal line below does the same with y.
            const qreal x = g.map(m.x, 0).x();
            a = {x, g.plot.top()};
            b = {x, g.plot.bottom()};
        } else {
            const qreal y = g.map(0, m.y).y();
            a = {g.plot.left(), y};
            b = {g.plot.right(), y};
        }
        p.drawLine(a, b);
        if (m.label) {
            p.setPen(t.scheme.onSurface);
            p.setFont(t.text.labelSmall.withSize(11).withWeight(700).toFont());
            // A vertical line's label stands to its right at the top of the plot. A horizontal
            // one's box is 16 high and starts 17 above the line, so it ends one pixel short of it.
            const QRectF room = m.kind == LabMarkerKind::vLine
                                    ? QRectF(a.x() + 3, g.plot.top(), 160, 16)
                                    : QRectF(g.plot.left() + 3, a.y() - 17, 160, 16);
            p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, *m.label);
        }
    }
}

// Series and markers, clipped to the plot.
void paintPlotted(QPainter& p, const LabChartGeometry& g, const LabChart& chart,
                  const ui::AppTheme& t) {
    p.save();
    // Values beyond the axis range map outside the plot, and this clip cuts them off. The 3 pixels
    // of slack let a dot of radius 2.5 on the very edge show whole.
    p.setClipRect(g.plot.adjusted(-3, -3, 3, 3));
    paintSeries(p, g, chart);
    paintMarkers(p, g, chart, t);
    // Lifts the clip again, so that the axes and the note for an empty chart are drawn without it.
    p.restore();
}

// Axes: left and bottom.
void paintAxes(QPainter& p, const LabChartGeometry& g, const QColor& ink) {
    p.setPen(QPen(ink, 1.5));
    p.drawLine(g.plot.bottomLeft(), g.plot.topLeft());
    p.drawLine(g.plot.bottomLeft(), g.plot.bottomRight());
}

void paintEmptyNote(QPainter& p, const LabChartGeometry& g, const ui::AppTheme& t) {
    p.setPen(t.scheme.onSurfaceVariant);
    p.setFont(t.text.bodySmall.toFont());
    p.drawText(g.plot, Qt::AlignCenter, l10n::Tr::tr(u"lab.common.chart_empty"));
}

} // namespace

// Linear on both axes, with y turned over because widget coordinates grow downwards. For a plot at
// 40, 6 of size 252 by 170 and both ranges 0 to 10, the value (5, 10) lands at (166, 6). Nothing
// is clamped, and each range must have a width above zero, which LabChartView::range sees to.
QPointF LabChartGeometry::map(double xv, double yv) const {
    const double fx = (xv - x.lower) / (x.upper - x.lower);
    const double fy = (yv - y.lower) / (y.upper - y.lower);
    return {plot.left() + fx * plot.width(), plot.bottom() - fy * plot.height()};
}

// The pair comes back with the upper end first, the reverse of LabChartRange-style lower and upper
// order used when layout fills the geometry, so unpack it as high, then low.
std::pair<double, double> LabChartView::range(const experiments::LabAxis& axis,
                                              const QList<double>& values) {
    double lo = axis.min;
    double smallest = std::numeric_limits<double>::infinity();
    double largest = -std::numeric_limits<double>::infinity();
    bool any = false;
    for (double v : values)
        if (std::isfinite(v)) {
            any = true;
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
    // Data below the axis minimum widens the range downwards whether or not the axis may grow; the
    // grow flag matters for the upper end alone.
    if (any && smallest < lo)
        lo = smallest;
    double hi;
    // The top follows the data when the axis sets no maximum, or when it may grow and a value
    // exceeds it. Otherwise the set maximum stands, and larger values are clipped while painting.
    if (!axis.max || (axis.grow && any && largest > *axis.max)) {
        const double top = any ? largest : lo + 1;
        // The span above lo is rounded up, not the top value itself. With a minimum of 0 and a
        // single value of 0 there is no span, so the range becomes 0 to 1.
        hi = top > lo ? lo + lab3d::LabMath::niceCeil(top - lo) : lo + 1;
    } else {
        hi = *axis.max;
    }
    // Written as a negation so that a NaN is caught as well as an empty or reversed range; map
    // divides by hi minus lo.
    if (!(hi > lo))
        hi = lo + 1;
    return {hi, lo};
}

int LabChartView::decimalsFor(double step) {
    if (step >= 1 || !(step > 0))
        return 0;
    // Gives as many decimals as the step's size calls for, up to four: 0.05 has a negated
    // logarithm of about 1.3 and gets two. The small subtraction keeps a step such as 0.001 from
    // gaining a decimal when its logarithm lands just above 3.
    return std::min(4, int(std::ceil(-std::log10(step) - 1e-9)));
}

QString LabChartView::tick(double value, double step) {
    return experiments::LabFormat::fixed(decimalsFor(step), value);
}

LabChartGeometry LabChartView::layout(const LabChart& chart, const QSizeF& box, bool compact) {
    LabChartGeometry g;
    QList<double> xs, ys;
    for (const auto& s : chart.series) {
        xs += s.xs;
        // Surplus y values that have no x are left out, so points that are not drawn do not
        // stretch the y range.
        ys += s.ys.mid(0, s.xs.size());
        if (!s.xs.isEmpty())
            g.empty = false;
    }
    const auto [xHi, xLo] = range(chart.x, xs);
    const auto [yHi, yLo] = range(chart.y, ys);
    g.x = {xLo, xHi};
    g.y = {yLo, yHi};
    g.xStep = lab3d::LabMath::niceStep(compact ? 4 : 6, xHi - xLo);
    g.yStep = lab3d::LabMath::niceStep(compact ? 3 : 5, yHi - yLo);
    // A box of 300 by 200 gives a plot at 40, 6 of size 252 by 170, which leaves 8 on the right
    // and 24 below for labels. The lower bound of 1 keeps the size positive in a widget that is
    // still very small.
    g.plot = QRectF(yLabelRoom, 6, std::max<qreal>(1, box.width() - yLabelRoom - 8),
                    std::max<qreal>(1, box.height() - xLabelRoom - 6));
    g.xTicks = ticksOf(xLo, xHi, g.xStep);
    g.yTicks = ticksOf(yLo, yHi, g.yStep);
    return g;
}

LabChartView::LabChartView(const LabChart& chart, qreal height, bool compact, QWidget* parent)
    : QWidget(parent)
    , m_chart(chart)
    , m_plotHeight(height)
    , m_compact(compact) {
    setObjectName(QStringLiteral("lab-chart"));
    // Qt swaps left and right alignment in a right-to-left layout. Fixing the direction keeps the
    // y labels against their axis and the titles on their sides in Arabic too.
    setLayoutDirection(Qt::LeftToRight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto style = [](const ui::AppTheme& t) {
        return t.text.labelMedium.withColor(t.scheme.onSurface);
    };
    if (!compact) {
        m_yTitle = new LabSymbolText(ui::LiveText::literal(axisTitle(chart.y)), style);
        m_yTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_yTitle->setFixedHeight(int(titleRoom));
        column->addWidget(m_yTitle);
    }
    // Reserves the area paintEvent draws in; no child widget covers it.
    column->addSpacing(int(height));
    if (!compact) {
        m_xTitle = new LabSymbolText(ui::LiveText::literal(axisTitle(chart.x)), style);
        m_xTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_xTitle->setFixedHeight(int(titleRoom));
        column->addWidget(m_xTitle);
        m_summary = new LabSymbolText(
            ui::LiveText(), [](const ui::AppTheme& t) { return t.text.bodyMedium.withSize(13); });
        column->addWidget(m_summary);
    }
    refresh();
}

// Mirrors the column built in the constructor: a full chart of height 200 is drawn from y 22 to
// 222, under the y title, and a compact one from y 0.
QRectF LabChartView::plotBox() const {
    const qreal top = m_compact ? 0 : titleRoom;
    return QRectF(0, top, width(), m_plotHeight);
}

// The plot rectangle here is relative to plotBox, not to the widget. paintEvent adds the box's
// offset itself, and other users of widget coordinates have to do the same.
LabChartGeometry LabChartView::geometry() const {
    return layout(m_chart, plotBox().size(), m_compact);
}

QString LabChartView::summaryText() const {
    return m_chart.summary ? m_chart.summary(labTrOf()) : QString();
}

void LabChartView::refresh() {
    // A compact chart has no summary label, so it gets no spoken name here and is just repainted.
    // An empty summary hides the label so that it takes no room in the column.
    if (m_summary) {
        const QString text = summaryText();
        m_summary->setText(ui::LiveText::literal(text));
        m_summary->setVisible(!text.isEmpty());
        setAccessibleName(labSpokenText(text));
    }
    update();
}

void LabChartView::resizeEvent(QResizeEvent*) {
    update();
}

void LabChartView::paintEvent(QPaintEvent*) {
    const ui::AppTheme& t = ui::themeOf(this);
    const QRectF box = plotBox();
    LabChartGeometry g = layout(m_chart, box.size(), m_compact);
    g.plot.translate(box.topLeft());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintGrid(p, g, t.scheme.outlineVariant);
    paintTickLabels(p, g, t);
    paintPlotted(p, g, m_chart, t);
    // The axes come after the series so that a curve running along the edge of the plot does not
    // cover them.
    paintAxes(p, g, t.scheme.onSurfaceVariant);
    if (!m_compact && g.empty)
        paintEmptyNote(p, g, t);
}

} // namespace orva::features::lab
