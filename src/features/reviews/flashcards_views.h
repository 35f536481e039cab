#pragma once
// The parts of the flashcards page: the card's two faces, the run in progress (track, card and
// actions), the end of a run, its loading placeholder and the counter of the title bar.

#include "features/reviews/controllers/flashcard_session.h"
#include "features/reviews/widgets/grade_bar.h"
#include "ui/kit/kit_text.h"

#include <QWidget>

#include <exception>
#include <functional>

namespace orva::ui {
class FadeThroughSwitcher;
class FormErrorBanner;
class KitButton;
class SegmentedTrack;
} // namespace orva::ui

namespace orva::features::reviews {

class FlipCard;

// One side of a card: its pill, its text (scrolling when long), the hint on the answer side,
// and what a tap does.
class CardFace : public QWidget {
    Q_OBJECT
public:
    CardFace(const Flashcard& card, bool answer, QWidget* parent = nullptr);
    bool isAnswer() const { return m_answer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_answer;
};

// The spoken label of a card: the side's name and its plain text (and the hint).
QString cardSpokenLabel(const Flashcard& card, bool answer);
// The intervals the grade buttons show for a card now.
QMap<FlashcardGrade, GradeInterval> intervalsFor(const Flashcard& card, const QDateTime& now);

// "1 / 12" in tabular digits, left to right; read as the counter text.
class CardCounter : public ui::KitText {
    Q_OBJECT
public:
    explicit CardCounter(QWidget* parent = nullptr);
    void setCount(int current, int total);
    int current() const { return m_current; }
    int total() const { return m_total; }
    // The counter's laid-out width plus 16: the room the title bar leaves for it.
    static qreal widthOf(const QWidget* context, int current, int total);
    QSize sizeHint() const override;

private:
    void applyName();
    int m_current = 0, m_total = 0;
};

struct SessionViewInput {
    std::function<void()> onFlip;
    std::function<void(FlashcardGrade)> onGrade;
    std::function<QDateTime()> now;
};

// The run while a card shows: the progress track, the card, and the show-answer button or the
// grade prompt with its buttons. Follows the session in place, so that a card keeps its turn.
class SessionView : public QWidget {
    Q_OBJECT
public:
    explicit SessionView(SessionViewInput input, QWidget* parent = nullptr);
    void present(const FlashcardSessionState& state, std::exception_ptr failure);

    ui::SegmentedTrack* track() const { return m_track; }
    FlipCard* card() const { return m_card; }
    // Null on the question side.
    GradeBar* gradeBar() const { return m_grades; }
    ui::FormErrorBanner* errorBanner() const { return m_banner; }
    ui::KitButton* revealButton() const { return m_reveal; }

private:
    QWidget* questionActions();
    QWidget* answerActions(const Flashcard& card);
    void showFailure(std::exception_ptr failure);
    void applySpoken();

    SessionViewInput m_in;
    ui::SegmentedTrack* m_track;
    QWidget* m_cardSlot;
    FlipCard* m_card = nullptr;
    ui::FadeThroughSwitcher* m_actions;
    GradeBar* m_grades = nullptr;
    ui::FormErrorBanner* m_banner = nullptr;
    ui::KitButton* m_reveal = nullptr;
    std::optional<Flashcard> m_shown;
    bool m_flipped = false;
    std::exception_ptr m_failure;
};

// The end of a run: the done mark, the title, the counts by grade and the notes.
class SessionEnd : public QWidget {
    Q_OBJECT
public:
    SessionEnd(const FlashcardSessionState& state, bool coveredAll, std::function<void()> onBack,
               QWidget* parent = nullptr);
    ui::KitText* title() const { return m_title; }
    QStringList notes() const;
    QWidget* tiles() const { return m_tiles; }
    ui::KitButton* backButton() const { return m_back; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();

    FlashcardSessionState m_state;
    bool m_coveredAll;
    QWidget* m_column;
    ui::KitText* m_title = nullptr;
    QWidget* m_tiles = nullptr;
    QList<ui::KitText*> m_notes;
    ui::KitButton* m_back = nullptr;
    std::function<void()> m_onBack;
    bool m_announced = false;
};

// Shimmering blocks in the card view's shape.
QWidget* makeSessionSkeleton();

} // namespace orva::features::reviews
