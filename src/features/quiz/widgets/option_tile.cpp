/*
 * Draws a lettered answer tile and turns clicks, keys and the screen reader's press action into
 * one tap callback. A palette is derived from state and lock; the base tile keeps the previous
 * pair and a progress value, and mixes the two palettes while the animation runs. The option tile
 * adds the text, the badge and an optional feedback line below the box. Its layout and painting
 * derive from the same box height, so text, badge, ripple and hit area agree. A tap does not
 * change the state itself: the owner does that through setState.
 */
#include "features/quiz/widgets/option_tile.h"

#include "core/format/arabic.h"
#include "features/quiz/widgets/dashed_border_painter.h"
#include "l10n/tr.h"
#include "ui/kit/focus_ring.h"
#include "ui/mathtext/rich_math_text.h"
#include "ui/text/icon_paint.h"
#include "ui/text/text_layout.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/focus_keys.h"
#include "ui/widgets/ink_ripple.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <utility>

namespace orva::features::quiz {

namespace {
// Borders are stroked on a path inset by half this width, which keeps their outer edge on the box.
constexpr qreal kTileStroke = 1.6, kTileRadius = ui::AppRadius::lg;
constexpr int kTileMinHeight = 56, kTilePadH = ui::AppSpacing::cozy, kTilePadV = ui::AppSpacing::md,
              kTileGap = ui::AppSpacing::md, kTileFeedbackGap = ui::AppSpacing::snug;
// The plate for the state icon sticks out of the badge by kPlateOut at the bottom and at the end
// side.
constexpr qreal kBadgeSide = 28, kBadgeSquareRadius = ui::AppRadius::letterBadgeSquare,
                kBadgeLetterSize = 14, kPlateSide = 18, kPlateOut = 6;
constexpr int kBadgeLetterWeight = 800;
constexpr qreal kOptionLineHeight = 1.4, kFeedbackSize = 13;

ui::MaterialIcon stateIcon(const char* name, ui::IconStyle style) {
    return ui::MaterialIcon{QString::fromLatin1(name), style};
}
} // namespace

QColor optionSurface(const ui::AppTheme& theme) {
    const QColor card = theme.controls.card.color;
    // A theme may leave the card colour unset; an invalid colour falls back to the scheme's
    // surface.
    return card.isValid() ? card : theme.scheme.surface;
}

QColor optionText(const ui::AppTheme& theme) {
    return theme.text.bodyLarge.color.value_or(theme.scheme.onSurface);
}

OptionPalette OptionPalette::of(const ui::AppTheme& theme, QuizOptionState state, bool locked) {
    // The values follow the field order of OptionPalette: border, background, foreground, icon,
    // badge fill. An empty badge fill leaves the choice to layoutLetterBadge.
    const ui::AppTokens& tokens = *theme.tokens;
    switch (state) {
    case QuizOptionState::idle:
        if (locked)
            return {theme.controls.divider.color, tokens.softFill, tokens.textMuted, {}, {}};
        return {theme.controls.divider.color, optionSurface(theme), optionText(theme), {}, {}};
    case QuizOptionState::selected:
        return {theme.scheme.primary, tokens.brandSoft, tokens.brandInk, {}, theme.scheme.primary};
    case QuizOptionState::correct:
        return {quizRight(theme), tokens.successWash, optionText(theme),
                stateIcon("check_circle", ui::IconStyle::filled), quizRight(theme)};
    case QuizOptionState::incorrect:
        return {quizWrong(), tokens.dangerWash, optionText(theme),
                stateIcon("cancel", ui::IconStyle::filled), quizWrong()};
    // The plain surface and the missing badge fill set this apart from a correct choice;
    // paintEvent also dashes the border for this state.
    case QuizOptionState::missed:
        return {quizRight(theme),
                optionSurface(theme),
                optionText(theme),
                stateIcon("check_circle", ui::IconStyle::outlined),
                {}};
    }
    // Reached only by a value without a case above; the colours are then invalid and there is no
    // icon or fill.
    return {};
}

OptionPalette OptionPalette::lerp(const OptionPalette& from, const OptionPalette& to, double t) {
    // The exact end palette matters for the badge: a mixed one keeps a fill set even when the
    // target has none.
    if (t >= 1)
        return to;
    // Foreground and icon come from the target at once; border, background and badge fill are the
    // parts that blend.
    OptionPalette p = to;
    p.border = ui::lerpColor(from.border, to.border, t);
    p.background = ui::lerpColor(from.background, to.background, t);
    // A fill on one side only fades from or to transparent. When neither side has one it stays
    // unset, so the badge keeps its default look.
    if (from.badgeFill || to.badgeFill) {
        const QColor a = from.badgeFill.value_or(QColor(Qt::transparent));
        const QColor b = to.badgeFill.value_or(QColor(Qt::transparent));
        p.badgeFill = ui::lerpColor(a, b, t);
        if (!to.badgeFill && t >= 1)
            p.badgeFill.reset();
    }
    return p;
}

LetterBadgeState layoutLetterBadge(const QPointF& origin, const QString& letter,
                                   const OptionPalette& palette, bool square, bool outlined,
                                   Qt::LayoutDirection direction, const ui::AppTheme& theme) {
    LetterBadgeState s;
    s.box = QRectF(origin, QSizeF(kBadgeSide, kBadgeSide));
    // Half the side makes a circle of radius 14; the square form marks questions with several
    // answers.
    s.radius = square ? kBadgeSquareRadius : kBadgeSide / 2;
    s.fill =
        palette.badgeFill.value_or(outlined ? QColor(Qt::transparent) : theme.tokens->softFill);
    if (outlined)
        s.border = palette.border;
    s.letter = letter;
    // The letter colour follows whether a fill is set, not how opaque it is, so it stays at
    // onBrand until a fading fill is gone.
    if (palette.badgeFill)
        s.letterColor = theme.tokens->onBrand;
    else if (outlined)
        s.letterColor = palette.border;
    else
        s.letterColor = theme.text.bodyMedium.color.value_or(theme.scheme.onSurface);
    if (palette.icon) {
        const bool rtl = direction == Qt::RightToLeft;
        // For a left-to-right badge at 0,0 the end edge is 28 + 6 = 34, so the plate spans 16 to
        // 34 both across and down. Right to left the end edge is -6 and the plate spans -6 to 12
        // across.
        const qreal endEdge = rtl ? s.box.left() - kPlateOut : s.box.right() + kPlateOut;
        const qreal left = rtl ? endEdge : endEdge - kPlateSide;
        s.plate = QRectF(left, s.box.bottom() + kPlateOut - kPlateSide, kPlateSide, kPlateSide);
        s.plateColor = optionSurface(theme);
        s.icon = palette.icon;
        // The palette's border colour doubles as the icon colour, so the two match during a change
        // as well.
        s.iconColor = palette.border;
    }
    return s;
}

void paintLetterBadge(QPainter& painter, const LetterBadgeState& s) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The radius shrinks by the same inset as the box, which keeps the stroke's outer curve on the
    // badge outline.
    const qreal inset = s.border ? kTileStroke / 2 : 0;
    box.addRoundedRect(s.box.adjusted(inset, inset, -inset, -inset), s.radius - inset,
                       s.radius - inset);
    if (s.fill.alpha() > 0)
        painter.fillPath(box, s.fill);
    if (s.border) {
        painter.setPen(QPen(*s.border, kTileStroke));
        painter.drawPath(box);
    }
    ui::TextRequest r;
    r.text = s.letter;
    r.style.size = kBadgeLetterSize;
    r.style.weight = kBadgeLetterWeight;
    r.style.lineHeight = 1.1;
    r.style.color = s.letterColor;
    r.direction = Qt::RightToLeft;
    r.alignment = Qt::AlignHCenter;
    // The layout is as wide as the badge, so centred alignment puts the letter in the middle when
    // it is painted from the left edge; the height is centred by hand below.
    r.maxWidth = s.box.width();
    const ui::TextBox letter = ui::layoutText(r);
    ui::paintText(painter, letter,
                  QPointF(s.box.left(), s.box.center().y() - letter.size.height() / 2));
    if (s.plate && s.icon) {
        // Without this the plate would be outlined with the pen left over from the badge border.
        painter.setPen(Qt::NoPen);
        painter.setBrush(s.plateColor);
        painter.drawEllipse(*s.plate);
        ui::paintMaterialIcon(painter, *s.plate, *s.icon, s.iconColor, kPlateSide);
    }
    painter.restore();
}

