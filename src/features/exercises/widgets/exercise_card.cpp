/*
 * Builds the card of one exercise in a list and paints the number tile at its start. The tile's
 * geometry and colours are worked out by layoutNumberTile() as a plain state, which
 * paintNumberTile() then draws without further decisions; NumberTile joins the two and supplies
 * the current theme and direction. makeExerciseCard() sets the tile beside the title and chips and
 * gives the whole card a single spoken label.
 */
#include "features/exercises/widgets/exercise_card.h"

#include "l10n/tr.h"
#include "ui/cards/card_kit.h"
#include "ui/cards/chips_badges.h"
#include "ui/cards/intro_list.h"
#include "ui/cards/list_card.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/kit_text.h"
#include "ui/mathtext/math_markup.h"
#include "ui/text/icon_paint.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_spacing.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/widgets/theme_lookup.h"
#include "ui/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace orva::features::exercises {

using l10n::Tr;

QStringView exerciseHueName(models::Difficulty difficulty) {
    switch (difficulty) {
    case models::Difficulty::easy:
        return u"blue";
    case models::Difficulty::hard:
        return u"pink";
    case models::Difficulty::medium:
        break;
    }
    return u"violet";
}

// For a side of 48 the disc is 19.2 wide and stands out by 6.4. Left to right, the tile starts at
// (0, 6.4) and the disc covers x from 35.2 to 54.4; right to left, the tile starts at x 6.4 and
// the disc at 0.
NumberTileState layoutNumberTile(qint64 number, models::Difficulty difficulty, bool solved,
                                 qreal side, Qt::LayoutDirection direction,
                                 const ui::AppTheme& theme) {
    const ui::AppHue& hue = *ui::AppHues::byName(exerciseHueName(difficulty));
    NumberTileState s;
    // Room for the check disc, which stands out of the tile's top end corner.
    const qreal disc = side * 0.4;
    const qreal out = disc / 3;
    const qreal left = direction == Qt::RightToLeft ? out : 0;
    s.tile = QRectF(left, out, side, side);
    s.radius = side * 0.3;
    s.fill = hue.wash(theme.brightness);
    s.ink = ui::AppHueInk::ink(hue, theme);
    const ui::TextStyle style = ui::AppTypography::tabular(
        theme.text.titleMedium.withSize(side * 0.38).withWeight(800).withColor(s.ink));
    // Digits always read left to right.
    s.digits =
        ui::layoutText({ui::numberPillText(int(number)), style,
                        std::numeric_limits<qreal>::infinity(), Qt::LeftToRight, Qt::AlignLeft, 1});
    // Half the text's size is taken off the tile's centre, not the widget's, because the tile sits
    // off-centre to leave room for the disc.
    s.digitsAt = s.tile.center() - QPointF(s.digits.size.width(), s.digits.size.height()) / 2;
    // The disc stays unset for an unsolved exercise, and that alone tells the painter to leave out
    // the check. The tile keeps its place either way, so numbers line up down a list.
    if (solved) {
        const qreal x = direction == Qt::RightToLeft ? 0 : side + out - disc;
        s.disc = QRectF(x, 0, disc, disc);
        s.discFill = ui::successGreen();
        s.check = ui::paperWhite();
    }
    return s;
}

void paintNumberTile(QPainter& painter, const NumberTileState& state) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(state.fill);
    painter.drawRoundedRect(state.tile, state.radius, state.radius);
    ui::paintText(painter, state.digits, state.digitsAt);
    if (state.disc) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(state.discFill);
        painter.drawEllipse(*state.disc);
        // The inset of 3 on each side leaves a mark of 13.2 inside a disc of 19.2.
        const QRectF mark = state.disc->adjusted(3, 3, -3, -3);
        ui::paintMaterialIcon(painter, mark, ui::MaterialIcon{QStringLiteral("check")}, state.check,
                              mark.height());
    }
}

NumberTile::NumberTile(qint64 number, models::Difficulty difficulty, bool solved, QWidget* parent)
    : QWidget(parent)
    , m_number(number)
    , m_difficulty(difficulty)
    , m_solved(solved) {
    setObjectName(QStringLiteral("exercise-number-tile"));
    // Clicks on the tile have to reach the card beneath it, which holds the tap action.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
}

NumberTileState NumberTile::state() const {
    // Computed afresh on each call, so a repaint follows a change of theme or direction without
    // any stored state to refresh.
    return layoutNumberTile(m_number, m_difficulty, m_solved, side, layoutDirection(),
                            ui::themeOf(this));
}

QSize NumberTile::sizeHint() const {
    // Uses the same fractions as layoutNumberTile(), and the two have to change together: 48 * 0.4
    // / 3 is 6.4, rounded to 6, which makes the widget 54 by 54.
    const int out = qRound(side * 0.4 / 3);
    return {side + out, side + out};
}

void NumberTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintNumberTile(p, state());
}

// The solved state is fixed when the card is made, so a change of progress needs a new card.
ui::SoftCard* makeExerciseCard(const ExerciseCardInput& input, QWidget* parent) {
    const QString title = input.title.trimmed();
    const QString heading =
        Tr::tr(u"exercises.list.heading", {{QStringLiteral("n"), input.number}});
    const QString solvedText = Tr::tr(u"exercises.list.solved");

    ui::SoftCardInput card;
    card.onTap = input.onTap;
    card.inset = {ui::AppSpacing::lg, ui::AppSpacing::lg, ui::AppSpacing::lg, ui::AppSpacing::lg};
    // The number is spoken even when a title takes its place on screen. The title goes through
    // spokenText() because it may hold math markup, and an unsolved card adds nothing for its
    // state.
    card.semanticLabel = ui::cardSemantics(
        {heading, ui::markup::spokenText(title), ui::difficultyText(input.difficulty),
         input.solved ? std::optional(solvedText) : std::nullopt});
    auto* soft = new ui::SoftCard(card, parent);
    soft->setObjectName(QStringLiteral("exercise-card"));

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::AppSpacing::cozy);
    row->addWidget(new NumberTile(input.number, input.difficulty, input.solved), 0,
                   Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(ui::AppSpacing::sm);
    // A title that is blank after trimming would leave the card without a text line, so the
    // numbered heading stands in.
    if (title.isEmpty()) {
        texts->addWidget(new ui::KitText(
            ui::LiveText("exercises.list.heading", {{QStringLiteral("n"), input.number}}),
            ui::v2CardTitleStyle));
    } else {
        texts->addWidget(new ui::ThemedContentText(title, ui::v2CardTitleStyle));
    }
    auto* chips = new QWidget;
    auto* wrap = new ui::WrapLayout(chips, ui::AppSpacing::sm);
    wrap->setContentsMargins(0, 0, 0, 0);
    wrap->addWidget(ui::PillView::difficulty(input.difficulty));
    if (input.solved) {
        auto* tag =
            ui::KitPieceView::tagChip({solvedText, ui::MaterialIcon{QStringLiteral("check_circle")},
                                       *ui::AppHues::byName(u"green"), true});
        tag->setObjectName(QStringLiteral("exercise-solved-chip"));
        wrap->addWidget(tag);
    }
    texts->addWidget(chips);
    // The stretch of 1 gives the texts all spare width and so keeps the chevron at the end edge.
    row->addLayout(texts, 1);
    row->addWidget(ui::makeCardChevron(), 0, Qt::AlignVCenter);
    soft->setChild(content);
    return soft;
}

} // namespace orva::features::exercises
