/*
 * Shows or hides a child by growing and shrinking the height that this box asks of its parent
 * layout. setOpen() runs a factor between 0 and 1, and each step goes through setFactor(), which
 * makes the layout ask again and places the child anew. The child is shown before an opening
 * starts and hidden once a closing has ended.
 */
#include "ui/widgets/size_reveal.h"

#include "ui/theme/app_motion.h"

#include <QEvent>
#include <QSignalBlocker>
#include <QVariantAnimation>

#include <cmath>

namespace orva::ui {

SizeReveal::SizeReveal(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
    , m_animation(new QVariantAnimation(this))
    , m_duration(AppMotion::stateChange) {
    child->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_animation->setEasingCurve(AppMotion::changeCurve());
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setFactor(v.toReal()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (!m_open)
            m_child->hide();
    });
    // Hidden explicitly, so that showing this box does not bring the closed child along.
    child->hide();
    setFactor(0);
}

void SizeReveal::setOpen(bool open, bool animate) {
    // A repeated call during a change is let through and restarts it from the present factor with
    // the duration now asked for.
    if (open == m_open && m_animation->state() != QAbstractAnimation::Running)
        return;
    m_open = open;
    if (open)
        m_child->show();
    m_animation->stop();
    {
        // New end points can make the animation recompute its value and emit it; unblocked, that
        // would make the height jump before the start.
        const QSignalBlocker quiet(m_animation);
        m_animation->setStartValue(m_factor);
        m_animation->setEndValue(open ? 1.0 : 0.0);
    }
    const auto full = animate ? m_duration : std::chrono::milliseconds(0);
    AppMotion::start(*m_animation, full);
}

int SizeReveal::childHeight(int width) const {
    return m_child->hasHeightForWidth() ? m_child->heightForWidth(width)
                                        : m_child->sizeHint().height();
}

int SizeReveal::heightForWidth(int width) const {
    // Rounded up: a child of 45 px at factor 0.5 gets 23 px, while factor 0 still gives exactly 0.
    return static_cast<int>(std::ceil(childHeight(width) * m_factor));
}

QSize SizeReveal::sizeHint() const {
    const QSize child = m_child->sizeHint();
    return {child.width(), static_cast<int>(std::ceil(child.height() * m_factor))};
}

QSize SizeReveal::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void SizeReveal::setFactor(qreal f) {
    m_factor = f;
    updateGeometry();
    resizeEvent(nullptr);
}

bool SizeReveal::event(QEvent* event) {
    // The child's height changed (another language or font): this box follows.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        resizeEvent(nullptr);
    }
    return QWidget::event(event);
}

void SizeReveal::resizeEvent(QResizeEvent*) {
    // The child keeps its full height and is cut by this box, top first.
    m_child->setGeometry(0, 0, width(), childHeight(width()));
}

} // namespace orva::ui
