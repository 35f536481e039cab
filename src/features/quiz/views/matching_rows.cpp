// The matching view's pool chips, rows and slots.
#include "features/quiz/views/matching_view.h"

#include "features/quiz/views/matching_parts.h"
#include "features/quiz/widgets/chip_frame.h"
#include "features/quiz/widgets/drag_token.h"
#include "l10n/tr.h"
#include "ui/kit/icon_view.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessibleActionInterface>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orva::features::quiz {

namespace {
constexpr int kMatchChipPad = 12, kMatchLineGap = ui::AppSpacing::xs, kMatchSlotMax = 180,
              kMatchTarget = 48;
constexpr qreal kMatchChevron = 18, kMatchDot = 10, kMatchFeedbackSize = 13, kMatchMarkIcon = 20,
                kMatchMarkWash = 0.08, kMatchPickedBorder = 1.6, kMatchRadius = ui::AppRadius::md;

QColor matchMarkInk(const ui::AppTheme& theme, bool right) {
    return right ? quizRight(theme) : quizWrong();
}

// A row's frame: the surface, washed in its mark's colour once marked.
ChipLook matchRowLook(const ui::AppTheme& theme, const std::optional<bool>& mark) {
    // A marked row's fill replaces the surface colour with the border's colour at an alpha of
    // 0.08, so what lies behind the row shines through. The border itself keeps its full strength.
    ChipLook look{theme.colors.surface, theme.controls.divider.color, 1};
    if (mark) {
        look.border = matchMarkInk(theme, *mark);
        look.fill = look.border;
        look.fill.setAlphaF(kMatchMarkWash);
    }
    return look;
}

// A slot: its frame washed in its hue once chosen, the hue's dot after the text and the
// chevron before it.
struct MatchSlotLayout {
    ChipLook look;
    QRectF dot, chevron;
    QColor dotColor;
};

// Dot and chevron are derived from where the text was placed, so the text needs its geometry
// before this is called. Both rectangles are always computed; the painter decides which of them to
// draw.
MatchSlotLayout layoutMatchSlot(const QRect& text, int height, const MatchRowInput& input,
                                const ui::AppTheme& theme) {
    // The hue is an index into the named hues and has to lie within that list, also for a slot
    // without a choice.
    const ui::AppHue& hue = ui::AppHues::named()[input.hue];
    MatchSlotLayout l;
    l.look = {input.choice ? hue.wash(theme.brightness) : theme.tokens->softFill, Qt::transparent,
              0};
    // QRect's right edge is its last pixel, left + width - 1, so 1 is added to reach the true
    // edge: a text at 40 with a width of 50 ends at 90. In a slot 48 high the dot starts at 19.
    l.dot = QRectF(text.right() + 1 + ui::AppSpacing::xs, (height - kMatchDot) / 2, kMatchDot,
                   kMatchDot);
    l.chevron = QRectF(text.left() - ui::AppSpacing::xs - kMatchChevron,
                       (height - kMatchChevron) / 2, kMatchChevron, kMatchChevron);
    l.dotColor = hue.mark(theme.brightness);
    return l;
}

void paintMatchDot(QPainter& p, const QRectF& dot, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(dot);
}
} // namespace

// --- pool chip ----------------------------------------------------------------------------

MatchPoolChip::MatchPoolChip(const QString& text, bool picked, QString key,
                             std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_picked(picked)
    , m_key(std::move(key))
    , m_onTap(std::move(onTap)) {
    installTileAccessibility();
    setLayoutDirection(Qt::RightToLeft);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The text lets the mouse through, so a click on the words is released on the chip itself.
    m_text = matchText(
        text, [](const ui::AppTheme& t) { return t.text.bodyLarge; }, this);
}

QString MatchPoolChip::tileLabel() const {
    return matchPlain(m_text->text());
}

// The accessible press runs the same callback as a click, so both ways of using the chip have the
// same effect.
QList<TileAction> MatchPoolChip::tileActions() const {
    return {{QAccessibleActionInterface::pressAction(), m_onTap}};
}

// The chip is at least 48 in both directions. A text 60 wide gives 84 with its padding, while one
// 20 wide would give 44 and is raised to 48.
QSize MatchPoolChip::sizeHint() const {
    const QSize text = m_text->sizeHint();
    return {std::max(kMatchTarget, text.width() + 2 * kMatchChipPad),
            std::max(kMatchTarget, text.height() + 2 * ui::AppSpacing::xs)};
}

void MatchPoolChip::resizeEvent(QResizeEvent*) {
    const QSize text = m_text->sizeHint();
    // The text never gets more than the chip's width less its padding. A chip narrower than its
    // hint thus shortens the text's box and keeps the 12 on either side.
    const int w = std::min(text.width(), width() - 2 * kMatchChipPad);
    m_text->setGeometry((width() - w) / 2, (height() - text.height()) / 2, w, text.height());
}

bool MatchPoolChip::event(QEvent* event) {
    // The text's measure changed (theme, font): place it again.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::StyleChange) {
        // The parent layout is told first, as the chip may need another size. If the size stays
        // the same no resize event follows, so the handler is called directly; it ignores its
        // argument, which makes the null pointer fine here.
        updateGeometry();
        resizeEvent(nullptr);
    }
    return QWidget::event(event);
}

