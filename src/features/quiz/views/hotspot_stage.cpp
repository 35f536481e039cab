// The hotspot view's picture stage (taps, zoom, the keyboard's cursor) and its markers.
#include "features/quiz/views/hotspot_view.h"

#include "features/quiz/widgets/quiz_view_kit.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace orva::features::quiz {

namespace {
// The key steps are shares of the picture's width or height. The wheel step is raised to the angle
// delta, so a usual notch of 120 zooms by 1.0015^120, about 1.2. The zoomed threshold sits a
// little above 1 so that a scale left near 1 by the wheel counts as not zoomed.
constexpr qreal kSpotKeyBigStep = 0.1, kSpotKeyStep = 0.01, kSpotMarkerFill = 0.6,
                kSpotMaxScale = 4, kSpotNumberSize = 11, kSpotRadius = ui::AppRadius::md,
                kSpotWheelStep = 1.0015, kSpotZoomedAbove = 1.01;

// The marker's ground: the light surface, see-through over the picture.
QColor spotMarkerFill() {
    QColor fill = ui::lightSurface();
    fill.setAlphaF(kSpotMarkerFill);
    return fill;
}
} // namespace

// --- the stage ----------------------------------------------------------------------------

HotspotStage::HotspotStage(HotspotView* view)
    : QWidget(view)
    , m_view(view)
    , m_tapTimer(new QTimer(this)) {
    setLayoutDirection(Qt::LeftToRight);
    setCursor(Qt::CrossCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_tapTimer->setSingleShot(true);
    // A click waits out the double click it may be the start of. The keyboard's cursor goes
    // on from where the pointer placed.
    connect(m_tapTimer, &QTimer::timeout, this, [this] {
        // The pending tap is in unzoomed stage pixels, so dividing by the stage's size gives
        // shares: 150 on a width of 600 is 0.25. The guard keeps a stage without a size from
        // dividing by zero.
        if (width() > 0 && height() > 0) {
            m_view->m_cursor = QPointF(std::clamp(m_pendingTap.x() / width(), 0.0, 1.0),
                                       std::clamp(m_pendingTap.y() / height(), 0.0, 1.0));
            m_view->placeMarkers();
            m_view->describeCursor();
        }
        m_view->onTap(m_pendingTap, boxSize());
    });
}

int HotspotStage::heightForWidth(int width) const {
    return int(std::round(width / hotspotAspect(m_view->args().question.media)));
}

// The hint follows the current width, with one marker's width as the floor so that a stage not yet
// laid out still asks for some room.
QSize HotspotStage::sizeHint() const {
    const int w = std::max(width(), kSpotMarker);
    return {w, heightForWidth(w)};
}

QRectF HotspotStage::boxRect() const {
    return m_view->transform().mapRect(QRectF(QPointF(0, 0), boxSize()));
}

// Undoes zoom and pan, so taps are compared and stored in the same coordinates at every scale. The
// scales set in the view run from 1 to 4, so the inverse exists.
QPointF HotspotStage::toBox(QPointF stagePoint) const {
    return m_view->transform().inverted().map(stagePoint);
}

void HotspotStage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::themeOf(this).tokens->softFill);
    p.drawRoundedRect(QRectF(rect()), kSpotRadius, kSpotRadius);
}

void HotspotStage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kSpotRadius, kSpotRadius);
    // The mask also cuts the child widgets, so a zoomed picture stays inside the rounded corners
    // that paintEvent draws.
    setMask(QRegion(clip.toFillPolygon().toPolygon()));
    // Markers are kept as shares of the stage's size, so their pixel positions change with it.
    m_view->placeMarkers();
}

void HotspotStage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragFrom = event->position();
        m_dragged = false;
        m_doubled = false;
    }
}

// Drags pan while zoomed in. The start distance is checked until the drag begins; after that each
// move pans by the distance since the last one, as m_dragFrom moves along.
void HotspotStage::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragFrom || !m_view->zoomed())
        return;
    const QPointF delta = event->position() - *m_dragFrom;
    if (!m_dragged && delta.manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragged = true;
    m_dragFrom = event->position();
    const QTransform& t = m_view->transform();
    const qreal s = t.m11();
    // The offset stays between width - s * width and 0, so the picture covers the stage: at 400
    // wide and scale 2.5 that is -600 to 0.
    const qreal dx = std::clamp(t.dx() + delta.x(), width() - s * width(), 0.0);
    const qreal dy = std::clamp(t.dy() + delta.y(), height() - s * height(), 0.0);
    m_view->setTransform(QTransform(s, 0, 0, s, dx, dy));
}

