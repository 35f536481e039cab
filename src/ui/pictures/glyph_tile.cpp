/*
 * Lays out a square tile as a plain state value and paints from that value. GlyphTile keeps just
 * the input and an optional fixed theme. It computes the state again for each paint, so a theme
 * change needs no cached geometry refreshed. Layout and painting both test the icon first, so an
 * icon wins over a glyph when the input holds both.
 */
#include "ui/pictures/glyph_tile.h"

#include "ui/widgets/theme_lookup.h"

#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_theme.h"

#include <QPainter>

#include <cmath>

namespace orva::ui {

GlyphTileState layoutGlyphTile(const GlyphTileInput& input, const AppTheme& theme) {
    GlyphTileState s;
    s.box = QRectF(0, 0, input.size, input.size);
    s.radius = input.radius;
    s.fill = AppHueInk::brandWash(input.hue, theme);
    s.mark = input.color.value_or(AppHueInk::brandMark(input.hue, theme));
    s.icon = input.icon;
    // The mark takes the middle half of the tile: at size 48 it is 24 x 24, starting at (12, 12).
    const qreal half = input.size / 2;
    const QRectF markBox(QPointF(half / 2, half / 2), QSizeF(half, half));
    // The icon branch still fills the glyph's box, since the painter takes the icon's place and
    // size from there.
    if (!input.icon)
        s.glyph = layoutAppGlyph(markBox, input.glyph, s.mark);
    else
        s.glyph.box = markBox;
    return s;
}

void paintGlyphTile(QPainter& painter, const GlyphTileState& s) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(s.fill);
    painter.drawRoundedRect(s.box, s.radius, s.radius);
    painter.restore();
    if (s.icon)
        paintMaterialIcon(painter, s.glyph.box, *s.icon, s.mark, s.glyph.box.height());
    else
        paintAppGlyph(painter, s.glyph);
}

GlyphTile::GlyphTile(GlyphTileInput input, std::shared_ptr<const AppTheme> theme, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(input))
    , m_theme(std::move(theme)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

GlyphTile::~GlyphTile() = default;

void GlyphTile::setTheme(std::shared_ptr<const AppTheme> theme) {
    m_theme = std::move(theme);
    update();
}

QSize GlyphTile::sizeHint() const {
    const int edge = static_cast<int>(std::ceil(m_input.size));
    return {edge, edge};
}

GlyphTileState GlyphTile::state() const {
    return layoutGlyphTile(m_input, theme());
}

void GlyphTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGlyphTile(painter, state());
}

const AppTheme& GlyphTile::theme() const {
    return m_theme ? *m_theme : themeOf(this);
}

} // namespace orva::ui
