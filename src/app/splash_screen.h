#pragma once
// The splash: the brand mark, the wordmark and the tagline on a fixed light background, over
// an indeterminate progress rail. Shown while the configuration or the sign-in state loads.

#include "ui/text/text_layout.h"
#include "ui/theme/decoration.h"

#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace orva::ui {
struct AppTheme;
}

namespace orva::app {

// The rail at animation value t in 0..1, or still (none) under reduced motion.
struct RailState {
    QRectF track;
    qreal radius = 3;
    QColor trackColor;
    std::optional<QRectF> segment; // none when nothing of it is inside the track
    ui::GradientOptions gradient;
};

RailState layoutRail(const QSizeF& size, std::optional<qreal> t, Qt::LayoutDirection direction);
void paintRail(QPainter& painter, const RailState& state);

class SplashRail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 206, kHeight = 6, kPeriodMs = 1400;
    explicit SplashRail(QWidget* parent = nullptr);
    // Reads reduced motion again: stops, or starts unless already running.
    void refreshMotion();
    bool isAnimating() const;
    RailState state() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QVariantAnimation* m_animation;
    bool m_reduced = false;
};

struct SplashState {
    qreal scale = 1; // the column, scaled down to fit
    QPointF origin;  // of the unscaled column
    QRectF mark;     // in column coordinates
    ui::TextBox wordmark, tagline;
    QPointF wordmarkOrigin, taglineOrigin;
    QRectF rail;
};

SplashState layoutSplash(const QSizeF& size, const QMargins& insets, Qt::LayoutDirection direction,
                         const ui::AppTheme& theme);

class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);
    SplashRail* rail() const { return m_rail; }
    SplashState state() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    SplashRail* m_rail;
};

} // namespace orva::app
