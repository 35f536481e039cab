/*
 * Shows a cover picture and builds a card around one. CoverImage paints a ground colour and lays
 * one child over it, either a network image or its fallback, and paints a glyph itself when it has
 * neither. The card puts the cover, texts and small parts into the body of a SoftCard. Its size
 * hints and its placing go through the same steps: the width fixes the text width, the texts are
 * measured at that width, and their height then settles the rest. Unavailable cards get a grey
 * cover, dimmed texts and, when horizontal, a lock in place of the chevron.
 */
#include "ui/cards/cover_image.h"

#include "l10n/tr.h"
#include "ui/cards/soft_kit.h"
#include "ui/mathtext/content_text.h"
#include "ui/navigation/page_navigator.h"
#include "ui/pictures/app_glyph.h"
#include "ui/pictures/app_network_image.h"
#include "ui/pictures/cover_view.h"
#include "ui/screen/screen_context.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <cmath>

namespace orva::ui {

namespace {

// The second value stands in for the width when none is given, as in the card's sizeHint.
constexpr qreal coverCardRadius = 24, coverUnboundedWidth = 360;

// A null widget counts as height 0, so callers can pass an optional part without checking.
// Wrapping widgets answer for the given width, others with their hint.
int coverHeightAt(const QWidget* w, int width) {
    if (!w)
        return 0;
    return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
}

// The forward chevron of a horizontal card; decorative.
class CoverChevron : public QWidget {
public:
    explicit CoverChevron(QWidget* parent)
        : QWidget(parent) {
        // Lets a tap on the chevron through to the card beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        paintMaterialIcon(
            p, rect(),
            MaterialIcon{rtl ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right")},
            themeOf(this).tokens->textMuted, 26);
    }
};

// The cover of an unavailable card: grey, under a veil of the surface colour.
class UnavailableCoverEffect : public QGraphicsEffect {
public:
    // The target is kept only to look up the theme while drawing, so the veil takes the surface
    // colour in force at that time.
    explicit UnavailableCoverEffect(QWidget* target)
        : QGraphicsEffect(target)
        , m_target(target) {}

protected:
    // Works on a snapshot of the widget: turns it grey pixel by pixel, tints it with the veil, and
    // draws the result where the widget would have been.
    void draw(QPainter* painter) override {
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset);
        QImage grey = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < grey.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
            for (int x = 0; x < grey.width(); ++x) {
                const int g = qGray(line[x]);
                const int a = qAlpha(line[x]);
                line[x] = qRgba(g * a / 255, g * a / 255, g * a / 255, a);
            }
        }
        QImage veiled(grey.size(), QImage::Format_ARGB32_Premultiplied);
        // Carries over the pixel ratio, so that on a dense screen the image is drawn at its
        // logical size and not enlarged.
        veiled.setDevicePixelRatio(source.devicePixelRatio());
        // A new QImage starts with undefined pixels, and the drawing below blends with what is
        // there.
        veiled.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the image it writes to is drawn.
            QPainter p(&veiled);
            p.drawImage(0, 0, grey);
            // Paints only where the cover already has pixels and keeps their alpha, so transparent
            // corners stay clear of the veil.
            p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            QColor veil = themeOf(m_target).scheme.surface;
            veil.setAlphaF(0.45);
            p.fillRect(veiled.rect(), veil);
        }
        painter->drawImage(offset, veiled);
    }

private:
    QWidget* m_target;
};

