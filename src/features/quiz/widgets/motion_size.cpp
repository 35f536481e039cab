/*
 * Works with two heights: m_target, the measured height of the content, and m_shown, the height
 * all the size hints report. While an animation runs, each tick moves m_shown, asks the parent
 * layout for that height and calls place(), which gives the child its full height so that the box
 * cuts it off instead of squeezing it. A layout request from the child or a new child leads to
 * refit(), which eases or jumps; a resize goes through resizeEvent(), which jumps.
 */
#include "features/quiz/widgets/motion_size.h"

#include "ui/theme/app_motion.h"

#include <QEvent>
#include <QVariantAnimation>

namespace orva::features::quiz {

MotionSize::MotionSize(QWidget* child, std::chrono::milliseconds duration, Qt::Alignment alignment,
                       QWidget* parent)
    : QWidget(parent)
    , m_duration(duration)
    , m_alignment(alignment)
    , m_animation(new QVariantAnimation(this)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = value.toInt();
        updateGeometry();
        place();
    });
    setChild(child);
}

void MotionSize::setChild(QWidget* child) {
    if (m_child == child)
        return;
    if (m_child) {
        // The old child may be replaced from one of its own handlers, so its deletion waits for
        // the event loop; hide() takes it off the screen until then.
        m_child->removeEventFilter(this);
        m_child->deleteLater();
        m_child->hide();
    }
    m_child = child;
    if (m_child) {
        m_child->setParent(this);
        m_child->installEventFilter(this);
        m_child->show();
    }
    refit();
}

int MotionSize::targetHeight(int width) const {
    if (!m_child)
        return 0;
    return m_child->hasHeightForWidth() ? m_child->heightForWidth(width)
                                        : m_child->sizeHint().height();
}

void MotionSize::refit() {
    const int width = this->width() > 0 ? this->width() : sizeHint().width();
    const int target = targetHeight(width);
    // A new child can have the old one's height: nothing moves, yet it still has to be placed.
    if (target == m_target && !isMoving()) {
        m_shown = target;
        place();
        return;
    }
    m_target = target;
    const auto duration = ui::AppMotion::durationOf(m_duration);
    if (duration.count() == 0 || !isVisible()) {
        // Stopped first, or the next tick would overwrite the height set here.
        m_animation->stop();
        m_shown = target;
        updateGeometry();
        place();
        return;
    }
    // Asked again while moving (the holder relaid out, the content grew on its own): the
    // running move heads for the new height in the time it has left. Starting afresh on
    // every such call would begin each frame from the curve's still start, and crawl.
    if (isMoving()) {
        m_animation->setEndValue(target);
        return;
    }
    m_animation->setStartValue(m_shown);
    m_animation->setEndValue(target);
    m_animation->setDuration(static_cast<int>(duration.count()));
    m_animation->start();
}

bool MotionSize::isMoving() const {
    return m_animation->state() == QAbstractAnimation::Running;
}

QSize MotionSize::sizeHint() const {
    const int width = m_child ? m_child->sizeHint().width() : 0;
    return {width, m_shown};
}

QSize MotionSize::minimumSizeHint() const {
    return {0, m_shown};
}

int MotionSize::heightForWidth(int) const {
    return m_shown;
}

bool MotionSize::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_child && event->type() == QEvent::LayoutRequest)
        refit();
    return QWidget::eventFilter(watched, event);
}

void MotionSize::resizeEvent(QResizeEvent*) {
    const int target = targetHeight(width());
    // During a move the box is resized by the animation's own ticks, so m_shown is left to it.
    if (!isMoving() && target != m_shown) {
        m_shown = m_target = target;
        updateGeometry();
    }
    place();
}

void MotionSize::place() {
    if (!m_child)
        return;
    const int full = targetHeight(width());
    // Pinned to the bottom, content 100 high in a box of 60 starts at -40, so its last 60 pixels
    // show.
    const int top = (m_alignment & Qt::AlignBottom) ? height() - full : 0;
    m_child->setGeometry(0, top, width(), full);
}

} // namespace orva::features::quiz
