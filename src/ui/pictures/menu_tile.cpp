/*
 * Lays out and paints a menu row and runs its action from mouse or keyboard. Geometry comes from
 * layoutMenuTile on each request and is not stored, so painting, hit tests, height and the
 * trailing view's place follow the same rules. stateFor gives the state for a width, and state()
 * adds the running ripple at the widget's present width. The trailing view is a real child widget,
 * so its geometry is set in resizeEvent, which other methods call directly when their change can
 * move it.
 */
#include "ui/pictures/menu_tile.h"

#include "ui/kit/focus_ring.h"
#include "ui/widgets/ink_ripple.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include "ui/text/icon_paint.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orva::ui {

namespace {
constexpr qreal menuPadX = 16, menuPadY = 12, menuMinHeight = 68, menuGapBelow = 12;
constexpr qreal menuIconBox = 40, menuIcon = 20, menuGap = 12, menuEndGap = 8, menuRadius = 16;
} // namespace

MenuTileState layoutMenuTile(qreal width, const MenuTileInput& input,
                             std::optional<QSizeF> trailing, bool focusRing,
                             Qt::LayoutDirection direction, const AppTheme& theme) {
    const bool rtl = direction == Qt::RightToLeft;
    // x measured from the start edge, flipped for right to left.
    const auto fromStart = [&](qreal x, qreal w) { return rtl ? width - x - w : x; };
    MenuTileState s;
    s.surface = theme.controls.card.color;
    s.outline = theme.controls.divider.color;
    s.accent = input.destructive ? dangerRed() : theme.tokens->brandInk;
    s.iconBoxFill = AppSurfaces::wash(theme.brightness, s.accent);
    s.icon = input.icon;

    // Width kept free at the end edge, gap included: the trailing view's, or 8 + 24 = 32 for the
    // chevron. It stays 0 for a destructive row without a trailing view, whose texts then run up
    // to the padding.
    qreal endWidth = 0;
    if (trailing) {
        endWidth = menuEndGap + trailing->width();
    } else if (!input.destructive) {
        // Only the default chevron is picked by direction; an icon from the caller is used as
        // given.
        s.chevron = input.trailingIcon.value_or(
            MaterialIcon{rtl ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right")});
        s.chevronColor = theme.tokens->textMuted;
        endWidth = menuEndGap + 24;
    }
    // The texts start at 16 + 40 + 12 = 68. With a chevron in a row 360 wide they get 360 - 68 -
    // 16 - 32 = 244. A row too narrow for its fixed parts gives 0, not a negative width.
    const qreal columnStart = menuPadX + menuIconBox + menuGap;
    const qreal columnWidth = std::max<qreal>(0, width - columnStart - menuPadX - endWidth);

    TextRequest title;
    title.text = input.title;
    title.style = theme.text.titleMedium;
    if (input.destructive)
        title.style = title.style.withColor(dangerRed());
    title.maxWidth = columnWidth;
    title.direction = direction;
    s.title = layoutText(title);
    qreal columnHeight = s.title.size.height();
    if (input.subtitle) {
        TextRequest sub;
        sub.text = *input.subtitle;
        sub.style = theme.text.bodySmall;
        sub.maxWidth = columnWidth;
        sub.maxLines = 3;
        if (input.ltrSubtitle) {
            sub.direction = Qt::LeftToRight;
            // The start edge of the page, whatever the text's own direction.
            sub.alignment = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
        } else {
            sub.direction = direction;
            sub.style.lineHeight = 1.35;
        }
        s.subtitle = layoutText(sub);
        columnHeight += 2 + s.subtitle->size.height();
    }
    const qreal content =
        std::max({menuIconBox, columnHeight, trailing ? trailing->height() : qreal(0)});
    // The tallest of icon box, texts and trailing view sets the height. An icon box of 40 alone
    // would need 40 + 24 = 64, so the minimum of 68 holds.
    const qreal height = std::max(menuMinHeight, content + 2 * menuPadY);
    s.row = QRectF(0, 0, width, height);
    s.body = s.row;
    s.bodyRadius = menuRadius;
    // The height is settled before the ring is considered and the contents are placed by the row,
    // not the body. Gaining focus therefore redraws the card inside its ring without moving texts
    // or icon or changing the height.
    if (focusRing) {
        const RingedBox r = ringAround(s.row, menuRadius, theme.controls.focusRing);
        s.ring = r.ring;
        s.ringSide = theme.controls.focusRing;
        s.body = r.box;
        s.bodyRadius = r.radius;
    }
    const qreal mid = height / 2;
    s.iconBox =
        QRectF(fromStart(menuPadX, menuIconBox), mid - menuIconBox / 2, menuIconBox, menuIconBox);
    // Title and subtitle are centred as one block: heights 24 and 18 make 44 with the gap of 2, so
    // in a row 68 high the title starts at 34 - 22 = 12 and the subtitle at 12 + 24 + 2 = 38.
    const qreal top = mid - columnHeight / 2;
    s.titleAt = QPointF(fromStart(columnStart, columnWidth), top);
    s.subtitleAt = QPointF(s.titleAt.x(), top + s.title.size.height() + 2);
    // Taking off the whole end width and adding the gap back gives the view's own start: 360 - 16
    // - 32 + 8 = 320 for the chevron, which ends at 344, 16 short of the edge.
    const qreal endStart = width - menuPadX - endWidth + menuEndGap; // from the start edge
    if (trailing)
        s.trailingBox = QRectF(fromStart(endStart, trailing->width()), mid - trailing->height() / 2,
                               trailing->width(), trailing->height());
    else if (!input.destructive)
        s.chevronBox = QRectF(fromStart(endStart, 24), mid - 12, 24, 24);
    return s;
}

void paintMenuTile(QPainter& painter, const MenuTileState& s) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(s.outline, 1));
    painter.setBrush(s.surface);
    // The inset of half a pixel keeps the outline, 1 wide and centred on its path, wholly inside
    // the body.
    painter.drawRoundedRect(s.body.adjusted(0.5, 0.5, -0.5, -0.5), s.bodyRadius, s.bodyRadius);
    if (s.rippleRadius > 0) {
        QPainterPath clip;
        // Clipped to the body, so that under keyboard focus the ripple stays off the ring.
        clip.addRoundedRect(s.body, s.bodyRadius, s.bodyRadius);
        paintInkRipple(painter, clip, s.rippleAt, s.rippleRadius, s.rippleColor);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(s.iconBoxFill);
    painter.drawRoundedRect(s.iconBox, 12, 12);
    painter.restore();
    paintMaterialIcon(painter, s.iconBox, s.icon, s.accent, menuIcon);
    paintText(painter, s.title, s.titleAt);
    if (s.subtitle)
        paintText(painter, *s.subtitle, s.subtitleAt);
    if (s.chevronBox)
        paintMaterialIcon(painter, *s.chevronBox, s.chevron, s.chevronColor, 24);
    if (s.ring)
        paintFocusRing(painter, *s.ring, menuRadius, s.ringSide);
}

MenuTile::MenuTile(MenuTileInput input, QWidget* parent)
    : MenuTile(std::move(input), nullptr, parent) {}

MenuTile::MenuTile(MenuTileInput input, std::shared_ptr<const AppTheme> theme, QWidget* parent)
    : QWidget(parent)
    , m_theme(std::move(theme))
    , m_ink(new InkRipple(this)) {
    makeTappable(this, {});
    setInput(std::move(input));
}

void MenuTile::setInput(MenuTileInput input) {
    m_input = std::move(input);
    setAccessibleName(m_input.subtitle ? m_input.title + QStringLiteral("، ") + *m_input.subtitle
                                       : m_input.title);
    updateGeometry();
    // Places the trailing view again for the new texts, which may have changed the row's height.
    // The handler ignores its argument, so null will do.
    resizeEvent(nullptr);
    update();
}

void MenuTile::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // New fonts or a mirrored row move the trailing view.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::LayoutDirectionChange)
        resizeEvent(nullptr);
}

