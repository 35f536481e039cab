#include "app/splash_screen.h"

#include "core/storage/asset_bundle.h"
#include "l10n/tr.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_marks.h"
#include "ui/theme/brand_palette.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/safe_area.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

namespace orva::app {

using l10n::Tr;

namespace {
constexpr qreal kMarkSize = 112, kMarkRadius = 28;
constexpr qreal kMarkGap = ui::AppSpacing::section, kTaglineGap = ui::AppSpacing::md,
                kBottomGap = 36, kSideInset = ui::AppSpacing::lg;

// The shipped icon when the bundle has one; a null image otherwise.
const QImage& splashIcon() {
    static const QImage icon = [] {
        const core::AssetBundle bundle(core::AssetBundle::applicationRoot());
        QImage image;
        if (const auto bytes = bundle.tryLoad(QStringLiteral("assets/images/app_icon.png")))
            image.loadFromData(*bytes, "PNG");
        return image;
    }();
    return icon;
}

const QByteArray& splashGlyph() {
    static const QByteArray svg = [] {
        const core::AssetBundle bundle(core::AssetBundle::applicationRoot());
        return bundle.tryLoad(QStringLiteral("assets/icons/atom.svg")).value_or(QByteArray());
    }();
    return svg;
}

void paintBrandMark(QPainter& p, const QRectF& box, const QColor& onBrand) {
    QPainterPath clip;
    clip.addRoundedRect(box, kMarkRadius, kMarkRadius);
    p.save();
    p.setClipPath(clip);
    if (const QImage& icon = splashIcon(); !icon.isNull()) {
        // Covering the box: scaled up to fill, centred, the overflow clipped.
        const QSizeF scaled =
            QSizeF(icon.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center() - QPointF(scaled.width(), scaled.height()) / 2, scaled);
        p.drawImage(target, icon);
    } else {
        // No icon file in this bundle: the brand's own tile with the atom drawing.
        p.fillRect(box, ui::diagonalGradient(ui::AppColors::brand(), ui::AppColors::brand600(),
                                             Qt::LeftToRight)
                            .toGradient(box));
        const QRectF glyph = box.adjusted(26, 26, -26, -26);
        if (!ui::paintSvgIcon(p, glyph, splashGlyph(), onBrand))
            ui::paintMaterialIcon(p, glyph, ui::MaterialIcon{QStringLiteral("school")}, onBrand,
                                  glyph.height());
    }
    p.restore();
}

ui::TextBox splashText(const QString& text, ui::TextStyle style, Qt::LayoutDirection direction) {
    ui::TextRequest r;
    r.text = text;
    r.style = std::move(style);
    r.direction = direction;
    r.alignment = Qt::AlignHCenter;
    r.maxLines = 1;
    return ui::layoutText(r);
}
} // namespace

RailState layoutRail(const QSizeF& size, std::optional<qreal> t, Qt::LayoutDirection direction) {
    RailState s;
    const qreal w = size.width(), h = size.height();
    s.track = QRectF(QPointF(0, 0), size);
    s.radius = h / 2;
    s.trackColor = ui::AppColors::brandPale();
    qreal start = 0, end = 0.5 * w;
    if (t) {
        const qreal c = 1.4 * *t * w;
        start = std::clamp(c - 0.4 * w, 0.0, w);
        end = std::clamp(c, 0.0, w);
    }
    // (At t = 1 both ends sit on the far edge, give or take a rounding.)
    if (end - start < 1e-6)
        return s;
    if (direction == Qt::RightToLeft)
        s.segment = QRectF(w - end, 0, end - start, h);
    else
        s.segment = QRectF(start, 0, end - start, h);
    s.gradient = ui::AppGradients::splashRail(direction);
    return s;
}

void paintRail(QPainter& p, const RailState& s) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QPainterPath track;
    track.addRoundedRect(s.track, s.radius, s.radius);
    p.fillPath(track, s.trackColor);
    if (s.segment) {
        p.setClipPath(track);
        QPainterPath segment;
        segment.addRoundedRect(*s.segment, s.radius, s.radius);
        p.fillPath(segment, s.gradient.toGradient(*s.segment));
    }
    p.restore();
}

SplashRail::SplashRail(QWidget* parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this)) {
    setFixedSize(kWidth, kHeight);
    setAccessibleName(QString()); // decoration: the splash speaks for it
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kPeriodMs);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_reduced = ui::AppMotion::reducedOf();
}

