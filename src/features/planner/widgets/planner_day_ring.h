#pragma once
// Done of total as a round-capped ring; its centre holds the counts, or a calendar icon for a
// day without tasks. Not read: the line beside it says the counts.

#include <QRectF>
#include <QWidget>

namespace orva::features::planner {

class PlannerDayRing : public QWidget {
public:
    explicit PlannerDayRing(QWidget* parent);
    void setCounts(int done, int total);
    QString centreText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCounts(QPainter& p, const QRectF& box) const;
    void paintEmpty(QPainter& p, const QRectF& box) const;

    int m_done = 0, m_total = 0;
};

} // namespace orva::features::planner