void MatchPoolChip::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A picked chip differs by its soft brand fill and a border of 1.6 in place of 1. Keyboard
    // focus is applied on top of whichever look was chosen.
    const ChipLook look =
        m_picked ? ChipLook{theme.tokens->brandSoft, theme.scheme.primary, kMatchPickedBorder}
                 : ChipLook{theme.colors.surface, theme.controls.divider.color, 1};
    paintChipFrame(p, QRectF(rect()), hasFocus() ? focusedLook(look, theme) : look, kMatchRadius);
}

// The tap counts on release and only inside the chip, so moving off it before letting go cancels
// the tap.
void MatchPoolChip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onTap)
        m_onTap();
}

// --- row ----------------------------------------------------------------------------------

MatchRow::MatchRow(MatchRowInput input, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(input)) {
    setLayoutDirection(Qt::RightToLeft);
    // A locked row refuses drops here and also skips the drop handling in its event method.
    setAcceptDrops(!m_input.locked);
    if (m_input.onRowTap)
        setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMatchRowPad, kMatchRowPad / 2, kMatchRowPad, kMatchRowPad / 2);
    column->setSpacing(kMatchLineGap);
    auto* line = new QHBoxLayout;
    line->setSpacing(ui::AppSpacing::sm);
    // The mark's icon is added first and so stands at the right edge, as the row runs right to
    // left. Without a mark no room is kept for it.
    if (m_input.mark) {
        const bool right = *m_input.mark;
        line->addWidget(new ui::IconView(
            ui::MaterialIcon{right ? QStringLiteral("check_circle") : QStringLiteral("cancel")},
            kMatchMarkIcon, [right](const ui::AppTheme& t) { return matchMarkInk(t, right); },
            this));
    }
    // The stretch gives the line's spare width to the item's text, so the slot need not grow
    // beyond its hint.
    line->addWidget(matchText(
                        m_input.item.text.value_or(QString()),
                        [](const ui::AppTheme& t) { return t.text.bodyLarge; }, this),
                    1);
    m_slot = new MatchSlot(m_input, this);
    line->addWidget(m_slot);
    column->addLayout(line);
    // Comparing the optional with false holds only for a mark that is set and wrong. An unmarked
    // row has no value and compares unequal, so it shows neither the correct text nor the
    // feedback; a plain negation would show them before marking.
    if (m_input.mark == false && m_input.correctText) {
        m_correct = matchText(
            // The served text in its own direction: after the Arabic words a bare "-5" would
            // read "5-".
            l10n::Tr::tr(
                u"quiz.feedback.correct_match",
                {{QStringLiteral("item"), QChar(0x2068) + *m_input.correctText + QChar(0x2069)}}),
            [](const ui::AppTheme& t) {
                return t.text.bodySmall.withColor(t.tokens->positiveInk).withWeight(700);
            },
            this);
        column->addWidget(m_correct);
    }
    if (m_input.mark == false && isNonBlank(m_input.feedback))
        column->addWidget(matchText(
            *m_input.feedback,
            [](const ui::AppTheme& t) {
                return t.text.bodySmall.withSize(kMatchFeedbackSize)
                    .withColor(t.tokens->negativeInk);
            },
            this));
}

int MatchRow::heightForWidth(int width) const {
    // The column layout does the measuring, so the lines under the row count only when they were
    // added.
    return layout()->heightForWidth(width);
}

// This runs for releases on the row outside its slot, as the slot keeps its own releases.
void MatchRow::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_input.locked && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()) && m_input.onRowTap)
        m_input.onRowTap();
}

bool MatchRow::event(QEvent* event) {
    // The drop helper sees an event before QWidget does, and an event it reports as handled ends
    // here. The hover flag passed to it is what the painting goes by.
    if (!m_input.locked && handleKeyDrop(this, event, m_hovered, m_input.onAccept))
        return true;
    return QWidget::event(event);
}

void MatchRow::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // While hovered, the drop highlight replaces the frame instead of being added to it.
    if (m_hovered)
        paintDropHighlight(p, QRectF(rect()), theme, kMatchRadius);
    else
        paintChipFrame(p, QRectF(rect()), matchRowLook(theme, m_input.mark), kMatchRadius);
}

// --- slot ---------------------------------------------------------------------------------

MatchSlot::MatchSlot(const MatchRowInput& input, QWidget* parent)
    : QWidget(parent)
    , m_input(input) {
    installTileAccessibility();
    setLayoutDirection(Qt::RightToLeft);
    // A locked slot keeps the default focus policy, so the Tab key passes over it and it never
    // shows the focus look.
    if (!m_input.locked) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    const bool chosen = m_input.choice.has_value();
    // An empty slot shows a prompt in the tertiary text colour, which sets it apart from a chosen
    // text in the same style.
    m_text = matchText(
        chosen ? *m_input.choice : l10n::Tr::tr(u"quiz.input.choose"),
        [chosen](const ui::AppTheme& t) {
            return chosen ? t.text.labelLarge : t.text.labelLarge.withColor(t.tokens->textTertiary);
        },
        this);
}

