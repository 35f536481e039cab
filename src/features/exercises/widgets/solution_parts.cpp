/*
 * Builds the end of an exercise: a panel that opens on its solution, a note or an error, and two
 * chips that mark it solved or unsolved. SolutionPanel::setInput reduces the loading state to one
 * kind of content, swaps the view when that kind changes or a reload has settled, then opens or
 * closes the reveal. The chips keep layout apart from painting: layoutStatusChip turns a size and
 * the selection into a StatusChipState, used both for the height and by the painter. Presses leave
 * through callbacks, and the selection changes only when the owner calls setInput again.
 */
#include "features/exercises/widgets/solution_parts.h"

#include "core/network/api_exception.h"
#include "features/exercises/widgets/exercise_page_parts.h"
#include "l10n/tr.h"
#include "ui/blocks/block_looks.h"
#include "ui/blocks/block_views.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/status_views.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_motion.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/paint_decoration.h"
#include "ui/widgets/ink_ripple.h"
#include "ui/widgets/layout_retire.h"
#include "ui/widgets/size_reveal.h"
#include "ui/widgets/theme_lookup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace orva::features::exercises {

namespace {

// The name must be a hue that byName knows, because the result is dereferenced at once.
const ui::AppHue& chipHue(QStringView name) {
    return *ui::AppHues::byName(name);
}

QWidget* solutionCard(ui::ScreenContext& context, const models::ExerciseSolution& solution) {
    ui::SoftCardInput input;
    input.inset = ui::AppSpacing::all(ui::AppSpacing::lg);
    auto* card = new ui::SoftCard(input);
    card->setObjectName(QStringLiteral("exercise-solution-card"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::md);
    auto* title =
        new ui::KitText(ui::LiveText("exercises.solution.heading"), [](const ui::AppTheme& t) {
            return t.text.titleMedium.withWeight(800).withColor(t.scheme.onSurface);
        });
    title->setRole(ui::TextRole::header);
    column->addWidget(
        hueTileRow(ui::MaterialIcon{QStringLiteral("lightbulb")}, u"green", title, 36));
    // A solution without blocks is still an answer: it gets the card with a line of text, whereas
    // the no-solution note stands for a not-found error.
    if (solution.blocks.isEmpty()) {
        auto* empty =
            new ui::KitText(ui::LiveText("exercises.solution.empty"), [](const ui::AppTheme& t) {
                return t.text.bodyMedium.withColor(t.tokens->textMuted);
            });
        empty->setObjectName(QStringLiteral("exercise-solution-empty"));
        column->addWidget(empty);
    } else {
        column->addWidget(
            ui::BlockList::live(context, solution.blocks, ui::BlockStyle::exercise, content));
    }
    card->setChild(content);
    return card;
}

constexpr qreal kChipMinHeight = 52, kChipPad = 12, kChipIcon = 20, kChipGap = 8;

} // namespace

// --- No-solution note -----------------------------------------------------------------------

NoSolutionNote::NoSolutionNote(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("exercise-no-solution"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::md));
    box->addWidget(
        hueTileRow(ui::MaterialIcon{QStringLiteral("info"), ui::IconStyle::outlined}, u"amber",
                   new ui::KitText(ui::LiveText("exercises.solution.none"),
                                   [](const ui::AppTheme& t) {
                                       return t.text.bodyMedium.withColor(t.scheme.onSurface);
                                   }),
                   36));
}

void NoSolutionNote::paintEvent(QPaintEvent*) {
    paintTintedBox(*this, u"amber", {0.12, 0.18}, {0.32, 0.4});
}

// --- Solution panel -------------------------------------------------------------------------

SolutionPanel::Content SolutionPanel::contentOf(bool shown,
                                                const std::optional<SolutionState>& state) {
    // The order of these tests matters: a usable value wins, then a running load hides any error,
    // and only a settled error is sorted into note or error view.
    if (!shown || !state)
        return Content::none;
    // Loading is not tested here, so a refresh that still holds its old value keeps the card on
    // show.
    if (state->hasValue() && !state->hasError())
        return Content::card;
    // An error that is being loaded again also gives none, so the panel closes during a retry and
    // opens on the outcome.
    if (!state->hasError() || state->isLoading())
        return Content::none;
    // Only the not-found code becomes the note, which has no retry; other API errors and other
    // exception types get the error view.
    const auto api = state->errorAs<core::ApiException>();
    return api && api->code() == core::ApiErrorCode::notFound ? Content::note : Content::error;
}

