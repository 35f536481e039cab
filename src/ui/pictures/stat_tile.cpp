/*
 * Stacks an icon circle, a value and a label in a card whose height follows from its texts.
 * layoutStatTile does all the measuring, and both heightForWidth and paintEvent call it with the
 * same input, direction and theme, so the reserved height matches the painted card at a given
 * width. Nothing is cached between calls, so a live theme is looked up each time.
 */
#include "ui/pictures/stat_tile.h"

#include "ui/widgets/theme_lookup.h"

#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/paint_decoration.h"

#include <QPainter>

#include <cmath>

namespace orva::ui {

StatTileState layoutStatTile(qreal width, const StatTileInput& input, Qt::LayoutDirection direction,
                             const AppTheme& theme) {
    constexpr qreal padX = 4, padY = 12, circle = 44, mark = 22;
    StatTileState s;
    s.surface = AppSurfaces::card(theme);
    // Below a width of 8 the padding alone would make this negative, so the texts get 0.
    const qreal inner = std::max<qreal>(0, width - 2 * padX);
    const qreal centre = width / 2;
    // At width 120 the circle spans x 38 to 82 and y 12 to 56, which puts the value at y 64.
    s.circle = QRectF(centre - circle / 2, padY, circle, circle);
    s.circleFill = AppHueInk::brandWash(input.hue, theme);
    const QColor ink = AppHueInk::brandMark(input.hue, theme);
    s.icon = input.icon;
    const QRectF markBox(s.circle.center() - QPointF(mark / 2, mark / 2), QSizeF(mark, mark));
    // Both branches fill in box and colour, because the painter reads them from the glyph even
    // when it draws the icon.
    s.glyph = input.icon ? AppGlyphState{markBox, ink, std::nullopt, *input.icon}
                         : layoutAppGlyph(markBox, std::nullopt, ink);

    TextRequest value;
    value.text = input.value;
    value.style = theme.text.titleMedium.withSize(16).withWeight(800);
    value.maxWidth = inner;
    value.direction = Qt::LeftToRight; // figures read left to right in every language
    value.alignment = Qt::AlignHCenter;
    value.maxLines = 1;
    s.value = layoutText(value);
    // From here y runs down the card: each text is placed at it, then its measured height and the
    // space after it are added. A label on two lines thus makes the card taller and pushes nothing
    // out.
    qreal y = s.circle.bottom() + 8;
    s.valueAt = QPointF(padX, y);
    y += s.value.size.height() + 2;

    TextRequest label;
    label.text = input.label;
    label.style = theme.text.labelSmall;
    label.maxWidth = inner;
    label.direction = direction;
    label.alignment = Qt::AlignHCenter;
    label.maxLines = 2;
    s.label = layoutText(label);
    s.labelAt = QPointF(padX, y);
    y += s.label.size.height() + padY;
    s.card = QRectF(0, 0, width, y);
    s.accessibleName = input.label + QStringLiteral(": ") + input.value;
    return s;
}

void paintStatTile(QPainter& painter, const StatTileState& s) {
    paintBoxDecoration(painter, s.card, s.surface);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(s.circleFill);
    painter.drawEllipse(s.circle);
    painter.restore();
    if (s.icon)
        paintMaterialIcon(painter, s.glyph.box, *s.icon, s.glyph.color, s.glyph.box.height());
    else
        paintAppGlyph(painter, s.glyph);
    paintText(painter, s.value, s.valueAt);
    paintText(painter, s.label, s.labelAt);
}

StatTile::StatTile(StatTileInput input, std::shared_ptr<const AppTheme> theme, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(input))
    , m_theme(std::move(theme)) {
    // One item for screen readers; nothing inside it is reachable on its own.
    setAccessibleName(m_input.label + QStringLiteral(": ") + m_input.value);
}

StatTile::~StatTile() = default;

void StatTile::setTheme(std::shared_ptr<const AppTheme> theme) {
    m_theme = std::move(theme);
    // New fonts can change the text heights, so the layout around the tile has to ask for its
    // height again.
    updateGeometry();
    update();
}

QSize StatTile::sizeHint() const {
    return {120, heightForWidth(120)};
}

int StatTile::heightForWidth(int width) const {
    // Rounded up, as a widget's height is whole and the card's lower edge would be cut off
    // otherwise.
    return static_cast<int>(
        std::ceil(layoutStatTile(width, m_input, layoutDirection(), theme()).card.height()));
}

void StatTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintStatTile(painter, layoutStatTile(width(), m_input, layoutDirection(), theme()));
}

const AppTheme& StatTile::theme() const {
    return m_theme ? *m_theme : themeOf(this);
}

} // namespace orva::ui
