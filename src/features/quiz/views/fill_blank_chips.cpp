/*
 * Draws and handles the two kinds of tile in a gap sentence: the gaps themselves and the words
 * offered for them. Neither tile changes an answer itself: each gets its state in the constructor,
 * turns it into a ChipLook in stateLook, and reports taps and drops through the callbacks it was
 * given. Painting goes through shownLook, so a change of look can ease in, and the focus look is
 * laid over it at paint time. A locked tile takes no focus and offers no action. To show a new
 * state, the owner builds new tiles and hands them the old looks to ease from.
 */
#include "features/quiz/views/fill_blank_chips.h"

#include "features/quiz/widgets/drag_token.h"
#include "l10n/tr.h"
#include "ui/mathtext/rich_math_text.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/theme_lookup.h"

#include <QAccessibleActionInterface>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orva::features::quiz {

namespace {
// 48 is the least size of the touch area, 56 and 120 the least widths of a short and a long gap.
// The paddings apply to each side, so they count twice in a width.
constexpr int kFillTarget = 48, kFillGapHeight = 32, kFillGapMin = 56, kFillGapLong = 120,
              kFillGapPad = 10, kFillBankPad = 12;
constexpr qreal kFillGapRadius = ui::AppRadius::sm, kFillBankRadius = ui::AppRadius::md,
                kFillThick = 1.6;
constexpr int kFillMaxGap = 10;

ui::TextStyle fillGapText(const ui::AppTheme& t) {
    return t.text.bodyLarge.withWeight(700);
}

// The line through a used bank word.
class FillStrike : public QWidget {
public:
    explicit FillStrike(QWidget* parent)
        : QWidget(parent) {
        // Mouse events pass through the line to the chip that lies under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(ui::themeOf(this).tokens->textMuted, 1));
        const qreal y = height() / 2.0;
        p.drawLine(QPointF(0, y), QPointF(width(), y));
    }
};
} // namespace

// U+2460 is ① and the circled digits follow it in order, so n = 3 gives 0x2462, which is ③. Zero
// and negative numbers take the plain form as well.
QString gapMarker(int n) {
    if (n >= 1 && n <= kFillMaxGap)
        return QString(QChar(0x2460 + n - 1));
    return QString::number(n);
}

// --- gap chip -----------------------------------------------------------------------------

FillGapChip::FillGapChip(FillGap gap, std::optional<QString> value, bool selected,
                         std::optional<bool> correct, bool locked, std::function<void()> onTap,
                         std::function<void(int)> onDrop, QWidget* parent)
    : EasedChip(kGapChipChange, parent)
    , m_gap(std::move(gap))
    , m_value(std::move(value))
    , m_selected(selected)
    , m_correct(correct)
    , m_locked(locked)
    , m_onTap(std::move(onTap))
    , m_onDrop(std::move(onDrop)) {
    installTileAccessibility();
    setLayoutDirection(Qt::RightToLeft);
    // This tests the member, since the parameter has been moved from. With no handler the chip
    // accepts no drops, so Qt sends it no drag events.
    setAcceptDrops(bool(m_onDrop));
    if (!m_locked) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    // The width depends on the gap and its value, so both members must be set before this.
    resize(sizeHint());
}

QString FillGapChip::shownText() const {
    return filled() ? *m_value : gapMarker(m_gap.n);
}

// The text width plus 10 on each side, but at least 56, or 120 for a long gap. A text 30 wide
// needs 50 and gets 56; one 90 wide gets 110. A large font can push the height above 48.
QSize FillGapChip::sizeHint() const {
    const QFontMetrics metrics(fillGapText(ui::themeOf(this)).toFont());
    const int min = m_gap.isLong ? kFillGapLong : kFillGapMin;
    const int w = std::max(min, metrics.horizontalAdvance(shownText()) + 2 * kFillGapPad);
    // The box is drawn 32 high; the target around it is 48.
    return {std::max(w, kFillTarget),
            std::max(kFillTarget, metrics.height() + 2 * ui::AppSpacing::xs)};
}