SolutionPanel::SolutionPanel(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("exercise-solution-panel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The reveal keeps this one holder for good, and setInput swaps the views inside the holder's
    // layout.
    m_holder = new QWidget;
    auto* holder = new QVBoxLayout(m_holder);
    holder->setContentsMargins(0, 0, 0, 0);
    m_reveal = new ui::SizeReveal(m_holder);
    m_reveal->setDuration(ui::AppMotion::transition);
    outer->addWidget(m_reveal);
}

void SolutionPanel::setInput(bool shown, const std::optional<SolutionState>& state,
                             std::function<void()> onRetry) {
    // Stored on each call, even when the view is kept, because the error view looks up m_onRetry
    // at the time of the press.
    m_onRetry = std::move(onRetry);
    const Content next = contentOf(shown, state);
    // Example: with a card open, a reload arrives as card and unsettled, so the view stays and
    // m_settled turns false. Its answer arrives as card and settled, which makes fresh true and
    // rebuilds the card. Passing that same state once more finds m_settled true and leaves the
    // view alone.
    const bool settled = state && !state->isLoading();
    // A new answer replaces the card it refreshed.
    const bool fresh = next == Content::card && settled && !m_settled;
    m_settled = settled;
    if (next != Content::none && (next != m_content || fresh)) {
        ui::retireFromLayout(m_holder->layout(), m_view);
        switch (next) {
        case Content::card:
            m_view = solutionCard(m_context, *state->valueOrNull());
            break;
        case Content::note:
            m_view = new NoSolutionNote;
            break;
        case Content::error:
            m_view = new ui::ErrorStateView(state->error(), [this] {
                // The copy keeps the function alive while it runs, since a retry may lead back
                // into setInput, which replaces m_onRetry.
                if (const std::function<void()> retry = m_onRetry)
                    retry();
            });
            break;
        case Content::none:
            break;
        }
        m_holder->layout()->addWidget(m_view);
    }
    // A closing panel keeps what it showed until it is closed.
    m_content = next;
    m_reveal->setOpen(next != Content::none, isVisible());
}

// --- Status chips ---------------------------------------------------------------------------

StatusChipState layoutStatusChip(const QSizeF& size, const StatusChipInput& input, bool chosen,
                                 qreal selected, bool focusRing, Qt::LayoutDirection direction,
                                 const ui::AppTheme& theme) {
    // chosen switches the icon and the label's weight at once, while selected runs from 0 to 1 and
    // blends the colours and the border. The border is 1 wide at 0, 1.25 at 0.5 and 1.5 at 1. The
    // height doesn't depend on selected, so an animation step needs a repaint but no new layout.
    StatusChipState s;
    s.body = buttonBody(size, ui::AppRadius::md + 2, focusRing, theme);
    const QRectF& box = s.body.box;
    const QColor mark = input.hue.mark(theme.brightness);
    s.fill = ui::lerpColor(theme.colors.surface, input.hue.wash(theme.brightness), selected);
    s.border = {ui::lerpColor(theme.tokens->hairline, mark, selected), 1 + 0.5 * selected};
    s.icon = chosen ? input.selectedIcon : input.icon;
    s.iconColor = ui::lerpColor(theme.tokens->textMuted, mark, selected);
    const QColor ink = ui::lerpColor(theme.scheme.onSurfaceVariant,
                                     ui::AppHueInk::ink(input.hue, theme), selected);
    // A box 160 wide leaves 160 - 24 - 20 - 8 = 108 for the label. The lower bound of 1 keeps the
    // width positive in a very narrow chip.
    const qreal labelRoom = std::max<qreal>(1, box.width() - 2 * kChipPad - kChipIcon - kChipGap);
    // Measured at its own width first, so that the row can be centred.
    ui::TextRequest request{input.label.resolve(),
                            theme.text.labelLarge.withWeight(chosen ? 800 : 600).withColor(ink),
                            labelRoom,
                            direction,
                            Qt::AlignHCenter,
                            3};
    const ui::TextBox probe = ui::layoutText(request);
    // The widest line's natural width is what the text really takes up, without the empty space
    // that centring leaves on both sides.
    qreal used = 0;
    for (int i = 0; i < probe.lines; ++i)
        used = std::max(used, probe.layout->lineAt(i).naturalTextWidth());
    // Rounding up and adding 1 gives the second layout enough room to break its lines as the probe
    // did: a widest line of 61.3 gives 63. Using labelRoom directly would leave a gap between the
    // icon and a short label.
    request.maxWidth = std::min(labelRoom, std::ceil(used) + 1);
    s.label = ui::layoutText(request);
    // Taken from the label and not from size, so heightForWidth can pass a height of 0. A label 20
    // high gives 44 and is raised to 52; one 40 high gives 64.
    s.height = std::max(kChipMinHeight, s.label.size.height() + 2 * kChipPad);

    // Icon and label are centred as one row. In a box 160 wide, a label 64 wide makes a row of 92
    // starting at 34: left to right, the icon is at 34 and the label at 62; right to left, the
    // label is at 34 and the icon at 106.
    const qreal rowWidth = kChipIcon + kChipGap + s.label.size.width();
    const qreal left = box.center().x() - rowWidth / 2;
    const qreal midY = box.center().y();
    const bool rtl = direction == Qt::RightToLeft;
    const qreal iconX = rtl ? left + rowWidth - kChipIcon : left;
    const qreal labelX = rtl ? left : left + kChipIcon + kChipGap;
    s.iconBox = QRectF(iconX, midY - kChipIcon / 2, kChipIcon, kChipIcon);
    s.labelAt = QPointF(labelX, midY - s.label.size.height() / 2);
    return s;
}

void paintStatusChip(QPainter& painter, const StatusChipState& s) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the box is inset by half the border to keep the stroke
    // inside it. The radius shrinks by the same amount, which keeps the outer corner at the body's
    // radius.
    const qreal half = s.border.width / 2;
    const QRectF body = s.body.box.adjusted(half, half, -half, -half);
    painter.setPen(QPen(s.border.color, s.border.width));
    painter.setBrush(s.fill);
    painter.drawRoundedRect(body, s.body.radius - half, s.body.radius - half);
    ui::paintMaterialIcon(painter, s.iconBox, s.icon, s.iconColor, s.iconBox.height());
    ui::paintText(painter, s.label, s.labelAt);
    painter.restore();
    paintButtonRing(painter, s.body);
}

