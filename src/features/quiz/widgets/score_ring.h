#pragma once
// The result's score gauge: a full track and, over it, an arc as long as the score that starts
// at twelve o'clock and runs clockwise in every reading direction, green when passed and red
// otherwise, filling on the animation clock when first shown.

#include <QColor>

#include <QPointer>
#include <QWidget>
#include <chrono>

class QPainter;
class QVariantAnimation;

namespace orva::ui {
struct AppTheme;
}

namespace orva::features::quiz {

struct RingPainter {
    qreal value = 0; // the fraction to fill; 0 or less (or not a number) draws the track only
    qreal strokeWidth = 14;
    QColor trackColor;
    QColor progressColor;

    void paint(QPainter& painter, const QSizeF& size) const;
    bool shouldRepaint(const RingPainter& previous) const;
};

// 0..1; not a number counts as 0.
double clampRingValue(double value);

class ScoreRing : public QWidget {
public:
    static constexpr std::chrono::milliseconds fillDuration{900};

    // Takes `child` and keeps it centred.
    ScoreRing(double value, bool passed, QWidget* child, qreal size, qreal strokeWidth,
              QWidget* parent = nullptr);
    // Animates from the fraction shown now to the new one.
    void setValue(double value);
    double value() const { return m_target; }
    bool passed() const { return m_passed; }
    // The fraction drawn now.
    double shownFraction() const { return m_shown; }
    RingPainter painterFor(const ui::AppTheme& theme) const;
    QWidget* child() const { return m_child; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void animateTo(double target);
    void setShown(double fraction);

    double m_target;
    bool m_passed;
    QWidget* m_child;
    qreal m_size;
    qreal m_strokeWidth;
    double m_shown = 0;
    bool m_started = false;
    QVariantAnimation* m_fill;
};

} // namespace orva::features::quiz
