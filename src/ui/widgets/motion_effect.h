#pragma once
// A graphics effect that draws its widget faded, scaled about its centre and shifted by a
// fraction of its own height: the one drawing of every opacity, scale and rise animation of a
// part of a page (whole pages switch through pictures, see fade_through.h). Its owner removes
// it once at rest.

#include <QGraphicsEffect>

namespace orva::ui {

class MotionEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit MotionEffect(QObject* parent = nullptr);
    qreal opacity() const { return m_opacity; }
    qreal scale() const { return m_scale; }
    qreal rise() const { return m_rise; }
    void setOpacity(qreal opacity);
    void setScale(qreal scale);
    // Downwards, in fractions of the widget's height.
    void setRise(qreal fraction);
    bool isIdentity() const { return m_opacity >= 1 && m_scale == 1 && m_rise == 0; }

    // The effect of `widget`, created on first use (replacing none: a widget has one effect).
    static MotionEffect* on(QWidget* widget);

protected:
    void draw(QPainter* painter) override;

private:
    qreal m_opacity = 1, m_scale = 1, m_rise = 0;
};

} // namespace orva::ui
