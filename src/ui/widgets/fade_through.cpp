/*
 * Swaps one child view for another by fading the old one out, then fading and growing the new one
 * in. setView() takes a picture of both views and gives them to a layer on top, the animation
 * drives the layer's progress from 0 to 1, and finish() drops the layer and the old view. Without
 * animation setView() goes straight to finish(), so both ways end in the same state. The switcher
 * has no layout: it sizes its children itself and takes its size hints from the current view.
 */
#include "ui/widgets/fade_through.h"

#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/theme_lookup.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace orva::ui {

namespace {
// The share of the switch in which the outgoing view fades out.
constexpr qreal kFadeOutShare = 0.35;
constexpr qreal kIncomingStartScale = 0.92;
} // namespace

// The fades do not overlap: at 0.35 the outgoing view is gone and the incoming one still at
// opacity 0. At 0.675 the second part is half done, which OutCubic turns into 0.875, so the
// incoming view has opacity 0.875 and scale 0.99.
FadeThroughFrame fadeThroughAt(qreal t) {
    t = std::clamp(t, 0.0, 1.0);
    FadeThroughFrame f;
    f.outgoingOpacity =
        1 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::min(t / kFadeOutShare, 1.0));
    const qreal in = std::max(0.0, (t - kFadeOutShare) / (1 - kFadeOutShare));
    const qreal eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(in);
    f.incomingOpacity = eased;
    f.incomingScale = kIncomingStartScale + (1 - kIncomingStartScale) * eased;
    if (t >= 1)
        f.outgoingOpacity = 0;
    return f;
}

void paintFadeThrough(QPainter& painter, const QRectF& area, const QColor& ground,
                      const QPixmap& outgoing, const QPixmap& incoming,
                      const FadeThroughFrame& frame) {
    // In bands: Qt's raster engine hands every fill taller than about 96 lines to its thread
    // pool, and at a page's size waking the threads costs more than the drawing itself.
    constexpr qreal kBand = 64;
    // An area 150 high is drawn in bands of 64, 64 and 22. Save and restore around each band keep
    // its clip, opacity and scaling from reaching the next one's ground fill.
    for (qreal top = area.top(); top < area.bottom(); top += kBand) {
        painter.save();
        painter.setClipRect(
            QRectF(area.left(), top, area.width(), std::min(kBand, area.bottom() - top)));
        painter.fillRect(area, ground);
        if (frame.outgoingOpacity > 0 && !outgoing.isNull()) {
            painter.setOpacity(frame.outgoingOpacity);
            painter.drawPixmap(area.topLeft(), outgoing);
        }
        if (frame.incomingOpacity > 0 && !incoming.isNull()) {
            painter.setOpacity(frame.incomingOpacity);
            // At full scale the transform and the smooth filtering are skipped, and the picture is
            // copied as it is.
            if (frame.incomingScale != 1) {
                const QPointF centre = area.center();
                painter.translate(centre);
                painter.scale(frame.incomingScale, frame.incomingScale);
                painter.translate(-centre);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
            }
            painter.drawPixmap(area.topLeft(), incoming);
        }
        painter.restore();
    }
}

FadeThroughLayer::FadeThroughLayer(QWidget* parent)
    : QWidget(parent) {
    // Qt does not clear the background for an opaque widget, so the paint code must cover the
    // whole rectangle; the ground fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void FadeThroughLayer::begin(QPixmap outgoing, QPixmap incoming) {
    m_outgoing = std::move(outgoing);
    m_incoming = std::move(incoming);
    m_progress = 0;
    setGeometry(parentWidget()->rect());
    show();
    // A view parented after the layer was made stacks above it, so the layer is raised at each
    // switch.
    raise();
    update();
}

void FadeThroughLayer::setProgress(qreal t) {
    if (t == m_progress)
        return;
    m_progress = t;
    update();
}

void FadeThroughLayer::end() {
    hide();
    m_outgoing = m_incoming = QPixmap();
}

void FadeThroughLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFadeThrough(painter, rect(), themeOf(this).colors.page, m_outgoing, m_incoming,
                     fadeThroughAt(m_progress));
}

FadeThroughSwitcher::FadeThroughSwitcher(QWidget* parent)
    : QWidget(parent)
    , m_layer(new FadeThroughLayer(this))
    , m_animation(new QVariantAnimation(this)) {
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { m_layer->setProgress(v.toReal()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] { finish(); });
}

FadeThroughSwitcher::~FadeThroughSwitcher() = default;

bool FadeThroughSwitcher::isSwitching() const {
    return m_outgoing != nullptr;
}

// The switcher becomes the view's parent and deletes it once it is replaced, so a caller must not
// keep using a replaced view. Null is allowed and leaves the switcher empty.
void FadeThroughSwitcher::setView(QWidget* view, bool animate) {
    if (view == m_current)
        return;
    // Stopping early does not emit finished(), so finish() has not run and the earlier outgoing
    // view must be disposed of here.
    m_animation->stop();
    // A switch during a switch: the view that was fading out goes at once.
    delete m_outgoing;
    m_outgoing = m_current;
    m_current = view;
    if (view) {
        view->setParent(this);
        view->setGeometry(rect());
        view->show();
    }
    if (m_outgoing) {
        m_outgoing->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_outgoing->setFocusPolicy(Qt::NoFocus);
    }
    // The size hints now come from the new view, so the parent layout has to ask again.
    updateGeometry();
    if (!animate || !m_outgoing || !view || AppMotion::reducedOf()) {
        finish();
        return;
    }
    // The pictures stand for both views until the switch ends; the outgoing one is no longer
    // needed beneath.
    m_layer->begin(m_outgoing->grab(), view->grab());
    m_outgoing->hide();
    // Started after both pictures are taken: grab() needs the new view at its final geometry, set
    // above.
    AppMotion::start(*m_animation, AppMotion::transition);
}

void FadeThroughSwitcher::finish() {
    m_layer->end();
    if (m_outgoing) {
        m_outgoing->hide();
        // Deletion waits for the event loop, so a view whose own handler asked for the switch is
        // not destroyed during that call. The pointer is cleared at once, which makes
        // isSwitching() false.
        m_outgoing->deleteLater();
        m_outgoing = nullptr;
    }
}

bool FadeThroughSwitcher::event(QEvent* event) {
    // Without a layout of its own, a view's new size hint stops here unless passed on.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

// The current view is resized during a switch too, so it is already in place when the layer hides.
void FadeThroughSwitcher::resizeEvent(QResizeEvent*) {
    if (m_current)
        m_current->setGeometry(rect());
    if (m_outgoing)
        m_outgoing->setGeometry(rect());
    m_layer->setGeometry(rect());
}

QSize FadeThroughSwitcher::sizeHint() const {
    return m_current ? m_current->sizeHint() : QSize(0, 0);
}

QSize FadeThroughSwitcher::minimumSizeHint() const {
    return m_current ? m_current->minimumSizeHint() : QSize(0, 0);
}

bool FadeThroughSwitcher::hasHeightForWidth() const {
    return m_current && m_current->hasHeightForWidth();
}

int FadeThroughSwitcher::heightForWidth(int width) const {
    return m_current ? m_current->heightForWidth(width) : 0;
}

} // namespace orva::ui
