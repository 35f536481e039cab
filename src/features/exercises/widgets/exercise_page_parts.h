#pragma once
// The pieces of an exercise's page: the title block, the statement card, the try-first hint,
// the loading skeleton, and the question card with its number, its reveal button, its inline
// error and the solution step it opens. They show what the screen hands them and report
// presses through the actions they are given; the screen decides what a press does.

#include "features/exercises/widgets/painted_button.h"
#include "models/exercise.h"
#include "ui/cards/soft_kit.h"
#include "ui/text/text_layout.h"
#include "ui/widgets/live_change.h"

#include <QAbstractButton>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

namespace orva::ui {
struct AppTheme;
struct ScreenContext;
class IconView;
class KitButton;
class KitText;
class SizeReveal;
class SpinnerClock;
} // namespace orva::ui

namespace orva::features::exercises {

// "Exercise n", or the loading title while the number is unknown (0 or less).
ui::LiveText exerciseHeading(qint64 number);

// A hue's tile with an icon beside a text: the headers and notes of the page.
QWidget* hueTileRow(const ui::MaterialIcon& icon, QStringView hue, QWidget* text, int tileSize);
// A box's ground in a hue: the content blocks' box, washed in the hue's tint at `ground` and
// bordered by it at `border` (alphas in the light and the dark theme).
void paintTintedBox(QWidget& box, QStringView hue, std::pair<qreal, qreal> ground,
                    std::pair<qreal, qreal> border);

// --- Page pieces ----------------------------------------------------------------------------

// The heading with the difficulty and, when solved, the solved chip; under it the exercise's
// own title when it has one.
class ExerciseTitleBlock : public QWidget {
    Q_OBJECT
public:
    ExerciseTitleBlock(const models::ExerciseDetail& exercise, bool solved,
                       QWidget* parent = nullptr);
    void setSolved(bool solved);
    bool solved() const { return m_solved; }
    ui::KitText* heading() const { return m_heading; }

private:
    ui::KitText* m_heading;
    QWidget* m_solvedChip;
    bool m_solved = false;
};

// The statement's blocks in a card, under its tag.
QWidget* makeStatementCard(ui::ScreenContext& context, const QList<models::ContentBlock>& blocks);
// "Questions" with their count at the end.
QWidget* makeQuestionsHeader(qsizetype count);
// Asks the pupil to try before looking at the solution.
QWidget* makeTryFirstHint();
// The page's shapes while the exercise loads.
QWidget* makeExerciseSkeleton();

// --- Question card --------------------------------------------------------------------------

// The question's number on a brand pill, always left to right; silent for screen readers (the
// card's text follows it).
class QuestionNumber : public QWidget {
    Q_OBJECT
public:
    explicit QuestionNumber(int number, QWidget* parent = nullptr);
    QString digits() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ui::TextBox layoutDigits() const;
    int m_number;
};

struct RevealButtonInput {
    int number = 1;
    bool open = false;
    bool loading = false;
};

struct RevealButtonState {
    ButtonBody body;
    QColor fill, ink;
    QRectF leading; // the icon, or the spinner while loading
    std::optional<ui::MaterialIcon> icon;
    ui::TextBox label;
    QPointF labelAt;
    QRectF chevron;
    ui::MaterialIcon chevronIcon;
    qreal height = 0;
};

// The label's key for the state: hide when open, show otherwise (both with the number).
ui::LiveText revealLabel(const RevealButtonInput& input);
RevealButtonState layoutRevealButton(const QSizeF& size, const RevealButtonInput& input,
                                     bool focusRing, Qt::LayoutDirection direction,
                                     const ui::AppTheme& theme);
void paintRevealButton(QPainter& painter, const RevealButtonState& state, qreal spinnerPhase);

// The full-width button that opens or closes a question's solution step. Screen readers hear
// a button named by its label, expanded while open; a press while loading still reaches the
// action (the screen ignores it).
class RevealButton : public PaintedButton {
    Q_OBJECT
public:
    explicit RevealButton(RevealButtonInput input, QWidget* parent = nullptr);
    void setInput(RevealButtonInput input);
    const RevealButtonInput& input() const { return m_input; }
    RevealButtonState state() const;
    void addAccessState(QAccessible::State& state) const override;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshTexts();
    RevealButtonInput m_input;
    ui::SpinnerClock* m_spinner;
};

// A failure under a question: the icon (no network, or a general one), the failure's text
// (announced) and a retry button.
class InlineError : public QWidget {
    Q_OBJECT
public:
    InlineError(std::exception_ptr error, std::function<void()> onRetry, QWidget* parent = nullptr);
    const std::exception_ptr& error() const { return m_error; }
    bool offline() const { return m_offline; }
    ui::KitText* text() const { return m_text; }
    ui::KitButton* retryButton() const { return m_retry; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;

private:
    std::exception_ptr m_error;
    bool m_offline = false;
    bool m_announced = false;
    ui::KitText* m_text;
    ui::KitButton* m_retry;
};

// One question's solution step in a green box: its title with the number, then its blocks.
class SolutionStepBox : public QWidget {
    Q_OBJECT
public:
    SolutionStepBox(ui::ScreenContext& context, int number, const models::ExampleBlock& step,
                    QWidget* parent = nullptr);
    ui::KitText* title() const { return m_title; }
    // The "empty" text when the step has no blocks; null otherwise.
    ui::KitText* emptyText() const { return m_empty; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ui::KitText* m_title;
    ui::KitText* m_empty = nullptr;
};

struct QuestionCardInput {
    int number = 1; // from 1
    QString text;
    std::function<void()> onReveal; // none: no reveal button (and no step)
    bool revealed = false;
    bool loading = false;
    std::optional<models::ExampleBlock> step;
    std::exception_ptr error; // shown with a retry under the button
    std::function<void()> onRetry;
};

class QuestionCard : public ui::SoftCard {
    Q_OBJECT
public:
    QuestionCard(ui::ScreenContext& context, QuestionCardInput input, QWidget* parent = nullptr);
    // Shows another input in place: the focus stays, the step area opens or closes.
    void setInput(QuestionCardInput input);
    const QuestionCardInput& input() const { return m_input; }

    // Null while the card has no reveal action.
    RevealButton* revealButton() const;
    // Null without an error.
    InlineError* inlineError() const { return m_error; }
    // The open step's box; null while the step area is closed.
    SolutionStepBox* stepBox() const;
    ui::SizeReveal* stepArea() const { return m_stepArea; }

private:
    void apply(bool animate);

    ui::ScreenContext& m_context;
    QuestionCardInput m_input;
    RevealButton* m_button;
    InlineError* m_error = nullptr;
    QWidget* m_errorSlot;
    QWidget* m_stepHolder;
    ui::SizeReveal* m_stepArea;
    bool m_stepShown = false;
};

} // namespace orva::features::exercises
