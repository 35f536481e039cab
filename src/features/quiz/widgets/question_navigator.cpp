/*
 * Opens a sheet of numbered cells and reports the one that was picked. showQuestionNavigator
 * awaits a sheet whose content makes one cell per state, and mouse, keyboard and accessibility
 * presses all end in the cell's tap(). A tap only stores the index in shared state and closes the
 * route; the caller's onPick runs once the await has resumed. States and the current index are
 * fixed when the sheet is built, so an open sheet doesn't follow later changes.
 */
#include "features/quiz/widgets/question_navigator.h"

#include "features/quiz/widgets/chip_frame.h"

#include "l10n/tr.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/text/text_style.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/tap_access.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orva::features::quiz {

namespace {

constexpr int navigatorCellSide = 52;
constexpr qreal navigatorCellRadius = ui::AppRadius::md;
constexpr qreal navigatorBorder = 2;
constexpr qreal navigatorNumberSize = 16;
constexpr double navigatorWashAlpha = 0.16;

// The switch has no default, so the compiler can warn when a state is added. Unanswered leaves it
// and takes the body text colour, or the theme's general text colour if that style sets none.
QColor navigatorInk(QuestionCellState state, const ui::AppTheme& theme) {
    const ui::AppTokens& t = *theme.tokens;
    switch (state) {
    case QuestionCellState::correct:
        return t.positiveInk;
    case QuestionCellState::partial:
        return t.cautionInk;
    case QuestionCellState::wrong:
        return t.negativeInk;
    case QuestionCellState::answered:
    case QuestionCellState::started:
        return t.brandInk;
    case QuestionCellState::unanswered:
        break;
    }
    return theme.text.bodyMedium.color.value_or(theme.colors.text);
}

// A state with a colour of its own gets it at 16% opacity, which keeps the number readable on top.
// Of the states without one, unanswered is neutral and the rest take the soft brand fill.
QColor navigatorFill(QuestionCellState state, const ui::AppTheme& theme) {
    if (auto color = cellStateColor(state)) {
        color->setAlphaF(navigatorWashAlpha);
        return *color;
    }
    return state == QuestionCellState::unanswered ? theme.tokens->softFill
                                                  : theme.tokens->brandSoft;
}

// The cell's number, left to right in any language.
void paintCellNumber(QPainter& painter, const QRect& cell, int number, const QColor& ink,
                     const ui::AppTheme& theme) {
    // Tabular digits all have the same width, so numbers line up from cell to cell.
    painter.setFont(ui::AppTypography::tabular(
                        theme.text.titleMedium.withSize(navigatorNumberSize).withWeight(800))
                        .toFont());
    painter.setPen(ink);
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.drawText(cell, Qt::AlignCenter, QString::number(number));
}

} // namespace

QuestionNavigatorCell::QuestionNavigatorCell(int index, QuestionCellState state, bool current,
                                             std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_index(index)
    , m_state(state)
    , m_current(current)
    , m_onTap(std::move(onTap)) {
    setFixedSize(navigatorCellSide, navigatorCellSide);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The press callback goes through the same tap() as mouse and keys. The checked state is read
    // from m_current whenever it is asked for, and the radio role presents the cell as one choice
    // out of a set.
    ui::makeTappable(this, {.press = [this] { tap(); },
                            .role = ui::TapRole::radio,
                            .checked = [this] { return m_current; }});
    ui::onLanguageChange(this, [this] { setAccessibleName(spokenLabel()); });
}

// The index counts from zero and the spoken number from one: index 4 is announced as question 5,
// followed by the name of its state.
QString QuestionNavigatorCell::spokenLabel() const {
    return l10n::Tr::tr(u"quiz.player.question_n",
                        {{QStringLiteral("n"), QString::number(m_index + 1)}}) +
           QStringLiteral("، ") +
           l10n::Tr::tr(QString(QStringLiteral("quiz.player.cell.") + cellStateName(m_state)));
}

void QuestionNavigatorCell::tap() {
    if (m_onTap)
        m_onTap();
}

QSize QuestionNavigatorCell::sizeHint() const {
    return {navigatorCellSide, navigatorCellSide};
}

void QuestionNavigatorCell::paintEvent(QPaintEvent*) {
    const ui::AppTheme& theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Stepped in under keyboard focus, so that the ring shows beside the current cell's border.
    const RingedFrame l = ringedFrame(QRectF(rect()), navigatorCellRadius, navigatorBorder,
                                      ui::hasKeyboardFocus(this), theme.controls.focusRing);
    // The order matters: the wash lies under the border, and the number and focus ring are drawn
    // over both.
    painter.fillPath(l.path, navigatorFill(m_state, theme));
    if (m_current)
        painter.strokePath(l.path, QPen(theme.scheme.primary, navigatorBorder));
    paintCellNumber(painter, rect(), m_index + 1, navigatorInk(m_state, theme), theme);
    if (l.ring)
        ui::paintFocusRing(painter, l.ring->ring, l.ring->ringRadius, theme.controls.focusRing);
}

// Qt sends the release to the widget where the button went down, even if the pointer has left it.
// The rect check lets the user cancel by dragging off the cell.
void QuestionNavigatorCell::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

// Other keys go to QWidget, which leaves them unaccepted so that a parent can still handle them.
void QuestionNavigatorCell::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter)
        tap();
    else
        QWidget::keyPressEvent(event);
}