// The padlock that ends the text row of an unavailable horizontal card.
class CoverLock : public QWidget {
public:
    // Unlike the chevron, the lock has an accessible name, because it says something about the
    // card; the name follows the language.
    explicit CoverLock(QWidget* parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        onLanguageChange(this, [this] { setAccessibleName(l10n::Tr::tr(u"common.locked")); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintMaterialIcon(p, rect(), MaterialIcon{QStringLiteral("lock")},
                          themeOf(this).tokens->textMuted, 20);
    }
};

// The view owns the effect, and a widget holds just one: setting another deletes the one before.
void dimForUnavailable(QWidget* view) {
    auto* dim = new QGraphicsOpacityEffect(view);
    dim->setOpacity(0.55);
    view->setGraphicsEffect(dim);
}

} // namespace

CoverImageInput CoverImageInput::unit(const std::optional<QString>& hueName,
                                      const std::optional<QString>& coverImageUrl,
                                      const std::optional<QString>& category,
                                      const std::optional<QString>& glyph,
                                      std::optional<qreal> borderRadius) {
    CoverImageInput in;
    in.art = CoverArt::unit(hueName, category, glyph);
    in.coverImageUrl = coverImageUrl;
    // Takes the hue the art settled on, so that a loading image and the art behind it share one
    // colour.
    in.hue = in.art->hue;
    in.glyph = glyph;
    in.borderRadius = borderRadius;
    return in;
}

CoverImageInput CoverImageInput::year(const std::optional<QString>& glyph, const QString& seedText,
                                      std::optional<qreal> borderRadius) {
    const BrandPalette& p = AppPalette::current();
    const auto [start, end] = AppGradients::yearColors();
    Q_UNUSED(start);
    CoverImageInput in;
    // Built straight from the current palette and not looked up by name, so the colours are fixed
    // when the input is made.
    in.hue = AppHue{QStringLiteral("year"), p.brand, p.primaryLight, std::nullopt};
    in.glyph = glyph.value_or(QStringLiteral("cap"));
    CoverArt art;
    art.hue = in.hue;
    // Only the end colour of the year gradient is used, paired with the primary colour.
    art.colors = ColorPair{end, p.primary};
    art.glyph = in.glyph;
    art.motif = CoverMotif::constellation;
    art.tone = CoverTone::soft;
    art.seed = CoverArt::seedOf({seedText});
    in.art = art;
    in.color = p.brand;
    in.borderRadius = borderRadius;
    return in;
}

qreal coverGlyphSize(std::optional<qreal> width, std::optional<qreal> height) {
    if (!width || !height)
        return 40;
    // Takes 42% of the shorter side, kept between 20 and 72: a 160 by 100 cover gets 42, one of
    // 200 by 200 gets 72 instead of 84, and one of 40 by 40 gets 20.
    return std::clamp(0.42 * std::min(*width, *height), 20.0, 72.0);
}

// labThumbnail says whether a thumbnail widget was really made; a slug alone isn't enough to
// choose that fallback. A missing width or height counts as 0 for the box.
CoverImageState layoutCoverImage(std::optional<qreal> width, std::optional<qreal> height,
                                 const CoverImageInput& input, bool labThumbnail,
                                 const AppTheme& theme) {
    CoverImageState s;
    const qreal w = width.value_or(0), h = height.value_or(0);
    s.box = QRectF(0, 0, w, h);
    if (input.art)
        s.ground =
            theme.isDark() ? AppPalette::current().surfaceAltDark : AppPalette::current().brand100;
    else
        s.ground = input.hue.wash(theme.brightness);
    // A URL of nothing but spaces counts as no picture, so the fallback is shown at once.
    const QString url = input.coverImageUrl.value_or(QString()).trimmed();
    if (!url.isEmpty())
        s.source = url;
    const bool hasSlug = input.slug && !input.slug->isEmpty();
    // The thumbnail comes before the art, and the glyph is left for when there is neither, in the
    // same order as the constructor of CoverImage tries them.
    s.fallback = hasSlug && labThumbnail ? CoverFallback::labThumbnail
                 : input.art             ? CoverFallback::art
                                         : CoverFallback::glyph;
    const qreal g = coverGlyphSize(width, height);
    s.glyphBox = QRectF((w - g) / 2, (h - g) / 2, g, g);
    s.glyphColor = input.color.value_or(input.hue.mark(theme.brightness));
    s.glyph = input.glyph.value_or(QStringLiteral("flask"));
    return s;
}

void paintCoverImage(QPainter& painter, const CoverImageState& s) {
    painter.fillRect(s.box, s.ground);
    // With a source the network image has the glyph among its own options, and the other fallbacks
    // are child widgets, so the glyph is painted here only when nothing will lie over it.
    if (s.fallback == CoverFallback::glyph && !s.source)
        paintAppGlyph(painter, layoutAppGlyph(s.glyphBox, s.glyph, s.glyphColor));
}

CoverImage::CoverImage(ScreenContext& context, CoverImageInput input, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(input)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString()); // decorative
    QWidget* fallback = nullptr;
    if (m_input.slug && !m_input.slug->isEmpty())
        fallback = context.bridge.labThumbnail(context, *m_input.slug, this);
    // The bridge may return null even for a valid slug. The result is noted for state(), and the
    // art then gets its turn.
    m_thumbnail = fallback != nullptr;
    if (!fallback && m_input.art)
        fallback = new CoverArtView(*m_input.art, nullptr, this);
    // Only the source and the glyph name are read from this state; neither depends on the size,
    // which isn't settled yet in a constructor.
    const CoverImageState s = state();
    if (s.source) {
        NetworkImageOptions options;
        options.source = s.source;
        options.fit = ImageFit::cover;
        options.hue = m_input.hue;
        options.fallbackGlyph = s.glyph;
        auto* image = new AppNetworkImage(context, options, nullptr, this);
        // The image takes charge of the fallback, which leaves m_picture as the one child that
        // resizeEvent has to fit.
        if (fallback)
            image->setFallback(fallback);
        m_picture = image;
    } else {
        // May be null, in which case paintEvent draws the glyph.
        m_picture = fallback;
    }
}