QuizTileBase::QuizTileBase(QWidget* parent)
    : QWidget(parent)
    , m_change(new QVariantAnimation(this))
    , m_ripple(new ui::InkRipple(this)) {
    installTileAccessibility();
    // The animation runs a plain fraction rather than colours: palette() mixes from the current
    // theme each time it is asked.
    m_change->setStartValue(0.0);
    m_change->setEndValue(1.0);
    m_change->setEasingCurve(ui::AppMotion::changeCurve());
    connect(m_change, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_t = v.toDouble();
        update();
    });
    setFocusPolicy(Qt::StrongFocus);
}

QuizTileBase::~QuizTileBase() = default;

void QuizTileBase::setState(QuizOptionState state) {
    if (state == m_state)
        return;
    // The old state has to be taken before the assignment, as startChange runs with the new one
    // already in place.
    const QuizOptionState from = m_state;
    m_state = state;
    startChange(from, m_locked);
}

void QuizTileBase::setLocked(bool locked) {
    if (locked == m_locked)
        return;
    const bool from = m_locked;
    m_locked = locked;
    // A locked tile leaves the tab order and no longer takes focus by click.
    setFocusPolicy(locked ? Qt::NoFocus : Qt::StrongFocus);
    if (locked)
        m_ripple->release();
    startChange(m_state, from);
}

