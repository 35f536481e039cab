/*
 * Computes how pages and shared elements are drawn at a given progress, from the arguments alone,
 * with no state kept between calls. The shape picked by shapeOf selects the motion in entering for
 * the upper page and in covered for the lower one.
 */
#include "ui/navigation/page_transitions.h"

#include <QEasingCurve>

#include <algorithm>

namespace orva::ui {

namespace {

qreal transitionInterval(qreal progress, qreal begin, qreal end) {
    return std::clamp((progress - begin) / (end - begin), 0.0, 1.0);
}

qreal transitionCurve(QEasingCurve::Type type, qreal progress) {
    return QEasingCurve(type).valueForProgress(std::clamp(progress, 0.0, 1.0));
}

qreal forwardSign(Qt::LayoutDirection direction) {
    return direction == Qt::RightToLeft ? -1.0 : 1.0;
}

} // namespace

TransitionShape AppPageTransitionsBuilder::shapeOf(QStringView routeName, bool fullScreenDialog) {
    // The name is tested first, so this route concludes even with fullScreenDialog set.
    if (routeName == conclusionRoute)
        return TransitionShape::conclude;
    return fullScreenDialog ? TransitionShape::takeover : TransitionShape::deeper;
}

PageTransform AppPageTransitionsBuilder::entering(TransitionShape shape,
                                                  Qt::LayoutDirection direction, qreal progress) {
    PageTransform t;
    switch (shape) {
    case TransitionShape::deeper:
        // At progress 0.5 OutCubic gives 0.875, leaving 0.06 * 0.125 = 0.0075 of the width to go.
        t.offset.setX(0.06 * forwardSign(direction) *
                      (1.0 - transitionCurve(QEasingCurve::OutCubic, progress)));
        t.opacity = transitionInterval(progress, 0.1, 1.0);
        break;
    case TransitionShape::takeover:
        t.offset.setY(0.06 * (1.0 - transitionCurve(QEasingCurve::OutCubic, progress)));
        t.opacity = transitionInterval(progress, 0.0, 1.0);
        break;
    case TransitionShape::conclude:
        // Stays invisible until progress 0.3, while the scale already grows from 0.96.
        t.opacity = transitionInterval(progress, 0.3, 1.0);
        t.scale = 0.96 + 0.04 * transitionCurve(QEasingCurve::InOutCubic, progress);
        break;
    }
    return t;
}

PageTransform AppPageTransitionsBuilder::covered(TransitionShape shape,
                                                 Qt::LayoutDirection direction, qreal progress) {
    PageTransform t;
    // Tests the covered page's own shape, not the arriving one's; other shapes stay still.
    if (shape == TransitionShape::deeper)
        t.offset.setX(-0.04 * forwardSign(direction) *
                      transitionCurve(QEasingCurve::InCubic, progress));
    return t;
}

QRectF AppPageTransitionsBuilder::flight(const QRectF& lower, const QRectF& upper, qreal progress) {
    const qreal k = transitionCurve(QEasingCurve::InOutCubic, progress);
    // Each edge moves separately, so position and size change together.
    const auto mix = [k](qreal a, qreal b) { return a + (b - a) * k; };
    return QRectF(QPointF(mix(lower.left(), upper.left()), mix(lower.top(), upper.top())),
                  QPointF(mix(lower.right(), upper.right()), mix(lower.bottom(), upper.bottom())));
}

} // namespace orva::ui