StatusChip::StatusChip(StatusChipInput input, QWidget* parent)
    : PaintedButton(QAccessible::RadioButton, parent)
    , m_input(std::move(input))
    , m_tween(new QVariantAnimation(this))
    , m_ripple(new ui::InkRipple(this)) {
    setObjectName(QStringLiteral("exercise-status-chip"));
    setCheckable(true);
    m_tween->setEasingCurve(ui::AppMotion::changeCurve());
    connect(m_tween, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_selection = v.toReal();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Copied before the call, because the press may lead to setOnPress and replace m_onPress
        // while it is still running.
        if (const std::function<void()> press = m_onPress)
            press();
    });
    ui::onLanguageChange(this, [this] {
        setAccessibleName(m_input.label.resolve());
        // A translated label can wrap to a different number of lines, so the height has to be
        // asked for again.
        updateGeometry();
    });
    // Without an action the chip starts disabled; the owner enables it by passing one.
    setOnPress({});
}

void StatusChip::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    setChecked(selected);
    m_tween->stop();
    if (isVisible()) {
        // Starting from the current value avoids a jump when the choice is reversed midway: a chip
        // stopped at 0.4 runs from 0.4 back to 0. A hidden chip goes straight to its end value.
        m_tween->setStartValue(m_selection);
        m_tween->setEndValue(selected ? 1.0 : 0.0);
        ui::AppMotion::start(*m_tween, ui::AppMotion::stateChange);
    } else {
        m_selection = selected ? 1 : 0;
    }
    updateGeometry(); // the weight changes the label's lines
    update();
    QAccessible::State changed;
    changed.checked = true;
    notifyAccessState(changed);
}

// Painting and this answer both read m_selected and not Qt's own checked flag, so what is shown
// and what is read out follow setSelected alone.
void StatusChip::addAccessState(QAccessible::State& state) const {
    state.checkable = true;
    state.checked = m_selected;
}

void StatusChip::setOnPress(std::function<void()> onPress) {
    m_onPress = std::move(onPress);
    // A chip that goes busy keeps the keyboard focus it has (Qt would hand it on).
    m_holdFocus = true;
    // Disabling the focused widget makes Qt call focusNextPrevChild during this call, so the flag
    // has to be set before it and cleared right after. Left set, it would swallow Tab.
    setEnabled(bool(m_onPress));
    m_holdFocus = false;
}

// Returning true tells Qt that the focus has been dealt with, so it neither moves on nor is
// cleared. Outside setOnPress, Tab takes the base class's path.
bool StatusChip::focusNextPrevChild(bool next) {
    return m_holdFocus || PaintedButton::focusNextPrevChild(next);
}

StatusChipState StatusChip::state() const {
    return layoutStatusChip(QSizeF(size()), m_input, m_selected, m_selection,
                            ui::hasKeyboardFocus(this), layoutDirection(), ui::themeOf(this));
}