// Expects m_state and m_locked to hold the new values, since stateChanged and palette() read them.
// A change that arrives during another one starts from the full look of the former target, not
// from the mixed colours on screen.
void QuizTileBase::startChange(QuizOptionState from, bool fromLocked) {
    m_fromState = from;
    m_fromLocked = fromLocked;
    m_t = 0;
    m_change->stop();
    stateChanged();
    ui::AppMotion::start(*m_change, ui::AppMotion::stateChange);
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        // This marks which property changed, not its new value; a reader gets the value from
        // tileChecked.
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

OptionPalette QuizTileBase::palette() const {
    const ui::AppTheme& theme = ui::themeOf(this);
    const OptionPalette to = OptionPalette::of(theme, m_state, m_locked);
    if (m_t >= 1)
        return to;
    return OptionPalette::lerp(OptionPalette::of(theme, m_fromState, m_fromLocked), to, m_t);
}

void QuizTileBase::tap() {
    // Mouse, keys and screen reader all end here, so the lock is checked in one place even if it
    // was set between press and release.
    if (!m_locked && m_onTap)
        m_onTap();
}

QList<TileAction> QuizTileBase::tileActions() const {
    if (m_locked)
        return {};
    // The const_cast is needed because the query is const while tap is not. The action captures
    // this, so it must not be run after the tile is gone.
    return {{QAccessibleActionInterface::pressAction(),
             [this] { const_cast<QuizTileBase*>(this)->tap(); }}};
}

void QuizTileBase::finishChange() {
    // Stopping first keeps a later animation step from overwriting the final value.
    m_change->stop();
    m_t = 1;
    update();
}

void QuizTileBase::paintRipple(QPainter& painter) const {
    const qreal radius = m_ripple->radiusIn(tileBox());
    if (radius <= 0)
        return;
    QPainterPath clip;
    // The clip is the box and not the whole widget, so the ripple does not spread over the
    // feedback line.
    clip.addRoundedRect(tileBox(), tileRadius(), tileRadius());
    ui::paintInkRipple(painter, clip, m_ripple->center(), radius,
                       ui::InkRipple::colorOf(ui::themeOf(this)));
}

void QuizTileBase::mousePressEvent(QMouseEvent* event) {
    // A press beside the box, for example in the gap above the feedback, goes to the base class,
    // which leaves it to the parent.
    if (event->button() != Qt::LeftButton || m_locked || !tileBox().contains(event->position())) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_ripple->press(event->position());
}

void QuizTileBase::mouseReleaseEvent(QMouseEvent* event) {
    // The flag is cleared whatever button or place the release has, so dragging off the box
    // cancels the tap. The callback runs last, when press and ripple are already settled.
    const bool pressed = std::exchange(m_pressed, false);
    m_ripple->release();
    if (pressed && event->button() == Qt::LeftButton && tileBox().contains(event->position()))
        tap();
}

void QuizTileBase::keyPressEvent(QKeyEvent* event) {
    if (!m_locked && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                      event->key() == Qt::Key_Enter)) {
        tap();
        return;
    }
    // The arrows go from option to option of the question, the way they point on screen.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Stays empty for a key that is no arrow, which then goes on to the base class.
    std::optional<bool> forward;
    // Arrows of the number pad carry KeypadModifier and still count; with Shift, Ctrl or Alt the
    // key is left to others.
    if (!(event->modifiers() & ~Qt::KeypadModifier)) {
        switch (event->key()) {
        case Qt::Key_Down:
            forward = true;
            break;
        case Qt::Key_Up:
            forward = false;
            break;
        case Qt::Key_Left:
            // Right to left the next option lies to the left, so Left moves forward; left to right
            // it moves back.
            forward = rtl;
            break;
        case Qt::Key_Right:
            forward = !rtl;
            break;
        default:
            break;
        }
    }
    if (forward) {
        ui::moveFocusWithin(parentWidget(), this, *forward);
        return;
    }
    QWidget::keyPressEvent(event);
}

