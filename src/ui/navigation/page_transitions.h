#pragma once
// How pages move while they are pushed and popped, as pure functions of the transition's
// progress (0 = off screen, 1 = in place; a pop runs it backwards).

#include "ui/theme/app_motion.h"

#include <QPointF>
#include <QRectF>
#include <QStringView>

#include <chrono>

namespace orva::ui {

enum class TransitionShape { deeper, takeover, conclude };

// Where a page is drawn: its offset in fractions of its own width and height, its opacity,
// and its scale about its centre.
struct PageTransform {
    QPointF offset;
    qreal opacity = 1.0;
    qreal scale = 1.0;
    bool operator==(const PageTransform&) const = default;
};

struct AppPageTransitionsBuilder {
    static constexpr std::chrono::milliseconds forwardDuration = AppMotion::transition;
    static constexpr std::chrono::milliseconds popDuration{220};
    // The route that hands a finished quiz over to its result.
    static constexpr QStringView conclusionRoute = u"quiz-result";

    static TransitionShape shapeOf(QStringView routeName, bool fullScreenDialog);
    // The page that comes in on a push (and goes on a pop).
    static PageTransform entering(TransitionShape shape, Qt::LayoutDirection direction,
                                  qreal progress);
    // A page of `shape` while another page comes in over it.
    static PageTransform covered(TransitionShape shape, Qt::LayoutDirection direction,
                                 qreal progress);
    // A shared element between its rectangle on the lower page and on the upper one.
    static QRectF flight(const QRectF& lower, const QRectF& upper, qreal progress);
};

} // namespace orva::ui
