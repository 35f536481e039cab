/*
 * Provides the building blocks of the exercise page: title, statement, questions with their reveal
 * button, inline error and solution step, and the loading skeleton. Painted pieces split layout
 * from painting, so that size hints and drawing share one calculation. A QuestionCard ties several
 * of them together: its owner passes a complete QuestionCardInput, and apply() brings button,
 * error row and step area in line with it. Taps go back out through the input's callbacks, and the
 * card changes when a new input comes in.
 */
#include "features/exercises/widgets/exercise_page_parts.h"

#include "core/network/api_exception.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "ui/blocks/block_looks.h"
#include "ui/blocks/block_views.h"
#include "ui/cards/chips_badges.h"
#include "ui/cards/list_card.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/icon_view.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/skeleton.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/paint_decoration.h"
#include "ui/widgets/announcer.h"
#include "ui/widgets/layout_retire.h"
#include "ui/widgets/size_reveal.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace orva::features::exercises {

using l10n::Tr;

namespace {

// The name has to be one that byName() knows, because the result is dereferenced directly.
const ui::AppHue& pageHue(QStringView name) {
    return *ui::AppHues::byName(name);
}

// A kit piece that takes its texts and colours resolved when made: made again after each
// change of language or theme.
class LivePiece : public QWidget {
public:
    // The maker is kept and called again for later pieces, so whatever it captures has to stay
    // valid as long as this widget; the makers here capture values or nothing.
    explicit LivePiece(std::function<QWidget*(const QWidget& host)> make)
        : m_make(std::move(make)) {
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // Registered last, because rebuild() needs the layout. The first piece comes from this
        // registration too, as the constructor makes none itself.
        ui::onSettingsChange(this, [this] { rebuild(); });
    }

private:
    void rebuild() {
        ui::retireFromLayout(layout(), m_piece);
        // The host is passed in because the new piece has no parent yet, and a maker that needs
        // the theme has to look it up on a widget already in place.
        m_piece = m_make(*this);
        layout()->addWidget(m_piece);
    }

    std::function<QWidget*(const QWidget& host)> m_make;
    QWidget* m_piece = nullptr;
};

// Padding, icons and gaps take 2 * 14 + 2 * 20 + 2 * 10 = 88 of the button's width; the label gets
// the rest.
constexpr qreal kRevealPadX = 14, kRevealPadY = 12, kRevealIcon = 20, kRevealGap = 10;

} // namespace

// Numbers start at 1, so 0 or less means there is no number to show and the heading without one is
// used.
ui::LiveText exerciseHeading(qint64 number) {
    if (number >= 1)
        return ui::LiveText("exercises.detail.title", {{QStringLiteral("n"), number}});
    return ui::LiveText("exercises.detail.title_loading");
}

QWidget* hueTileRow(const ui::MaterialIcon& icon, QStringView hue, QWidget* text, int tileSize) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(ui::AppSpacing::md);
    h->addWidget(
        ui::KitPieceView::iconTile({.icon = icon, .hue = pageHue(hue), .size = qreal(tileSize)}), 0,
        Qt::AlignVCenter);
    // The row takes over the text widget and gives it all the width the tile leaves.
    h->addWidget(text, 1, Qt::AlignVCenter);
    return row;
}

// Opens a painter on the box itself, so it may only be called from that box's paintEvent(). Theme
// and hue are looked up on each call, which lets a repaint pick up new colours.
void paintTintedBox(QWidget& box, QStringView hue, std::pair<qreal, qreal> ground,
                    std::pair<qreal, qreal> border) {
    const ui::AppTheme& theme = ui::themeOf(&box);
    const ui::AppHue& h = pageHue(hue);
    QPainter p(&box);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paintBoxDecoration(
        p, QRectF(box.rect()),
        ui::blockBoxDecoration(theme, ui::AppHueInk::tint(h, theme, ground.first, ground.second),
                               ui::AppHueInk::tint(h, theme, border.first, border.second)));
}

// --- Page pieces ----------------------------------------------------------------------------