// Each cell keeps its own copy of onPick and calls it without a check, so it must not be empty. A
// current index outside the list, such as -1, simply marks no cell.
QuestionNavigatorSheet::QuestionNavigatorSheet(const QList<QuestionCellState>& cells, int current,
                                               std::function<void(int)> onPick, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::lg));
    column->setSpacing(ui::AppSpacing::lg);
    auto* title = new ui::KitText(
        ui::LiveText("quiz.player.navigator_title"),
        [](const ui::AppTheme& t) { return t.text.titleLarge; }, this);
    title->setRole(ui::TextRole::header);
    column->addWidget(title);
    m_title = title;

    auto* grid = new QWidget;
    auto* wrap = new ui::WrapLayout(grid, ui::AppSpacing::sm);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < cells.size(); ++i) {
        auto* cell = new QuestionNavigatorCell(
            i, cells[i], i == current, [onPick, i] { onPick(i); }, grid);
        // Cells are appended in question order, so cells()[i] belongs to question i.
        wrap->addWidget(cell);
        m_cells.append(cell);
    }
    // The sheet paints the surface under the grid.
    QScrollArea* scroll = ui::kitScrollArea(grid, this);
    m_grid = grid;
    column->addWidget(scroll, 1);
}

int QuestionNavigatorSheet::heightForWidth(int width) const {
    // The scroll area alone would ask for one row.
    const QMargins m = layout()->contentsMargins();
    // The lower bound of 1 keeps the width positive when the sheet is narrower than its margins.
    // With margins of 16 and gaps of 8, a width of 400 leaves 368: six cells need 352 and fit,
    // seven would need 412. Twenty cells then take four rows, 4 * 52 + 3 * 8 = 232 high.
    const int inner = std::max(1, width - m.left() - m.right());
    return m.top() + m_title->heightForWidth(inner) + layout()->spacing() +
           m_grid->layout()->heightForWidth(inner) + m.bottom();
}

// The list and the callback are taken by value because the coroutine suspends, and references
// could dangle by the time it resumes.
QCoro::Task<void> showQuestionNavigator(QWidget* context, QList<QuestionCellState> cells,
                                        int current, std::function<void(int)> onPick) {
    // Shared with the tap callback, so the choice outlives the sheet's widgets.
    auto picked = std::make_shared<std::optional<int>>();
    // The tap callback is created before the content exists, so it gets a slot that is filled just
    // after. The QPointer in it turns null if the content is destroyed.
    auto sheet = std::make_shared<QPointer<QWidget>>();
    // Named, not a temporary of the awaited call: GCC 12 would destroy its captures twice.
    std::function<QWidget*()> build = [cells, current, picked, sheet]() -> QWidget* {
        // The index is stored before close(), because closing is what lets the await finish and
        // the code after it reads the index.
        auto* content = new QuestionNavigatorSheet(cells, current, [picked, sheet](int index) {
            *picked = index;
            if (*sheet)
                if (ui::ModalRoute* route = ui::routeOf(*sheet))
                    route->close();
        });
        *sheet = content;
        return content;
    };
    co_await ui::showAppSheet(context, build);
    // This tests whether an index was stored, not its value, so question 0 counts as a pick.
    // Leaving the sheet without a tap stores nothing, and onPick isn't called.
    if (*picked && onPick)
        onPick(**picked);
}

} // namespace orva::features::quiz
