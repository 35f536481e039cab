#pragma once
// The circular progress spinner: an arc that turns and breathes, drawn at a phase in 0..1 of
// one turn. Under reduced motion it stands still at a fixed arc.

#include <QColor>
#include <QObject>
#include <QRectF>

class QPainter;
class QVariantAnimation;

namespace orva::ui {

struct SpinnerArc {
    qreal startDegrees = 0; // Qt's convention: counter-clockwise from three o'clock
    qreal spanDegrees = 0;
};

SpinnerArc spinnerArcAt(qreal phase);
void paintSpinner(QPainter& painter, const QRectF& box, const QColor& color, qreal stroke,
                  qreal phase);

// Turns a phase for one widget while it runs; repaints the widget on each tick.
class SpinnerClock : public QObject {
    Q_OBJECT
public:
    explicit SpinnerClock(QWidget* target);
    void setRunning(bool running);
    bool isRunning() const;
    qreal phase() const { return m_phase; }

private:
    QWidget* m_target;
    QVariantAnimation* m_animation;
    qreal m_phase = 0;
};

} // namespace orva::ui