CoverImageState CoverImage::state() const {
    return layoutCoverImage(qreal(width()), qreal(height()), m_input, m_thumbnail, themeOf(this));
}

QSize CoverImage::sizeHint() const {
    return {160, 100};
}

void CoverImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCoverImage(painter, state());
}

void CoverImage::resizeEvent(QResizeEvent*) {
    if (m_picture)
        m_picture->setGeometry(rect());
    // A mask is fixed in pixels, so it is rebuilt at each new size. It clips the child picture as
    // well, which rounding in paintEvent couldn't do.
    if (m_input.borderRadius) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), *m_input.borderRadius, *m_input.borderRadius);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
}

// --- ImageCoverCard -----------------------------------------------------------------------

QString imageCoverLayoutText(ImageCoverLayout layout) {
    return layout == ImageCoverLayout::horizontal ? QStringLiteral("ImageCoverLayout.horizontal")
                                                  : QStringLiteral("ImageCoverLayout.vertical");
}

qreal imageCoverTextWidth(const ImageCoverGeometryInput& in) {
    const qreal w = in.width.value_or(coverUnboundedWidth);
    if (in.layout == ImageCoverLayout::vertical)
        return std::max<qreal>(0, w - 40);
    const qreal picture = std::clamp(w * in.coverShare, 88.0, 220.0);
    // Takes off the picture, 16 px after it, 8 before the chevron, the chevron's 26 and 12 at the
    // end. With a width of 360 and a share of 0.3, the picture is 108 and the text 190. A very
    // narrow card gives 0, never a negative width.
    return std::max<qreal>(0, w - picture - 16 - 12 - 8 - 26);
}

ImageCoverGeometry layoutImageCoverCard(const ImageCoverGeometryInput& in,
                                        Qt::LayoutDirection direction) {
    ImageCoverGeometry g;
    const bool rtl = direction == Qt::RightToLeft;
    const qreal w = in.width.value_or(coverUnboundedWidth);
    // Turns a distance from the start edge into a left edge. In a card 360 wide, a span of 190
    // starting at 124 has its left edge at 124, or at 46 right to left.
    const auto fromStart = [&](qreal x, qreal span) { return rtl ? w - x - span : x; };
    const qreal textW = imageCoverTextWidth(in);
    if (in.layout == ImageCoverLayout::horizontal) {
        // Must stay the same sum as in imageCoverTextWidth, or the text would overlap the picture
        // or drift away from it.
        const qreal picture = std::clamp(w * in.coverShare, 88.0, 220.0);
        // The text keeps at least 16 px above and below, and short texts leave the card at 148.
        const qreal h = std::max(148.0, in.textHeight + 32);
        g.size = QSizeF(w, h);
        g.picture = QRectF(fromStart(0, picture), 0, picture, h);
        const qreal top = (h - in.textHeight) / 2;
        g.text = QRectF(fromStart(picture + 16, textW), top, textW, in.textHeight);
        g.chevron = QRectF(fromStart(picture + 16 + textW + 8, 26), (h - 26) / 2, 26, 26);
        // The number sits on the picture, at its lower start corner here and at the upper one in a
        // vertical card.
        if (in.number)
            g.pill =
                QRectF(QPointF(fromStart(12, in.pillSize.width()), h - 12 - in.pillSize.height()),
                       in.pillSize);
        return g;
    }
    const qreal textBlock = 12 + in.textHeight + 20;
    // With a given height the picture takes what the text leaves: at 300 with texts of 80, the
    // block is 112 and the picture 188. Too little height gives an empty picture and a card taller
    // than asked. Without a height the aspect ratio decides, and a ratio of 0 or less gives no
    // picture instead of a division by zero.
    const qreal picture = in.height ? std::max<qreal>(0, *in.height - textBlock)
                                    : (in.aspectRatio > 0 ? w / in.aspectRatio : 0);
    g.size = QSizeF(w, picture + textBlock);
    g.picture = QRectF(0, 0, w, picture);
    // Needs no mirroring, since the margins are 20 on both sides.
    g.text = QRectF(20, picture + 12, textW, in.textHeight);
    if (in.number)
        g.pill = QRectF(QPointF(fromStart(12, in.pillSize.width()), 12), in.pillSize);
    return g;
}

