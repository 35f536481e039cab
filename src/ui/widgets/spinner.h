#pragma once
// The circular progress spinner: an arc that turns and breathes, drawn at a phase in 0..1 of
// one turn. Under reduced motion it stands still at a fixed arc.

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QWidget>

#include <functional>

class QPainter;
class QVariantAnimation;

namespace orva::ui {

struct AppTheme;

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

// A spinner on its own, `side` across, in a colour read from the theme at each paint.
class SpinnerView : public QWidget {
    Q_OBJECT
public:
    SpinnerView(int side, std::function<QColor(const AppTheme&)> color, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<QColor(const AppTheme&)> m_color;
    SpinnerClock* m_clock;
};

} // namespace orva::ui