ExerciseTitleBlock::ExerciseTitleBlock(const models::ExerciseDetail& exercise, bool solved,
                                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("exercise-title-block"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::sm);

    auto* row = new QWidget;
    auto* wrap = new ui::WrapLayout(row, ui::AppSpacing::sm);
    wrap->setContentsMargins(0, 0, 0, 0);
    wrap->setCentredRows(true);
    m_heading = new ui::KitText(exerciseHeading(exercise.number), [](const ui::AppTheme& t) {
        return t.text.titleMedium.withWeight(800).withColor(t.tokens->brandInk);
    });
    m_heading->setObjectName(QStringLiteral("exercise-heading"));
    const QString title = exercise.title.trimmed();
    // Without a title of its own, the heading is the page's header.
    if (title.isEmpty())
        m_heading->setRole(ui::TextRole::header);
    wrap->addWidget(m_heading);
    wrap->addWidget(ui::PillView::difficulty(exercise.difficulty));
    // Made even when the exercise is unsolved, so that setSolved() can switch the chip by
    // visibility alone, without touching the layout.
    m_solvedChip = new LivePiece([](const QWidget&) {
        return ui::KitPieceView::tagChip({Tr::tr(u"exercises.detail.solved"),
                                          ui::MaterialIcon{QStringLiteral("check_circle")},
                                          pageHue(u"green"), true});
    });
    m_solvedChip->setObjectName(QStringLiteral("exercise-solved-chip"));
    wrap->addWidget(m_solvedChip);
    column->addWidget(row);

    // A blank title adds no second line; the heading above has then taken the header role, so the
    // block has one header in either case.
    if (!title.isEmpty()) {
        auto* text = new ui::ThemedContentText(
            title, [](const ui::AppTheme& t) { return t.text.headlineSmall.withWeight(800); }, 0,
            Qt::Alignment());
        text->setObjectName(QStringLiteral("exercise-title"));
        text->setHeading(true);
        column->addWidget(text);
    }
    // Comes last because it needs the chip to exist.
    setSolved(solved);
}

void ExerciseTitleBlock::setSolved(bool solved) {
    m_solved = solved;
    m_solvedChip->setVisible(solved);
}

