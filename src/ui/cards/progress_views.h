#pragma once
// The ring with its percentage and the thin bar with an optional caption and percentage,
// both in a hue on the soft brand track, both filling from empty when first shown.

#include "ui/kit/progress_track.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_hues.h"

#include "ui/widgets/live_change.h"

#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace orva::ui {

struct AppTheme;

// --- Ring ---------------------------------------------------------------------------------

// diameter / 11 within 3..10.
qreal ringStrokeWidth(qreal diameter);
// 0..100, not-a-number as 0.
double clampPercent(double percent);
// The nearest integer, halves away from zero, then "%".
QString percentLabel(double percent);

struct ProgressRingState {
    QRectF ring{}; // the ellipse the stroke runs along
    qreal stroke = 3;
    double fraction = 0; // of the full turn, clockwise from the top
    QColor progress{}, track{};
    TextBox text{};
    QPointF textAt{};
    qreal textScale = 1; // below 1 when the text is wider than the inner box
};

ProgressRingState layoutProgressRing(double shownPercent, qreal diameter, const AppHue& hue,
                                     const AppTheme& theme);
void paintProgressRing(QPainter& painter, const ProgressRingState& state);

class ProgressRing : public QWidget {
    Q_OBJECT
public:
    ProgressRing(double percent, AppHue hue, qreal diameter = 60, bool animate = true,
                 std::optional<QString> semanticLabel = std::nullopt, QWidget* parent = nullptr);
    void setPercent(double percent);
    double shown() const { return m_shown; }
    ProgressRingState state() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_fillPending;
    double m_target;
    double m_shown;
    AppHue m_hue{};
    qreal m_diameter;
    QVariantAnimation* m_tween;
};

// --- Thin bar -----------------------------------------------------------------------------

struct ThinProgressInput {
    double fraction = 0;
    AppHue hue{};
    std::optional<LiveText> label{};
    bool showPercent = false;
    qreal height = 6;
};

struct ThinProgressState {
    QSizeF size{};
    std::optional<TextBox> label{}, percent{};
    QPointF labelAt{}, percentAt{};
    ProgressBarState bar{}; // placed at barTop
    qreal barTop = 0;
};

// `texts`: where the widget keeps its label and figure laid out; none lays them out afresh.
ThinProgressState layoutThinProgress(qreal width, const ThinProgressInput& input,
                                     double shownFraction, Qt::LayoutDirection direction,
                                     const AppTheme& theme, TextLayoutCache* texts = nullptr);
void paintThinProgress(QPainter& painter, const ThinProgressState& state);

class ThinProgress : public QWidget {
    Q_OBJECT
public:
    explicit ThinProgress(ThinProgressInput input, bool animate = true, QWidget* parent = nullptr);
    // 0 for not-a-number, else within 0..1.
    static double clampValue(double x);
    static QString percentText(double x);

    void setFraction(double fraction);
    double shown() const { return m_shown; }
    ThinProgressState state() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_fillPending;
    ThinProgressInput m_input;
    double m_shown;
    QVariantAnimation* m_tween;
    // The label and the figure stay the same while the bar fills.
    mutable TextLayoutCache m_texts;
};

} // namespace orva::ui