QString MatchSlot::tileLabel() const {
    // The spoken label names the item together with its value, since the slot's own text does not
    // tell which row it belongs to. An empty slot is read as not chosen, not with the prompt it
    // shows.
    return l10n::Tr::tr(
        u"quiz.input.slot",
        {{QStringLiteral("item"), matchPlain(m_input.item.text)},
         {QStringLiteral("value"),
          m_input.choice ? matchPlain(m_input.choice) : l10n::Tr::tr(u"quiz.input.not_chosen")}});
}

// The role agrees with the actions: a locked slot has none and is therefore reported as plain
// text.
int MatchSlot::tileRole() const {
    return m_input.locked ? QAccessible::StaticText : QAccessible::Button;
}

QList<TileAction> MatchSlot::tileActions() const {
    if (m_input.locked)
        return {};
    QList<TileAction> actions{{QAccessibleActionInterface::pressAction(), m_input.onTap}};
    // The press comes first, followed by the further actions the row's input brings along.
    return actions + m_input.actions;
}

namespace {
// The width the slot needs besides its text: padding on both sides, the dot with its gap when
// chosen, the chevron with its gap when not locked. Unchosen and locked, that is just 24. The
// painting tests the same two conditions, so a change here has to be made there too.
int slotInner(bool chosen, bool locked) {
    return 2 * kMatchChipPad + (chosen ? int(kMatchDot) + ui::AppSpacing::xs : 0) +
           (locked ? 0 : int(kMatchChevron) + ui::AppSpacing::xs);
}
} // namespace

QSize MatchSlot::sizeHint() const {
    const QSize text = m_text->sizeHint();
    const int w = text.width() + slotInner(m_input.choice.has_value(), m_input.locked);
    // The width stays between 112 and 180. In a locked slot without a choice, a text of 60 needs
    // 84 and gets 112, while one of 200 is held at 180 and has to fit the room left.
    return {std::clamp(w, kMatchSlotMin, kMatchSlotMax),
            std::max(kMatchTarget, text.height() + 2 * ui::AppSpacing::xs)};
}

QSize MatchSlot::minimumSizeHint() const {
    return {kMatchSlotMin, kMatchTarget};
}

// Centres the text together with its dot and chevron as one group. In a locked slot 180 wide
// without a choice, a text of 100 leaves 80 free, so the group ends at 140 and the text starts at
// 40.
void MatchSlot::resizeEvent(QResizeEvent*) {
    const bool chosen = m_input.choice.has_value();
    const int room = std::max(1, width() - slotInner(chosen, m_input.locked));
    const QSize text = m_text->sizeHint();
    const int w = std::min(room, text.width());
    // The padding is taken out again because the group is centred by what is visible in it.
    const int used = w + slotInner(chosen, m_input.locked) - 2 * kMatchChipPad;
    // Right to left: dot at the start (right), then the text, then the chevron.
    const int start = width() - (width() - used) / 2;
    const int textRight = start - (chosen ? int(kMatchDot) + ui::AppSpacing::xs : 0);
    // The height is asked for at the final width, as a text cut down to the room may wrap and need
    // more than its hint.
    const int h = m_text->heightForWidth(w);
    m_text->setGeometry(textRight - w, (height() - h) / 2, w, h);
}

bool MatchSlot::event(QEvent* event) {
    // The text's measure changed (theme, font): place it again.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::StyleChange) {
        // The dot and chevron need no step of their own here, because painting derives them from
        // the text's new place.
        updateGeometry();
        resizeEvent(nullptr);
    }
    return QWidget::event(event);
}

void MatchSlot::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The text's current geometry is read at each paint, so nothing about the dot or chevron has
    // to be stored between paints.
    const MatchSlotLayout l = layoutMatchSlot(m_text->geometry(), height(), m_input, theme);
    paintChipFrame(p, QRectF(rect()), hasFocus() ? focusedLook(l.look, theme) : l.look,
                   kMatchRadius);
    if (m_input.choice)
        paintMatchDot(p, l.dot, l.dotColor);
    if (!m_input.locked)
        ui::paintMaterialIcon(p, l.chevron, ui::MaterialIcon{QStringLiteral("expand_more")},
                              theme.tokens->textTertiary, kMatchChevron);
}

void MatchSlot::mouseReleaseEvent(QMouseEvent* event) {
    // The release is not passed on to QWidget, whose handler would ignore it and let it travel to
    // the row. One click on the slot would then run the row's tap as well.
    if (!m_input.locked && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()) && m_input.onTap)
        m_input.onTap();
}

} // namespace orva::features::quiz
