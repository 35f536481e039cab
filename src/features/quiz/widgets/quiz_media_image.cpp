/*
 * Shows a question's picture in a rounded frame and opens it enlarged on a page of its own. The
 * frame, its zoom button and its accessibility press action all lead to zoom(), which runs
 * openImageZoom() under the widget's lifetime; that pushes an ImageZoomPage holding an
 * ImageZoomViewer. Both places build their picture options with quizImageOptions(), so fit, hue
 * and fallback glyph agree. The viewer keeps one scale and one offset; wheel, drag and resize
 * change or recheck them, and place() turns them into the picture's geometry.
 */
#include "features/quiz/widgets/quiz_media_image.h"

#include "features/quiz/widgets/quiz_view_kit.h"
#include "ui/kit/app_bar.h"
#include "ui/navigation/app_nav.h"
#include "ui/navigation/page_navigator.h"
#include "ui/pictures/app_network_image.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace orva::features::quiz {

namespace {
constexpr qreal kMediaRadius = ui::AppRadius::md, kMediaDefaultAspect = 16.0 / 9.0, kZoomInset = 4,
                kZoomSurfaceOpacity = 0.9, kWheelStep = 1.2;
constexpr int kZoomTarget = ui::IconButton::target;

// With `contain` the whole picture stays visible, uncropped, at the cost of empty bands when
// ratios differ. The hue is set only if "blue" is found, otherwise the options keep their own
// default. The frame passes an aspect; the zoom viewer passes none, because it sizes the picture
// itself.
ui::NetworkImageOptions quizImageOptions(const QString& url, std::optional<QString> alt,
                                         std::optional<qreal> aspect) {
    ui::NetworkImageOptions o;
    o.source = url;
    o.fit = ui::ImageFit::contain;
    o.aspectRatio = aspect;
    if (const ui::AppHue* blue = ui::AppHues::byName(u"blue"))
        o.hue = *blue;
    o.fallbackGlyph = QStringLiteral("flask");
    o.semanticLabel = std::move(alt);
    return o;
}
} // namespace

// A missing or zero side would make the ratio meaningless or divide by zero, so both sides must be
// at least 1. An 800 by 600 picture gives 1.33; one with only a width gives 16:9.
qreal mediaAspect(const models::QuizMedia& media) {
    if (media.width && media.height && *media.width >= 1 && *media.height >= 1)
        return qreal(*media.width) / qreal(*media.height);
    return kMediaDefaultAspect;
}

// The builder captures `url` and `alt` by value, so it does not depend on the calling widget's
// data when the page is made.
QCoro::Task<QVariant> openImageZoom(const QWidget& from, std::optional<QString> alt, QString url) {
    return ui::AppNav::open(from, ui::AppPage{QStringLiteral("quiz-image"),
                                              [url, alt](ui::ScreenContext& context) -> QWidget* {
                                                  return new ImageZoomPage(context, url, alt);
                                              },
                                              ui::PushKind::takeover});
}

ZoomButton::ZoomButton(std::function<void()> onPressed, QWidget* parent)
    : ui::IconButton(ui::MaterialIcon{QStringLiteral("zoom_in")}, 24, parent) {
    setColor([](const ui::AppTheme& t) { return t.scheme.primary; });
    setLabel(ui::LiveText("quiz.input.zoom"));
    setFixedSize(kZoomTarget, kZoomTarget);
    connect(this, &QAbstractButton::clicked, this, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
}

// Draws the translucent disc first, then lets the base class draw the icon over it. The inner
// block ends the painter before the base call, since a widget can have only one active painter at
// a time.
void ZoomButton::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor ground = ui::themeOf(this).scheme.surface;
        ground.setAlphaF(kZoomSurfaceOpacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawEllipse(QRectF(rect()));
    }
    ui::IconButton::paintEvent(event);
}

QuizMediaImage::QuizMediaImage(ui::ScreenContext& context, std::optional<models::QuizMedia> media,
                               QWidget* parent)
    : QWidget(parent)
    , m_media(std::move(media)) {
    installTileAccessibility();
    // Without an image the constructor stops here and m_image and m_zoom stay null. The other
    // methods test m_image for this, so the two pointers have to be set together.
    if (!m_media || !m_media->isImage()) {
        setVisible(false);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        return;
    }
    setAccessibleName(m_media->alt.value_or(QString()));
    m_image = new ui::AppNetworkImage(
        context, quizImageOptions(m_media->url, m_media->alt, mediaAspect(*m_media)), nullptr,
        this);
    // Clicks on the picture pass through to this widget, whose mouseReleaseEvent() opens the zoom.
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_zoom = new ZoomButton([this] { zoom(); }, this);
    setCursor(Qt::PointingHandCursor);
}

void QuizMediaImage::zoom() {
    if (!m_media)
        return;
    m_lifetime.track([&] { return openImageZoom(*this, m_media->alt, m_media->url); },
                     [](const QVariant&) {});
}

QString QuizMediaImage::tileLabel() const {
    return m_media ? m_media->alt.value_or(QString()) : QString();
}

int QuizMediaImage::tileRole() const {
    return QAccessible::Graphic;
}

// The const_cast is needed because the interface asks for the actions through a const method while
// zoom() is not const.
QList<TileAction> QuizMediaImage::tileActions() const {
    if (!m_image)
        return {};
    return {{QAccessibleActionInterface::pressAction(),
             [this] { const_cast<QuizMediaImage*>(this)->zoom(); }}};
}

// Uses the same ratio as the picture's options, so frame and picture agree. At width 320 a 16:9
// picture gets 180 and a 4:3 one 240.
int QuizMediaImage::heightForWidth(int width) const {
    if (!m_image)
        return 0;
    return int(std::round(width / mediaAspect(*m_media)));
}