MenuTile::~MenuTile() = default;

// An empty function turns the row back into a plain one: focus policy, cursor and the tappable
// registration all change together.
void MenuTile::setOnTap(std::function<void()> onTap) {
    m_onTap = std::move(onTap);
    setFocusPolicy(m_onTap ? Qt::StrongFocus : Qt::NoFocus);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    // The registered function looks m_onTap up when it runs, and calls a copy so that the callable
    // outlives its own call even if the action sets another.
    makeTappable(this, {m_onTap ? std::function<void()>([this] {
                     if (const auto tap = m_onTap)
                         tap();
                 })
                                : std::function<void()>()});
}

void MenuTile::setTheme(std::shared_ptr<const AppTheme> theme) {
    m_theme = std::move(theme);
    // The theme's text styles decide the line heights, so a new theme can change the row's height
    // too.
    updateGeometry();
    update();
}

// The tile owns the view: a replaced one is deleted once control is back in the event loop, while
// setting the same view again keeps it. Null brings back the chevron, unless the row is
// destructive.
void MenuTile::setTrailing(QWidget* trailing) {
    if (m_trailing && m_trailing != trailing)
        m_trailing->deleteLater();
    m_trailing = trailing;
    if (m_trailing) {
        m_trailing->setParent(this);
        m_trailing->show();
    }
    updateGeometry();
    resizeEvent(nullptr);
    update();
}

