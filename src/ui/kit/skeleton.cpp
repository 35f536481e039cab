/*
 * Draws loading placeholders and moves a highlight band across them with a graphics effect. A
 * ShimmerEffect animates a phase from 0 to 1, and each repaint turns that phase into a gradient
 * blended over the target's own picture. A Skeleton puts one effect on its child, while a box with
 * no shimmering Skeleton above it takes its own, so settle() has to run again when a box's place
 * in the widget tree changes. While reduced motion is on, no new effect is created.
 */
#include "ui/kit/skeleton.h"

#include "l10n/tr.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/brand_palette.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace orva::ui {

namespace {
constexpr int kShimmerSweepMs = 1400;
constexpr qreal kShimmerBandShare = 0.35; // of the width
} // namespace

QColor skeletonGroundColor(const AppTheme& theme) {
    return theme.isDark() ? AppPalette::current().surfaceAltDark : AppPalette::current().brand100;
}

ShimmerState shimmerAt(qreal phase, qreal width, Qt::LayoutDirection direction,
                       const AppTheme& theme) {
    ShimmerState s;
    s.base = skeletonGroundColor(theme);
    s.highlight = theme.isDark() ? AppPalette::current().surfaceDark : QColor(Qt::white);
    s.bandHalfWidth = width * kShimmerBandShare / 2;
    // From one band-width outside the start edge to one outside the end edge.
    const qreal travel = width + 4 * s.bandHalfWidth;
    // For a width of 200 the half width is 35 and the travel 340, so the centre goes from -70
    // through 100 to 270. At both ends the band, at -105..-35 and 235..305, is wholly outside, so
    // the jump back at the end of a loop is not seen. Right to left mirrors this, starting at 270.
    const qreal fromStart = -2 * s.bandHalfWidth + phase * travel;
    s.bandCentre = direction == Qt::RightToLeft ? width - fromStart : fromStart;
    return s;
}

ShimmerEffect::ShimmerEffect(QWidget* target)
    : QGraphicsEffect(target)
    , m_target(target)
    , m_sweep(new QVariantAnimation(this)) {
    m_sweep->setStartValue(0.0);
    m_sweep->setEndValue(1.0);
    m_sweep->setDuration(kShimmerSweepMs);
    m_sweep->setLoopCount(-1);
    connect(m_sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_phase = v.toReal();
        update();
    });
    // The target takes ownership of the effect, and Qt deletes an effect that was set on it
    // before. This is why callers can create one with new and keep no pointer.
    target->setGraphicsEffect(this);
    // Sweeps only while shown: a hidden placeholder (a page kept under another, a list that
    // has loaded) would otherwise wake the app every frame for nothing.
    target->installEventFilter(this);
    if (target->isVisible())
        m_sweep->start();
}

// Hiding pauses the sweep instead of stopping it, so the band goes on from the same phase when
// shown again. The stopped case is a target that was still hidden at construction. Events are only
// observed here and passed on to the base class.
bool ShimmerEffect::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_target) {
        if (event->type() == QEvent::Show && m_sweep->state() == QAbstractAnimation::Stopped)
            m_sweep->start();
        else if (event->type() == QEvent::Show && m_sweep->state() == QAbstractAnimation::Paused)
            m_sweep->resume();
        else if (event->type() == QEvent::Hide && m_sweep->state() == QAbstractAnimation::Running)
            m_sweep->pause();
    }
    return QGraphicsEffect::eventFilter(watched, event);
}

bool ShimmerEffect::isRunning() const {
    return m_sweep->state() == QAbstractAnimation::Running;
}

