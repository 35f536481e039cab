/*
 * Builds the soft card and the small pieces that go with it: icon tile, tag chip, number pill,
 * section header and section card. Layout functions turn an input, a size, a direction and a theme
 * into a plain state, and paint functions draw that state; the widgets lay out again whenever they
 * paint or are measured. SoftCard is a stack: it paints its own body, the child lies over that,
 * and an overlay on top draws border, ripple and focus ring and takes the pointer. Keys and the
 * accessible name stay with the card itself. Section cards are a SoftCard around a
 * SectionCardBody, and KitPieceView shows one of the other pieces by its kind.
 */
#include "ui/cards/soft_kit.h"

#include "core/feedback/haptics.h"
#include "l10n/tr.h"
#include "ui/kit/focus_ring.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_surfaces.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/paint_decoration.h"
#include "ui/widgets/ink_ripple.h"
#include "ui/widgets/motion_effect.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPauseAnimation>
#include <QVariantAnimation>

#include <cmath>

namespace orva::ui {

namespace {

constexpr int softLongPressMs = 500;
// As the width of a text layout this means no limit, which gives the label's natural width on one
// line.
constexpr qreal softUnbounded = std::numeric_limits<qreal>::infinity();

// Falls back to the main text colour when the theme leaves the quieter one unset.
QColor softSubtleInk(const AppTheme& theme) {
    return theme.scheme.onSurfaceVariant.isValid() ? theme.scheme.onSurfaceVariant
                                                   : theme.scheme.onSurface;
}

// An absent text and one of blanks both come out empty, so callers need a single test for whether
// there is anything to show.
QString softTrimmed(const std::optional<QString>& text) {
    return text ? text->trimmed() : QString();
}

} // namespace

// --- SoftPress ----------------------------------------------------------------------------

SoftPress* SoftPress::attach(QWidget* target, qreal pressedTo) {
    return new SoftPress(target, pressedTo);
}

SoftPress::SoftPress(QWidget* target, qreal pressedTo)
    : PressScale(target, {{}, {}, false}, pressedTo, true) {}

// --- SoftCard -----------------------------------------------------------------------------

SoftCardState layoutSoftCard(const QSizeF& size, const SoftCardInput& input, bool focusRing,
                             Qt::LayoutDirection direction, const AppTheme& theme) {
    SoftCardState s;
    s.box = QRectF(QPointF(0, 0), size);
    s.body.color = theme.scheme.surface;
    s.body.radius = input.radius;
    const QRectF whole = s.box;
    s.body.shadows = AppShadows::of(theme);
    s.border = theme.tokens->hairline;
    const bool rtl = direction == Qt::RightToLeft;
    // The horizontal inset is read as start and end, so the two sides change places right to left.
    const qreal left = rtl ? input.inset.right() : input.inset.left();
    const qreal right = rtl ? input.inset.left() : input.inset.right();
    // Taken from the full box before any ring is considered, so gaining focus does not move the
    // child.
    s.content = s.box.adjusted(left, input.inset.top(), -right, -input.inset.bottom());
    // A card with just a long press reacts to the pointer but is no button: the widget gives it no
    // focus and no key handling.
    s.interactive = bool(input.onTap) || bool(input.onLongPress);
    s.button = bool(input.onTap);
    if (focusRing) {
        // The content stays where it is; only the body steps in.
        const RingedBox r = ringAround(whole, input.radius, theme.controls.focusRing);
        s.ring = r.ring;
        s.ringRadius = r.ringRadius;
        s.ringSide = theme.controls.focusRing;
        s.box = r.box;
        s.body.radius = r.radius;
    }
    return s;
}

void paintSoftCardBody(QPainter& painter, const SoftCardState& s) {
    paintBoxDecoration(painter, s.box, s.body);
}

void paintSoftCardOverlay(QPainter& painter, const SoftCardState& s, const QPointF& rippleAt,
                          qreal rippleRadius, const QColor& rippleColor) {
    const qreal r = s.body.radius.value_or(0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(s.box, r, r);
    paintInkRipple(painter, clip, rippleAt, rippleRadius, rippleColor);
    // The border goes on after the ripple so that the ripple cannot tint it, and half a pixel
    // inwards so that the line stays inside the box.
    painter.setPen(QPen(s.border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(s.box.adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    painter.restore();
    // Drawn last, outside the saved painter state, around the body that stepped in to make room
    // for it.
    if (s.ring)
        paintFocusRing(painter, *s.ring, s.ringRadius, s.ringSide);
}

// Lies over the content: border and ripple, and, when the card is interactive, every pointer
// event on the card.
class SoftCard::Overlay : public QWidget {
public:
    // Asks the card for its state at once, so the card's input must already be in place when the
    // overlay is built. Whether it takes the pointer is settled here for good.
    explicit Overlay(SoftCard* card)
        : QWidget(card)
        , m_card(card)
        , m_ink(new InkRipple(this))
        , m_hold(new QPauseAnimation(softLongPressMs, this)) {
        // finished comes when the pause runs its full time, not when stop() cuts it short, so
        // letting go early cancels the long press.
        connect(m_hold, &QAbstractAnimation::finished, this, [this] {
            if (m_down && m_card->m_input.onLongPress) {
                // Set before the callback runs, so the release that follows is not taken as a tap
                // as well.
                m_longPressed = true;
                m_card->m_input.onLongPress();
            }
        });
        // On a card without actions the overlay lets pointer events through, though it still lies
        // on top and draws the border.
        if (!m_card->state().interactive)
            setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    qreal rippleRadius() const { return m_ink->radiusIn(rect()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintSoftCardOverlay(painter, m_card->state(), m_ink->center(), rippleRadius(),
                             InkRipple::colorOf(themeOf(this)));
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton)
            return;
        m_down = true;
        m_longPressed = false;
        m_ink->press(e->position());
        // start() does nothing on an animation that is already running, so it is stopped first to
        // count the full time again for this press.
        m_hold->stop();
        m_hold->start();
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Without a press in progress the release is ignored, for instance after the press was
        // cancelled in event().
        if (e->button() != Qt::LeftButton || !m_down)
            return;
        endPress();
        // A tap needs a release inside the card and no long press before it. With a long-press
        // action, letting go after 600 ms is no tap, because the action ran at 500 ms; without
        // one, the same slow press still taps.
        if (!m_longPressed && rect().contains(e->position().toPoint()) && m_card->m_input.onTap) {
            core::Haptics::selection();
            m_card->m_input.onTap();
        }
    }
    bool event(QEvent* e) override {
        // When the pointer is taken away or the touch is cancelled, the press ends without a tap,
        // and the ripple is released instead of staying on the card.
        if (e->type() == QEvent::UngrabMouse || e->type() == QEvent::TouchCancel)
            endPress();
        return QWidget::event(e);
    }

private:
    // Leaves m_longPressed alone, because the release handler still reads it afterwards; the next
    // press clears it.
    void endPress() {
        m_down = false;
        m_hold->stop();
        m_ink->release();
    }
    SoftCard* m_card;
    InkRipple* m_ink;
    QPauseAnimation* m_hold;
    bool m_down = false, m_longPressed = false;
};

SoftCard::SoftCard(SoftCardInput input, QWidget* parent)
    : QWidget(parent)
    , m_input(std::move(input))
    , m_overlay(nullptr) {
    // Created in the body of the constructor because the overlay reads m_input through state(),
    // and that has to be filled first.
    m_overlay = new Overlay(this);
    if (m_input.onTap)
        makeTappable(this, {[this] {
                         // Works on a copy, so the function object outlives the call even if the
                         // tap removes the card.
                         if (const auto tap = m_input.onTap)
                             tap();
                     }});
    // Press scaling and the hand cursor come with either action, while focus is given for a tap
    // alone, as keys can trigger nothing else.
    if (state().interactive) {
        m_press = SoftPress::attach(this, m_input.pressedScale);
        setCursor(Qt::PointingHandCursor);
    }
    if (m_input.onTap)
        setFocusPolicy(Qt::StrongFocus);
    if (m_input.semanticLabel)
        setAccessibleName(*m_input.semanticLabel);
}

// Takes ownership of the child. A different earlier child is deleted later, not at once, so a swap
// can be started from that child's own handler. Passing null empties the card.
void SoftCard::setChild(QWidget* child) {
    if (m_child && m_child != child)
        m_child->deleteLater();
    m_child = child;
    if (m_child) {
        m_child->setParent(this);
        // A card not shown yet shows its child with it: showing the child now would lay it out
        // at a size it never takes.
        if (isVisible() || m_child->isHidden())
            m_child->show();
        // A newly adopted child lands on top of its siblings. Without raising the overlay again it
        // would hide the border and ripple and receive the pointer itself.
        m_overlay->raise();
        // Without a name of its own, the node reads the texts it shows.
        if (!m_input.semanticLabel && state().interactive && !m_child->accessibleName().isEmpty())
            setAccessibleName(m_child->accessibleName());
    }
    updateGeometry();
    // Places the child without waiting for the card to change size. The handler does not read its
    // argument, so null will do.
    resizeEvent(nullptr);
}

// Computed on every call with nothing kept, so size, focus, direction and theme are those of the
// moment. Card and overlay both paint from it and therefore agree.
SoftCardState SoftCard::state() const {
    return layoutSoftCard(size(), m_input, hasKeyboardFocus(this), layoutDirection(),
                          themeOf(this));
}

bool SoftCard::rippleVisible() const {
    return m_overlay->rippleRadius() > 0;
}

QSize SoftCard::sizeHint() const {
    // Without a child the hint is just the insets, raised to the minimum height if that is larger.
    const QSize inner = m_child ? m_child->sizeHint() : QSize(0, 0);
    const QMargins& m = m_input.inset;
    return {inner.width() + m.left() + m.right(),
            std::max(inner.height() + m.top() + m.bottom(), int(std::ceil(m_input.minHeight)))};
}

bool SoftCard::hasHeightForWidth() const {
    return m_child && m_child->hasHeightForWidth();
}

int SoftCard::heightForWidth(int width) const {
    const QMargins& m = m_input.inset;
    // The child is measured at the width left between the insets. With 20 on each side and a width
    // of 360 it gets 320; if it then needs 100, the card is 140 high unless its minimum is more.
    const int inner = width - m.left() - m.right();
    const int h = m_child && m_child->hasHeightForWidth() ? m_child->heightForWidth(inner)
                  : m_child                               ? m_child->sizeHint().height()
                                                          : 0;
    return std::max(h + m.top() + m.bottom(), int(std::ceil(m_input.minHeight)));
}

void SoftCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSoftCardBody(painter, state());
}

void SoftCard::resizeEvent(QResizeEvent*) {
    const SoftCardState s = state();
    // Rounded to whole pixels, since widget geometry has no fractions. The overlay covers the
    // whole card, not just the content, because the border and ring lie outside the insets.
    if (m_child)
        m_child->setGeometry(s.content.toRect());
    m_overlay->setGeometry(rect());
    m_overlay->raise();
}

bool SoftCard::event(QEvent* event) {
    // The child's size changed (a new language or font): so does the card's.
    if (event->type() == QEvent::LayoutRequest) {
        // Passes the news up to the card's own parent, then places the child at once, since the
        // card itself may keep its size and get no resize.
        updateGeometry();
        resizeEvent(nullptr);
    }
    return QWidget::event(event);
}

void SoftCard::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Repeats from a held key are left out, so holding Space taps once; they go on to the base
    // class like other keys.
    if (m_input.onTap && !event->isAutoRepeat() &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        core::Haptics::selection();
        m_input.onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The ring is drawn by the overlay, over the content.
void SoftCard::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    m_overlay->update();
}

void SoftCard::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    m_overlay->update();
}

// --- IconTile -----------------------------------------------------------------------------

GlyphTileState layoutIconTile(const IconTileInput& input, const AppTheme& theme) {
    // The tile's coordinates start at 0, so whoever paints it inside something larger has to
    // translate first, as paintSectionCard() does.
    GlyphTileState s;
    s.box = QRectF(0, 0, input.size, input.size);
    // The default corner grows with the tile: 16 at size 56, about 13.7 at size 48.
    s.radius = input.radius.value_or(16 * input.size / 56);
    s.fill = input.background.value_or(AppHueInk::brandWash(input.hue, theme));
    s.mark = input.foreground.value_or(AppHueInk::brandMark(input.hue, theme));
    s.icon = input.icon;
    // The default mark is 46% of the tile and centred: at size 48 it is 22.08 wide with 12.96 on
    // each side.
    const qreal mark = input.iconSize.value_or(0.46 * input.size);
    const QRectF markBox((input.size - mark) / 2, (input.size - mark) / 2, mark, mark);
    // A material icon just needs its box; the app's own glyph is laid out here in the mark's
    // colour.
    if (input.icon)
        s.glyph.box = markBox;
    else
        s.glyph = layoutAppGlyph(markBox, input.glyph, s.mark);
    return s;
}

// --- TagChip ------------------------------------------------------------------------------

TagChipState layoutTagChip(const TagChipInput& input, qreal maxWidth, Qt::LayoutDirection direction,
                           const AppTheme& theme) {
    TagChipState s;
    s.ink = AppHueInk::ink(input.hue, theme);
    // An unfilled chip has no padding, so its icon or label starts flush with the edge.
    const qreal padX = input.filled ? 10 : 0, padY = input.filled ? 4 : 0;
    if (input.filled)
        s.fill = AppHueInk::brandWash(input.hue, theme);
    constexpr qreal icon = 15, gap = 4;
    const qreal iconSpan = input.icon ? icon + gap : 0;
    TextStyle style = theme.baseStyle().withSize(12.5).withWeight(700).withColor(s.ink);
    style.lineHeight = 1.3;
    // What the label may take. In a filled chip with an icon and a maximum of 120 that is 120 - 20
    // - 19 = 81. It stops at 0 when padding and icon use up everything.
    const qreal room = std::max<qreal>(0, maxWidth - 2 * padX - iconSpan);
    // Laid out without a limit first, so that a short label leaves the chip narrow; the second
    // pass, for a label wider than the room, holds it to one line within it.
    TextBox label = layoutText({input.label, style, softUnbounded, direction, Qt::AlignLeading, 1});
    if (label.size.width() > room)
        label = layoutText({input.label, style, room, direction, Qt::AlignLeading, 1});
    const qreal w = std::min(label.size.width(), room) + iconSpan + 2 * padX;
    // Icon and label are each centred in the taller of the two.
    const qreal rowH = std::max(input.icon ? icon : 0.0, label.size.height());
    s.box = QRectF(0, 0, w, rowH + 2 * padY);
    const bool rtl = direction == Qt::RightToLeft;
    if (input.icon) {
        s.icon = input.icon;
        s.iconBox = QRectF(rtl ? w - padX - icon : padX, padY + (rowH - icon) / 2, icon, icon);
    }
    const qreal labelW = std::min(label.size.width(), room);
    s.labelAt = QPointF(rtl ? padX : padX + iconSpan, padY + (rowH - label.size.height()) / 2);
    // Counts back from the right edge past padding and icon. A label of 60 makes a filled chip
    // with an icon 99 wide, and 99 - 10 - 19 - 60 puts it at 10, just inside the left padding.
    if (rtl)
        s.labelAt.rx() = w - padX - iconSpan - labelW;
    s.label = std::move(label);
    return s;
}

void paintTagChip(QPainter& painter, const TagChipState& s) {
    if (s.fill) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(*s.fill);
        // A radius of half the height makes both ends round.
        painter.drawRoundedRect(s.box, s.box.height() / 2, s.box.height() / 2);
        painter.restore();
    }
    if (s.icon)
        paintMaterialIcon(painter, s.iconBox, *s.icon, s.ink, s.iconBox.height());
    paintText(painter, s.label, s.labelAt);
}

TagChipInput lessonCompletedChip() {
    TagChipInput in;
    // Looked up when this is called; the chip then holds a plain string.
    in.label = l10n::Tr::tr(u"lesson.complete.done");
    in.icon = MaterialIcon{QStringLiteral("check_circle"), IconStyle::rounded};
    in.hue = AppHues::resolve(QStringLiteral("green"), AppHue{});
    in.filled = true;
    return in;
}

// --- NumberPill ---------------------------------------------------------------------------

QString numberPillText(int number) {
    QString t = QString::number(number);
    // Pads a single digit: 7 becomes "07", while 12 and 100 stay as they are.
    return t.size() < 2 ? t.rightJustified(2, u'0') : t;
}

NumberPillState layoutNumberPill(int number, const AppTheme& theme) {
    NumberPillState s;
    TextStyle style = AppTypography::tabular(
        theme.baseStyle().withSize(13).withWeight(800).withColor(theme.scheme.onSurface));
    style.lineHeight = 1.25;
    // Laid out left to right whatever the interface direction, which is why this layout takes
    // none.
    s.text = layoutText(
        {numberPillText(number), style, softUnbounded, Qt::LeftToRight, Qt::AlignLeft, 1});
    constexpr qreal padX = 10, padY = 3;
    // The pill wraps the text with a fixed margin, so longer numbers make it wider.
    s.box = QRectF(0, 0, s.text.size.width() + 2 * padX, s.text.size.height() + 2 * padY);
    s.body.color = theme.scheme.surface;
    s.body.radius = 10;
    s.body.shadows = AppShadows::of(theme);
    s.textAt = QPointF(padX, padY);
    return s;
}

void paintNumberPill(QPainter& painter, const NumberPillState& s) {
    paintBoxDecoration(painter, s.box, s.body);
    paintText(painter, s.text, s.textAt);
}

// --- SectionHeader2 -----------------------------------------------------------------------

SectionHeader2State layoutSectionHeader2(qreal width, const SectionHeader2Input& input,
                                         Qt::LayoutDirection direction, const AppTheme& theme) {
    SectionHeader2State s;
    const bool rtl = direction == Qt::RightToLeft;
    const QMargins& m = input.inset;
    const qreal startPad = rtl ? m.right() : m.left(), endPad = rtl ? m.left() : m.right();
    const qreal inner = std::max<qreal>(0, width - m.left() - m.right());
    // The trailing widget takes its width and a gap of 8 from the title. At width 320 with 16 on
    // each side and 40 for the widget, the title gets 288 - 48 = 240 and the widget starts at 264.
    const qreal trailingSpan = input.trailing ? input.trailing->width() + 8 : 0;
    TextStyle title =
        theme.text.titleLarge.withSize(20).withWeight(800).withColor(theme.scheme.onSurface);
    title.lineHeight = 1.3;
    s.title = layoutText({input.title, title, std::max<qreal>(0, inner - trailingSpan), direction,
                          Qt::AlignLeading, 2});
    const qreal titleW = std::max<qreal>(0, inner - trailingSpan);
    // Right to left the whole title box is placed, not the text's own width: in the same example
    // it starts at 320 - 16 - 240 = 64, beyond the widget at 16 to 56.
    s.titleAt = QPointF(rtl ? width - startPad - titleW : startPad, m.top());
    qreal rowH = s.title.size.height();
    if (input.trailing) {
        // The row takes the taller height. The widget is centred in it, while the title stays at
        // the top.
        rowH = std::max(rowH, input.trailing->height());
        const qreal left = rtl ? endPad : width - endPad - input.trailing->width();
        s.trailingBox =
            QRectF(QPointF(left, m.top() + (rowH - input.trailing->height()) / 2), *input.trailing);
    }
    qreal y = m.top() + rowH;
    const QString subtitle = softTrimmed(input.subtitle);
    // A blank subtitle adds neither a line nor its gap of 4. One that is shown uses the full inner
    // width, since it lies below the trailing widget.
    if (!subtitle.isEmpty()) {
        y += 4;
        const TextStyle sub = theme.text.bodyMedium.withColor(softSubtleInk(theme));
        s.subtitle = layoutText({subtitle, sub, inner, direction, Qt::AlignLeading, 2});
        s.subtitleAt = QPointF(rtl ? width - startPad - inner : startPad, y);
        y += s.subtitle->size.height();
    }
    s.size = QSizeF(width, y + m.bottom());
    return s;
}

void paintSectionHeader2(QPainter& painter, const SectionHeader2State& s) {
    paintText(painter, s.title, s.titleAt);
    if (s.subtitle)
        paintText(painter, *s.subtitle, s.subtitleAt);
}

// --- SectionCard --------------------------------------------------------------------------

SectionCardState layoutSectionCard(qreal width, const SectionCardInput& input,
                                   Qt::LayoutDirection direction, const AppTheme& theme) {
    SectionCardState s;
    const bool rtl = direction == Qt::RightToLeft;
    // Places an item by its distance from the start edge and its own width. At width 320, a text
    // of 260 at distance 60 lands at 60 left to right and at 0 right to left.
    const auto fromStart = [&](qreal x, qreal span) { return rtl ? width - x - span : x; };
    IconTileInput tile;
    tile.icon = input.icon;
    tile.hue = input.hue;
    tile.size = 48;
    s.tile = layoutIconTile(tile, theme);
    s.tileAt = QPointF(fromStart(0, 48), 0);
    // The tile's 48 and a gap of 12, which together make the 60 at which the texts start.
    const qreal textW = std::max<qreal>(0, width - 48 - 12);
    TextStyle title = theme.text.titleLarge.withWeight(800).withColor(theme.scheme.onSurface);
    title.lineHeight = 1.3;
    s.title = layoutText({input.title, title, textW, direction, Qt::AlignLeading, 2});
    s.titleAt = QPointF(fromStart(60, textW), 0);
    qreal textH = s.title.size.height();
    const QString subtitle = input.subtitle.trimmed();
    if (!subtitle.isEmpty()) {
        TextStyle sub = theme.text.bodyMedium.withColor(softSubtleInk(theme));
        sub.lineHeight = 1.45;
        s.subtitle = layoutText({subtitle, sub, textW, direction, Qt::AlignLeading, 2});
        s.subtitleAt = QPointF(s.titleAt.x(), textH + 2);
        textH += 2 + s.subtitle->size.height();
    }
    // At least as high as the tile, so a short title cannot pull the action line up into it.
    const qreal rowH = std::max<qreal>(48, textH);
    const QColor ink = theme.tokens->brandInk;
    TextStyle action = theme.baseStyle().withSize(13.5).withWeight(700).withColor(ink);
    action.lineHeight = 1.3;
    // As narrow as the label; it shrinks with an ellipsis only when the row is too narrow.
    const qreal actionRoom = std::max<qreal>(0, width - 20);
    s.action =
        layoutText({input.actionLabel, action, softUnbounded, direction, Qt::AlignLeading, 1});
    // The 20 kept back is the arrow's 16 and its gap of 4, so the arrow still fits after a
    // shortened label.
    if (s.action.size.width() > actionRoom)
        s.action =
            layoutText({input.actionLabel, action, actionRoom, direction, Qt::AlignLeading, 1});
    const qreal actionTop = rowH + 12;
    const qreal lineH = std::max<qreal>(16, s.action.size.height());
    s.actionAt = QPointF(fromStart(0, s.action.size.width()),
                         actionTop + (lineH - s.action.size.height()) / 2);
    // Follows the label's real width instead of sitting at the far edge: with a label of 90 it
    // starts at 94, or at 320 - 94 - 16 = 210 right to left in a width of 320.
    s.arrow =
        QRectF(fromStart(s.action.size.width() + 4, 16), actionTop + (lineH - 16) / 2, 16, 16);
    // The arrow points onward in the reading direction, so it is swapped right to left.
    s.arrowIcon =
        MaterialIcon{rtl ? QStringLiteral("arrow_back") : QStringLiteral("arrow_forward")};
    s.size = QSizeF(width, actionTop + lineH);
    return s;
}

void paintSectionCard(QPainter& painter, const SectionCardState& s) {
    painter.save();
    // Moves the tile, laid out from 0, to its place; the painter is restored before the texts,
    // whose positions are already those of the card.
    painter.translate(s.tileAt);
    paintGlyphTile(painter, s.tile);
    painter.restore();
    paintText(painter, s.title, s.titleAt);
    if (s.subtitle)
        paintText(painter, *s.subtitle, s.subtitleAt);
    paintText(painter, s.action, s.actionAt);
    paintMaterialIcon(painter, s.arrow, s.arrowIcon, s.action.color, 16);
}

namespace {

// Draws the inside of a section card and supplies its spoken text. When live texts are given, they
// replace the strings in the input, and again on each language change, so layout and painting read
// from m_input alone.
class SectionCardBody : public QWidget {
public:
    explicit SectionCardBody(SectionCardInput input,
                             std::optional<SectionCardTexts> texts = std::nullopt)
        : m_input(std::move(input))
        , m_texts(std::move(texts)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // No parent exists yet at this point, so this fills the texts and the body's own name; the
        // card picks that name up in setChild().
        readTexts();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override {
        // Rounded up, so that a fraction of a pixel does not cut off the action line.
        return static_cast<int>(std::ceil(
            layoutSectionCard(w, m_input, layoutDirection(), themeOf(this)).size.height()));
    }
    QSize sizeHint() const override { return {320, heightForWidth(320)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintSectionCard(p, layoutSectionCard(width(), m_input, layoutDirection(), themeOf(this)));
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange && m_texts) {
            // The texts come first, because the new height asked for by updateGeometry() is
            // measured from them.
            readTexts();
            updateGeometry();
            update();
        }
        QWidget::changeEvent(event);
    }

private:
    void readTexts() {
        if (m_texts) {
            m_input.title = m_texts->title.resolve();
            m_input.subtitle = m_texts->subtitle.resolve();
            m_input.actionLabel = m_texts->actionLabel.resolve();
        }
        const QString subtitle = m_input.subtitle.trimmed();
        // The old name is kept to tell whether the card was reading this body's texts. If the
        // card's name equals it, the card gets the new one; a card with a name of its own keeps
        // it.
        const QString before = accessibleName();
        setAccessibleName(subtitle.isEmpty() ? m_input.title
                                             : m_input.title + QStringLiteral("، ") + subtitle);
        // The card that reads its body's texts reads the new ones.
        if (QWidget* card = parentWidget();
            card && !before.isEmpty() && card->accessibleName() == before)
            card->setAccessibleName(accessibleName());
    }

    SectionCardInput m_input;
    std::optional<SectionCardTexts> m_texts;
};

} // namespace

namespace {

// Shared by both forms of makeSectionCard(). The body is built without a parent, and setChild()
// hands it to the card. With the inset of 20 it is laid out 40 narrower than the card.
SoftCard* sectionCard(SectionCardBody* body, const SectionCardInput& input, QWidget* parent) {
    SoftCardInput card;
    card.onTap = input.onTap;
    card.inset = QMargins(20, 20, 20, 20);
    card.radius = 24;
    auto* soft = new SoftCard(card, parent);
    soft->setChild(body);
    return soft;
}

} // namespace

SoftCard* makeSectionCard(const SectionCardInput& input, QWidget* parent) {
    return sectionCard(new SectionCardBody(input), input, parent);
}

SoftCard* makeSectionCard(const SectionCardInput& input, const SectionCardTexts& texts,
                          QWidget* parent) {
    return sectionCard(new SectionCardBody(input, texts), input, parent);
}

// --- KitPieceView -------------------------------------------------------------------------

KitPieceView::KitPieceView(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind) {}

KitPieceView* KitPieceView::iconTile(IconTileInput input, QWidget* parent) {
    auto* v = new KitPieceView(Kind::tile, parent);
    v->m_tile = std::move(input);
    // A tile is decoration: clicks pass through to whatever lies beneath, and it gets no
    // accessible name here.
    v->setAttribute(Qt::WA_TransparentForMouseEvents);
    return v;
}

KitPieceView* KitPieceView::tagChip(TagChipInput input, QWidget* parent) {
    auto* v = new KitPieceView(Kind::tag, parent);
    v->m_tag = std::move(input);
    v->setAccessibleName(v->m_tag.label);
    return v;
}

KitPieceView* KitPieceView::lessonCompleted(QWidget* parent) {
    auto* v = tagChip(lessonCompletedChip(), parent);
    // Replaces the visible label as the spoken name, which tagChip() had set just before.
    v->setAccessibleName(l10n::Tr::tr(u"lesson.complete.done_semantics"));
    return v;
}

KitPieceView* KitPieceView::numberPill(int number, QWidget* parent) {
    auto* v = new KitPieceView(Kind::pill, parent);
    v->m_number = number;
    v->setAccessibleName(numberPillText(number));
    return v;
}

KitPieceView* KitPieceView::sectionHeader(SectionHeader2Input input, QWidget* trailing,
                                          QWidget* parent) {
    auto* v = new KitPieceView(Kind::header, parent);
    v->m_header = std::move(input);
    v->m_trailing = trailing;
    if (trailing) {
        trailing->setParent(v);
        // The widget's size hint is read once, here, and its space in the header is reserved from
        // that.
        v->m_header.trailing = QSizeF(trailing->sizeHint());
    }
    v->setAccessibleName(v->m_header.title);
    v->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return v;
}

SectionHeader2State KitPieceView::headerState(qreal width) const {
    return layoutSectionHeader2(width, m_header, layoutDirection(), themeOf(this));
}

QSize KitPieceView::sizeHint() const {
    QSizeF s;
    const AppTheme& theme = themeOf(this);
    switch (m_kind) {
    case Kind::tile:
        s = QSizeF(m_tile.size, m_tile.size);
        break;
    case Kind::tag:
        // Measured without a limit to get the natural width. Painting uses the real width, so a
        // chip squeezed below this hint shortens its label.
        s = layoutTagChip(m_tag, softUnbounded, layoutDirection(), theme).box.size();
        break;
    case Kind::pill:
        s = layoutNumberPill(m_number, theme).box.size();
        break;
    case Kind::header:
        // A header has no natural width, so the hint pairs a nominal 320 with the height needed
        // there.
        s = QSizeF(320, heightForWidth(320));
        break;
    }
    return {static_cast<int>(std::ceil(s.width())), static_cast<int>(std::ceil(s.height()))};
}

bool KitPieceView::hasHeightForWidth() const {
    return m_kind == Kind::header;
}

int KitPieceView::heightForWidth(int width) const {
    // The other kinds have one fixed height. sizeHint() calls back into this method for headers
    // alone, so the two do not call each other in circles.
    if (m_kind != Kind::header)
        return sizeHint().height();
    return static_cast<int>(std::ceil(headerState(width).size.height()));
}

void KitPieceView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const AppTheme& theme = themeOf(this);
    switch (m_kind) {
    case Kind::tile:
        paintGlyphTile(painter, layoutIconTile(m_tile, theme));
        break;
    case Kind::tag:
        paintTagChip(painter, layoutTagChip(m_tag, width(), layoutDirection(), theme));
        break;
    case Kind::pill:
        paintNumberPill(painter, layoutNumberPill(m_number, theme));
        break;
    case Kind::header:
        paintSectionHeader2(painter, headerState(width()));
        break;
    }
}

void KitPieceView::resizeEvent(QResizeEvent*) {
    if (m_trailing && m_kind == Kind::header)
        if (const auto box = headerState(width()).trailingBox)
            m_trailing->setGeometry(box->toAlignedRect());
}

} // namespace orva::ui
