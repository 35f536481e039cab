/*
 * Lays a slim thumb over a scroll area in place of the platform's bars, which are hidden but still
 * hold the range, page and value. KitScrollBar::state() derives strip and thumb from them each
 * time, for placing, painting and hit testing alike. Paging, dragging and the wheel act on the
 * platform bar, and its valueChanged signal then moves and wakes the thumb. Hover and drag keep
 * the thumb shown; without them it holds for a while and fades.
 */
#include "ui/kit/kit_scroll_bars.h"

#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QAbstractScrollArea>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>

namespace orva::ui {

namespace {
constexpr qreal kThumbThin = 4, kThumbWide = 8, kThumbMargin = 2, kThumbMinLength = 24;

const char* kitScrollBarName(Qt::Orientation orientation) {
    return orientation == Qt::Vertical ? "orva.kitScrollBar.v" : "orva.kitScrollBar.h";
}
} // namespace

void useKitScrollBars(QAbstractScrollArea* area, Qt::Orientations orientations) {
    // The controls inside take Tab and scroll themselves into view; the frame is no stop.
    area->setFocusPolicy(Qt::NoFocus);
    // Both platform bars go, even when one orientation is asked for; the other direction then
    // shows no bar.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const Qt::Orientation o : {Qt::Vertical, Qt::Horizontal}) {
        if (!orientations.testFlag(o))
            continue;
        // The name set by the constructor marks an existing bar, so a repeated call adds no second
        // one. Looking at direct children only keeps the bars of a nested scroll area from
        // counting.
        if (!area->findChild<KitScrollBar*>(QLatin1String(kitScrollBarName(o)),
                                            Qt::FindDirectChildrenOnly))
            new KitScrollBar(area, o);
    }
}

ScrollThumbState layoutScrollThumb(const ScrollThumbInput& in, const AppTheme& theme) {
    ScrollThumbState s;
    s.color = theme.scheme.outline;
    const int range = in.maximum - in.minimum;
    // With nothing to scroll the strip stays empty, which place() takes as the sign to hide.
    if (range <= 0 || in.viewport.isEmpty())
        return s;
    const bool vertical = in.orientation == Qt::Vertical;
    const QRect& v = in.viewport;
    if (vertical) {
        // QRect::right() is the last pixel inside, hence the + 1. The strip is in the area's
        // coordinates, while the thumb below is relative to the strip.
        const int x =
            in.direction == Qt::RightToLeft ? v.left() : v.right() + 1 - KitScrollBar::strip;
        s.strip = QRect(x, v.top(), KitScrollBar::strip, v.height());
    } else {
        s.strip =
            QRect(v.left(), v.bottom() + 1 - KitScrollBar::strip, v.width(), KitScrollBar::strip);
    }
    const qreal track = (vertical ? s.strip.height() : s.strip.width()) - 2 * kThumbMargin;
    const qreal page = std::max(in.pageStep, 1);
    // The thumb takes the page's share of the content. A 200-pixel strip has a track of 196; with
    // a page of 200 and a range of 800 the thumb is 39.2 long, and at value 400 its offset is
    // 78.4. A range of 9800 would give 3.92, so the minimum of 24 applies, but never more than the
    // track.
    const qreal length = std::min(track, std::max(kThumbMinLength, track * page / (range + page)));
    qreal offset = (track - length) * (in.value - in.minimum) / range;
    if (!vertical && in.direction == Qt::RightToLeft)
        offset = track - length - offset; // sideways content starts at the right
    const qreal thickness = in.wide ? kThumbWide : kThumbThin;
    const qreal start = kThumbMargin + offset;
    if (vertical) {
        // Against the outer edge of the strip: the window's end edge.
        const qreal x = in.direction == Qt::RightToLeft
                            ? kThumbMargin
                            : KitScrollBar::strip - kThumbMargin - thickness;
        s.thumb = QRectF(x, start, thickness, length);
    } else {
        s.thumb = QRectF(start, KitScrollBar::strip - kThumbMargin - thickness, length, thickness);
    }
    return s;
}

void paintScrollThumb(QPainter& painter, const ScrollThumbState& s, qreal opacity) {
    if (s.thumb.isEmpty() || opacity <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(s.color);
    const qreal radius = std::min(s.thumb.width(), s.thumb.height()) / 2;
    painter.drawRoundedRect(s.thumb, radius, radius);
    painter.restore();
}

KitScrollBar::KitScrollBar(QAbstractScrollArea* area, Qt::Orientation orientation)
    : QWidget(area)
    , m_area(area)
    , m_orientation(orientation)
    , m_fade(new QVariantAnimation(this)) {
    setObjectName(QLatin1String(kitScrollBarName(orientation)));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The bar is a pointer aid; screen readers and the keyboard scroll the area itself.
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName({});
    // One animation for the hold and the fade: Qt times a pause that runs alone by the wall
    // clock, not by the animation clock the fade and every other animation follow.
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this] {
        // The animated value only drives the ticks; the opacity comes from the elapsed time. If
        // the hold were 600 ms and the fade 200, nothing would change until 600, and 700 would
        // give t = 0.5. A fade of no length goes straight to the end.
        const int held = m_fade->currentTime() - static_cast<int>(hold.count());
        if (held < 0)
            return;
        const int fade = m_fade->duration() - static_cast<int>(hold.count());
        const qreal t = fade > 0 ? std::min(1.0, qreal(held) / fade) : 1.0;
        setOpacity(1 - AppMotion::changeCurve().valueForProgress(t));
    });
    QScrollBar* platform = bar();
    connect(platform, &QScrollBar::rangeChanged, this, [this] { place(); });
    connect(platform, &QScrollBar::valueChanged, this, [this] {
        place();
        wake();
    });
    // The area reports hover, and the viewport reports the resizes that the strip must follow.
    area->installEventFilter(this);
    area->viewport()->installEventFilter(this);
    place();
}

