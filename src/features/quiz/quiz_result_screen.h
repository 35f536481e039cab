#pragma once
// The page after a quiz, daily challenge or mistakes practice was submitted: the score in a
// filling ring, the pass line, a sentence by grade band, time and counts, and the ways on
// (review, play again, practise the mistakes, back), with confetti over an excellent result.

#include "core/async/lifetime.h"
#include "models/quiz_attempt.h"
#include "models/quiz_launch.h"
#include "models/quiz_settings.h"
#include "ui/widgets/live_change.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace orva::ui {
class ConfettiBurst;
struct ScreenContext;
class KitButton;
class KitText;
} // namespace orva::ui

namespace orva::features::quiz {

class ScoreRing;

// What the screen derives from the result and the launch.
struct QuizResultFacts {
    bool excellent = false;     // at least 80 %
    bool verdictsKnown = false; // the service sent the verdict list
    qint64 correct = 0;
    qint64 total = 0;
    qint64 wrong = 0; // total minus correct, never below 0
    const char* sentenceKey = "quiz.result.try_again";
    QString scoreText; // "7.5 / 10"
    bool offersReview = false;
    bool offersRetry = true;
    bool offersMistakes = false;
    std::optional<ui::LiveText> titleLine;
};

QuizResultFacts quizResultFacts(const models::QuizAttemptResult& result,
                                const models::QuizLaunch& launch);

class QuizResultScreen : public QWidget {
    Q_OBJECT
public:
    QuizResultScreen(ui::ScreenContext& context, models::QuizAttemptResult result,
                     QList<models::QuizQuestion> questions, models::QuizLaunch launch,
                     bool autoSubmitted, QWidget* parent = nullptr);
    ~QuizResultScreen() override;

    const QuizResultFacts& facts() const { return m_facts; }
    ScoreRing* ring() const { return m_ring; }
    // None unless the result is excellent with animations on and motion not reduced.
    ui::ConfettiBurst* confetti() const { return m_confetti; }
    ui::KitText* titleLine() const { return m_title; }
    ui::KitText* sentence() const { return m_sentence; }
    // The automatic-submission and hidden-verdicts banners; none when not shown.
    QWidget* autoSubmittedBanner() const { return m_autoBanner; }
    QWidget* hiddenBanner() const { return m_hiddenBanner; }
    // The statistic tiles' values in order: time, then correct and wrong when known.
    QStringList statValues() const;
    ui::KitButton* reviewButton() const { return m_review; }
    ui::KitButton* retryButton() const { return m_retry; }
    ui::KitButton* mistakesButton() const { return m_mistakes; }
    ui::KitButton* backButton() const { return m_back; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBody();
    void addScore(QVBoxLayout& column);
    void addActions(QVBoxLayout& column, QWidget* body);
    void fillStats();
    void review();
    void retry();
    void mistakes();
    void close();

    ui::ScreenContext& m_context;
    models::QuizAttemptResult m_result;
    QList<models::QuizQuestion> m_questions;
    models::QuizLaunch m_launch;
    bool m_autoSubmitted;
    QuizResultFacts m_facts;
    models::QuizSettings m_settings;

    QWidget* m_scroll = nullptr;
    ScoreRing* m_ring = nullptr;
    ui::ConfettiBurst* m_confetti = nullptr;
    ui::KitText* m_title = nullptr;
    ui::KitText* m_sentence = nullptr;
    QWidget* m_autoBanner = nullptr;
    QWidget* m_hiddenBanner = nullptr;
    QWidget* m_stats = nullptr;
    QList<QWidget*> m_tiles;
    QStringList m_statValues;
    ui::KitButton* m_review = nullptr;
    ui::KitButton* m_retry = nullptr;
    ui::KitButton* m_mistakes = nullptr;
    ui::KitButton* m_back = nullptr;
    bool m_announced = false;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::quiz