MenuTileState MenuTile::stateFor(int width) const {
    std::optional<QSizeF> trailing;
    if (m_trailing) // a plain fixed-size widget has no size hint, only its minimum
        trailing = QSizeF(m_trailing->sizeHint().expandedTo(m_trailing->minimumSize()));
    return layoutMenuTile(width, m_input, trailing, hasKeyboardFocus(this), layoutDirection(),
                          theme());
}

MenuTileState MenuTile::state() const {
    MenuTileState s = stateFor(width());
    s.rippleRadius = m_ink->radiusIn(s.row);
    s.rippleAt = m_ink->center();
    s.rippleColor = InkRipple::colorOf(theme());
    return s;
}

QSize MenuTile::sizeHint() const {
    return {360, heightForWidth(360)};
}

// The gap below the row belongs to the widget: a row at its minimum asks for 68 + 12 = 80.
// Rounding up keeps a fractional row from being cut off.
int MenuTile::heightForWidth(int width) const {
    return static_cast<int>(std::ceil(stateFor(width).row.height() + menuGapBelow));
}

void MenuTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintMenuTile(painter, state());
}

void MenuTile::resizeEvent(QResizeEvent*) {
    if (!m_trailing)
        return;
    if (const auto box = state().trailingBox)
        m_trailing->setGeometry(box->toAlignedRect());
}

void MenuTile::mousePressEvent(QMouseEvent* event) {
    // Only a row that does something answers a press.
    if (m_onTap && event->button() == Qt::LeftButton && state().row.contains(event->position()))
        m_ink->press(event->position());
}

void MenuTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The ripple ends before the position is tested, since a press dragged off the row must fade
    // as well, though it runs no action.
    m_ink->release();
    if (m_onTap && state().row.contains(event->position()))
        m_onTap();
}

void MenuTile::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // A held key runs the action once, because repeats are skipped. Keys not used here go to the
    // base class, which leaves them for the parent.
    if (m_onTap && !event->isAutoRepeat() &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool MenuTile::event(QEvent* event) {
    // A lost mouse grab or a cancelled touch may bring no release event, and the ripple would stay
    // without this.
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::TouchCancel)
        m_ink->release();
    // The trailing view's size changed (a new language): it is placed again.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        resizeEvent(nullptr);
    }
    return QWidget::event(event);
}

const AppTheme& MenuTile::theme() const {
    return m_theme ? *m_theme : themeOf(this);
}

void setLiveInput(MenuTile* tile, std::function<MenuTileInput()> make) {
    onLanguageChange(tile, [tile, make = std::move(make)] { tile->setInput(make()); });
}

} // namespace orva::ui
