/*
 * Turns a button's kind, look and content into a ButtonState and paints it. buttonSizeFor measures
 * the content, layoutButton resolves positions and colours, and paintButton draws the result
 * without asking the theme again. KitButton keeps the content and the action flag; its setters end
 * in refresh, which derives the enabled state, the spinner and the texts from them. Each paint
 * lays the button out afresh from the widget's current size, look and focus.
 */
#include "ui/kit/kit_button.h"

#include "l10n/tr.h"
#include "ui/kit/focus_ring.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orva::ui {

namespace {
constexpr qreal kButtonIconSize = 20, kButtonIconGap = 8, kButtonSpinner = 20;
constexpr qreal kButtonSpinnerStroke = 2.2;
constexpr qreal kButtonMinHeight = 40;

qreal buttonPadding(ButtonKind kind) {
    return kind == ButtonKind::text ? 12 : 24;
}
} // namespace

// Only the filled kind has missing colours filled in here; the other looks pass through as the
// theme holds them, and layoutButton falls back for what they leave unset.
ButtonLook buttonLookOf(ButtonKind kind, const AppTheme& theme) {
    switch (kind) {
    case ButtonKind::primary:
        return theme.controls.primaryButton;
    case ButtonKind::filled: {
        ButtonLook l = theme.controls.filledButton;
        if (!l.background)
            l.background = theme.scheme.primary;
        if (!l.foreground)
            l.foreground = theme.scheme.onPrimary;
        return l;
    }
    case ButtonKind::outlined:
        return theme.controls.outlinedButton;
    case ButtonKind::text:
        return theme.controls.textButton;
    }
    return theme.controls.textButton;
}

// A filled button with a label 100 wide and an icon needs 100 + 28 + 48 = 176. While busy the
// spinner stands in for both label and icon, giving 20 + 48 = 68, so the width changes with the
// busy state unless the look's minimum is wider.
QSizeF buttonSizeFor(const ButtonLook& look, ButtonKind kind, const ButtonContent& content) {
    TextRequest r;
    r.text = content.label;
    r.style = look.text;
    r.maxLines = 1;
    const TextBox label = layoutText(r);
    qreal w = content.busy ? kButtonSpinner : label.size.width();
    if (content.icon && !content.busy)
        w += kButtonIconGap + kButtonIconSize;
    w += 2 * buttonPadding(kind);
    const qreal h = std::max({look.minimumSize.height(), kButtonMinHeight, label.size.height()});
    return {std::max(w, look.minimumSize.width()), h};
}