ImageCoverCard::ImageCoverCard(ImageCoverCardInput input, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(input)) {
    SoftCardInput cardInput;
    cardInput.onTap = m_input.onTap;
    // No inset, so that the picture can reach the card's edges.
    cardInput.inset = {};
    cardInput.radius = coverCardRadius;
    cardInput.semanticLabel = m_input.semanticLabel;
    m_card = new SoftCard(cardInput, this);
    // Filled first and handed to the card at the end; buildTexts needs it as the parent of its
    // views.
    m_body = new QWidget;
    const bool vertical = m_input.layout == ImageCoverLayout::vertical;
    if (m_input.cover) {
        // The cover, tag and footer come from the caller and belong to the body from here on, so
        // they are deleted with it.
        m_input.cover->setParent(m_body);
        if (!m_input.heroTag.isEmpty() && !AppMotion::reducedOf())
            setHeroTag(m_input.cover, m_input.heroTag);
        if (m_input.unavailable)
            m_input.cover->setGraphicsEffect(new UnavailableCoverEffect(m_input.cover));
    }
    if (m_input.tag) {
        m_input.tag->setParent(m_body);
        if (m_input.unavailable)
            dimForUnavailable(m_input.tag);
    }
    buildTexts();
    if (m_input.footer)
        m_input.footer->setParent(m_body);
    if (m_input.number) {
        m_pill = KitPieceView::numberPill(*m_input.number, m_body);
        m_pill->setAccessibleName(QString());
    }
    // The lock and the chevron share one place, so at most one is made; a vertical card has
    // neither.
    if (!vertical && m_input.unavailable)
        m_lock = new CoverLock(m_body);
    else if (!vertical)
        m_chevron = new CoverChevron(m_body);
    m_card->setChild(m_body);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// Runs at construction and again when the style or direction changes, because the views take their
// theme and alignment when they are made.
void ImageCoverCard::buildTexts() {
    delete m_titleView;
    delete m_description;
    // Cleared because it is made again only for a description that isn't blank; the title is
    // replaced in any case.
    m_description = nullptr;
    const AppTheme& theme = themeOf(this);
    const bool vertical = m_input.layout == ImageCoverLayout::vertical;
    TextStyle title = theme.text.titleLarge.withSize(vertical ? 19 : 17)
                          .withWeight(800)
                          .withColor(theme.scheme.onSurface);
    title.lineHeight = 1.35;
    m_titleView = new ContentText(theme, m_input.title,
                                  {title, 0, readingAlignment(layoutDirection())}, m_body);
    const QString description = m_input.description.value_or(QString()).trimmed();
    if (!description.isEmpty()) {
        TextStyle d = theme.text.bodyMedium.withSize(m_input.descriptionSize)
                          .withColor(theme.scheme.onSurfaceVariant);
        d.lineHeight = 1.5;
        m_description = new ContentText(theme, description,
                                        {d, 0, readingAlignment(layoutDirection())}, m_body);
    }
    // The old effects went away with the old views, so the dimming is applied anew each time.
    if (m_input.unavailable) {
        dimForUnavailable(m_titleView);
        if (m_description)
            dimForUnavailable(m_description);
    }
}

void ImageCoverCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::StyleChange && event->type() != QEvent::LayoutDirectionChange)
        return;
    buildTexts();
    // A child added to a visible parent stays hidden until it is shown.
    m_titleView->show();
    if (m_description)
        m_description->show();
    updateGeometry();
    // Placed right away, since no resize event comes if the card keeps its size.
    place(size());
}