QWidget* makeStatementCard(ui::ScreenContext& context, const QList<models::ContentBlock>& blocks) {
    ui::SoftCardInput input;
    input.inset = ui::AppSpacing::all(ui::AppSpacing::lg);
    auto* card = new ui::SoftCard(input);
    card->setObjectName(QStringLiteral("exercise-statement"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::md);
    // The tag takes finished text and a theme, so it could not follow a change by itself; the
    // wrapper makes it again with the theme of its host.
    column->addWidget(new LivePiece([](const QWidget& host) {
                          return new ui::BlockTag(Tr::tr(u"exercises.detail.statement"),
                                                  pageHue(u"blue"), ui::themeOf(&host));
                      }),
                      0, Qt::AlignLeft); // the start edge: layouts mirror it
    column->addWidget(ui::BlockList::live(context, blocks, ui::BlockStyle::exercise, content));
    card->setChild(content);
    return card;
}

QWidget* makeQuestionsHeader(qsizetype count) {
    // The count is captured by value, since the maker runs again long after this function has
    // returned.
    auto* header = new LivePiece([count](const QWidget&) {
        // Made inside the maker, not outside, because it is handed to the section header and goes
        // away with it at the next rebuild.
        auto* trailing = new ui::KitText(
            ui::LiveText::count(QStringLiteral("questions"), count),
            [](const ui::AppTheme& t) { return t.text.labelLarge.withColor(t.tokens->textMuted); });
        trailing->setMaxLines(1);
        ui::SectionHeader2Input input;
        input.title = Tr::tr(u"exercises.detail.questions");
        input.inset = QMargins();
        return ui::KitPieceView::sectionHeader(input, trailing);
    });
    header->setObjectName(QStringLiteral("exercise-questions-header"));
    // Replaces the Maximum policy set by LivePiece, which would hold the header to its hint
    // instead of letting it spread over the page's width.
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return header;
}

QWidget* makeTryFirstHint() {
    auto* hint = hueTileRow(ui::MaterialIcon{QStringLiteral("tips_and_updates")}, u"amber",
                            new ui::KitText(ui::LiveText("exercises.solution.try_first"),
                                            [](const ui::AppTheme& t) {
                                                return t.text.bodyMedium.withColor(
                                                    t.scheme.onSurfaceVariant);
                                            }),
                            40);
    hint->setObjectName(QStringLiteral("exercise-try-first"));
    return hint;
}

QWidget* makeExerciseSkeleton() {
    // A box of `percent` of the width, at the start edge.
    const auto bar = [](qreal height, int percent, qreal radius) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        // The percentages serve as stretch factors: 85 against a spacer of 15 gives the box 85
        // percent of any width.
        h->addWidget(new ui::SkeletonBox(height, std::nullopt, radius), percent);
        h->addStretch(100 - percent);
        return row;
    };
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(ui::AppSpacing::lg, ui::AppSpacing::lg, ui::AppSpacing::lg, 0);
    v->setSpacing(ui::AppSpacing::md);
    auto* top = new QHBoxLayout;
    top->setSpacing(ui::AppSpacing::sm);
    top->addWidget(new ui::SkeletonBox(22, 120, ui::AppRadius::sm));
    top->addWidget(new ui::SkeletonBox(26, 64, 13));
    top->addStretch(1);
    v->addLayout(top);
    v->addWidget(bar(28, 85, ui::AppRadius::sm));
    v->addWidget(new ui::SkeletonBox(160, std::nullopt, ui::AppRadius::xl));
    v->addWidget(bar(20, 30, ui::AppRadius::sm));
    for (int i = 0; i < 2; ++i)
        v->addWidget(new ui::SkeletonBox(112, std::nullopt, ui::AppRadius::xl));
    // Takes up the spare height, so the boxes stay at the top of a tall page.
    v->addStretch(1);
    auto* skeleton = new ui::Skeleton(column);
    skeleton->setObjectName(QStringLiteral("exercise-skeleton"));
    return skeleton;
}

// --- Question number ------------------------------------------------------------------------

QuestionNumber::QuestionNumber(int number, QWidget* parent)
    : QWidget(parent)
    , m_number(number) {
    setObjectName(QStringLiteral("exercise-question-number"));
    // The badge has no action of its own, so the mouse passes through to whatever holds it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// QString::number() gives ASCII digits whatever the interface's language.
QString QuestionNumber::digits() const {
    return QString::number(m_number);
}

// Used by both sizeHint() and paintEvent(), so the badge is measured with the very text that is
// drawn. The unlimited width keeps the number on one line.
ui::TextBox QuestionNumber::layoutDigits() const {
    const ui::AppTheme& theme = ui::themeOf(this);
    // Left to right in any interface.
    return ui::layoutText(
        {digits(), theme.text.labelLarge.withWeight(800).withColor(ui::paperWhite()),
         std::numeric_limits<qreal>::infinity(), Qt::LeftToRight, Qt::AlignLeft, 1});
}

QSize QuestionNumber::sizeHint() const {
    const QSizeF text = layoutDigits().size;
    const int height = std::max(28, int(std::ceil(text.height())) + ui::AppSpacing::xs * 2);
    // The width never falls below the height, so a short number sits in a circle and a longer one
    // stretches it into a pill. With a height of 28 the least size is 28 by 28, drawn with a
    // radius of 14.
    return {std::max(height, int(std::ceil(text.width())) + ui::AppSpacing::md * 2), height};
}

void QuestionNumber::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::themeOf(this).scheme.primary);
    const qreal r = height() / 2.0;
    p.drawRoundedRect(QRectF(rect()), r, r);
    const ui::TextBox text = layoutDigits();
    ui::paintText(p, text,
                  QRectF(rect()).center() - QPointF(text.size.width(), text.size.height()) / 2);
}

// --- Reveal button --------------------------------------------------------------------------