QScrollBar* KitScrollBar::bar() const {
    return m_orientation == Qt::Vertical ? m_area->verticalScrollBar()
                                         : m_area->horizontalScrollBar();
}

ScrollThumbState KitScrollBar::state() const {
    const QScrollBar* b = bar();
    ScrollThumbInput in;
    in.orientation = m_orientation;
    in.viewport = m_area->viewport()->geometry();
    in.minimum = b->minimum();
    in.maximum = b->maximum();
    in.pageStep = b->pageStep();
    in.value = b->value();
    // A drag keeps the thumb wide even when the pointer slips off the strip.
    in.wide = m_onBar || m_grab.has_value();
    in.direction = m_area->layoutDirection();
    return layoutScrollThumb(in, themeOf(this));
}

void KitScrollBar::place() {
    const ScrollThumbState s = state();
    if (s.strip.isEmpty()) {
        hide();
        return;
    }
    setGeometry(s.strip);
    // Keeps the strip above the viewport, its sibling in the area.
    raise();
    show();
    update();
}

void KitScrollBar::setOpacity(qreal opacity) {
    m_opacity = opacity;
    // A faded-out bar lets clicks through to the content beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents, opacity <= 0);
    update();
}

void KitScrollBar::wake() {
    m_fade->stop();
    setOpacity(1);
    // While the pointer is over the area or a drag is on, the thumb stays; the matching leave or
    // release starts the fade.
    if (!m_areaHovered && !m_onBar && !m_grab)
        startFade();
}

void KitScrollBar::startFade() {
    // start() does nothing on a running animation, so it is stopped first to count the hold from
    // the beginning.
    m_fade->stop();
    m_fade->setDuration(
        static_cast<int>((hold + AppMotion::durationOf(AppMotion::stateChange)).count()));
    // An invisible bar must not run the fade, or it would flash up again when the hold ends.
    if (m_opacity > 0)
        m_fade->start();
}

bool KitScrollBar::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
        if (watched == m_area) {
            m_areaHovered = true;
            // A bar hidden for want of range is not woken by hover.
            if (!isHidden())
                wake();
        }
        break;
    case QEvent::Leave:
        if (watched == m_area) {
            m_areaHovered = false;
            if (!m_grab)
                startFade();
        }
        break;
    case QEvent::Resize:
    case QEvent::LayoutDirectionChange:
    case QEvent::StyleChange:
        place();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void KitScrollBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintScrollThumb(p, state(), m_opacity);
}

// Measures from the reading start, as the scroll value does. In a right-to-left strip 300 wide, x
// = 290 gives 10.
qreal KitScrollBar::along(const QPointF& p) const {
    if (m_orientation == Qt::Vertical)
        return p.y();
    return m_area->layoutDirection() == Qt::RightToLeft ? width() - p.x() : p.x();
}

void KitScrollBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const ScrollThumbState s = state();
    const bool vertical = m_orientation == Qt::Vertical;
    qreal thumbStart = vertical ? s.thumb.top() : s.thumb.left();
    const qreal thumbLength = vertical ? s.thumb.height() : s.thumb.width();
    if (!vertical && m_area->layoutDirection() == Qt::RightToLeft)
        thumbStart = width() - s.thumb.right();
    const qreal at = along(event->position());
    QScrollBar* b = bar();
    if (at >= thumbStart && at <= thumbStart + thumbLength) {
        // Remembers where in the thumb the press fell, so the thumb doesn't jump to the pointer.
        // It is set before wake(), which would otherwise be free to start the fade.
        m_grab = at - thumbStart;
        wake();
    } else {
        // A press beside the thumb moves one page towards it; setValue() keeps the result within
        // the range.
        b->setValue(b->value() + (at < thumbStart ? -b->pageStep() : b->pageStep()));
    }
    event->accept();
}

void KitScrollBar::mouseMoveEvent(QMouseEvent* event) {
    if (!m_grab)
        return;
    const ScrollThumbState s = state();
    const bool vertical = m_orientation == Qt::Vertical;
    const qreal length = vertical ? s.thumb.height() : s.thumb.width();
    // The distance the thumb can travel. It is zero when the thumb fills its track, and the return
    // below then avoids dividing by it.
    const qreal track = (vertical ? height() : width()) - 2 * kThumbMargin - length;
    QScrollBar* b = bar();
    if (track <= 0)
        return;
    // Reverses the layout's offset. With the 39.2 thumb in a 200-pixel strip the travel is 156.8;
    // a pointer at 100.4 that grabbed 20 into the thumb gives 78.4, which is value 400 of 800.
    const qreal start = std::clamp(along(event->position()) - *m_grab - kThumbMargin, 0.0, track);
    b->setValue(b->minimum() + qRound(start * (b->maximum() - b->minimum()) / track));
}

void KitScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_grab) {
        m_grab.reset();
        update();
        // The area's leave event skips the fade during a drag, so a release outside has to start
        // it.
        if (!m_areaHovered && !m_onBar)
            startFade();
    }
}

void KitScrollBar::wheelEvent(QWheelEvent* event) {
    // Handing the wheel to the platform bar keeps the strip from blocking scrolling.
    QCoreApplication::sendEvent(bar(), event);
}

void KitScrollBar::enterEvent(QEnterEvent* event) {
    m_onBar = true;
    wake();
    QWidget::enterEvent(event);
}

void KitScrollBar::leaveEvent(QEvent* event) {
    m_onBar = false;
    // Only the thumb's width changes here; the fade waits for the pointer to leave the area.
    update();
    QWidget::leaveEvent(event);
}

} // namespace orva::ui
