/*
 * Lays out a 4 × 4 grid of self-painted buttons and passes one key value to a callback for each
 * click. The constructor fills a 16-slot array, indexed row * 4 + column, through one helper that
 * stores a button and connects its click. resizeEvent walks the same array to place the buttons,
 * so a slot left null becomes a gap. Each button looks up its colours when it paints, and its
 * texts are refreshed by language callbacks.
 */
#include "features/quiz/widgets/physics_keypad.h"

#include "ui/widgets/tap_access.h"

#include "l10n/tr.h"
#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orva::features::quiz {

namespace {
constexpr int kKeypadGap = ui::AppSpacing::sm;
constexpr qreal kKeyRadius = ui::AppRadius::md, kKeyTextSize = 20, kKeyIconSize = 22,
                kKeyMinWidth = 48;

// A key: its body (darker while pressed), its ink and the box its label or icon sits in.
struct KeypadKeyLayout {
    QPainterPath body;
    QRectF box;
    QColor fill, ink;
};

// Works in the button's own coordinates from (0, 0). The box is inset by 4 on each side, so a 72 ×
// 56 key leaves 64 × 48 for its label or icon.
KeypadKeyLayout layoutKeypadKey(QSizeF size, bool primary, bool down, const ui::AppTheme& theme) {
    KeypadKeyLayout l;
    const QRectF area(QPointF(0, 0), size);
    l.body.addRoundedRect(area, kKeyRadius, kKeyRadius);
    l.box = area.adjusted(4, 4, -4, -4);
    l.fill = primary ? theme.scheme.primary : theme.tokens->softFill;
    // darker(110) divides the colour's brightness by 1.1, so a value of 220 drops to 200. The ink
    // stays the same while pressed.
    if (down)
        l.fill = l.fill.darker(110);
    l.ink = primary ? theme.scheme.onPrimary : theme.colors.text;
    return l;
}

// The key's label, scaled down to fit its box.
void paintKeyLabel(QPainter& p, const QRectF& box, const QString& text,
                   Qt::LayoutDirection direction, const QColor& ink, const ui::AppTheme& theme) {
    ui::TextRequest r{text,
                      theme.text.titleLarge.withSize(kKeyTextSize).withWeight(700).withColor(ink)};
    r.direction = direction;
    const ui::TextBox t = ui::layoutText(r);
    // The outer min keeps short labels at full size, and the inner max keeps an empty text from
    // dividing by zero. A label 80 wide in a box 40 wide gets 0.5. Only the width is fitted.
    const qreal scale = std::min<qreal>(1, box.width() / std::max<qreal>(1, t.size.width()));
    // Moving the origin before scaling makes the label shrink around the box's centre. The painter
    // stays transformed afterwards, so this has to be the last thing drawn or be wrapped in save
    // and restore.
    p.translate(box.center());
    p.scale(scale, scale);
    ui::paintText(p, t, QPointF(-t.size.width() / 2, -t.size.height() / 2));
}
} // namespace

QString decimalMark() {
    return l10n::Tr::language() == u"en" ? QStringLiteral(".") : QStringLiteral(",");
}

KeypadKeyButton::KeypadKeyButton(std::optional<QString> text, std::optional<ui::MaterialIcon> icon,
                                 ui::LiveText label, bool primary, QWidget* parent)
    : QAbstractButton(parent)
    , m_text(std::move(text))
    , m_icon(std::move(icon))
    , m_label(std::move(label))
    , m_primary(primary) {
    // Tab reaches the keys; a click leaves the focus on the number.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    ui::makeButtonNode(this);
    // The tooltip and the accessible name are set nowhere else. The repaint is needed for a key
    // that draws its label as its text.
    ui::onLanguageChange(this, [this] {
        const QString label = m_label.resolve();
        setToolTip(label);
        setAccessibleName(label);
        update();
    });
}

QString KeypadKeyButton::shownText() const {
    return m_text ? *m_text : m_label.resolve();
}

void KeypadKeyButton::setShownText(const QString& text) {
    m_text = text;
    update();
}

QSize KeypadKeyButton::sizeHint() const {
    return {int(kKeyMinWidth), PhysicsKeypad::keyHeight};
}