ui::LiveText revealLabel(const RevealButtonInput& input) {
    // The painted label and the accessible name both come from here, so they cannot drift apart.
    // An open step offers to hide it, a closed one to show it.
    return ui::LiveText(input.open ? "exercises.solution.step_hide"
                                   : "exercises.solution.step_show",
                        {{QStringLiteral("n"), input.number}});
}

// At a width of 320, left to right, the leading icon starts at 14, the label runs from 44 to 276
// and the chevron starts at 286. Right to left the two icons swap places and the label keeps its
// span.
RevealButtonState layoutRevealButton(const QSizeF& size, const RevealButtonInput& input,
                                     bool focusRing, Qt::LayoutDirection direction,
                                     const ui::AppTheme& theme) {
    RevealButtonState s;
    s.body = buttonBody(size, ui::AppRadius::md, focusRing, theme);
    s.fill = input.open ? theme.tokens->softFill : theme.tokens->brandSoft;
    s.ink = theme.tokens->brandInk;
    // A button narrower than 88 would leave a negative width for the label, so it is kept at 1 or
    // more.
    const qreal labelWidth =
        std::max<qreal>(1, size.width() - 2 * kRevealPadX - 2 * kRevealIcon - 2 * kRevealGap);
    s.label = ui::layoutText({revealLabel(input).resolve(),
                              theme.text.labelLarge.withWeight(700).withColor(s.ink), labelWidth,
                              direction, Qt::AlignLeading, 2});
    // The height the button wants, taken from the label alone and not from the given size. This is
    // what lets heightForWidth() pass a height of 0.
    s.height = std::max<qreal>(ui::AppSpacing::tapTarget, s.label.size.height() + 2 * kRevealPadY);

    const bool rtl = direction == Qt::RightToLeft;
    const qreal midY = size.height() / 2;
    const qreal startX = rtl ? size.width() - kRevealPadX - kRevealIcon : kRevealPadX;
    const qreal endX = rtl ? kRevealPadX : size.width() - kRevealPadX - kRevealIcon;
    s.leading = QRectF(startX, midY - kRevealIcon / 2, kRevealIcon, kRevealIcon);
    s.chevron = QRectF(endX, midY - kRevealIcon / 2, kRevealIcon, kRevealIcon);
    // Left unset while loading; the painter takes a missing icon as the sign to draw the spinner
    // in the same place.
    if (!input.loading)
        s.icon = ui::MaterialIcon{input.open ? QStringLiteral("visibility_off")
                                             : QStringLiteral("lightbulb_outline")};
    s.chevronIcon = ui::MaterialIcon{input.open ? QStringLiteral("expand_less")
                                                : QStringLiteral("expand_more")};
    // The label starts one gap after the leading icon. Right to left it has to end one gap before
    // that icon, so its own width is taken off as well.
    const qreal labelX = rtl ? startX - kRevealGap - labelWidth : startX + kRevealIcon + kRevealGap;
    s.labelAt = QPointF(labelX, midY - s.label.size.height() / 2);
    return s;
}

void paintRevealButton(QPainter& painter, const RevealButtonState& s, qreal spinnerPhase) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(s.fill);
    painter.drawRoundedRect(s.body.box, s.body.radius, s.body.radius);
    if (s.icon)
        ui::paintMaterialIcon(painter, s.leading, *s.icon, s.ink, s.leading.height());
    else
        ui::paintSpinner(painter, s.leading.adjusted(2, 2, -2, -2), s.ink, 2, spinnerPhase);
    ui::paintText(painter, s.label, s.labelAt);
    ui::paintMaterialIcon(painter, s.chevron, s.chevronIcon, s.ink, s.chevron.height());
    painter.restore();
    // Drawn after restore(), so the ring starts from the painter's original pen and brush and not
    // from those of the fill.
    paintButtonRing(painter, s.body);
}

// m_input already holds the input when setInput() runs, so no change of the expanded state is
// reported for a new button; the call is there for the texts and the spinner.
RevealButton::RevealButton(RevealButtonInput input, QWidget* parent)
    : PaintedButton(QAccessible::Button, parent)
    , m_input(input)
    , m_spinner(new ui::SpinnerClock(this)) {
    setObjectName(QStringLiteral("exercise-reveal-button"));
    setInput(input);
}