ButtonState layoutButton(const QSizeF& size, const ButtonLook& look, ButtonKind kind,
                         const ButtonContent& content, bool enabled, bool pressed, bool focusRing,
                         Qt::LayoutDirection direction, const AppTheme& theme) {
    ButtonState s;
    // The target may be taller than the button: the button sits in its middle.
    const qreal drawn = std::min(size.height(), buttonSizeFor(look, kind, content).height());
    // In a widget 48 high, a button 40 high is drawn from y 4 to y 44.
    s.bounds = QRectF(0, (size.height() - drawn) / 2, size.width(), drawn);
    s.body = s.bounds;
    s.radius = look.radius;
    // Ring, box and both radii come from one ringAround call and belong together; bounds keeps the
    // area from before the ring was fitted.
    if (focusRing) {
        const RingedBox r = ringAround(s.bounds, look.radius, theme.controls.focusRing);
        s.ring = r.ring;
        s.ringRadius = r.ringRadius;
        s.ringSide = theme.controls.focusRing;
        s.body = r.box;
        s.radius = r.radius;
    }
    const QColor onSurface = theme.scheme.onSurface;
    QColor disabledBg = onSurface, disabledFg = onSurface;
    disabledBg.setAlphaF(0.12);
    disabledFg.setAlphaF(0.38);
    const bool filledKind = kind == ButtonKind::primary || kind == ButtonKind::filled;
    const QColor fg =
        look.foreground.value_or(filledKind ? theme.scheme.onPrimary : theme.colors.link);
    if (enabled) {
        s.background = look.background.value_or(Qt::transparent);
        s.foreground = fg;
    } else {
        // Outlined and text kinds stay transparent when disabled, even if their look names a
        // disabled background.
        s.background =
            filledKind ? look.disabledBackground.value_or(disabledBg) : QColor(Qt::transparent);
        s.foreground = look.disabledForeground.value_or(disabledFg);
    }
    if (look.border) {
        s.border = look.border;
        if (!enabled) {
            QColor c = onSurface;
            c.setAlphaF(0.12);
            s.border->color = c;
        }
    }
    // The tint comes from the enabled foreground at a tenth of its strength, and paintButton lays
    // it between the background and the label.
    if (pressed && enabled) {
        s.overlay = fg;
        s.overlay.setAlphaF(0.10);
    }
    // Returning here leaves label and icon unset, and paintButton chooses by spinnerRect.
    // KitButton disables itself while busy, so the spinner avoids s.foreground, which would be the
    // faded disabled colour.
    if (content.busy) {
        s.spinnerRect =
            QRectF((size.width() - kButtonSpinner) / 2, (size.height() - kButtonSpinner) / 2,
                   kButtonSpinner, kButtonSpinner);
        s.spinnerColor = filledKind ? theme.tokens->onBrand : fg;
        return s;
    }
    const qreal pad = buttonPadding(kind);
    const qreal iconShare = content.icon ? kButtonIconGap + kButtonIconSize : 0;
    TextRequest r;
    r.text = content.label;
    r.style = look.text.withColor(s.foreground);
    r.maxLines = 1;
    r.direction = paragraphDirection(r.text, direction);
    // As narrow as the label, up to the room there is (then elided).
    const qreal room = std::max(1.0, size.width() - 2 * pad - iconShare);
    // The first layout has no width limit and yields the natural width; rounding up keeps a
    // fractional label from being elided by its own limit. A label of 100.3 is limited to 101
    // where there is room for 200, and to 80 where there is room for 80.
    r.maxWidth = std::min(room, std::ceil(layoutText(r).size.width()));
    s.label = layoutText(r);
    const qreal rowW = s.label.size.width() + iconShare;
    // Label and icon are centred as one row. In a width of 200, a label of 100 with an icon makes
    // a row of 128 starting at 36: left to right the label is at 36 and the icon at 144, right to
    // left the icon is at 36 and the label at 64.
    const qreal rowStart = (size.width() - rowW) / 2;
    const bool rtl = direction == Qt::RightToLeft;
    // The label leads, the icon trails.
    const qreal labelX = rtl ? rowStart + iconShare : rowStart;
    s.labelOrigin = QPointF(labelX, (size.height() - s.label.size.height()) / 2);
    if (content.icon) {
        const qreal iconX = rtl ? rowStart : rowStart + s.label.size.width() + kButtonIconGap;
        s.iconRect =
            QRectF(iconX, (size.height() - kButtonIconSize) / 2, kButtonIconSize, kButtonIconSize);
        s.icon = content.icon;
        s.mirrorIcon = rtl && mirrorsInRtl(*content.icon);
    }
    return s;
}

void paintButton(QPainter& painter, const ButtonState& s, qreal spinnerPhase) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // A stroke straddles its path, so the path moves in by half the pen's width to keep the
    // outline inside the body.
    const qreal inset = s.border ? s.border->width / 2 : 0;
    const QRectF box = s.body.adjusted(inset, inset, -inset, -inset);
    shape.addRoundedRect(box, s.radius, s.radius);
    if (s.background.alpha() > 0)
        painter.fillPath(shape, s.background);
    if (s.overlay.isValid() && s.overlay.alpha() > 0)
        painter.fillPath(shape, s.overlay);
    if (s.border) {
        painter.setPen(QPen(s.border->color, s.border->width));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
    if (s.spinnerRect) {
        paintSpinner(painter, *s.spinnerRect, s.spinnerColor, kButtonSpinnerStroke, spinnerPhase);
    } else {
        paintText(painter, s.label, s.labelOrigin);
        if (s.iconRect && s.icon) {
            painter.save();
            if (s.mirrorIcon) {
                // Arrows point the way of reading.
                painter.translate(s.iconRect->center().x() * 2, 0);
                // With the shift before it, x becomes twice the centre minus x: around a centre of
                // 150, 140 lands on 160, so the icon flips in place.
                painter.scale(-1, 1);
            }
            paintMaterialIcon(painter, *s.iconRect, *s.icon, s.foreground, kButtonIconSize);
            painter.restore();
        }
    }
    painter.restore();
    if (s.ring)
        paintFocusRing(painter, *s.ring, s.ringRadius, s.ringSide);
}

