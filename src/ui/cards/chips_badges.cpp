/*
 * Lays out and paints a scrolling row of choice chips and three kinds of small pill, with the
 * geometry held in plain state structs. The chip row builds its state afresh from its input, and
 * painting, hit testing, focus scrolling and accessibility rectangles read that same state, so
 * they agree on where a chip lies. A press only reports the index through the callback; the
 * highlight moves once the owner calls setSelectedIndex, which starts the colour tween. The pills
 * share one state type and one painter, and the streak badge adds an icon on top.
 */
#include "ui/cards/chips_badges.h"

#include "core/feedback/haptics.h"
#include "l10n/tr.h"
#include "ui/kit/focus_ring.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace orva::ui {

namespace {

// The 56 px row leaves 8 px above and below a 40 px chip, enough for the 4 px by which the 48 px
// target reaches past the chip on both sides.
constexpr qreal chipRowHeight = 56, chipHeight = 40, chipPadX = 20, chipGap = 8, chipRadius = 12;
constexpr qreal chipMinTarget = 48;

TextStyle chipTextStyle(const AppTheme& theme, const QColor& ink, int weight) {
    TextStyle s = theme.baseStyle().withSize(15).withWeight(weight).withColor(ink);
    s.lineHeight = 1.2;
    return s;
}

// A text centred in a pill of at least minHeight, padded padX / padY.
PillState chipCentredPill(TextBox text, qreal padX, qreal padY, qreal minHeight, qreal minWidth) {
    // The fill is left to the caller, and textAt is relative to the box's corner, which paintPill
    // adds back. Text 50 wide with padX 12 and a minimum height of 26 gives a box 74 wide, with
    // the text starting at 12.
    PillState p;
    const qreal w = std::max(minWidth, text.size.width() + 2 * padX);
    const qreal h = std::max(minHeight, text.size.height() + 2 * padY);
    p.box = QRectF(0, 0, w, h);
    p.radius = h / 2;
    p.textAt = QPointF((w - text.size.width()) / 2, (h - text.size.height()) / 2);
    // Moved last, because the lines above still read the text's size.
    p.text = std::move(text);
    return p;
}

} // namespace

FilterChipLook filterChipLook(const AppTheme& theme, qreal t) {
    const QColor primary = theme.scheme.primary;
    FilterChipLook look;
    look.fill = lerpColor(theme.scheme.surface, primary, t);
    look.border = lerpColor(theme.colors.line, primary, t);
    look.ink = lerpColor(theme.scheme.onSurfaceVariant, theme.tokens->onBrand, t);
    // A weight can't fade as the colours do, so it switches halfway. The label is measured with
    // it, so a chip's width, and the place of the chips after it, may change at that moment of the
    // tween.
    look.weight = t >= 0.5 ? 700 : 600;
    return look;
}