void RevealButton::addAccessState(QAccessible::State& state) const {
    state.expandable = true;
    state.expanded = m_input.open;
}

void RevealButton::setInput(RevealButtonInput input) {
    // Compared before m_input is overwritten; afterwards the old state is gone.
    const bool expandedChanged = input.open != m_input.open;
    m_input = input;
    m_spinner->setRunning(input.loading);
    refreshTexts();
    // The show and hide labels can wrap to a different number of lines, which changes the height.
    updateGeometry();
    update();
    if (expandedChanged) {
        QAccessible::State changed;
        // Marks which flag has changed, not its new value, so it is true on closing as well. The
        // value itself is read through addAccessState(), which is why m_input has to be stored
        // first.
        changed.expanded = true;
        notifyAccessState(changed);
    }
}

void RevealButton::refreshTexts() {
    setAccessibleName(revealLabel(m_input).resolve());
    // Tells screen readers what the spinner shows; once loading ends, the empty string clears it
    // again.
    setAccessibleDescription(m_input.loading ? Tr::tr(u"common.loading") : QString());
}

RevealButtonState RevealButton::state() const {
    // The focus ring, direction and theme are read at the time of the call, so painting uses the
    // current ones.
    return layoutRevealButton(QSizeF(size()), m_input, ui::hasKeyboardFocus(this),
                              layoutDirection(), ui::themeOf(this));
}

// Runs the real layout at the given width and reads back its height. Neither the zero height nor
// the missing focus ring affects that figure.
int RevealButton::heightForWidth(int width) const {
    return int(std::ceil(
        layoutRevealButton(QSizeF(width, 0), m_input, false, layoutDirection(), ui::themeOf(this))
            .height));
}

QSize RevealButton::sizeHint() const {
    // 320 is just a width to measure by; the height is the one that belongs to it.
    return {320, heightForWidth(320)};
}

void RevealButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintRevealButton(p, state(), m_spinner->phase());
}

void RevealButton::changeEvent(QEvent* event) {
    PaintedButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The accessible texts are stored strings and have to be set again, whereas the painted
        // label is resolved at each layout.
        refreshTexts();
        updateGeometry();
    }
    // A new style or direction can change how the label wraps, so the layout has to ask for the
    // height again.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::LayoutDirectionChange)
        updateGeometry();
}

// --- Inline error ---------------------------------------------------------------------------

InlineError::InlineError(std::exception_ptr error, std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent)
    , m_error(std::move(error)) {
    setObjectName(QStringLiteral("exercise-inline-error"));
    // An exception_ptr can't be inspected directly, so it is thrown again here to learn its type.
    // Network and timeout errors choose the offline icon; any other exception, or none at all,
    // leaves the general one.
    try {
        if (m_error)
            std::rethrow_exception(m_error);
    } catch (const core::ApiException& e) {
        m_offline =
            e.code() == core::ApiErrorCode::network || e.code() == core::ApiErrorCode::timeout;
    } catch (...) {
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ui::AppSpacing::md, ui::AppSpacing::xs, ui::AppSpacing::xs,
                            ui::AppSpacing::xs);
    row->setSpacing(ui::AppSpacing::sm);
    auto* icon = new ui::IconView(
        ui::MaterialIcon{m_offline ? QStringLiteral("wifi_off") : QStringLiteral("error_outline")},
        20, [](const ui::AppTheme&) { return ui::dangerRed(); });
    icon->setObjectName(QStringLiteral("exercise-inline-error-icon"));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    m_text = new ui::KitText(ui::LiveText::literal(QString()), [](const ui::AppTheme& t) {
        return t.text.bodyMedium.withColor(t.scheme.onSurface);
    });
    // The label starts out empty and gets its text here, from the stored error, so the message can
    // be worded again in a new language.
    ui::onLanguageChange(m_text, [this] { m_text->setText(l10n::errorText(m_error)); });
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    m_retry = new ui::KitButton(ui::ButtonKind::text);
    m_retry->setLabel(ui::LiveText("common.retry"));
    m_retry->setMinimumSize(ui::AppSpacing::tapTarget, ui::AppSpacing::tapTarget);
    // The callback moves into the connection, which goes away with this widget. An empty one makes
    // the click do nothing.
    connect(m_retry, &QAbstractButton::clicked, this, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });
    row->addWidget(m_retry, 0, Qt::AlignVCenter);
}