QuizOptionTile::QuizOptionTile(QString text, QuizOptionState state, int index, bool multiple,
                               bool locked, std::optional<QString> feedback,
                               std::function<void()> onTap, QWidget* parent)
    : QuizTileBase(parent)
    , m_source(std::move(text))
    , m_index(index)
    , m_multiple(multiple)
    , m_text(new QuizText(
          m_source,
          [this](const ui::AppTheme& t) {
              // The style is a function so that state, lock and weight are read afresh whenever it
              // runs; stateChanged calls restyle for that. It uses the target palette, so the text
              // colour changes at once while the border blends.
              ui::TextStyle s =
                  t.text.bodyLarge
                      .withColor(OptionPalette::of(t, this->state(), this->locked()).foreground)
                      .withWeight(textWeight());
              s.lineHeight = kOptionLineHeight;
              return s;
          },
          Qt::AlignLeading, this))
    , m_feedback(new QuizText(
          QString(),
          [](const ui::AppTheme& t) {
              return t.text.bodySmall.withSize(kFeedbackSize).withColor(t.tokens->negativeInk);
          },
          Qt::AlignLeading, this)) {
    // The label covers part of the box; clicks on it have to reach the tile for the press and the
    // ripple.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    setOnTap(std::move(onTap));
    // Both setters may reach stateChanged, which uses the text views, so they can be called only
    // after the views exist.
    setLocked(locked);
    setState(state);
    setFeedback(std::move(feedback));
    finishChange(); // the first look is the end state, not a change
}

void QuizOptionTile::setText(const QString& text) {
    // Set before the view gets the text, because the weight in its style depends on m_source.
    m_source = text;
    m_text->setText(text);
    relayout();
}

void QuizOptionTile::setIndex(int index) {
    m_index = index;
    // The badge has a fixed size, so a new letter needs a repaint but no new layout.
    update();
}

void QuizOptionTile::setMultiple(bool multiple) {
    m_multiple = multiple;
    update();
}

void QuizOptionTile::setFeedback(std::optional<QString> feedback) {
    m_feedbackText = std::move(feedback);
    // Blank feedback counts as none. The flag is kept because heightForWidth and relayout must
    // agree on whether the line takes room.
    m_feedbackShown = isNonBlank(m_feedbackText);
    m_feedback->setText(m_feedbackShown ? *m_feedbackText : QString());
    m_feedback->setVisible(m_feedbackShown);
    relayout();
}

QString QuizOptionTile::letter() const {
    return core::ArabicCount::choiceLetter(m_index);
}

int QuizOptionTile::textWeight() const {
    // A text with math keeps one weight in all states, so choosing it does not change its width.
    if (ui::RichMathText::hasMath(m_source))
        return 600;
    return isChecked(state()) ? 700 : 500;
}

LetterBadgeState QuizOptionTile::badge() const {
    const QRectF box = tileBox();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal x = rtl ? box.right() - kTilePadH - kBadgeSide : box.left() + kTilePadH;
    const qreal y = box.center().y() - kBadgeSide / 2;
    // The palette is the one shown now, so the badge blends along with the tile. Only a missed
    // option gets the outlined form.
    return layoutLetterBadge(QPointF(x, y), letter(), palette(), m_multiple,
                             state() == QuizOptionState::missed, layoutDirection(),
                             ui::themeOf(this));
}

QString QuizOptionTile::tileLabel() const {
    const QString head =
        l10n::Tr::tr(u"quiz.input.option_label", {{QStringLiteral("letter"), letter()}}) +
        QStringLiteral(": ") + ui::RichMathText::plainText(m_source);
    const auto word = verdictWordKey(state());
    // The verdict word is added just for states that have one; otherwise the label is the letter
    // and the text with its math spoken as plain text.
    return word ? joinSpoken({head, l10n::Tr::tr(*word)}) : head;
}

int QuizOptionTile::tileRole() const {
    return m_multiple ? QAccessible::CheckBox : QAccessible::RadioButton;
}