void KeypadKeyButton::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const KeypadKeyLayout l = layoutKeypadKey(size(), m_primary, isDown(), theme);
    p.fillPath(l.body, l.fill);
    if (hasFocus()) {
        p.setPen(QPen(theme.scheme.primary, 2));
        p.drawPath(l.body);
    }
    // An icon wins over a text, so a key given both would draw only the icon.
    if (m_icon)
        ui::paintMaterialIcon(p, l.box, *m_icon, l.ink, kKeyIconSize);
    else
        paintKeyLabel(p, l.box, shownText(), layoutDirection(), l.ink, theme);
}

PhysicsKeypad::PhysicsKeypad(std::function<void(const KeypadKey&)> onKey, bool allowScientific,
                             QWidget* parent)
    : QWidget(parent)
    , m_onKey(std::move(onKey))
    , m_allowScientific(allowScientific) {
    // Each connection keeps its own copy of the value to send, because the click comes long after
    // the constructor has returned.
    const auto put = [this](int index, KeypadKeyButton* key, KeypadKey sends) {
        m_cells[index] = key;
        connect(key, &QAbstractButton::clicked, this, [this, sends] {
            // Calling an empty std::function throws, so a keypad without a callback ignores
            // clicks.
            if (m_onKey)
                m_onKey(sends);
        });
    };
    const auto digit = [&](int index, int d) {
        const QString text = QString::number(d);
        put(index,
            new KeypadKeyButton(text, std::nullopt, ui::LiveText::literal(text), false, this),
            DigitKey{text});
    };
    // The position in this list is the slot, so 0 at position 12 opens the bottom row. -1 marks
    // the last column, which is filled separately below.
    const int digits[] = {7, 8, 9, -1, 4, 5, 6, -1, 1, 2, 3, -1, 0};
    for (int i = 0; i < 13; ++i)
        if (digits[i] >= 0)
            digit(i, digits[i]);
    put(3,
        new KeypadKeyButton(std::nullopt, ui::MaterialIcon{QStringLiteral("backspace")},
                            ui::LiveText("quiz.keypad.backspace"), false, this),
        BackspaceKey{});
    put(7,
        new KeypadKeyButton(QStringLiteral("±"), std::nullopt, ui::LiveText("quiz.keypad.sign"),
                            false, this),
        SignKey{});
    // Without it slot 11 stays null, and so does slot 14 in either case.
    if (allowScientific)
        put(11,
            new KeypadKeyButton(QStringLiteral("×10ⁿ"), std::nullopt,
                                ui::LiveText("quiz.keypad.exponent"), false, this),
            ExponentKey{});
    auto* point = new KeypadKeyButton(decimalMark(), std::nullopt,
                                      ui::LiveText("quiz.keypad.point"), false, this);
    // The button's own language callback refreshes only its label, so the mark drawn on the key
    // needs this second one.
    ui::onLanguageChange(point, [point] { point->setShownText(decimalMark()); });
    put(13, point, PointKey{});
    // With neither text nor icon, shownText() falls back to the label.
    put(15,
        new KeypadKeyButton(std::nullopt, std::nullopt, ui::LiveText("quiz.keypad.done"), true,
                            this),
        DoneKey{});
}

QSize PhysicsKeypad::sizeHint() const {
    return {4 * 72 + 3 * kKeypadGap, 4 * keyHeight + 3 * kKeypadGap};
}

QSize PhysicsKeypad::minimumSizeHint() const {
    return {int(4 * kKeyMinWidth + 3 * kKeypadGap), 4 * keyHeight + 3 * kKeypadGap};
}

void PhysicsKeypad::resizeEvent(QResizeEvent*) {
    // Left to right whatever the direction: setGeometry is in physical coordinates.
    const qreal cell = (width() - 3.0 * kKeypadGap) / 4;
    for (int i = 0; i < 16; ++i) {
        if (!m_cells[i])
            continue;
        const int row = i / 4, col = i % 4;
        // Both edges are rounded from exact positions, so rounding errors don't add up across the
        // row. With gaps of 8 and a width of 301 a cell is 69.25: column 0 spans 0 to 69, column 1
        // spans 77 to 147, and column 3 ends exactly at 301.
        const int x0 = int(std::round(col * (cell + kKeypadGap)));
        const int x1 = int(std::round(col * (cell + kKeypadGap) + cell));
        m_cells[i]->setGeometry(x0, row * (keyHeight + kKeypadGap), x1 - x0, keyHeight);
    }
}

} // namespace orva::features::quiz