void InlineError::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::themeOf(this).tokens->dangerWash);
    p.drawRoundedRect(QRectF(rect()), ui::AppRadius::md, ui::AppRadius::md);
}

void InlineError::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A live region: said once when it appears.
    if (!std::exchange(m_announced, true))
        ui::announce(this, m_text->text(), layoutDirection());
}

// --- Solution step --------------------------------------------------------------------------

SolutionStepBox::SolutionStepBox(ui::ScreenContext& context, int number,
                                 const models::ExampleBlock& step, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("exercise-step-box"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::lg));
    column->setSpacing(ui::AppSpacing::md);
    m_title = new ui::KitText(
        ui::LiveText("exercises.solution.step_title", {{QStringLiteral("n"), number}}),
        [](const ui::AppTheme& t) {
            return t.text.titleSmall.withWeight(800).withColor(
                ui::AppHueInk::ink(pageHue(u"green"), t));
        });
    m_title->setRole(ui::TextRole::header);
    column->addWidget(
        hueTileRow(ui::MaterialIcon{QStringLiteral("lightbulb")}, u"green", m_title, 32));
    // A step without blocks would be a title above nothing, so a short note takes the place of the
    // content.
    if (step.blocks.isEmpty()) {
        m_empty =
            new ui::KitText(ui::LiveText("exercises.solution.empty"), [](const ui::AppTheme& t) {
                return t.text.bodyMedium.withColor(t.tokens->textMuted);
            });
        column->addWidget(m_empty);
    } else {
        column->addWidget(
            ui::BlockList::live(context, step.blocks, ui::BlockStyle::exercise, this));
    }
}

void SolutionStepBox::paintEvent(QPaintEvent*) {
    // The first pair of strengths tints the ground and the second the border, which is the
    // stronger one so that the edge stands out.
    paintTintedBox(*this, u"green", {0.08, 0.16}, {0.28, 0.4});
}

// --- Question card --------------------------------------------------------------------------

namespace {
// A function because the base class needs the finished look before the constructor's body runs. No
// tap action is set: the card itself is not a button, only the reveal button inside it is.
ui::SoftCardInput questionCardLook() {
    ui::SoftCardInput input;
    input.inset = ui::AppSpacing::all(ui::AppSpacing::lg);
    return input;
}
} // namespace

// Builds the lasting frame once and leaves everything that varies to apply(). The badge and the
// question text are set here and not touched again, so later inputs have to be for the same
// question.
QuestionCard::QuestionCard(ui::ScreenContext& context, QuestionCardInput input, QWidget* parent)
    : ui::SoftCard(questionCardLook(), parent)
    , m_context(context)
    , m_input(std::move(input)) {
    setObjectName(QStringLiteral("exercise-question-card"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Questions are written right to left, whatever the interface's language.
    auto* question = new QWidget;
    question->setLayoutDirection(Qt::RightToLeft);
    auto* row = new QHBoxLayout(question);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::md);
    row->addWidget(new QuestionNumber(m_input.number), 0, Qt::AlignTop);
    auto* text = new ui::ThemedContentText(
        m_input.text,
        [](const ui::AppTheme& t) { return ui::blockBodyStyle(t, ui::BlockStyle::exercise); }, 0,
        Qt::Alignment());
    text->setObjectName(QStringLiteral("exercise-question-text"));
    row->addWidget(text, 1);
    column->addWidget(question);

    // Holds the reveal button and, below it, the error row, so that both can be hidden together
    // with the margin above them.
    m_errorSlot = new QWidget;
    auto* lower = new QVBoxLayout(m_errorSlot);
    lower->setContentsMargins(0, ui::AppSpacing::md, 0, 0);
    lower->setSpacing(ui::AppSpacing::md);
    // Starts closed and idle; apply() at the end of the constructor gives it the real state.
    m_button = new RevealButton({m_input.number, false, false});
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        // The action may change this card's input: called on a copy.
        if (const std::function<void()> reveal = m_input.onReveal)
            reveal();
    });
    lower->addWidget(m_button);
    column->addWidget(m_errorSlot);

    m_stepHolder = new QWidget;
    auto* holder = new QVBoxLayout(m_stepHolder);
    holder->setContentsMargins(0, ui::AppSpacing::md, 0, 0);
    // The step sits in a holder of its own, so the opening can be animated while the box inside is
    // replaced.
    m_stepArea = new ui::SizeReveal(m_stepHolder);
    m_stepArea->setDuration(ui::AppMotion::transition);
    column->addWidget(m_stepArea);
    setChild(content);
    // The first state is set without animation, as the card is not on screen yet.
    apply(false);
}

