#pragma once
// Today's challenge: a short exam-mode paper set each day for the pupil's year. Shows whether
// it can be played (start, or resume today's saved play-through), is done (today's result and
// its review), needs a school year, or has nothing to play; fetched again when the player
// closes.

#include "core/async/lifetime.h"
#include "features/quiz/widgets/quiz_start_frame.h"
#include "models/home.h"
#include "models/practice_set.h"
#include "state/async_value.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace orva::ui {
struct AppPage;
class KitButton;
} // namespace orva::ui

namespace orva::features::quiz {

class QuizDraftStore;

// The date text as a long Arabic date; the text itself when it does not read as a date.
QString dailyDateLabel(const QString& text);
// The questions phrase (the list's size, else the count sent), then " • " and the time limit.
QString dailyFactsLine(const models::DailyChallenge& challenge);
// "8 / 10 • 80%".
QString dailyScoreLine(const models::DailyResult& result);
// Available, with at least one question.
bool dailyPlayable(const models::DailyChallenge& challenge);

// The card before the challenge is played; the streak badge joins once home has loaded.
class DailyHeroCard : public QWidget {
    Q_OBJECT
public:
    explicit DailyHeroCard(const models::DailyChallenge& challenge, QWidget* parent = nullptr);
    void setStreak(std::optional<models::Streak> streak);
    QWidget* streakBadge() const { return m_badge; }

private:
    QWidget* m_badgeSlot;
    QPointer<QWidget> m_badge;
};

// The card once today's challenge is done.
class DailyDoneCard : public QWidget {
    Q_OBJECT
public:
    DailyDoneCard(const models::DailyChallenge& challenge, std::function<void(qint64)> onReview,
                  QWidget* parent = nullptr);
    // Null without a result or without an attempt.
    ui::KitButton* reviewButton() const { return m_review; }
    // Null without a result.
    QWidget* scoreLine() const { return m_score; }

private:
    ui::KitButton* m_review = nullptr;
    QWidget* m_score = nullptr;
};

class DailyChallengeScreen : public QWidget {
    Q_OBJECT
public:
    explicit DailyChallengeScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
    ~DailyChallengeScreen() override;

    bool isBusy() const { return m_frame.isBusy(); }
    bool hasDraft() const;
    ui::ScrollPage* page() const { return m_frame.page(); }
    ui::StickyCta* startBar() const { return m_frame.startBar(); }
    DailyHeroCard* heroCard() const { return m_hero; }
    DailyDoneCard* doneCard() const { return m_done; }
    void start();

private:
    QWidget* buildBody(const models::DailyChallenge& challenge);
    std::optional<ui::LiveText> startLabel() const;
    void open(ui::AppPage page);

    ui::ScreenContext& m_context;
    state::AsyncValue<models::DailyChallenge> m_challenge;
    std::shared_ptr<QuizDraftStore> m_drafts;
    std::optional<models::Streak> m_streak;

    QuizStartFrame m_frame;
    ui::AsyncValueView<models::DailyChallenge>* m_async;
    QPointer<DailyHeroCard> m_hero;
    QPointer<DailyDoneCard> m_done;

    core::Lifetime m_lifetime;
};

} // namespace orva::features::quiz
