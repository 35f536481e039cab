#pragma once
// Progress shown as bars: AppProgressBar (one rounded bar) and SegmentedTrack (one short bar a
// segment, or one AppProgressBar from 13 segments on). Both tween to a new value.

#include <QColor>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace orva::ui {

// value clamped to 0..1, not-a-number as 0.
double progressFractionOf(double value);

struct SegmentPlan {
    bool singleBar = false;
    double average = 0;      // when singleBar
    QList<double> fractions; // otherwise, one a segment
};

// Empty: three empty segments; up to 12 one a value; 13 and more: one bar at the average of
// the clamped values.
SegmentPlan planSegments(const QList<double>& values);

struct SegmentedTrackState {
    QList<QRectF> tracks, fills;
    QList<QColor> fillColors;
    QColor trackColor;
    qreal radius = 0;
};

SegmentedTrackState layoutSegmentedTrack(const QSizeF& size, const QList<double>& shown,
                                         const QColor& color, const QColor& trackColor,
                                         const QList<QColor>& colors, qreal gap,
                                         Qt::LayoutDirection direction);
void paintSegmentedTrack(QPainter& painter, const SegmentedTrackState& state);

struct ProgressBarState {
    QRectF track, fill;
    QColor trackColor, fillColor;
    qreal radius = 0;
};

ProgressBarState layoutProgressBar(const QSizeF& size, double shown, const QColor& color,
                                   const QColor& trackColor, Qt::LayoutDirection direction);
void paintProgressBar(QPainter& painter, const ProgressBarState& state);

class AppProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit AppProgressBar(qreal height = 6, QWidget* parent = nullptr);
    void setValue(double value);
    void setAnimate(bool animate) { m_animate = animate; }
    void setColor(std::optional<QColor> color);
    void setTrackColor(std::optional<QColor> color);
    double shown() const { return m_shown; }
    ProgressBarState state() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* m_tween;
    double m_shown = 0;
    std::optional<QColor> m_color, m_trackColor;
    bool m_animate = true;
};

class SegmentedTrack : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedTrack(QWidget* parent = nullptr);
    void setValues(const QList<double>& values);
    void setColors(QColor color, QColor trackColor, QList<QColor> perSegment = {});
    void setAnimate(bool animate) { m_animate = animate; }
    const SegmentPlan& plan() const { return m_plan; }
    const QList<double>& shown() const { return m_shown; }
    AppProgressBar* bar() const { return m_bar; }
    SegmentedTrackState state() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SegmentPlan m_plan;
    QList<double> m_from, m_shown;
    QColor m_color, m_trackColor;
    QList<QColor> m_colors;
    QVariantAnimation* m_tween;
    AppProgressBar* m_bar = nullptr;
    bool m_animate = true;
};

} // namespace orva::ui
