#pragma once
// One chart of an experiment as a line chart that follows the run: the automatic ranges and
// ticks, the series and markers, painted in one pass. Full: axis titles, the empty notice and
// the spoken summary; compact: the plot alone.

#include "lab3d/experiments/kit/lab_chart.h"

#include <QList>
#include <QRectF>
#include <QWidget>

#include <utility>

namespace orva::features::lab {

class LabSymbolText;

struct LabChartTick {
    double value = 0;
    QString text;
};

struct LabChartGeometry {
    QRectF plot{}; // inside the reserved tick-label room
    experiments::LabAxisBounds x{}, y{};
    double xStep = 1, yStep = 1;
    QList<LabChartTick> xTicks, yTicks;
    bool empty = true; // no series holds a point
    QPointF map(double xv, double yv) const;
};

class LabChartView : public QWidget {
    Q_OBJECT
public:
    // `chart` belongs to the experiment and outlives the view.
    LabChartView(const experiments::LabChart& chart, qreal height, bool compact,
                 QWidget* parent = nullptr);

    // (max, min) of an axis for these samples.
    static std::pair<double, double> range(const experiments::LabAxis& axis,
                                           const QList<double>& values);
    static QString tick(double value, double step);
    static int decimalsFor(double step);
    static LabChartGeometry layout(const experiments::LabChart& chart, const QSizeF& plotBox,
                                   bool compact);

    LabChartGeometry geometry() const;
    // Reads the series again (they grow between calls).
    void refresh();
    QString summaryText() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QRectF plotBox() const;
    const experiments::LabChart& m_chart;
    qreal m_plotHeight;
    bool m_compact;
    LabSymbolText* m_yTitle = nullptr;
    LabSymbolText* m_xTitle = nullptr;
    LabSymbolText* m_summary = nullptr;
};

} // namespace orva::features::lab
