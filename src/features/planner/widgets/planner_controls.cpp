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

constexpr qreal kChipHeight = 36;
constexpr qreal kChipIcon = 18;
constexpr qreal kTileIcon = 22;

ui::TextBox chipLabel(const QString& text, const ui::AppTheme& theme, const QColor& ink,
                      Qt::LayoutDirection direction) {
    ui::TextRequest request;
    request.text = text;
    request.style = theme.text.labelLarge.withColor(ink).withWeight(600);
    request.direction = direction;
    request.maxLines = 1;
    return ui::layoutText(request);
}

} // namespace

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

void PlannerChoiceChip::setIcon(ui::MaterialIcon icon) {
    m_icon = std::move(icon);
    update();
}

QSize PlannerChoiceChip::sizeHint() const {
    const auto& theme = ui::themeOf(this);
    const ui::TextBox label =
        chipLabel(m_label.resolve(), theme, theme.colors.text, layoutDirection());
    const qreal width = ui::AppSpacing::md + kChipIcon + ui::AppSpacing::snug + label.size.width() +
                        ui::AppSpacing::md;
    return {qCeil(std::max<qreal>(width, ui::AppSpacing::tapTarget)), ui::AppSpacing::tapTarget};
}

void PlannerChoiceChip::changeEvent(QEvent* event) {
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
    const QRectF box(0.5, (height() - kChipHeight) / 2, width() - 1, kChipHeight);
    const bool chosen = isChecked();
    const QColor ink = chosen ? theme.tokens->brandInk : theme.colors.text;
    p.setPen(QPen(chosen ? theme.scheme.primary : theme.colors.line, 1));
    p.setBrush(chosen ? theme.tokens->brandSoft : theme.colors.surface);
    p.drawRoundedRect(box, kChipHeight / 2, kChipHeight / 2);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal iconX = rtl ? width() - ui::AppSpacing::md - kChipIcon : ui::AppSpacing::md;
    ui::paintMaterialIcon(p, QRectF(iconX, (height() - kChipIcon) / 2, kChipIcon, kChipIcon),
                          m_icon, ink, kChipIcon);
    const ui::TextBox label = chipLabel(m_label.resolve(), theme, ink, layoutDirection());
    const qreal labelX = rtl ? iconX - ui::AppSpacing::snug - label.size.width()
                             : iconX + kChipIcon + ui::AppSpacing::snug;
    ui::paintText(p, label, QPointF(labelX, (height() - label.size.height()) / 2));
    if (ui::hasKeyboardFocus(this))
        ui::paintFocusRing(p, box, kChipHeight / 2, theme.controls.focusRing);
}

PlannerActionTile::PlannerActionTile(ui::MaterialIcon icon, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(std::move(icon)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    ui::useFocusKeys(this);
}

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
    return {ui::AppSpacing::tapTarget * 4, 52};
}

void PlannerActionTile::paintEvent(QPaintEvent*) {
    const auto& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_boxed)
        ui::paintInputBox(p, box, theme, false, m_error);
    else if (isDown())
        p.fillRect(box, theme.colors.soft);
    const QColor ink = m_ink ? m_ink(theme) : theme.colors.text;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal pad = ui::AppSpacing::lg;
    const qreal iconX = rtl ? width() - pad - kTileIcon : pad;
    ui::paintMaterialIcon(p, QRectF(iconX, (height() - kTileIcon) / 2, kTileIcon, kTileIcon),
                          m_icon, m_ink ? ink : theme.scheme.onSurfaceVariant, kTileIcon);
    ui::TextRequest request;
    request.text = m_value.resolve();
    request.style =
        (m_bold ? theme.text.bodyLarge.withWeight(700) : theme.text.bodyLarge).withColor(ink);
    request.direction = layoutDirection();
    request.maxLines = 1;
    request.maxWidth = std::max<qreal>(0, width() - 3 * pad - kTileIcon);
    const ui::TextBox text = ui::layoutText(request);
    const qreal textX = rtl ? iconX - ui::AppSpacing::md - text.size.width()
                            : iconX + kTileIcon + ui::AppSpacing::md;
    ui::paintText(p, text, QPointF(textX, (height() - text.size.height()) / 2));
    if (ui::hasKeyboardFocus(this))
        ui::paintFocusRing(p, box, ui::AppRadius::md, theme.controls.focusRing);
}

} // namespace orva::features::planner