// The button always exists but is hidden without a reveal action; callers then get null instead of
// a hidden widget.
RevealButton* QuestionCard::revealButton() const {
    return m_input.onReveal ? m_button : nullptr;
}

SolutionStepBox* QuestionCard::stepBox() const {
    // The flag is asked first because a closed step leaves its box in the holder, where a search
    // alone would still find it.
    return m_stepShown ? m_stepHolder->findChild<SolutionStepBox*>() : nullptr;
}

void QuestionCard::setInput(QuestionCardInput input) {
    m_input = std::move(input);
    // Changes are animated only while the card can be seen; a hidden card jumps straight to the
    // new state.
    apply(isVisible());
}

void QuestionCard::apply(bool animate) {
    const bool canReveal = bool(m_input.onReveal);
    // A reveal without a step does not count as open, so while the solution is still loading the
    // button keeps its closed label and shows the spinner.
    const bool open = m_input.revealed && m_input.step.has_value();
    m_button->setInput({m_input.number, open, m_input.loading});
    m_button->setVisible(canReveal);

    auto* lower = static_cast<QVBoxLayout*>(m_errorSlot->layout());
    // Two exception_ptr values are equal when they refer to the same exception object. The same
    // error thus keeps its row and is not spoken again, while a new or cleared one removes it.
    if (m_error && m_error->error() != m_input.error) {
        // Has to be read before the row is retired, as the focus may be lost with it. It then
        // moves to the reveal button, so keyboard users stay on this card after a retry.
        const bool hadFocus = m_error->isAncestorOf(QApplication::focusWidget());
        ui::retireFromLayout(lower, m_error);
        m_error = nullptr;
        if (hadFocus && canReveal)
            m_button->setFocus(Qt::OtherFocusReason);
    }
    if (m_input.error && !m_error) {
        // The callback is looked up at the click and called on a copy: a later input may have
        // brought another one, and the retry itself may replace m_input while it runs.
        m_error = new InlineError(m_input.error, [this] {
            if (const std::function<void()> onRetry = m_input.onRetry)
                onRetry();
        });
        lower->addWidget(m_error);
    }
    // With neither button nor error the whole slot is hidden, so its top margin leaves no gap
    // under the question.
    m_errorSlot->setVisible(canReveal || m_error);

    const bool show = canReveal && open;
    // A box is made only on the change from closed to open. Inputs that arrive while the step is
    // shown leave it alone, so it is not rebuilt under the reader.
    if (show && !m_stepShown) {
        // Closing leaves the old box in place, so there is still something to see while the area
        // shrinks; it is cleared here at the next opening. Hiding takes it out of the layout at
        // once, as deleteLater() waits for the event loop.
        for (QWidget* old : m_stepHolder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            old->hide();
            old->deleteLater();
        }
        m_stepHolder->layout()->addWidget(
            new SolutionStepBox(m_context, m_input.number, *m_input.step));
    }
    m_stepShown = show;
    m_stepArea->setOpen(show, animate);
}

} // namespace orva::features::exercises
