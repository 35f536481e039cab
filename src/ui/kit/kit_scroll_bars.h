#pragma once
// The kit's scroll bars: a thin rounded thumb in the theme's outline colour, without arrow
// buttons, laid over the content (so the content keeps its width) on the end edge of the
// reading direction, and along the bottom for sideways scrolling. A bar shows while its area
// scrolls or the pointer is over the area, then fades.

#include <QWidget>

#include <chrono>
#include <optional>

class QAbstractScrollArea;
class QScrollBar;
class QVariantAnimation;

namespace orva::ui {

struct AppTheme;

// Turns the platform bars of `area` off and lays kit bars over it for the orientations that
// scroll; a second call does nothing. The area is no Tab stop: the controls in it are.
void useKitScrollBars(QAbstractScrollArea* area, Qt::Orientations orientations = Qt::Vertical);

struct ScrollThumbInput {
    Qt::Orientation orientation = Qt::Vertical;
    QRect viewport; // in the area's coordinates
    int minimum = 0, maximum = 0, pageStep = 0, value = 0;
    bool wide = false; // the pointer is on the bar or drags it
    Qt::LayoutDirection direction = Qt::LeftToRight;
};

struct ScrollThumbState {
    QRect strip;  // the bar's area, in the area's coordinates; empty: nothing to scroll
    QRectF thumb; // in the strip's coordinates
    QColor color;
};

ScrollThumbState layoutScrollThumb(const ScrollThumbInput& input, const AppTheme& theme);
void paintScrollThumb(QPainter& painter, const ScrollThumbState& state, qreal opacity);

class KitScrollBar : public QWidget {
    Q_OBJECT
public:
    // The strip a bar takes across its edge: the room a caller leaves under sideways content.
    static constexpr int strip = 10;
    // How long a bar stays after the last scroll before it fades.
    static constexpr std::chrono::milliseconds hold{900};

    KitScrollBar(QAbstractScrollArea* area, Qt::Orientation orientation);
    Qt::Orientation orientation() const { return m_orientation; }
    QScrollBar* bar() const;
    qreal opacity() const { return m_opacity; }
    ScrollThumbState state() const;
    // Shows the bar now and fades it after the hold unless the pointer stays over the area.
    void wake();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void place();
    void setOpacity(qreal opacity);
    void startFade();
    qreal along(const QPointF& p) const;

    QAbstractScrollArea* m_area;
    Qt::Orientation m_orientation;
    QVariantAnimation* m_fade; // the hold, then the fade
    qreal m_opacity = 0;
    bool m_areaHovered = false, m_onBar = false;
    std::optional<qreal> m_grab; // where on the thumb a drag holds it
};

} // namespace orva::ui
