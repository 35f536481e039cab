#pragma once
// The tap ripple of a surface: a wash that grows from the press point until it covers the
// surface, on the shared animation clock, and goes when the press ends. Under reduced motion
// there is none.

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QRectF>

class QPainter;
class QPainterPath;
class QVariantAnimation;
class QWidget;

namespace orva::ui {

struct AppTheme;

class InkRipple : public QObject {
public:
    // Repaints `host` on every step; owned by it.
    explicit InkRipple(QWidget* host);
    void press(const QPointF& at);
    void release();
    bool active() const { return m_down; }
    QPointF center() const { return m_at; }
    // The radius over `box` at this moment; 0: none.
    qreal radiusIn(const QRectF& box) const;

    static QColor colorOf(const AppTheme& theme);

private:
    QWidget* m_host;
    QVariantAnimation* m_grow;
    QPointF m_at;
    qreal m_t = 0;
    bool m_down = false;
};

// The ripple inside `clip` (a rounded surface).
void paintInkRipple(QPainter& painter, const QPainterPath& clip, const QPointF& center,
                    qreal radius, const QColor& color);

} // namespace orva::ui