// Works in two passes. The first measures the labels and sets them out from the start edge, which
// gives the content width; only then can the scroll be clamped, and the second pass applies it and
// mirrors the row for right to left.
CategoryChipsState layoutCategoryChips(qreal width, const CategoryChipsInput& input,
                                       Qt::LayoutDirection direction, const AppTheme& theme) {
    CategoryChipsState s;
    s.size = QSizeF(width, chipRowHeight);
    const bool rtl = direction == Qt::RightToLeft;
    qreal x = input.insets.left(); // from the start edge
    QList<std::pair<qreal, qreal>> spans;
    for (int i = 0; i < input.labels.size(); ++i) {
        // An entry in blend overrides selectedIndex for the look only; c.selected still follows
        // the index. Chips past the end of blend are drawn fully on or off.
        const qreal t = i < input.blend.size() ? std::clamp(input.blend[i], 0.0, 1.0)
                                               : (i == input.selectedIndex ? 1.0 : 0.0);
        CategoryChipState c;
        c.selected = i == input.selectedIndex;
        c.look = filterChipLook(theme, t);
        c.label =
            layoutText({input.labels[i], chipTextStyle(theme, c.look.ink, c.look.weight),
                        std::numeric_limits<qreal>::infinity(), direction, Qt::AlignCenter, 1});
        const qreal w = c.label.size.width() + 2 * chipPadX;
        spans.push_back({x, w});
        s.chips.push_back(std::move(c));
        x += w + chipGap;
    }
    // The loop leaves a gap after the last chip. Chips 80 and 100 wide after an inset of 16 bring
    // x to 212, then back to 204, and the end inset makes the content 220. An empty row has no gap
    // to take off.
    if (!spans.isEmpty())
        x -= chipGap;
    s.contentWidth = x + input.insets.right();
    // The inner max keeps the upper bound at 0 when the content fits, since clamp needs its bounds
    // in order. Content of 220 in a width of 180 scrolls by 40 at most.
    s.scroll = std::clamp(input.scroll, 0.0, std::max(0.0, s.contentWidth - width));
    const qreal top = (chipRowHeight - chipHeight) / 2;
    for (int i = 0; i < s.chips.size(); ++i) {
        auto& c = s.chips[i];
        const qreal start = spans[i].first - s.scroll, w = spans[i].second;
        // Mirrors the chip about the row: in a width of 360, a chip 80 wide starting at 16 gets
        // its left edge at 264 right to left.
        const qreal left = rtl ? width - start - w : start;
        c.box = QRectF(left, top, w, chipHeight);
        // Padding alone makes a chip 40 wide, so the second term is at most 4, the same as half
        // the gap. Neighbouring targets therefore meet between the chips without overlapping.
        const qreal growX = std::max(chipGap / 2, (chipMinTarget - w) / 2);
        const qreal growY = (chipMinTarget - chipHeight) / 2;
        c.target = c.box.adjusted(-growX, -growY, growX, growY);
        c.radius = chipRadius;
        if (input.focused == i) {
            // The ring may change the painted box and its radius. The target is already taken from
            // the full box, and the label is placed from left and top below, so neither shifts
            // when focus arrives.
            const RingedBox r = ringAround(c.box, chipRadius, theme.controls.focusRing);
            c.ring = r.ring;
            c.ringRadius = r.ringRadius;
            c.ringSide = theme.controls.focusRing;
            c.box = r.box;
            c.radius = r.radius;
        }
        c.labelAt = QPointF(left + (w - c.label.size.width()) / 2,
                            top + (chipHeight - c.label.size.height()) / 2);
    }
    return s;
}

void paintCategoryChips(QPainter& painter, const CategoryChipsState& s) {
    for (const auto& c : s.chips) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(c.look.border, 1));
        painter.setBrush(c.look.fill);
        // A 1 px pen straddles its path, so the half pixel inset keeps the border within the box
        // and on whole pixels.
        painter.drawRoundedRect(c.box.adjusted(0.5, 0.5, -0.5, -0.5), c.radius, c.radius);
        painter.restore();
        paintText(painter, c.label, c.labelAt);
        if (c.ring)
            paintFocusRing(painter, *c.ring, c.ringRadius, c.ringSide);
    }
}

// Edges count as inside, so a point on the line shared by two targets goes to the chip with the
// lower index.
int categoryChipAt(const CategoryChipsState& s, const QPointF& point) {
    for (int i = 0; i < s.chips.size(); ++i)
        if (s.chips[i].target.contains(point))
            return i;
    return -1;
}

