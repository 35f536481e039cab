/*
 * Shows streams as a wrapping row of chips of which at most one is marked. Plain functions work
 * out places, colours and text from sizes, theme and direction, and the paint code only draws
 * their result. A tap passes the stream's id to the callback; the mark moves when the owner
 * answers with setSelectedId(). A marked chip is wider than an unmarked one, so each such call
 * also lays out the row again.
 */
#include "features/onboarding/stream_chips.h"

#include "core/feedback/haptics.h"
#include "ui/kit/focus_ring.h"
#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/brand_palette.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>
#include <optional>

namespace orva::features::onboarding {

namespace {

constexpr qreal kChipGap = ui::AppSpacing::sm, kChipPadX = ui::AppSpacing::xl,
                kChipPadY = ui::AppSpacing::sm, kChipMinHeight = 48;
constexpr qreal kChipRadius = ui::AppRadius::md, kChipCheck = 18,
                kChipCheckGap = ui::AppSpacing::xs;

struct ChipLook {
    QColor fill, border, ink;
    int weight = 600;
};

ChipLook chipLookOf(bool selected, const ui::AppTheme& theme) {
    if (selected) {
        const QColor brand = ui::AppPalette::current().primary;
        return {brand, brand, theme.tokens->onBrand, 700};
    }
    // Falls back to the plain surface ink when the theme leaves the variant colour unset.
    const QColor ink = theme.scheme.onSurfaceVariant.isValid() ? theme.scheme.onSurfaceVariant
                                                               : theme.scheme.onSurface;
    return {theme.scheme.surface, theme.colors.line, ink, 600};
}

ui::TextBox chipLabel(const QString& text, int weight, const QColor& ink, const ui::AppTheme& theme,
                      Qt::LayoutDirection direction) {
    ui::TextRequest r;
    r.text = text;
    r.style = theme.baseStyle().withSize(15).withWeight(weight).withColor(ink);
    r.style.lineHeight = 1.3;
    r.direction = direction;
    r.maxLines = 1;
    return ui::layoutText(r);
}

} // namespace

// Computes all that painting needs, without a painter. The value t runs from 0, the look of the
// opposite state, to 1, the look of the current one: at 0.25 a newly selected chip's fill is a
// quarter of the way to the brand colour. Only fill and border blend; label weight, ink and tick
// switch at once.
StreamChipState layoutStreamChip(const QSizeF& size, const StreamChipInput& in,
                                 Qt::LayoutDirection direction, const ui::AppTheme& theme) {
    StreamChipState s;
    s.radius = kChipRadius;
    const ChipLook to = chipLookOf(in.selected, theme);
    const ChipLook from = chipLookOf(!in.selected, theme);
    s.fill = ui::lerpColor(from.fill, to.fill, in.t);
    s.border = ui::lerpColor(from.border, to.border, in.t);
    s.opacity = in.enabled ? 1.0 : 0.6;
    const QRectF bounds(QPointF(0, 0), size);
    // A chosen chip is filled with the ring's own colour: with the focus, its body steps in so
    // that the ring shows around it.
    s.body = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
    s.ringSide = theme.controls.focusRing;
    if (in.focused) {
        s.ring = ui::ringAround(bounds, kChipRadius, theme.controls.focusRing);
        s.body = s.ring->box;
        s.radius = s.ring->radius;
    }
    const bool rtl = direction == Qt::RightToLeft;
    const qreal width = size.width(), height = size.height();
    s.label = chipLabel(in.text, to.weight, to.ink, theme, direction);
    const qreal check = in.selected ? kChipCheck + kChipCheckGap : 0;
    // Tick and label are centred as one block, capped at the width between the paddings so that a
    // long label does not push the start into the padding.
    const qreal content = std::min(s.label.size.width() + check, width - 2 * kChipPadX);
    qreal start = (width - content) / 2;
    if (in.selected) {
        // start counts from the side where reading begins. Right to left, the item's own width is
        // subtracted too: in a chip 120 wide with start 30, the 18 wide tick has its left edge at
        // 120 - 30 - 18 = 72.
        const qreal iconX = rtl ? width - start - kChipCheck : start;
        s.check = QRectF(iconX, (height - kChipCheck) / 2, kChipCheck, kChipCheck);
        s.checkInk = theme.tokens->onBrand;
        start += check;
    }
    const qreal textX = rtl ? width - start - s.label.size.width() : start;
    s.labelAt = QPointF(textX, (height - s.label.size.height()) / 2);
    return s;
}

namespace {

void paintStreamChip(QPainter& p, const StreamChipState& s) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(s.opacity);
    // The ring is drawn first and at full opacity, so the fading of a disabled chip does not reach
    // it; restore() brings the chip's own opacity back for the body.
    if (s.ring) {
        p.save();
        p.setOpacity(1);
        ui::paintFocusRing(p, s.ring->ring, s.ring->ringRadius, s.ringSide);
        p.restore();
    }
    p.setPen(QPen(s.border, 1));
    p.setBrush(s.fill);
    p.drawRoundedRect(s.body, s.radius, s.radius);
    if (s.check)
        ui::paintMaterialIcon(p, *s.check, ui::MaterialIcon{QStringLiteral("check")}, s.checkInk,
                              kChipCheck);
    ui::paintText(p, s.label, s.labelAt);
}

} // namespace

