#pragma once
// The top of the quiz player: close, the question counter that opens the navigator, the time
// left of a timed paper, and one track segment per question coloured by its state.

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace orva::ui {
class IconButton;
class IconView;
class KitText;
class SegmentedTrack;
struct AppTheme;
} // namespace orva::ui

namespace orva::features::quiz {

enum class QuestionCellState { correct, partial, wrong, answered, started, unanswered };

// The member name ("correct", …), which also ends the "quiz.player.cell." keys.
QString cellStateName(QuestionCellState state);
// Green, amber and red for the graded states; none for the others.
std::optional<QColor> cellStateColor(QuestionCellState state);
// How full a question's track segment is.
double cellFill(QuestionCellState state, bool current);

// The time left: a clock (a stopwatch under a minute) and minutes:seconds, always left to
// right; its colours ease into the warning ones.
class TimerPill : public QWidget {
public:
    explicit TimerPill(qint64 remainingSeconds, QWidget* parent = nullptr);
    void setRemainingSeconds(qint64 seconds);
    qint64 remainingSeconds() const { return m_seconds; }
    bool isWarning() const { return m_seconds < 60; }
    QString timeText() const;
    ui::IconView* glyph() const { return m_glyph; }
    QWidget* digits() const { return m_digits; }
    // The colours of the moment: part way while a change of warning eases in.
    QColor foreground(const ui::AppTheme& theme) const;
    QColor background(const ui::AppTheme& theme) const;
    bool isChanging() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void show_();
    void setWarmth(qreal warmth);

    qint64 m_seconds;
    qreal m_warmth; // 0 normal, 1 warning
    QVariantAnimation* m_change;
    ui::IconView* m_glyph;
    QWidget* m_digits;
};

struct QuizTopBarParts {
    int index = 0;
    QList<QuestionCellState> cells;
    std::function<void()> onClose; // none: disabled
    std::function<void()> onOpenNavigator;
    std::optional<qint64> remainingSeconds; // none: untimed
};

class QuizTopBar : public QWidget {
public:
    explicit QuizTopBar(QWidget* parent = nullptr);
    void setParts(QuizTopBarParts parts);
    const QuizTopBarParts& parts() const { return m_parts; }

    ui::IconButton* closeButton() const { return m_close; }
    QWidget* counter() const { return m_counter; }
    QString counterText() const;
    // None on an untimed paper.
    TimerPill* timer() const { return m_timer->isVisible() ? m_timer : nullptr; }
    QWidget* timerSpace() const { return m_space; }
    ui::SegmentedTrack* track() const { return m_track; }

private:
    QuizTopBarParts m_parts;
    ui::IconButton* m_close;
    QWidget* m_counter;
    ui::KitText* m_counterText;
    TimerPill* m_timer;
    QWidget* m_space;
    ui::SegmentedTrack* m_track;
};

} // namespace orva::features::quiz