CategoryChips::CategoryChips(QStringList labels, int selectedIndex,
                             std::function<void(int)> onSelected, QWidget* parent)
    : QWidget(parent)
    , m_onSelected(std::move(onSelected))
    , m_tween(new QVariantAnimation(this)) {
    installChoiceAccessibility();
    m_input.labels = std::move(labels);
    m_input.selectedIndex = selectedIndex;
    m_tween->setStartValue(0.0);
    m_tween->setEndValue(1.0);
    m_tween->setEasingCurve(AppMotion::changeCurve());
    // Each tick only stores the progress and asks for a repaint; state() turns it into a blend for
    // the two chips involved.
    connect(m_tween, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_t = v.toReal();
        update();
    });
    setFixedHeight(static_cast<int>(chipRowHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
}

// Doesn't call the callback, so the owner may call this from within it. A change during a running
// tween starts over from the full look of the chip selected until now, not from its half-blended
// colours.
void CategoryChips::setSelectedIndex(int index) {
    if (index == m_input.selectedIndex)
        return;
    // Must be read before the index is overwritten, or the old chip would have nothing to fade
    // from.
    m_previous = m_input.selectedIndex;
    m_input.selectedIndex = index;
    m_t = 0;
    AppMotion::start(*m_tween, AppMotion::stateChange);
    update();
    notifyChoiceChanged(this);
}

void CategoryChips::setInsets(QMargins insets) {
    m_input.insets = insets;
    update();
}

// A positive dx moves towards the end of the row in either direction.
void CategoryChips::scrollBy(qreal dx) {
    m_input.scroll = state().scroll + dx;
    // Stores the clamped value. With a limit of 40, a step of 25 from 30 is first 55 and then 40;
    // a kept overshoot would turn into extra scroll if the row later became narrower.
    m_input.scroll = state().scroll;
    update();
}

CategoryChipsState CategoryChips::state() const {
    CategoryChipsInput in = m_input;
    // m_previous is -1 until the first change, so a new row appears without a tween. While one
    // runs, the list starts at zero for every chip, and only the old and new ones get a share,
    // which add up to 1.
    if (m_t < 1 && m_previous >= 0) {
        in.blend = QList<qreal>(in.labels.size(), 0.0);
        if (m_previous < in.blend.size())
            in.blend[m_previous] = 1 - m_t;
        if (in.selectedIndex >= 0 && in.selectedIndex < in.blend.size())
            in.blend[in.selectedIndex] = m_t;
    }
    // The labels may be empty while m_focused is 0, hence the bound. The ring is added to the
    // copy, so m_input never holds focus state.
    if (hasKeyboardFocus(this) && m_focused < in.labels.size())
        in.focused = m_focused;
    return layoutCategoryChips(width(), in, layoutDirection(), themeOf(this));
}

QSize CategoryChips::sizeHint() const {
    CategoryChipsInput in = m_input;
    // A width of 0 will do, because contentWidth depends on neither width nor scroll. Using
    // m_input directly leaves out the tween, so the hint stays steady while colours fade.
    const auto s = layoutCategoryChips(0, in, layoutDirection(), themeOf(this));
    return {static_cast<int>(std::ceil(s.contentWidth)), static_cast<int>(chipRowHeight)};
}

void CategoryChips::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCategoryChips(painter, state());
}

void CategoryChips::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int i = categoryChipAt(state(), event->position());
    if (i >= 0)
        pressChoice(i);
}

void CategoryChips::focusInEvent(QFocusEvent* event) {
    // Each visit starts on the chosen chip.
    moveFocus(m_input.selectedIndex);
    QWidget::focusInEvent(event);
}

void CategoryChips::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // The arrow points the way on screen: the next chip lies to the left right to left.
        const bool forward =
            (event->key() == Qt::Key_Right) == (layoutDirection() == Qt::LeftToRight);
        // Right in a left to right row and Left in a right to left row both go forward; the other
        // two pairs go back. moveFocus clamps, so the ends don't wrap around.
        moveFocus(m_focused + (forward ? 1 : -1));
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A held key chooses once; its repeats are swallowed here instead of reaching the parent.
        if (!event->isAutoRepeat())
            pressChoice(m_focused);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Any index may come in: -1, for a row with nothing chosen, lands on the first chip. With no chips
// the result is 0, which is why the size is checked before the state is indexed.
void CategoryChips::moveFocus(int index) {
    m_focused = std::clamp(index, 0, std::max(0, choiceCount() - 1));
    // Scrolls the ringed chip into view.
    const CategoryChipsState s = state();
    if (m_focused < s.chips.size()) {
        // The ring is used where there is one, so that it comes into view along with its chip.
        const QRectF box = s.chips[m_focused].ring.value_or(s.chips[m_focused].box);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        qreal dx = 0; // how far the chip must move to the right
        if (box.left() < 0)
            dx = -box.left();
        else if (box.right() > width())
            dx = width() - box.right();
        // Scrolling further moves chips left in a left to right row and right in a mirrored one,
        // so the sign depends on direction. In a row 360 wide, a chip ending at 400 has dx -40 and
        // scrolls by 40.
        if (dx != 0)
            scrollBy(rtl ? dx : -dx);
    }
    update();
    notifyChoiceChanged(this);
}