// Centres the drawn box in the taller target: in a chip 48 high, a box of 32 starts at 8. The
// height follows the font by the same sum as in sizeHint, so the text keeps its margin.
QRectF FillGapChip::box() const {
    const QFontMetrics metrics(fillGapText(ui::themeOf(this)).toFont());
    const qreal h = std::max(kFillGapHeight, metrics.height() + 2 * ui::AppSpacing::xs);
    return QRectF(0, (height() - h) / 2, width(), h);
}

// A mark outranks the selection, so a checked gap shows its result even while it is the active
// one.
QColor FillGapChip::borderColor() const {
    const ui::AppTheme& theme = ui::themeOf(this);
    if (m_correct)
        return *m_correct ? quizRight(theme) : quizWrong();
    return m_selected ? theme.scheme.primary : theme.controls.divider.color;
}

// The selection plays no part here; it shows in the colour and width of the border.
QColor FillGapChip::fillColor() const {
    const ui::AppTheme& theme = ui::themeOf(this);
    if (m_correct)
        return *m_correct ? theme.tokens->successWash : theme.tokens->dangerWash;
    return filled() ? theme.tokens->brandSoft : theme.tokens->softFill;
}

// Maths markup in the value is reduced to plain text for a screen reader, and an empty gap is
// named in words instead of by its marker.
QString FillGapChip::tileLabel() const {
    return l10n::Tr::tr(
        u"quiz.input.gap_value",
        {{QStringLiteral("n"), m_gap.n},
         {QStringLiteral("value"), filled() ? ui::RichMathText::plainText(*m_value)
                                            : l10n::Tr::tr(u"quiz.input.empty_gap")}});
}

int FillGapChip::tileRole() const {
    return m_locked ? QAccessible::StaticText : QAccessible::Button;
}

// Agrees with tileRole: a locked gap is read as static text and has nothing to press.
QList<TileAction> FillGapChip::tileActions() const {
    if (m_locked)
        return {};
    return {{QAccessibleActionInterface::pressAction(), m_onTap}};
}

// The drop highlight outranks mark and selection. m_correct is tested for holding a mark, not for
// its value, so a wrong answer gets the 1.6 border just as a right one does.
ChipLook FillGapChip::stateLook() const {
    if (m_hovered)
        return dropHighlightLook(ui::themeOf(this));
    return {fillColor(), borderColor(), m_selected || m_correct ? kFillThick : 1};
}

bool FillGapChip::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        break;
    default:
        return QWidget::event(event);
    }
    if (!m_onDrop)
        return QWidget::event(event);
    const bool was = m_hovered;
    // Read before the hover state changes, so the tween starts from what is on screen, even
    // halfway through an earlier change.
    const ChipLook before = shownLook();
    std::optional<int> dropped;
    if (event->type() == QEvent::DragLeave) {
        m_hovered = false;
    } else {
        // Enter, move and drop events all derive from QDropEvent, but the leave event does not,
        // hence its own branch. Data that holds no word index is refused and does not light the
        // gap.
        auto* e = static_cast<QDropEvent*>(event);
        const std::optional<int> index = droppedIndex(e->mimeData());
        if (index)
            e->acceptProposedAction();
        else
            e->ignore();
        // A drop ends the hover here because Qt sends no leave event after it.
        m_hovered = index && event->type() != QEvent::Drop;
        if (event->type() == QEvent::Drop)
            dropped = index;
    }
    if (m_hovered != was)
        tween()->start(before, stateLook());
    // Called last, once the hover is settled: the handler changes the answer, which may lead to
    // this chip being replaced.
    if (dropped)
        m_onDrop(*dropped);
    return true;
}

