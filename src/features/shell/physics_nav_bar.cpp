/*
 * Lays out and paints the floating tab bar and its round items, and reports presses to the
 * function given by its owner. A press from mouse, key or screen reader changes nothing here by
 * itself: the selection moves when setIndex is called, which starts the discs' tweens. Placing the
 * items and painting the bar both take their geometry from layoutNavBar through state(), so the
 * two agree. The height follows the bottom inset, sliding when the inset changes while the bar is
 * visible. The bar and its shadows are kept as a picture, redrawn only when its size, pixel ratio,
 * look or place changes.
 */
#include "features/shell/physics_nav_bar.h"

#include "l10n/tr.h"
#include "ui/kit/focus_ring.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/paint_decoration.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/safe_area.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace orva::features::shell {

using l10n::Tr;
using ui::AppTab;

namespace {

constexpr qreal kNavBarTop = 8, kNavBarHeight = 64, kNavBarMaxWidth = 560, kNavSideMin = 16;
constexpr qreal kNavDisc = 52, kNavIcon = 26, kNavHitRadius = 30,
                kNavRadius = ui::AppRadius::navBar;

// Gives a translation key, not text to show; callers pass it through Tr::tr each time, so the
// label follows the language.
QString navLabelKey(AppTab tab) {
    return QStringLiteral("shell.tab.") + ui::name(tab);
}

ui::MaterialIcon navIconOf(AppTab tab, bool selected) {
    const ui::IconStyle style = selected ? ui::IconStyle::filled : ui::IconStyle::outlined;
    switch (tab) {
    case AppTab::library:
        return {QStringLiteral("local_library"), style};
    case AppTab::more:
        return {QStringLiteral("grid_view"), style};
    // Home leaves the switch for the shared return below, which also answers a value outside the
    // enum.
    case AppTab::home:
        break;
    }
    return {QStringLiteral("home"), style};
}

// The item's disc grows in with its selection; the ring sits round the round hit area.
struct NavItemState {
    QPointF centre;
    qreal width = 0;
    qreal disc = 0, discSide = 0; // the disc's opacity and side
    QColor discFill, iconInk;
    QRectF icon;
    std::optional<QRectF> ring;
    ui::BorderSide ringSide;
};

// The selected flag switches the icon's colour at once, while shown runs from 0 to 1 over the
// tween and drives only the disc.
NavItemState layoutNavItem(const QSizeF& size, qreal shown, bool selected, bool focused,
                           const ui::AppTheme& theme) {
    NavItemState s;
    s.centre = QRectF(QPointF(0, 0), size).center();
    s.width = size.width();
    s.disc = shown;
    // The disc grows from 60% of its size, not from a point: shown 0 gives 31.2, 0.5 gives 41.6
    // and 1 gives 52.
    s.discSide = kNavDisc * (0.6 + 0.4 * shown);
    s.discFill = theme.tokens->brandSoft;
    s.icon = QRectF(s.centre.x() - kNavIcon / 2, s.centre.y() - kNavIcon / 2, kNavIcon, kNavIcon);
    s.iconInk = selected ? theme.scheme.primary : theme.tokens->textTertiary;
    if (focused) {
        // Normally 60, twice the hit radius, but never more than the item itself: an item 50 wide
        // gets a ring box of 50, which stays inside the widget.
        const qreal side = std::min({qreal(2 * kNavHitRadius), size.width(), size.height()});
        s.ring = QRectF(s.centre.x() - side / 2, s.centre.y() - side / 2, side, side);
    }
    s.ringSide = theme.controls.focusRing;
    return s;
}

void paintNavItem(QPainter& p, const NavItemState& s, const ui::MaterialIconGlyphs& glyphs) {
    p.setRenderHint(QPainter::Antialiasing);
    if (s.disc > 0) {
        const qreal side = s.discSide;
        p.setOpacity(s.disc);
        p.setPen(Qt::NoPen);
        p.setBrush(s.discFill);
        // In bands of whole lines: Qt's raster engine hands a fill of more than about 96 spans
        // (this disc, antialiased) to its thread pool, which costs more to wake than the disc.
        constexpr int kBand = 12;
        const int bottom = int(std::ceil(s.centre.y() + side / 2));
        // Each pass draws the whole ellipse and the clip keeps 12 lines of it. The bands meet on
        // whole lines without overlapping, so no line is blended twice while the disc is half
        // transparent. A full disc centred at y 32 spans 6 to 58 and takes five bands, starting at
        // 6, 18, 30, 42 and 54.
        for (int top = int(std::floor(s.centre.y() - side / 2)); top < bottom; top += kBand) {
            p.setClipRect(QRect(0, top, int(s.width), kBand));
            p.drawEllipse(s.centre, side / 2, side / 2);
        }
        // The icon and the ring come next and need full opacity and no clip.
        p.setClipping(false);
        p.setOpacity(1);
    }
    ui::paintMaterialIcon(p, s.icon, glyphs, s.iconInk);
    if (s.ring)
        ui::paintFocusRing(p, *s.ring, s.ring->width() / 2, s.ringSide);
}

// The floating bar: the surface with a hairline and the bar's shadow.
ui::BoxDecoration navBarLook(const ui::AppTheme& theme) {
    ui::BoxDecoration look;
    look.color = theme.scheme.surface;
    look.border = ui::BoxBorder::all({theme.tokens->hairline, 1});
    look.radius = kNavRadius;
    look.shadows = ui::AppShadows::of(theme, ui::AppShadows::navBar());
    return look;
}

// The size is in device pixels; with the ratio set before the painter opens, the bar is drawn in
// widget coordinates. The fill is needed because a new pixmap's contents are undefined, and what
// lies round the bar must stay see-through.
QPixmap paintNavBarPicture(const QSize& pixels, qreal dpr, const QRectF& bar,
                           const ui::BoxDecoration& look) {
    QPixmap picture(pixels);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paintBoxDecoration(p, bar, look);
    return picture;
}

int clampTab(int index) {
    return std::clamp(index, 0, ui::kAppTabCount - 1);
}

} // namespace