int QuizOptionTile::boxHeight(int width) const {
    // The lower bound of 1 keeps the measuring width positive in a tile narrower than its paddings
    // and badge.
    const int textWidth = std::max(1, width - 2 * kTilePadH - int(kBadgeSide) - kTileGap);
    const int text = std::max(int(kBadgeSide), m_text->heightForWidth(textWidth));
    // The taller of badge and text sets the height: a 20 high line still counts as 28 before the
    // padding, and the box never goes below 56.
    return std::max(kTileMinHeight, text + 2 * kTilePadV);
}

QRect QuizOptionTile::textRect(int width, int boxHeight) const {
    // Must stay the same formula as in boxHeight, or the text would wrap to a height the box was
    // not made for.
    const int textWidth = std::max(1, width - 2 * kTilePadH - int(kBadgeSide) - kTileGap);
    const int h = m_text->heightForWidth(textWidth);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Right to left the badge sits at the right edge, so the text starts right after the left
    // padding.
    const int x = rtl ? kTilePadH : kTilePadH + int(kBadgeSide) + kTileGap;
    return QRect(x, (boxHeight - h) / 2, textWidth, h);
}

int QuizOptionTile::heightForWidth(int width) const {
    int h = boxHeight(width);
    // The feedback lies below the box and takes the full width, without the tile's padding.
    if (m_feedbackShown)
        h += kTileFeedbackGap + m_feedback->heightForWidth(width);
    return h;
}

QSize QuizOptionTile::sizeHint() const {
    const int w = 320;
    return {w, heightForWidth(w)};
}

QSize QuizOptionTile::minimumSizeHint() const {
    return {kTilePadH * 2 + int(kBadgeSide) + kTileGap, kTileMinHeight};
}

QRectF QuizOptionTile::tileBox() const {
    // Leaves out the feedback line, so clicks, ripple and focus ring belong to the box alone.
    return QRectF(0, 0, width(), boxHeight(width()));
}

void QuizOptionTile::stateChanged() {
    // Restyling comes first: a chosen text goes from 500 to 700 and may wrap differently, which
    // changes the height that relayout measures.
    m_text->restyle();
    relayout();
}

void QuizOptionTile::relayout() {
    const int box = boxHeight(width());
    m_text->setGeometry(textRect(width(), box));
    if (m_feedbackShown)
        m_feedback->setGeometry(0, box + kTileFeedbackGap, width(),
                                m_feedback->heightForWidth(width()));
    // The height for the same width may have changed, so the parent's layout has to ask again.
    updateGeometry();
    update();
}

void QuizOptionTile::resizeEvent(QResizeEvent*) {
    relayout();
}

bool QuizOptionTile::event(QEvent* event) {
    // A text's height changed (a new font): place it again.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QuizTileBase::event(event);
}

void QuizOptionTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const OptionPalette pal = palette();
    // Under keyboard focus the ring takes the edge and the tile steps in, so that it shows
    // beside a chosen tile's border of the same colour.
    const ui::BorderSide& ringSide = ui::themeOf(this).controls.focusRing;
    const bool ringed = ui::hasKeyboardFocus(this);
    const ui::RingedBox ring = ui::ringAround(tileBox(), kTileRadius, ringSide);
    const QRectF box = ringed ? ring.box : tileBox();
    const qreal radius = ringed ? ring.radius : kTileRadius;
    QPainterPath fill;
    fill.addRoundedRect(box, radius, radius);
    painter.fillPath(fill, pal.background);
    if (state() == QuizOptionState::missed) {
        painter.save();
        // The dashed painter is given a size without a position, so the origin moves to the box
        // first.
        painter.translate(box.topLeft());
        DashedBorderPainter{pal.border, radius, kTileStroke, 6, 4}.paint(painter, box.size());
        painter.restore();
    } else {
        // Half the stroke, 0.8, keeps the whole line inside the box.
        const qreal in = kTileStroke / 2;
        painter.setPen(QPen(pal.border, kTileStroke));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(in, in, -in, -in), radius - in, radius - in);
    }
    paintRipple(painter);
    // The badge is placed from tileBox() rather than the stepped-in box, so it does not move when
    // the focus ring appears. It comes after the ripple and stays clear of its tint.
    paintLetterBadge(painter, badge());
    if (ringed)
        ui::paintFocusRing(painter, ring.ring, ring.ringRadius, ringSide);
}

} // namespace orva::features::quiz