std::optional<QString> ImageCoverCard::heroTag() const {
    if (AppMotion::reducedOf())
        return std::nullopt;
    return m_input.heroTag;
}

// Adds up the same gaps that place() leaves: 6 after the tag, 4 before the description and 12
// before the footer, so change them together. The last 12 count even without a footer. A title of
// 26, a description of 44 and a footer of 20 make 106, which a horizontal card fits into its 148.
qreal ImageCoverCard::textHeightAt(qreal width) const {
    const int w = static_cast<int>(width);
    qreal h = 0;
    if (m_input.tag)
        h += coverHeightAt(m_input.tag, w) + 6;
    h += coverHeightAt(m_titleView, w);
    if (m_description)
        h += 4 + coverHeightAt(m_description, w);
    h += 12 + coverHeightAt(m_input.footer, w);
    return h;
}

ImageCoverGeometry ImageCoverCard::geometryFor(std::optional<qreal> width,
                                               std::optional<qreal> height) const {
    ImageCoverGeometryInput in;
    in.layout = m_input.layout;
    in.width = width;
    in.height = height;
    in.coverShare = m_input.coverShare;
    in.aspectRatio = m_input.aspectRatio;
    in.number = m_input.number.has_value();
    if (m_pill)
        in.pillSize = QSizeF(m_pill->sizeHint());
    // Comes last: the text width needs only the layout, width and share set above, and the texts
    // can't be measured without it.
    in.textHeight = textHeightAt(imageCoverTextWidth(in));
    return layoutImageCoverCard(in, layoutDirection());
}

QSize ImageCoverCard::sizeHint() const {
    const QSizeF s = geometryFor(std::nullopt, std::nullopt).size;
    return {static_cast<int>(std::ceil(s.width())), static_cast<int>(std::ceil(s.height()))};
}

int ImageCoverCard::heightForWidth(int width) const {
    // The height is left open, so a vertical card answers with the picture height from its aspect
    // ratio.
    return static_cast<int>(std::ceil(geometryFor(qreal(width), std::nullopt).size.height()));
}

void ImageCoverCard::resizeEvent(QResizeEvent*) {
    place(size());
}

void ImageCoverCard::place(const QSize& size) {
    m_card->setGeometry(QRect(QPoint(0, 0), size));
    // A vertical card passes on its real height, so the picture takes up the slack or gives way to
    // the text. A horizontal one works out its height from the text.
    const std::optional<qreal> bounded = m_input.layout == ImageCoverLayout::vertical
                                             ? std::optional<qreal>(size.height())
                                             : std::nullopt;
    const ImageCoverGeometry g = geometryFor(qreal(size.width()), bounded);
    if (m_input.cover)
        m_input.cover->setGeometry(g.picture.toAlignedRect());
    const int w = static_cast<int>(g.text.width());
    int y = static_cast<int>(g.text.top());
    const int x = static_cast<int>(g.text.left());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (m_input.tag) {
        const QSize t = m_input.tag->sizeHint().boundedTo(QSize(w, 1000));
        // The tag keeps its own width, up to that of the text, and stays at the start edge: in a
        // text block from 46 with a width of 190, a tag 60 wide is put at 176 right to left.
        m_input.tag->setGeometry(rtl ? x + w - t.width() : x, y, t.width(), t.height());
        y += t.height() + 6;
    }
    const int th = coverHeightAt(m_titleView, w);
    m_titleView->setGeometry(x, y, w, th);
    y += th;
    if (m_description) {
        const int dh = coverHeightAt(m_description, w);
        m_description->setGeometry(x, y + 4, w, dh);
        y += 4 + dh;
    }
    if (m_input.footer)
        m_input.footer->setGeometry(x, y + 12, w, coverHeightAt(m_input.footer, w));
    if (m_chevron && g.chevron)
        m_chevron->setGeometry(g.chevron->toAlignedRect());
    if (m_lock && g.chevron)
        m_lock->setGeometry(g.chevron->toAlignedRect());
    if (m_pill && g.pill) {
        m_pill->setGeometry(g.pill->toAlignedRect());
        // The pill lies over the picture and shares its parent, so it has to stay on top.
        m_pill->raise();
    }
}

} // namespace orva::ui