// Without a bottom inset this is 8 + 64 + 12 = 84; with an inset of 34 it is 8 + 64 + 42 = 114.
qreal navBarHeightFor(const QMargins& insets) {
    const qreal below = insets.bottom() > 0 ? insets.bottom() + 8 : 12;
    return kNavBarTop + kNavBarHeight + below;
}

// A side inset counts only where it exceeds 16. At 390 wide without insets the bar is 358; at 800
// the room is 768, so the bar stops at 560 and starts at 16 + 104 = 120. Insets wider than the
// widget leave a bar of width 0, not a negative one.
NavBarState layoutNavBar(qreal width, const QMargins& insets, Qt::LayoutDirection direction) {
    NavBarState s;
    s.height = navBarHeightFor(insets);
    const qreal left = std::max<qreal>(kNavSideMin, insets.left());
    const qreal right = std::max<qreal>(kNavSideMin, insets.right());
    const qreal room = std::max<qreal>(0, width - left - right);
    const qreal barWidth = std::min(room, kNavBarMaxWidth);
    s.bar = QRectF(left + (room - barWidth) / 2, kNavBarTop, barWidth, kNavBarHeight);
    const qreal each = barWidth / ui::kAppTabCount;
    for (int i = 0; i < ui::kAppTabCount; ++i) {
        // Only the place is mirrored, the array stays in tab order: right to left, index 0 takes
        // the last slot.
        const int slot = direction == Qt::RightToLeft ? ui::kAppTabCount - 1 - i : i;
        s.items[static_cast<std::size_t>(i)] =
            QRectF(s.bar.left() + slot * each, s.bar.top(), each, kNavBarHeight);
    }
    return s;
}

namespace detail {

NavItem::NavItem(AppTab tab, QWidget* parent)
    : QAbstractButton(parent)
    , m_tab(tab)
    , m_tween(new QVariantAnimation(this)) {
    setObjectName(PhysicsNavBar::itemKey(tab));
    ui::onLanguageChange(this, [this] {
        const QString label = Tr::tr(navLabelKey(m_tab));
        setAccessibleName(label);
        setToolTip(label);
    });
    // Checkable so that setSelected has a checked state to set; the empty nextCheckState keeps a
    // click from toggling it.
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    m_tween->setEasingCurve(ui::AppMotion::changeCurve());
    connect(m_tween, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shown = v.toReal();
        update();
    });
}

void NavItem::setSelected(bool selected) {
    // Set before the early return, so the checked state is brought in line even when the selection
    // has not changed.
    setChecked(selected);
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_tween->stop();
    // Starting from the value painted now avoids a jump when the selection changes mid-tween: an
    // item let go at 0.4 fades from 0.4 to 0.
    m_tween->setStartValue(m_shown);
    m_tween->setEndValue(selected ? 1.0 : 0.0);
    ui::AppMotion::start(*m_tween, ui::AppMotion::stateChange);
    update();
}

// Only a circle of radius 30 round the centre takes the mouse. In an item 119 wide, a press 40 px
// beside the centre does nothing.
bool NavItem::hitButton(const QPoint& pos) const {
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    return std::hypot(d.x(), d.y()) <= kNavHitRadius;
}

void NavItem::paintEvent(QPaintEvent*) {
    // Slot 0 holds the outlined icon and slot 1 the filled one, each shaped at the first paint
    // that needs it. The ink is given when painting, so a theme change leaves the shaped icons
    // valid.
    std::optional<ui::MaterialIconGlyphs>& glyphs = m_icons[m_selected ? 1 : 0];
    if (!glyphs)
        glyphs = ui::layoutMaterialIcon(navIconOf(m_tab, m_selected), kNavIcon);
    QPainter p(this);
    paintNavItem(p,
                 layoutNavItem(QSizeF(size()), m_shown, m_selected, ui::hasKeyboardFocus(this),
                               ui::themeOf(this)),
                 *glyphs);
}

} // namespace detail