// An index out of range or the chip already chosen does nothing, so neither the haptic nor the
// callback fires without a real change.
void CategoryChips::pressChoice(int index) {
    if (index < 0 || index >= choiceCount() || index == m_input.selectedIndex)
        return;
    core::Haptics::selection();
    if (m_onSelected)
        m_onSelected(index);
}

// Gives the touch target, rounded outwards to whole pixels. A chip scrolled out of view still gets
// its rectangle, which then lies outside the widget.
QRect CategoryChips::choiceRect(int index) const {
    const CategoryChipsState s = state();
    return index >= 0 && index < s.chips.size() ? s.chips[index].target.toAlignedRect() : QRect();
}

void CategoryChips::wheelEvent(QWheelEvent* event) {
    const QPoint d = event->angleDelta();
    // The stronger axis wins, so a plain vertical wheel scrolls the row too. A delta of -120 moves
    // it 60 px towards the end.
    const int delta = std::abs(d.x()) > std::abs(d.y()) ? d.x() : d.y();
    scrollBy(-delta / 2.0);
    // Accepting the event keeps a scrolling parent from moving at the same time.
    event->accept();
}

bool CategoryChips::event(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
    return QWidget::event(event);
}

QString difficultyText(models::Difficulty d) {
    switch (d) {
    case models::Difficulty::easy:
        return l10n::Tr::tr(u"widgets.difficulty.easy");
    case models::Difficulty::medium:
        return l10n::Tr::tr(u"widgets.difficulty.medium");
    case models::Difficulty::hard:
        break;
    }
    // Reached by hard and by a value outside the enum, so text is returned in each case;
    // layoutDifficultyChip likewise starts from the negative colours.
    return l10n::Tr::tr(u"widgets.difficulty.hard");
}

PillState layoutDifficultyChip(models::Difficulty d, Qt::LayoutDirection direction,
                               const AppTheme& theme) {
    const AppTokens& k = *theme.tokens;
    QColor fill = k.negativeBg, ink = k.negativeInk;
    if (d == models::Difficulty::easy)
        fill = k.positiveBg, ink = k.positiveInk;
    else if (d == models::Difficulty::medium)
        fill = k.cautionBg, ink = k.cautionInk;
    TextStyle style = theme.baseStyle().withSize(12.5).withWeight(700).withColor(ink);
    style.lineHeight = 1.3;
    PillState p = chipCentredPill(
        layoutText({difficultyText(d), style, std::numeric_limits<qreal>::infinity(), direction,
                    Qt::AlignCenter, 1}),
        12, 0, 26, 0);
    p.fill = fill;
    return p;
}

void paintPill(QPainter& painter, const PillState& p) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(p.fill);
    painter.drawRoundedRect(p.box, p.radius, p.radius);
    painter.restore();
    paintText(painter, p.text, p.box.topLeft() + p.textAt);
}

// The disc doesn't grow with its text, so the caller must pick a diameter that holds the digits;
// wider text gets a negative offset and sticks out evenly on both sides.
PillState layoutNumberDisc(int number, qreal diameter, const AppTheme& theme) {
    TextStyle style =
        theme.baseStyle().withSize(14).withWeight(800).withColor(theme.tokens->brandInk);
    style.lineHeight = 1.1;
    PillState p;
    p.text = layoutText({QString::number(number), style, std::numeric_limits<qreal>::infinity(),
                         Qt::LeftToRight, Qt::AlignCenter, 1});
    p.box = QRectF(0, 0, diameter, diameter);
    p.radius = diameter / 2;
    p.fill = theme.tokens->brandSoft;
    p.textAt = QPointF((diameter - p.text.size.width()) / 2, (diameter - p.text.size.height()) / 2);
    return p;
}