void SplashRail::refreshMotion() {
    m_reduced = ui::AppMotion::reducedOf();
    if (m_reduced)
        m_animation->stop();
    else if (m_animation->state() != QAbstractAnimation::Running && isVisible())
        m_animation->start();
    update();
}

bool SplashRail::isAnimating() const {
    return m_animation->state() == QAbstractAnimation::Running;
}

RailState SplashRail::state() const {
    std::optional<qreal> t;
    if (!m_reduced)
        t = m_animation->currentValue().toReal();
    return layoutRail(size(), t, layoutDirection());
}

void SplashRail::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintRail(p, state());
}

void SplashRail::showEvent(QShowEvent*) {
    refreshMotion();
}

void SplashRail::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
    QWidget::changeEvent(event);
}

SplashState layoutSplash(const QSizeF& size, const QMargins& insets, Qt::LayoutDirection direction,
                         const ui::AppTheme& theme) {
    SplashState s;
    const QRectF area = QRectF(QPointF(0, 0), size).marginsRemoved(QMarginsF(insets));
    ui::TextStyle word = theme.text.displayLarge;
    word.size = 44;
    word.weight = 800;
    word.letterSpacing = 0;
    word.lineHeight = 1.1;
    word.color = ui::AppColors::navy();
    ui::TextStyle tag = theme.text.bodyLarge;
    tag.size = 24;
    tag.weight = 500;
    tag.letterSpacing = 0;
    tag.lineHeight = 1.4;
    tag.color = ui::AppColors::textSecondary();
    s.wordmark = splashText(Tr::tr(u"startup.splash.wordmark"), word, direction);
    s.tagline = splashText(Tr::tr(u"common.tagline"), tag, direction);

    const qreal columnW = std::max({kMarkSize, s.wordmark.size.width(), s.tagline.size.width()});
    const qreal columnH =
        kMarkSize + kMarkGap + s.wordmark.size.height() + kTaglineGap + s.tagline.size.height();
    s.rail = QRectF(area.center().x() - SplashRail::kWidth / 2.0,
                    area.bottom() - kBottomGap - SplashRail::kHeight, SplashRail::kWidth,
                    SplashRail::kHeight);
    const QRectF flexible(area.left() + kSideInset, area.top(), area.width() - 2 * kSideInset,
                          s.rail.top() - area.top());
    s.scale = std::min({1.0, flexible.width() / columnW, flexible.height() / columnH});
    s.scale = std::max(s.scale, 0.01);
    s.origin = QPointF(flexible.center().x() - columnW * s.scale / 2,
                       flexible.center().y() - columnH * s.scale / 2);
    s.mark = QRectF((columnW - kMarkSize) / 2, 0, kMarkSize, kMarkSize);
    s.wordmarkOrigin = QPointF((columnW - s.wordmark.size.width()) / 2, kMarkSize + kMarkGap);
    s.taglineOrigin = QPointF((columnW - s.tagline.size.width()) / 2,
                              s.wordmarkOrigin.y() + s.wordmark.size.height() + kTaglineGap);
    return s;
}

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent)
    , m_rail(new SplashRail(this)) {
    setObjectName(QStringLiteral("SplashScreen"));
    // One node for screen readers; what is inside is drawn, not separate nodes.
    ui::onLanguageChange(this, [this] { setAccessibleName(Tr::tr(u"startup.splash.semantics")); });
}

SplashState SplashScreen::state() const {
    return layoutSplash(size(), ui::safeAreaInsets(this), layoutDirection(), ui::themeOf(this));
}

void SplashScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), ui::splashBackground());
    const SplashState s = state();
    p.translate(s.origin);
    p.scale(s.scale, s.scale);
    paintBrandMark(p, s.mark, ui::themeOf(this).tokens->onBrand);
    ui::paintText(p, s.wordmark, s.wordmarkOrigin);
    ui::paintText(p, s.tagline, s.taglineOrigin);
}

void SplashScreen::resizeEvent(QResizeEvent*) {
    m_rail->move(state().rail.topLeft().toPoint());
}

bool SplashScreen::event(QEvent* event) {
    if (event->type() == ui::safeAreaChanged())
        m_rail->move(state().rail.topLeft().toPoint());
    else if (event->type() == QEvent::LayoutDirectionChange)
        update();
    return QWidget::event(event);
}

} // namespace orva::app