QSize QuizMediaImage::sizeHint() const {
    return m_image ? QSize(320, heightForWidth(320)) : QSize(0, 0);
}

QSize QuizMediaImage::minimumSizeHint() const {
    return {0, 0};
}

// The fill shows behind the picture wherever it leaves the box uncovered.
void QuizMediaImage::paintEvent(QPaintEvent*) {
    if (!m_image)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kMediaRadius, kMediaRadius);
    painter.fillPath(box, ui::themeOf(this).tokens->softFill);
}

void QuizMediaImage::resizeEvent(QResizeEvent*) {
    place();
}

// A direction change need not resize the widget, so the zoom button has to be moved to the other
// corner here.
void QuizMediaImage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        place();
    QWidget::changeEvent(event);
}

// Fits the picture to the frame and puts the button in the bottom corner at the trailing side: x
// is 4 in right-to-left, else the width less the button and 4.
void QuizMediaImage::place() {
    if (!m_image)
        return;
    m_image->setGeometry(rect());
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kMediaRadius, kMediaRadius);
    // The mask is in the picture's own coordinates, which match the frame's because its geometry
    // is rect(). It does not scale by itself, so it is rebuilt on each call.
    m_image->setMask(QRegion(clip.toFillPolygon().toPolygon()));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int x = rtl ? int(kZoomInset) : width() - kZoomTarget - int(kZoomInset);
    m_zoom->move(x, height() - kZoomTarget - int(kZoomInset));
    m_zoom->raise();
}

// Only a left release inside the frame counts, so sliding off before letting go cancels the tap.
void QuizMediaImage::mouseReleaseEvent(QMouseEvent* event) {
    if (m_image && event->button() == Qt::LeftButton && rect().contains(event->pos()))
        zoom();
}

ImageZoomViewer::ImageZoomViewer(ui::ScreenContext& context, const QString& url,
                                 std::optional<QString> alt, QWidget* parent)
    : QWidget(parent)
    , m_image(new ui::AppNetworkImage(context, quizImageOptions(url, std::move(alt), std::nullopt),
                                      nullptr, this)) {
    // Lets wheel and drag events reach the viewer instead of the picture on top of it.
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ImageZoomViewer::zoomTo(qreal scale, const QPointF& anchor) {
    // `content` is the anchor in unscaled picture coordinates, so it must be computed with the old
    // scale and offset. From scale 1 and offset 0, zooming to 2 about (100, 50) gives offset
    // (-100, -50), and the anchor still shows the same point.
    const qreal next = std::clamp(scale, minScale, maxScale);
    // The point under the anchor stays under it.
    const QPointF content = (anchor - m_offset) / m_scale;
    m_scale = next;
    m_offset = anchor - content * m_scale;
    place();
}

void ImageZoomViewer::panBy(const QPointF& delta) {
    m_offset += delta;
    place();
}

// The scale is at least 1, so each lower bound is at most 0, as std::clamp requires. In a viewport
// 400 wide at scale 2, x runs from -400 to 0; at scale 1 both bounds are 0 and a drag moves
// nothing.
void ImageZoomViewer::place() {
    // The scaled picture never leaves a gap at an edge it could cover.
    const QSizeF size = QSizeF(this->size()) * m_scale;
    m_offset.setX(std::clamp(m_offset.x(), width() - size.width(), 0.0));
    m_offset.setY(std::clamp(m_offset.y(), height() - size.height(), 0.0));
    m_image->setGeometry(QRectF(m_offset, size).toAlignedRect());
}

void ImageZoomViewer::resizeEvent(QResizeEvent*) {
    place();
}

void ImageZoomViewer::wheelEvent(QWheelEvent* event) {
    // One ordinary wheel notch is 120 units and multiplies the scale by 1.2; half a notch
    // multiplies it by about 1.1. Nine notches take 1 to the limit of 5. Sideways scrolling gives
    // 0 steps and changes nothing.
    const qreal steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        zoomTo(m_scale * std::pow(kWheelStep, steps), event->position());
    // Accepted even at the scale limits, so the wheel does not go on to a parent that might
    // scroll.
    event->accept();
}

void ImageZoomViewer::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_dragFrom = event->position();
}

void ImageZoomViewer::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragFrom)
        return;
    panBy(event->position() - *m_dragFrom);
    // The start moves along with the pointer, so each move pans by the last step only, and after
    // pushing against an edge a drag back takes effect at once.
    m_dragFrom = event->position();
}

void ImageZoomViewer::mouseReleaseEvent(QMouseEvent*) {
    m_dragFrom.reset();
}

ImageZoomPage::ImageZoomPage(ui::ScreenContext& context, QString url, std::optional<QString> alt,
                             QWidget* parent)
    : QWidget(parent)
    , m_close(new ui::IconButton(ui::MaterialIcon{QStringLiteral("close")}, 24))
    , m_viewer(new ImageZoomViewer(context, url, alt, this)) {
    setAutoFillBackground(false);
    m_close->setLabel(ui::LiveText("quiz.player.close"));
    // The navigator is looked up at click time, and nothing is popped when this is its only page.
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (ui::PageNavigator* nav = ui::PageNavigator::of(this); nav && nav->canPop())
            nav->pop();
    });
    ui::AppBarOptions bar;
    bar.leading = ui::AppBarLeading::none;
    bar.leadingView = m_close;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ui::AppBar(std::move(bar), this));
    column->addWidget(m_viewer, 1);
}

// The page colour is read at each paint, so a repaint after a theme change shows the new one.
void ImageZoomPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ui::themeOf(this).colors.page);
}

} // namespace orva::features::quiz