KitButton::KitButton(ButtonKind kind, QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_spinner(new SpinnerClock(this)) {
    setFocusPolicy(Qt::StrongFocus);
    useFocusKeys(this);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (kind == ButtonKind::primary)
        policy.setHorizontalPolicy(QSizePolicy::Expanding);
    setSizePolicy(policy);
}

// The two setLook overloads replace each other, as look() asks the function first. An empty
// optional brings back the look of the button's kind.
void KitButton::setLook(std::optional<ButtonLook> look) {
    m_lookOf = {};
    m_look = std::move(look);
    refresh();
}

void KitButton::setLook(std::function<ButtonLook(const AppTheme&)> lookOf) {
    m_look.reset();
    m_lookOf = std::move(lookOf);
    refresh();
}

void KitButton::setContent(ButtonContent content) {
    m_content = std::move(content);
    refresh();
}

// Dropping the live label keeps a later language change from overwriting this fixed text.
void KitButton::setLabel(const QString& label) {
    m_liveLabel = {};
    m_content.label = label;
    refresh();
}

void KitButton::setLabel(LiveText label) {
    m_liveLabel = std::move(label);
    m_content.label = m_liveLabel.resolve();
    refresh();
}

void KitButton::setBusy(bool busy) {
    m_content.busy = busy;
    refresh();
}

void KitButton::setHasAction(bool hasAction) {
    m_hasAction = hasAction;
    refresh();
}

void KitButton::refresh() {
    // A busy button keeps the keyboard focus it has: Qt would hand it on to the next control,
    // where the pupil's next Enter would land (the quiz's close after a check).
    m_holdFocus = m_content.busy;
    // Both flags decide, so ending the busy state does not enable a button that has no action.
    setEnabled(m_hasAction && !m_content.busy);
    // The hold must span only the setEnabled call, during which Qt tries to move the focus on;
    // left set, it would also stop Tab from leaving the button.
    m_holdFocus = false;
    m_spinner->setRunning(m_content.busy);
    refreshTexts();
}

void KitButton::refreshTexts() {
    setText(m_content.label);
    // The visible label is not drawn while busy, so a screen reader is told of the loading
    // instead.
    setAccessibleName(m_content.busy ? l10n::Tr::tr(u"common.loading") : m_content.label);
    updateGeometry();
    update();
}

ButtonLook KitButton::look() const {
    if (m_lookOf)
        return m_lookOf(themeOf(this));
    return m_look ? *m_look : buttonLookOf(m_kind, themeOf(this));
}

QSize KitButton::sizeHint() const {
    return buttonSizeFor(look(), m_kind, m_content)
        .toSize()
        .expandedTo(QSize(AppSpacing::tapTarget, AppSpacing::tapTarget));
}

QSize KitButton::minimumSizeHint() const {
    // The minimum width ignores the label, so a layout may squeeze the button below its hint and
    // layoutButton then elides the text. The height does not give way.
    const ButtonLook l = look();
    return QSize(static_cast<int>(std::max<qreal>(
                     {l.minimumSize.width(), kButtonSpinner, AppSpacing::tapTarget})),
                 sizeHint().height());
}

ButtonState KitButton::state() const {
    return layoutButton(QSizeF(size()), look(), m_kind, m_content, isEnabled(), isDown(),
                        hasKeyboardFocus(this), layoutDirection(), themeOf(this));
}

void KitButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintButton(p, state(), m_spinner->phase());
}

// Returning true tells Qt the focus move has been dealt with, so the focus stays here.
bool KitButton::focusNextPrevChild(bool next) {
    return m_holdFocus || QAbstractButton::focusNextPrevChild(next);
}

void KitButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
    // Only the texts: whether it can be pressed is its owner's to say.
    if (event->type() == QEvent::LanguageChange && (!m_liveLabel.isEmpty() || m_content.busy)) {
        // A busy button with a fixed label also gets here, because its accessible name is
        // translated; its label is left alone.
        if (!m_liveLabel.isEmpty())
            m_content.label = m_liveLabel.resolve();
        refreshTexts();
    }
    QAbstractButton::changeEvent(event);
}

} // namespace orva::ui