void FillGapChip::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF b = box();
    const ChipLook look = shownLook();
    paintChipFrame(p, b, hasFocus() ? focusedLook(look, theme) : look, kFillGapRadius);
    ui::TextStyle style = fillGapText(theme);
    p.setFont(style.toFont());
    p.setPen(filled() ? style.color.value_or(theme.scheme.onSurface) : theme.tokens->textTertiary);
    // In the text's own direction, whatever the application's.
    p.setLayoutDirection(shownText().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    p.drawText(b, Qt::AlignCenter, shownText());
}

// The release must land inside the chip, so sliding off before letting go cancels the tap.
void FillGapChip::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_locked && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

// --- bank chip ----------------------------------------------------------------------------

FillBankChip::FillBankChip(QString word, bool used, bool locked, int index,
                           std::function<void()> onTap, QWidget* parent)
    : EasedChip(kChipColourChange, parent)
    , m_word(std::move(word))
    , m_used(used)
    , m_locked(locked)
    , m_index(index)
    , m_onTap(std::move(onTap)) {
    installTileAccessibility();
    setLayoutDirection(Qt::RightToLeft);
    if (active()) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    setMinimumSize(kFillTarget, kFillTarget);
    auto* row = new QVBoxLayout(this);
    row->setContentsMargins(kFillBankPad, ui::AppSpacing::sm, kFillBankPad, ui::AppSpacing::sm);
    // Copied to a local so that the style function holds the value and does not reach back into
    // the chip.
    const bool strike = m_used;
    m_text = new QuizText(
        m_word,
        [strike](const ui::AppTheme& t) {
            const ui::TextStyle s = t.text.bodyLarge.withWeight(600);
            return strike ? s.withColor(t.tokens->textMuted) : s;
        },
        Qt::AlignCenter, this);
    // Clicks on the word must reach the chip, which is what handles the release.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_text, 0, Qt::AlignCenter);
    if (m_used) {
        // The line has no useful geometry yet; resizeEvent lays it over the word.
        m_strike = new FillStrike(this);
        m_strike->raise();
    }
}

QSize FillBankChip::sizeHint() const {
    const QSize s = layout()->sizeHint();
    return {std::max(kFillTarget, s.width()), std::max(kFillTarget, s.height())};
}

int FillBankChip::heightForWidth(int width) const {
    return std::max(kFillTarget, layout()->heightForWidth(width));
}

QString FillBankChip::tileLabel() const {
    return ui::RichMathText::plainText(m_word);
}

// A used or locked word still reads as a button, though tileActions then gives it nothing to
// press.
int FillBankChip::tileRole() const {
    return QAccessible::Button;
}

QList<TileAction> FillBankChip::tileActions() const {
    if (!active())
        return {};
    return {{QAccessibleActionInterface::pressAction(), [this] {
                 auto* self = const_cast<FillBankChip*>(this);
                 // The window is fetched before the tap, because placing the word rebuilds the
                 // bank and may retire this chip. The announcement then goes to the window, which
                 // stays. A mouse tap goes through mouseReleaseEvent and announces nothing.
                 QWidget* window = self->window();
                 m_onTap();
                 ui::announce(window, l10n::Tr::tr(u"quiz.input.word_placed"), Qt::RightToLeft);
             }}};
}

ChipLook FillBankChip::stateLook() const {
    const ui::AppTheme& theme = ui::themeOf(this);
    return {m_used ? theme.tokens->softFill : theme.colors.surface, theme.controls.divider.color,
            1};
}

void FillBankChip::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ChipLook look = shownLook();
    paintChipFrame(p, QRectF(rect()), hasFocus() ? focusedLook(look, theme) : look,
                   kFillBankRadius);
}

void FillBankChip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The line takes the word's own rectangle, so it crosses the word and not the padding around
    // it.
    if (m_strike)
        m_strike->setGeometry(m_text->geometry());
}

void FillBankChip::mouseReleaseEvent(QMouseEvent* event) {
    if (active() && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

} // namespace orva::features::quiz