void ShimmerEffect::draw(QPainter* painter) {
    QPoint offset;
    // NoPad asks for the picture without an added border, so its width is the one the band is
    // computed for.
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
    if (source.isNull())
        return;
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal dpr = source.devicePixelRatio();
    // The image counts device pixels, while the band is computed in logical ones: 400 pixels at a
    // ratio of 2 give a width of 200.
    const qreal width = image.width() / dpr;
    const ShimmerState s =
        shimmerAt(m_phase, width, m_target->layoutDirection(), themeOf(m_target));
    // Beyond its end stops a linear gradient continues the end colours, so everything outside the
    // band is filled with the base colour.
    QLinearGradient g(s.bandCentre - s.bandHalfWidth, 0, s.bandCentre + s.bandHalfWidth, 0);
    g.setColorAt(0, s.base);
    g.setColorAt(0.5, s.highlight);
    g.setColorAt(1, s.base);
    QPainter onImage(&image);
    onImage.scale(dpr, dpr);
    // Painted through the shapes: only where the child drew something opaque.
    onImage.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    onImage.fillRect(QRectF(0, 0, width, image.height() / dpr), g);
    onImage.end();
    image.setDevicePixelRatio(dpr);
    painter->drawImage(offset, image);
}

Skeleton::Skeleton(QWidget* child, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    if (AppMotion::reducedOf())
        return; // no shimmer, no label
    // Set before the boxes are settled below, because scopeOf() counts a Skeleton only once
    // shimmers() is true.
    m_shimmer = new ShimmerEffect(child);
    setAccessibleName(l10n::Tr::tr(u"common.loading"));
    // Boxes built before their scope existed drop their own shimmers.
    for (SkeletonBox* box : findChildren<SkeletonBox*>())
        box->settle();
}

// The walk starts at the parent, so a Skeleton is not its own scope. One without a shimmer is
// passed over and the search goes on upwards; a null widget gives null.
const Skeleton* Skeleton::scopeOf(const QWidget* widget) {
    for (const QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* s = qobject_cast<const Skeleton*>(w); s && s->shimmers())
            return s;
    }
    return nullptr;
}

SkeletonBox::SkeletonBox(qreal height, std::optional<qreal> width, qreal radius, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius) {
    setFixedHeight(static_cast<int>(height));
    if (width)
        setFixedWidth(static_cast<int>(*width));
    else
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    settle();
}

// With motion allowed a box is covered either way, by a shared shimmer or its own. With reduced
// motion it is covered only below a Skeleton that already shimmers.
bool SkeletonBox::underShimmer() const {
    return Skeleton::scopeOf(this) != nullptr || !AppMotion::reducedOf();
}

bool SkeletonBox::hasOwnShimmer() const {
    return qobject_cast<ShimmerEffect*>(graphicsEffect()) != nullptr;
}

QColor SkeletonBox::color() const {
    // The ground colour is also the base of the gradient, so still and shimmering boxes match
    // outside the band.
    return underShimmer() ? QColor(Qt::white) : skeletonGroundColor(themeOf(this));
}

void SkeletonBox::settle() {
    // Alone and with motion allowed it shimmers by itself; inside a Skeleton the shared
    // shimmer covers it.
    const bool own = !Skeleton::scopeOf(this) && !AppMotion::reducedOf();
    if (own && !hasOwnShimmer())
        new ShimmerEffect(this);
    else if (!own && hasOwnShimmer())
        setGraphicsEffect(nullptr);
    update();
}

// ParentChange reaches only the widget that is moved itself. When an ancestor is moved instead,
// the box learns of its new place at its next Show.
bool SkeletonBox::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        settle();
    return QWidget::event(event);
}

void SkeletonBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color());
    p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

namespace {
QWidget* skeletonColumn(int count, qreal itemHeight) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    // The boxes have no parent yet when they are built, so with motion allowed each starts with
    // its own shimmer, which the Skeleton constructor then removes. Adding them to the layout
    // makes the column their owner.
    for (int i = 0; i < count; ++i)
        layout->addWidget(new SkeletonBox(itemHeight, std::nullopt, 16));
    layout->addStretch(1);
    return column;
}
} // namespace

SkeletonList::SkeletonList(int count, qreal itemHeight, QWidget* parent)
    : Skeleton(skeletonColumn(count, itemHeight), parent) {}

} // namespace orva::ui