// Fills rows from the reading side and starts a new one when the next chip does not fit. In a
// width of 100, chips of 70 and 60 take two rows, the second one below the first row's height plus
// the gap. A chip wider than the row is cut to the row's width.
QList<QRectF> layoutStreamChips(qreal width, const QList<QSizeF>& sizes,
                                Qt::LayoutDirection direction) {
    QList<QRectF> places;
    qreal x = 0, y = 0, rowHeight = 0;
    for (const QSizeF& size : sizes) {
        const qreal w = std::min(size.width(), width);
        // x > 0 keeps the first chip of a row from wrapping, which would leave an empty row above
        // it.
        if (x > 0 && x + w > width) {
            x = 0;
            y += rowHeight + kChipGap;
            rowHeight = 0;
        }
        // Mirrors the place for right to left: the first chip of 70 in a width of 100 starts at 30
        // and ends at the right edge.
        const qreal left = direction == Qt::RightToLeft ? width - x - w : x;
        places << QRectF(left, y, w, size.height());
        x += w + kChipGap;
        rowHeight = std::max(rowHeight, size.height());
    }
    return places;
}

namespace detail {

StreamChip::StreamChip(const QString& label, bool selected, QWidget* parent)
    : QAbstractButton(parent)
    , m_selected(selected)
    , m_tween(new QVariantAnimation(this)) {
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    setChecked(selected);
    setCursor(Qt::PointingHandCursor);
    m_tween->setStartValue(0.0);
    m_tween->setEndValue(1.0);
    m_tween->setEasingCurve(ui::AppMotion::changeCurve());
    connect(m_tween, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_t = v.toReal();
        update();
    });
}

void StreamChip::setSelected(bool selected) {
    // Comes before the early return because a click toggles a checkable button by itself, so the
    // checked state can differ from m_selected, which the painting uses.
    setChecked(selected);
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Starts from the old look, so the colours blend instead of jumping. The size hint changes as
    // well, with the tick and the heavier label, hence updateGeometry().
    m_t = 0;
    ui::AppMotion::start(*m_tween, ui::AppMotion::stateChange);
    updateGeometry();
    update();
}

// Must count the same weight, tick and padding as layoutStreamChip(), or the label would not fit
// the chip it is given.
QSize StreamChip::sizeHint() const {
    const ui::AppTheme& theme = ui::themeOf(this);
    const ChipLook look = chipLookOf(m_selected, theme);
    const ui::TextBox label = chipLabel(text(), look.weight, look.ink, theme, layoutDirection());
    const qreal check = m_selected ? kChipCheck + kChipCheckGap : 0;
    return QSize(qCeil(label.size.width() + check + 2 * kChipPadX),
                 qCeil(std::max(kChipMinHeight, label.size.height() + 2 * kChipPadY)));
}

void StreamChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintStreamChip(
        p, layoutStreamChip(QSizeF(size()),
                            {text(), m_selected, m_t, isEnabled(), ui::hasKeyboardFocus(this)},
                            layoutDirection(), ui::themeOf(this)));
}

} // namespace detail

// Chip i stands for stream i; the later methods rely on this shared index, so both lists must keep
// the same order and length.
StreamChips::StreamChips(QList<models::StreamOption> streams, std::optional<qint64> selectedId,
                         std::function<void(qint64)> onSelected, bool enabled, QWidget* parent)
    : QWidget(parent)
    , m_streams(std::move(streams))
    , m_selected(selectedId)
    , m_onSelected(std::move(onSelected))
    , m_enabled(enabled) {
    installChoiceAccessibility();
    for (int i = 0; i < m_streams.size(); ++i) {
        auto* chip = new detail::StreamChip(m_streams[i].name, m_streams[i].id == m_selected, this);
        chip->setObjectName(QStringLiteral("stream-%1").arg(m_streams[i].id));
        chip->setEnabled(m_enabled);
        // The arrows walk the row and stop at its ends.
        ui::useFocusKeys(chip, this);
        connect(chip, &QAbstractButton::clicked, this, [this, i] { tap(i); });
        m_chips << chip;
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The height depends on how the chips wrap, and a layout asks heightForWidth() only when the
    // policy carries this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void StreamChips::tap(int index) {
    // Tapping the chosen chip again gives neither feedback nor a callback, so a choice cannot be
    // undone by a tap.
    if (!m_enabled || m_streams[index].id == m_selected)
        return;
    core::Haptics::selection();
    if (m_onSelected)
        m_onSelected(m_streams[index].id);
}

// tap() indexes the list unchecked, so an index from outside is checked here.
void StreamChips::pressChoice(int index) {
    if (index >= 0 && index < m_streams.size())
        tap(index);
}

QRect StreamChips::choiceRect(int index) const {
    return index >= 0 && index < m_chips.size() ? m_chips[index]->geometry() : QRect();
}

void StreamChips::setSelectedId(std::optional<qint64> id) {
    const bool changed = id != m_selected;
    m_selected = id;
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setSelected(m_streams[i].id == id);
    updateGeometry();
    // The row may keep its size when the mark moves, and then Qt sends no resize event, so the
    // chips are placed by hand. The handler ignores its argument, which lets null stand in.
    resizeEvent(nullptr);
    // The owner calls this on each render, often with the same id; only a real change is
    // announced.
    if (changed)
        notifyChoiceChanged(this);
}

void StreamChips::setChipsEnabled(bool enabled) {
    m_enabled = enabled;
    for (detail::StreamChip* chip : m_chips)
        chip->setEnabled(enabled);
}

// heightForWidth() and resizeEvent() both use these places, so the height asked for matches the
// rows laid out.
QList<QRectF> StreamChips::placesAt(qreal width) const {
    QList<QSizeF> sizes;
    for (const detail::StreamChip* chip : m_chips)
        sizes << QSizeF(chip->sizeHint());
    return layoutStreamChips(width, sizes, layoutDirection());
}

int StreamChips::heightForWidth(int width) const {
    qreal bottom = 0;
    for (const QRectF& place : placesAt(width))
        bottom = std::max(bottom, place.bottom());
    return qCeil(bottom);
}

// 320 is only a nominal width; the height follows from wrapping the chips at it.
QSize StreamChips::sizeHint() const {
    return QSize(320, heightForWidth(320));
}

void StreamChips::resizeEvent(QResizeEvent*) {
    const QList<QRectF> places = placesAt(width());
    // toAlignedRect() rounds outward to whole pixels, so a chip does not end up smaller than its
    // computed place.
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setGeometry(places[i].toAlignedRect());
}

void StreamChips::changeEvent(QEvent* event) {
    // A change of direction mirrors the row without changing its size, so the chips must be placed
    // again here.
    if (event->type() == QEvent::LayoutDirectionChange)
        resizeEvent(nullptr);
    QWidget::changeEvent(event);
}

} // namespace orva::features::onboarding