PhysicsNavBar::PhysicsNavBar(int index, std::function<void(int)> onSelect, QWidget* parent)
    : QWidget(parent)
    , m_index(clampTab(index))
    , m_onSelect(std::move(onSelect))
    , m_height(new QVariantAnimation(this)) {
    installChoiceAccessibility();
    ui::onLanguageChange(this, [this] { setAccessibleName(Tr::tr(u"shell.nav.semantics")); });
    for (int i = 0; i < ui::kAppTabCount; ++i) {
        auto* item = new detail::NavItem(static_cast<AppTab>(i), this);
        connect(item, &QAbstractButton::clicked, this, [this, i] {
            if (m_onSelect)
                m_onSelect(i);
        });
        // The arrows walk the bar and stop at its ends.
        ui::useFocusKeys(item, this);
        m_items[static_cast<std::size_t>(i)] = item;
    }
    m_height->setEasingCurve(ui::AppMotion::changeCurve());
    connect(m_height, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setFixedHeight(qRound(v.toReal())); });
    // Brings the items in line with the starting index without calling m_onSelect or announcing a
    // change.
    for (detail::NavItem* item : m_items)
        item->setSelected(item->tab() == static_cast<AppTab>(m_index));
    setFixedHeight(qRound(navBarHeightFor(ui::safeAreaInsets(this))));
}

QString PhysicsNavBar::itemKey(AppTab tab) {
    return QStringLiteral("shell.nav.") + ui::name(tab);
}

// Does not call m_onSelect, so an owner can call this in answer to a press without starting a
// loop. The items are updated before the notice goes out, and setting the same index again
// announces nothing.
void PhysicsNavBar::setIndex(int index) {
    const int before = m_index;
    m_index = clampTab(index);
    for (detail::NavItem* item : m_items)
        item->setSelected(item->tab() == static_cast<AppTab>(m_index));
    if (m_index != before)
        notifyChoiceChanged(this);
}

QString PhysicsNavBar::choiceLabel(int index) const {
    return Tr::tr(navLabelKey(static_cast<AppTab>(index)));
}

void PhysicsNavBar::pressChoice(int index) {
    if (m_onSelect)
        m_onSelect(index);
}

QRect PhysicsNavBar::choiceRect(int index) const {
    const QWidget* item = choiceWidget(index);
    return item ? item->geometry() : QRect();
}

QWidget* PhysicsNavBar::choiceWidget(int index) const {
    return index >= 0 && index < ui::kAppTabCount ? m_items[static_cast<std::size_t>(index)]
                                                  : nullptr;
}

detail::NavItem* PhysicsNavBar::item(AppTab tab) const {
    return m_items[static_cast<std::size_t>(tab)];
}

// Worked out afresh from the present width, insets and direction. Its height is the one the insets
// ask for, which can differ from the widget's own while a slide is running.
NavBarState PhysicsNavBar::state() const {
    return layoutNavBar(width(), ui::safeAreaInsets(this), layoutDirection());
}

bool PhysicsNavBar::event(QEvent* event) {
    if (event->type() == ui::safeAreaChanged())
        applyInsets();
    else if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        setFixedHeight(qRound(navBarHeightFor(ui::safeAreaInsets(this))));
    else if (event->type() == QEvent::LayoutDirectionChange)
        placeItems();
    return QWidget::event(event);
}

void PhysicsNavBar::applyInsets() {
    // A new bottom inset while the bar is shown slides its height over; the bar stays put.
    const qreal target = navBarHeightFor(ui::safeAreaInsets(this));
    // A slide still running would keep writing heights on the way to its old target.
    m_height->stop();
    if (!isVisible()) {
        setFixedHeight(qRound(target));
    } else {
        m_height->setStartValue(qreal(height()));
        m_height->setEndValue(target);
        ui::AppMotion::start(*m_height, ui::AppMotion::stateChange);
    }
    // Item places depend on the side insets and not on the height, so they can be set at once
    // while the height is still sliding.
    placeItems();
}

void PhysicsNavBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeItems();
}

void PhysicsNavBar::placeItems() {
    const NavBarState s = state();
    // Rounding outward can make neighbours overlap by a pixel: with items 119.33 wide from x 16,
    // the first ends at 136 and the second starts at 135. The round hit areas keep clear of that
    // edge.
    for (int i = 0; i < ui::kAppTabCount; ++i)
        m_items[static_cast<std::size_t>(i)]->setGeometry(
            s.items[static_cast<std::size_t>(i)].toAlignedRect());
    update();
}

void PhysicsNavBar::paintEvent(QPaintEvent*) {
    const ui::BoxDecoration look = navBarLook(ui::themeOf(this));
    const QRectF bar = state().bar;
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    // The picture covers the whole widget because the shadow falls outside the bar. A sliding
    // height changes the pixel size, so the picture is redrawn for each new height.
    if (m_picture.size() != pixels || m_picture.devicePixelRatio() != dpr ||
        m_pictureLook != look || m_pictureBar != bar) {
        m_picture = paintNavBarPicture(pixels, dpr, bar, look);
        m_pictureLook = look;
        m_pictureBar = bar;
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}

} // namespace orva::features::shell
