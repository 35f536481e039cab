/*
 * Lays out and paints a whole cover, and provides widgets for the cover and for its tile alone.
 * layoutCover turns size, art, brightness and direction into a CoverState; paintCover then draws
 * the cached ground and motif and paints the tile afresh on top. CoverArtView repeats both steps
 * on each paint event, relying on its CoverLayer to avoid redrawing an unchanged cover.
 */
#include "ui/pictures/cover_view.h"

#include "ui/widgets/theme_lookup.h"

#include "ui/pictures/app_glyph.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_theme.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orva::ui {

QSizeF coverSizeFor(std::optional<qreal> maxWidth, std::optional<qreal> maxHeight) {
    // With no limits the cover is 160 x 100; a width of 320 alone gives 320 x 200, and a height
    // alone leaves the width at 160.
    const qreal w = maxWidth.value_or(160);
    return {w, maxHeight.value_or(w * 10 / 16)};
}

void paintCoverTile(QPainter& painter, const CoverTileState& tile) {
    const qreal T = tile.box.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tile.palette.tileBorder, 1));
    painter.setBrush(tile.palette.tileFill);
    // The half-pixel inset keeps the 1-wide border inside the box.
    painter.drawRoundedRect(tile.box.adjusted(0.5, 0.5, -0.5, -0.5), 0.3 * T, 0.3 * T);
    painter.restore();

    const QString glyph = tile.glyph.value_or(QStringLiteral("flask"));
    const qreal g = tile.glyphScale * T;
    const QRectF glyphBox(tile.box.center() - QPointF(g / 2, g / 2), QSizeF(g, g));
    // A glyph with its own drawing wins; iconFor serves only the rest.
    if (AppIcons::hasSvg(glyph))
        paintAppGlyph(painter, layoutAppGlyph(glyphBox, glyph, tile.palette.glyphInk));
    else
        paintMaterialIcon(painter, glyphBox, CoverArt::iconFor(glyph), tile.palette.glyphInk, g);
}

CoverState layoutCover(const QSizeF& size, const CoverArt& art, Brightness brightness,
                       Qt::LayoutDirection direction) {
    CoverState state;
    state.size = size;
    const CoverPalette palette = CoverArt::paletteOf(art, brightness);
    state.painter = {palette, art.motif, art.seed, direction == Qt::RightToLeft};
    // The tile is 42 % of the shorter side within limits: a 200 x 120 cover gets 50.4, while 400 x
    // 300 would give 126 and is held at 112.
    const qreal T = std::clamp(std::min(size.width(), size.height()) * 0.42, 36.0, 112.0);
    state.tile.box =
        QRectF(QPointF(size.width() / 2 - T / 2, size.height() / 2 - T / 2), QSizeF(T, T));
    state.tile.palette = palette;
    state.tile.glyph = art.glyph;
    return state;
}

void paintCover(QPainter& painter, const CoverState& state, CoverLayer& layer, qreal dpr) {
    // Rounded up so that a fractional size is fully covered: 160.4 asks for a layer 161 wide.
    const QSize whole(static_cast<int>(std::ceil(state.size.width())),
                      static_cast<int>(std::ceil(state.size.height())));
    if (whole.isEmpty())
        return;
    painter.drawImage(QPointF(0, 0), layer.image(state.painter, whole, dpr));
    paintCoverTile(painter, state.tile);
}

CoverTile::CoverTile(qreal size, CoverArt art, qreal glyphScale, QWidget* parent)
    : QWidget(parent)
    , m_art(std::move(art))
    , m_size(size)
    , m_glyphScale(glyphScale) {
    // Clicks on the tile go to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize CoverTile::sizeHint() const {
    return QSizeF(m_size, m_size).toSize();
}

void CoverTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const CoverTileState tile{QRectF(0, 0, m_size, m_size),
                              CoverArt::paletteOf(m_art, themeOf(this).brightness), m_art.glyph,
                              m_glyphScale};
    paintCoverTile(painter, tile);
}

CoverArtView::CoverArtView(CoverArt art, std::shared_ptr<const AppTheme> theme, QWidget* parent)
    : QWidget(parent)
    , m_art(std::move(art))
    , m_theme(std::move(theme)) {
    // Qt will not clear the background first, so paintEvent must cover the whole widget; the
    // ground has to stay opaque for that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CoverArtView::~CoverArtView() = default;

void CoverArtView::setTheme(std::shared_ptr<const AppTheme> theme) {
    m_theme = std::move(theme);
    update();
}

QSize CoverArtView::sizeHint() const {
    return coverSizeFor(std::nullopt, std::nullopt).toSize();
}

void CoverArtView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Brightness b = theme().brightness;
    paintCover(painter, layoutCover(QSizeF(size()), m_art, b, layoutDirection()), m_layer,
               devicePixelRatioF());
}

const AppTheme& CoverArtView::theme() const {
    // Without a theme of its own the view looks one up at each paint, so the cover follows theme
    // changes on its next repaint.
    return m_theme ? *m_theme : themeOf(this);
}

} // namespace orva::ui