int StatusChip::heightForWidth(int width) const {
    // Measured without the focus ring, so the requested height stays the same as the keyboard
    // focus comes and goes.
    return int(std::ceil(layoutStatusChip(QSizeF(width, 0), m_input, m_selected, m_selection, false,
                                          layoutDirection(), ui::themeOf(this))
                             .height));
}

QSize StatusChip::sizeHint() const {
    return {160, heightForWidth(160)};
}

void StatusChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const StatusChipState s = state();
    paintStatusChip(p, s);
    // A radius of 0 means there is no ripple to draw. The clip follows the body, so under keyboard
    // focus the ripple stays inside the stepped-in box and off the ring.
    if (const qreal radius = m_ripple->radiusIn(s.body.box); radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(s.body.box, s.body.radius, s.body.radius);
        ui::paintInkRipple(p, clip, m_ripple->center(), radius,
                           ui::InkRipple::colorOf(ui::themeOf(this)));
    }
}

void StatusChip::changeEvent(QEvent* event) {
    PaintedButton::changeEvent(event);
    // Both changes can alter how the label is laid out. Colours need nothing here, as state()
    // looks up the theme at each paint.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::LayoutDirectionChange)
        updateGeometry();
}

void StatusChip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isEnabled())
        m_ripple->press(event->position());
    PaintedButton::mousePressEvent(event);
}

void StatusChip::mouseReleaseEvent(QMouseEvent* event) {
    // Let go before the base class handles the release, since that may emit clicked and run the
    // press action.
    m_ripple->release();
    PaintedButton::mouseReleaseEvent(event);
}

ExerciseStatusChips::ExerciseStatusChips(std::optional<models::ExerciseStatus> selected,
                                         std::function<void(models::ExerciseStatus)> onSelect,
                                         bool busy, QWidget* parent)
    : ui::SoftCard(ui::SoftCardInput{.inset = ui::AppSpacing::all(ui::AppSpacing::lg)}, parent)
    , m_onSelect(std::move(onSelect)) {
    setObjectName(QStringLiteral("exercise-status-chips"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::AppSpacing::md);
    auto* title =
        new ui::KitText(ui::LiveText("exercises.status.prompt"), [](const ui::AppTheme& t) {
            return t.text.titleSmall.withWeight(800).withColor(t.scheme.onSurface);
        });
    title->setRole(ui::TextRole::header);
    column->addWidget(title);
    auto* row = new QHBoxLayout;
    row->setSpacing(ui::AppSpacing::md);
    m_solved = new StatusChip(
        {ui::LiveText("exercises.status.solved"),
         ui::MaterialIcon{QStringLiteral("check_circle"), ui::IconStyle::filled},
         ui::MaterialIcon{QStringLiteral("check_circle_outline")}, chipHue(u"green")});
    m_solved->setObjectName(QStringLiteral("exercise-status-solved"));
    m_unsolved = new StatusChip(
        {ui::LiveText("exercises.status.unsolved"),
         ui::MaterialIcon{QStringLiteral("replay_circle_filled"), ui::IconStyle::filled},
         ui::MaterialIcon{QStringLiteral("replay")}, chipHue(u"orange")});
    m_unsolved->setObjectName(QStringLiteral("exercise-status-unsolved"));
    // Equal stretch gives both chips the same share of the row, whatever the length of their
    // labels.
    row->addWidget(m_solved, 1);
    row->addWidget(m_unsolved, 1);
    column->addLayout(row);
    setChild(content);
    // Comes last because it needs both chips; it is also what gives them their actions and so
    // enables them.
    setInput(selected, busy);
}

void ExerciseStatusChips::setInput(std::optional<models::ExerciseStatus> selected, bool busy) {
    using models::ExerciseStatus;
    for (const auto& [chip, status] :
         {std::pair{m_solved, ExerciseStatus::solved}, {m_unsolved, ExerciseStatus::unsolved}}) {
        // An empty selected equals neither status, so both chips are then unselected.
        chip->setSelected(selected == status);
        if (busy) {
            // Busy takes the action away, which disables both chips, but the one with keyboard
            // focus keeps it. The selection is still updated.
            chip->setOnPress({});
        } else {
            // The press only reports its status, even on the chip already selected, and selects
            // nothing itself. The status is copied into the lambda because the list it comes from
            // is gone once the loop ends.
            chip->setOnPress([this, status = status] {
                if (const auto select = m_onSelect)
                    select(status);
            });
        }
    }
}

// Any status other than solved gives the unsolved chip.
StatusChip* ExerciseStatusChips::chip(models::ExerciseStatus status) const {
    return status == models::ExerciseStatus::solved ? m_solved : m_unsolved;
}

} // namespace orva::features::exercises
