/*
 * Paints the two button types of the planner's sheets and holds the arithmetic that places an icon
 * beside a text. On each paint a layout function works out boxes, colours and text from the
 * current size, theme and direction, and placeIconLabel supplies the positions for both types. No
 * layout is kept between paints. The button's own text and accessible name are stored copies of
 * the live texts, however, so both classes renew them on a language change.
 */
#include "features/planner/widgets/planner_controls.h"

#include "ui/kit/focus_ring.h"
#include "ui/kit/form_parts.h"
#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QPainter>
#include <QtMath>

namespace orva::features::planner {

namespace {

// The pill is lower than the chip widget, whose suggested height is the tap target; the rest of
// the height is still clickable.
constexpr qreal kChipHeight = 36;
constexpr qreal kChipIcon = 18;
constexpr qreal kTileIcon = 22;

// Shared by sizeHint and the painting, so that the measured width is the drawn one. The colour
// does not affect the size, which is why sizeHint can pass the normal ink even for a chosen chip.
ui::TextBox chipLabel(const QString& text, const ui::AppTheme& theme, const QColor& ink,
                      Qt::LayoutDirection direction) {
    ui::TextRequest request;
    request.text = text;
    request.style = theme.text.labelLarge.withColor(ink).withWeight(600);
    request.direction = direction;
    request.maxLines = 1;
    return ui::layoutText(request);
}

// A chip: its pill, chosen or not, its icon and label.
struct ChoiceChipLayout {
    QRectF box;
    IconLabelPlace at;
    ui::TextBox label;
    QColor ink, border, ground;
};

ChoiceChipLayout layoutChoiceChip(QSizeF size, const QString& text, bool chosen,
                                  Qt::LayoutDirection direction, const ui::AppTheme& theme) {
    ChoiceChipLayout l;
    // The half unit at each side keeps the 1 wide border, which is centred on the edge, inside the
    // widget and on whole pixels. In a chip 48 high the pill starts at y = 6.
    l.box = QRectF(0.5, (size.height() - kChipHeight) / 2, size.width() - 1, kChipHeight);
    l.ink = chosen ? theme.tokens->brandInk : theme.colors.text;
    l.border = chosen ? theme.scheme.primary : theme.colors.line;
    l.ground = chosen ? theme.tokens->brandSoft : theme.colors.surface;
    l.label = chipLabel(text, theme, l.ink, direction);
    l.at = placeIconLabel(size, ui::AppSpacing::md, kChipIcon, ui::AppSpacing::snug, l.label.size,
                          direction);
    return l;
}

// A tile: its box, its icon and value, the value cut to the room left beside the icon.
struct ActionTileLayout {
    QRectF box;
    IconLabelPlace at;
    ui::TextBox text;
    QColor ink, iconInk;
};

ActionTileLayout layoutActionTile(QSizeF size, const QString& value, bool bold,
                                  const PlannerActionTile::InkOf& inkOf,
                                  Qt::LayoutDirection direction, const ui::AppTheme& theme) {
    ActionTileLayout l;
    l.box = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    // A caller's ink colours the text and the icon alike. Without one, the icon takes a different
    // colour from the text.
    l.ink = inkOf ? inkOf(theme) : theme.colors.text;
    l.iconInk = inkOf ? l.ink : theme.scheme.onSurfaceVariant;
    const qreal pad = ui::AppSpacing::lg;
    ui::TextRequest request;
    request.text = value;
    request.style =
        (bold ? theme.text.bodyLarge.withWeight(700) : theme.text.bodyLarge).withColor(l.ink);
    request.direction = direction;
    request.maxLines = 1;
    // Takes three pads and the icon off the width: with a pad of 16, a tile 200 wide leaves 130
    // for the value. The lower bound of 0 keeps a very narrow tile from asking for a negative
    // width.
    request.maxWidth = std::max<qreal>(0, size.width() - 3 * pad - kTileIcon);
    l.text = ui::layoutText(request);
    l.at = placeIconLabel(size, pad, kTileIcon, ui::AppSpacing::md, l.text.size, direction);
    return l;
}

} // namespace

// Works from the start side, so right to left the text's own width is needed to find its left
// edge. For a row 100 wide with pad 12, icon 18, gap 8 and text 40, the icon is at x = 12 and the
// text at 38; right to left they are at 70 and 22.
IconLabelPlace placeIconLabel(QSizeF row, qreal pad, qreal icon, qreal gap, QSizeF text,
                              Qt::LayoutDirection direction) {
    const bool rtl = direction == Qt::RightToLeft;
    const qreal iconX = rtl ? row.width() - pad - icon : pad;
    const qreal textX = rtl ? iconX - gap - text.width() : iconX + icon + gap;
    return {QRectF(iconX, (row.height() - icon) / 2, icon, icon),
            QPointF(textX, (row.height() - text.height()) / 2)};
}

// Checkable, yet a click does not change the state, because nextCheckState is empty; the owner has
// to call setChecked. The label is fixed here, and its resolved form is copied into the button's
// text and accessible name.
PlannerChoiceChip::PlannerChoiceChip(ui::MaterialIcon icon, ui::LiveText label, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(std::move(icon))
    , m_label(std::move(label)) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    ui::useFocusKeys(this);
    setText(m_label.resolve());
    setAccessibleName(m_label.resolve());
}

// A repaint is enough: the icon is drawn at a fixed size, so the chip's width stays the same.
void PlannerChoiceChip::setIcon(ui::MaterialIcon icon) {
    m_icon = std::move(icon);
    update();
}

// Adds up the same pads, icon and gap that layoutChoiceChip uses, so the two must change together.
// A very short label still gets a chip as wide as the tap target.
QSize PlannerChoiceChip::sizeHint() const {
    const auto& theme = ui::themeOf(this);
    const ui::TextBox label =
        chipLabel(m_label.resolve(), theme, theme.colors.text, layoutDirection());
    const qreal width = ui::AppSpacing::md + kChipIcon + ui::AppSpacing::snug + label.size.width() +
                        ui::AppSpacing::md;
    return {qCeil(std::max<qreal>(width, ui::AppSpacing::tapTarget)), ui::AppSpacing::tapTarget};
}

void PlannerChoiceChip::changeEvent(QEvent* event) {
    // A translated label may be longer or shorter, so the layout is told to ask for the size
    // again.
    if (event->type() == QEvent::LanguageChange) {
        setText(m_label.resolve());
        setAccessibleName(m_label.resolve());
        updateGeometry();
    }
    QAbstractButton::changeEvent(event);
}

void PlannerChoiceChip::paintEvent(QPaintEvent*) {
    const auto& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ChoiceChipLayout l =
        layoutChoiceChip(size(), m_label.resolve(), isChecked(), layoutDirection(), theme);
    p.setPen(QPen(l.border, 1));
    p.setBrush(l.ground);
    p.drawRoundedRect(l.box, kChipHeight / 2, kChipHeight / 2);
    ui::paintMaterialIcon(p, l.at.icon, m_icon, l.ink, kChipIcon);
    ui::paintText(p, l.label, l.at.textAt);
    // Drawn last, so that the ring lies on top of the pill, and just when the focus came from the
    // keyboard.
    if (ui::hasKeyboardFocus(this))
        ui::paintFocusRing(p, l.box, kChipHeight / 2, theme.controls.focusRing);
}

// The tile has neither text nor an accessible name until setValue is called.
PlannerActionTile::PlannerActionTile(ui::MaterialIcon icon, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(std::move(icon)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    ui::useFocusKeys(this);
}

// Both texts are stored before refreshName() reads them. Leaving out `spoken` clears an earlier
// one, and the value becomes the name again.
void PlannerActionTile::setValue(ui::LiveText value, ui::LiveText spoken) {
    m_value = std::move(value);
    m_spoken = std::move(spoken);
    refreshName();
    updateGeometry();
    update();
}

void PlannerActionTile::setHasError(bool error) {
    if (m_error == error)
        return;
    m_error = error;
    update();
}

void PlannerActionTile::refreshName() {
    const QString value = m_value.resolve();
    setText(value);
    setAccessibleName(m_spoken.isEmpty() ? value : m_spoken.resolve());
}

void PlannerActionTile::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        refreshName();
    QAbstractButton::changeEvent(event);
}

QSize PlannerActionTile::sizeHint() const {
    // Does not depend on the value: the tile is meant to be stretched by its layout, and a value
    // too long for it is cut when painted.
    return {ui::AppSpacing::tapTarget * 4, 52};
}

void PlannerActionTile::paintEvent(QPaintEvent*) {
    const auto& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ActionTileLayout l =
        layoutActionTile(size(), m_value.resolve(), m_bold, m_ink, layoutDirection(), theme);
    // The error state shows on a boxed tile alone, and the pressed fill on a plain row alone.
    if (m_boxed)
        ui::paintInputBox(p, l.box, theme, false, m_error);
    else if (isDown())
        p.fillRect(l.box, theme.colors.soft);
    ui::paintMaterialIcon(p, l.at.icon, m_icon, l.iconInk, kTileIcon);
    ui::paintText(p, l.text, l.at.textAt);
    if (ui::hasKeyboardFocus(this))
        ui::paintFocusRing(p, l.box, ui::AppRadius::md, theme.controls.focusRing);
}

// An ordinary task leaves the switch and shares the last icon with any value outside the
// enumerators. Without a default, a compiler can warn when a new kind is not handled.
ui::MaterialIcon plannerKindIcon(providers::PlannerTaskKind kind) {
    using providers::PlannerTaskKind;
    switch (kind) {
    case PlannerTaskKind::test:
        return ui::MaterialIcon{QStringLiteral("assignment")};
    case PlannerTaskKind::session:
        return ui::MaterialIcon{QStringLiteral("school")};
    case PlannerTaskKind::task:
        break;
    }
    return ui::MaterialIcon{QStringLiteral("checklist")};
}

} // namespace orva::features::planner