void HotspotStage::mouseReleaseEvent(QMouseEvent* event) {
    // Read before the resets below, which clear what it depends on. A press that panned or became
    // a double click is no tap.
    const bool tap = m_dragFrom && !m_dragged && !m_doubled;
    m_dragFrom.reset();
    m_doubled = false;
    if (event->button() != Qt::LeftButton || !tap)
        return;
    // Mapped at release, so a zoom or pan while the timer runs does not move the point.
    m_pendingTap = toBox(event->position());
    m_tapTimer->start(QApplication::doubleClickInterval());
}

void HotspotStage::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The first release has already started the timer. Stopping it drops that tap, and m_doubled
    // keeps the second release from starting it again.
    m_tapTimer->stop();
    m_doubled = true;
    m_view->toggleZoom(toBox(event->position()));
}

void HotspotStage::wheelEvent(QWheelEvent* event) {
    const QTransform& t = m_view->transform();
    const qreal s = t.m11();
    const qreal next =
        std::clamp(s * std::pow(kSpotWheelStep, event->angleDelta().y()), 1.0, kSpotMaxScale);
    const QPointF anchor = event->position();
    const QPointF under = toBox(anchor);
    // Keeps the picture point under the pointer in place: from scale 1 to 2 with the pointer at
    // 200, the offset is 200 - 2 * 200 = -200. Near the edges the clamp wins and the point may
    // shift.
    const qreal dx = std::clamp(anchor.x() - next * under.x(), width() - next * width(), 0.0);
    const qreal dy = std::clamp(anchor.y() - next * under.y(), height() - next * height(), 0.0);
    m_view->setTransform(QTransform(next, 0, 0, next, dx, dy));
    // setTransform leaves the flag alone, so it is set here; dragging and the double click both go
    // by it.
    m_view->m_zoomed = next > kSpotZoomedAbove;
    event->accept();
}

void HotspotStage::keyPressEvent(QKeyEvent* event) {
    const qreal step = event->modifiers() & Qt::ShiftModifier ? kSpotKeyBigStep : kSpotKeyStep;
    QPointF move;
    bool place = false;
    switch (event->key()) {
    case Qt::Key_Left:
        move = {-step, 0};
        break;
    case Qt::Key_Right:
        move = {step, 0};
        break;
    case Qt::Key_Up:
        move = {0, -step};
        break;
    case Qt::Key_Down:
        move = {0, step};
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        place = true;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Once locked, the arrows and Enter go to the base class, which ignores them, so a parent
    // widget can still use them.
    if (m_view->args().locked) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // The first key after a click also brings the cursor into view.
    setKeyboard(true);
    if (!place)
        m_view->moveCursor(move.x(), move.y());
    else if (!event->isAutoRepeat()) // a held key would place and remove in turn
        m_view->placeAtCursor();
}

void HotspotStage::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // A click shows no cursor until a key is pressed; the window coming back keeps the state.
    if (event->reason() == Qt::MouseFocusReason)
        setKeyboard(false);
    else if (event->reason() != Qt::ActiveWindowFocusReason &&
             event->reason() != Qt::PopupFocusReason)
        setKeyboard(true);
    // setKeyboard returns early when the flag keeps its value, so the cursor's visibility is
    // refreshed here in any case.
    m_view->placeMarkers();
}

void HotspotStage::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // The flag outlives a switch of window or a popup, matching focusInEvent, which leaves it as
    // it was on the way back.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        m_keyboard = false;
    m_view->placeMarkers();
}

void HotspotStage::setKeyboard(bool keyboard) {
    if (m_keyboard == keyboard)
        return;
    m_keyboard = keyboard;
    m_view->placeMarkers();
}

// --- marker -------------------------------------------------------------------------------

HotspotMarker::HotspotMarker(std::optional<bool> mark, std::optional<int> number, QWidget* parent)
    : QWidget(parent)
    , m_mark(mark)
    , m_number(number) {
    // Clicks pass through to the stage, where onTap finds the marker by distance and removes it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(kSpotMarker, kSpotMarker);
}

QColor HotspotMarker::color() const {
    const ui::AppTheme& theme = ui::themeOf(this);
    // Without a mark the marker keeps the primary colour; a mark turns it to the right or wrong
    // colour.
    if (m_mark)
        return *m_mark ? quizRight(theme) : quizWrong();
    return theme.scheme.primary;
}

void HotspotMarker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = color();
    p.setBrush(spotMarkerFill());
    p.setPen(QPen(ink, kSpotRing));
    // A pen is centred on its path, so the ellipse is inset by half the ring's width to keep the
    // ring from being cut at the widget's edge.
    p.drawEllipse(
        QRectF(rect()).adjusted(kSpotRing / 2, kSpotRing / 2, -kSpotRing / 2, -kSpotRing / 2));
    if (!m_number)
        return;
    p.setFont(ui::themeOf(this).text.labelSmall.withSize(kSpotNumberSize).withWeight(800).toFont());
    p.setPen(ink);
    p.drawText(rect(), Qt::AlignCenter, QString::number(*m_number));
}

} // namespace orva::features::quiz
