/*
 * Builds the player's screens for when no question can be shown. Both the loading and the
 * unavailable view put a QuizCloseBar on top and hand it their close callback, so leaving works
 * the same way in each. The unavailable view picks its texts, icon and hue once, in its
 * constructor, from the reason in the session state; a later state needs a new view.
 */
#include "features/quiz/widgets/quiz_player_views.h"

#include "ui/kit/kit_icon_button.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/status_views.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_radius.h"
#include "ui/theme/app_spacing.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orva::features::quiz {

namespace {

constexpr qreal loadingTrackHeight = 6;
constexpr qreal loadingCardHeight = 320;
constexpr qreal loadingCardRadius = ui::AppRadius::quizCard;

// Copies the hue out of the lookup; an unknown name gives none instead of dereferencing null.
std::optional<ui::AppHue> playerHue(const char* name) {
    if (const ui::AppHue* hue = ui::AppHues::byName(QString::fromLatin1(name)))
        return *hue;
    return std::nullopt;
}

} // namespace

QuizCloseBar::QuizCloseBar(std::function<void()> onClose, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ui::AppSpacing::xs, ui::AppSpacing::xs, ui::AppSpacing::xs, 0);
    m_button = new ui::IconButton({QStringLiteral("close")}, 24, this);
    m_button->setLabel(ui::LiveText("quiz.player.close"));
    // The callback is moved into the connection and lives as long as it does. An empty one makes
    // the click do nothing.
    connect(m_button, &QAbstractButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
    row->addWidget(m_button);
    // The stretch takes the rest of the row and keeps the button at the leading edge.
    row->addStretch(1);
}

QuizLoadingView::QuizLoadingView(std::function<void()> onClose, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new QuizCloseBar(std::move(onClose), this));
    // The boxes get a widget of their own so that one Skeleton can wrap them both, and so that
    // their margins leave the close bar alone.
    auto* inner = new QWidget;
    auto* boxes = new QVBoxLayout(inner);
    boxes->setContentsMargins(ui::AppSpacing::all(ui::AppSpacing::lg));
    boxes->setSpacing(ui::AppSpacing::lg);
    // A radius of half the height, 3 for 6, gives the track fully round ends.
    boxes->addWidget(new ui::SkeletonBox(loadingTrackHeight, std::nullopt, loadingTrackHeight / 2));
    boxes->addWidget(new ui::SkeletonBox(loadingCardHeight, std::nullopt, loadingCardRadius));
    column->addWidget(new ui::Skeleton(inner, this));
    column->addStretch(1);
}

QuizUnavailableView::QuizUnavailableView(const QuizSessionState& state,
                                         std::function<void()> onClose,
                                         std::function<void()> onChooseYear, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new QuizCloseBar(std::move(onClose), this));
    ui::EmptyStateOptions empty;
    // Each case fills the same options object; what a case leaves unset, such as the message
    // outside dailyDone, keeps its default.
    switch (state.paper.unavailable) {
    case QuizUnavailable::noMistakes:
        empty.title = ui::LiveText("quiz.mistakes.player_empty");
        empty.icon = {QStringLiteral("check_circle")};
        empty.hue = playerHue("green");
        break;
    case QuizUnavailable::dailyDone:
        empty.title = ui::LiveText("quiz.daily.done");
        empty.message = ui::LiveText("quiz.daily.come_back");
        empty.icon = {QStringLiteral("emoji_events")};
        empty.hue = playerHue("amber");
        break;
    // The only reason with an action: `onChooseYear` is used here and dropped in the other cases.
    case QuizUnavailable::noYear:
        empty.title = ui::LiveText("quiz.daily.no_year");
        empty.icon = {QStringLiteral("school")};
        empty.hue = playerHue("blue");
        empty.actionLabel = ui::LiveText("quiz.daily.choose_year");
        empty.onAction = std::move(onChooseYear);
        break;
    // Reasons without a case of their own land here, and the text then depends on whether the
    // paper came from the daily source.
    default:
        empty.title =
            ui::LiveText(state.paper.source == models::QuizSource::daily ? "quiz.daily.empty"
                                                                         : "quiz.player.empty");
        empty.icon = {QStringLiteral("inbox")};
        empty.hue = playerHue("blue");
        break;
    }
    m_empty = new ui::EmptyState(std::move(empty), this);
    column->addWidget(m_empty, 1);
}

} // namespace orva::features::quiz