StreakBadgeState layoutStreakBadge(int currentDays, int bestDays, Qt::LayoutDirection direction,
                                   const AppTheme& theme) {
    StreakBadgeState s;
    s.active = currentDays > 0;
    s.countText = l10n::Tr::trCount(u"days", currentDays);
    s.tooltip = l10n::Tr::tr(u"widgets.streak.best",
                             {{QStringLiteral("days"), l10n::Tr::trCount(u"days", bestDays)}});
    s.semantics =
        l10n::Tr::tr(u"widgets.streak.semantics", {{QStringLiteral("days"), s.countText}}) +
        QStringLiteral("، ") + s.tooltip;
    const AppHue orange = AppHues::resolve(QStringLiteral("orange"), AppHue{});
    s.iconColor = s.active ? orange.mark(theme.brightness) : theme.scheme.outline;
    s.icon = MaterialIcon{QStringLiteral("event_available"), IconStyle::rounded};
    const TextStyle style = theme.text.labelLarge.withWeight(800).withColor(theme.scheme.onSurface);
    TextBox text = layoutText({s.countText, style, std::numeric_limits<qreal>::infinity(),
                               direction, Qt::AlignLeading, 1});
    constexpr qreal icon = 18, gap = 4, padX = 12, padY = 4;
    const qreal rowH = std::max(icon, text.size.height());
    // Text 50 by 20 gives a badge 96 by 28. Left to right, the icon is at 12 and the text at 34;
    // right to left, the text is at 12 and the icon at 66, again 4 px apart.
    const qreal w = padX * 2 + icon + gap + text.size.width(), h = padY * 2 + rowH;
    s.pill.box = QRectF(0, 0, w, h);
    s.pill.radius = h / 2;
    s.pill.fill = s.active ? orange.wash(theme.brightness) : theme.scheme.surfaceContainerHighest;
    const bool rtl = direction == Qt::RightToLeft;
    const qreal iconLeft = rtl ? w - padX - icon : padX;
    s.iconBox = QRectF(iconLeft, (h - icon) / 2, icon, icon);
    const qreal textLeft = rtl ? padX : padX + icon + gap;
    s.pill.textAt = QPointF(textLeft, (h - text.size.height()) / 2);
    s.pill.text = std::move(text);
    return s;
}

void paintStreakBadge(QPainter& painter, const StreakBadgeState& s) {
    // The pill goes first, as its fill would cover the icon.
    paintPill(painter, s.pill);
    paintMaterialIcon(painter, s.iconBox, s.icon, s.iconColor, s.iconBox.height());
}

PillView::PillView(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind) {}

PillView* PillView::difficulty(models::Difficulty d, QWidget* parent) {
    auto* v = new PillView(Kind::difficulty, parent);
    v->m_difficulty = d;
    v->setAccessibleName(difficultyText(d));
    return v;
}

PillView* PillView::numberDisc(int number, qreal diameter, QWidget* parent) {
    auto* v = new PillView(Kind::numberDisc, parent);
    v->m_a = number;
    v->m_diameter = diameter;
    v->setAccessibleName(QString::number(number));
    return v;
}

PillView* PillView::streak(int currentDays, int bestDays, QWidget* parent) {
    auto* v = new PillView(Kind::streak, parent);
    v->m_a = currentDays;
    v->m_b = bestDays;
    // Read only after both day counts are set, since the texts are built from them.
    const auto s = v->streakState();
    v->setAccessibleName(s.semantics);
    v->setToolTip(s.tooltip); // shown on hover; the name already carries it
    return v;
}

PillState PillView::pill() const {
    const AppTheme& theme = themeOf(this);
    switch (m_kind) {
    case Kind::difficulty:
        return layoutDifficultyChip(m_difficulty, layoutDirection(), theme);
    case Kind::numberDisc:
        return layoutNumberDisc(m_a, m_diameter, theme);
    case Kind::streak:
        break;
    }
    return streakState().pill;
}

StreakBadgeState PillView::streakState() const {
    return layoutStreakBadge(m_a, m_b, layoutDirection(), themeOf(this));
}

QSize PillView::sizeHint() const {
    const QSizeF s = pill().box.size();
    // Rounded up so that a fractional size doesn't cut off the pill's edge.
    return {static_cast<int>(std::ceil(s.width())), static_cast<int>(std::ceil(s.height()))};
}

void PillView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // pill() drops the icon, so the streak is painted from its full state.
    if (m_kind == Kind::streak)
        paintStreakBadge(painter, streakState());
    else
        paintPill(painter, pill());
}

} // namespace orva::ui
