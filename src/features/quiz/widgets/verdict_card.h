#pragma once
// The outcome of one graded question: unanswered, correct, partly correct or wrong, the points
// earned of the question's, and the service's explanation behind a toggle.

#include "models/quiz_verdict.h"

#include <QWidget>

#include <optional>

namespace orva::ui {
class IconView;
class KitText;
} // namespace orva::ui

namespace orva::features::quiz {

class MotionSize;
class QuizText;

enum class VerdictOutcome { unanswered, correct, partial, wrong };

VerdictOutcome verdictOutcomeOf(const models::QuestionVerdict& verdict);
// "quiz.feedback.<outcome>".
const char* verdictTitleKey(VerdictOutcome outcome);
// The reveal's explanation when it is not blank.
std::optional<QString> verdictExplanation(const models::QuestionVerdict& verdict);

class VerdictCard : public QWidget {
public:
    VerdictCard(models::QuestionVerdict verdict, bool initiallyExpanded, QWidget* parent = nullptr);
    // Keeps the pupil's open or closed choice.
    void setVerdict(models::QuestionVerdict verdict);
    const models::QuestionVerdict& verdict() const { return m_verdict; }
    VerdictOutcome outcome() const { return verdictOutcomeOf(m_verdict); }
    bool isExpanded() const { return m_expanded; }
    void toggle();
    // The toggle row; none without an explanation.
    QWidget* toggleRow() const { return m_toggle; }
    QString pointsText() const;
    ui::KitText* titleText() const { return m_title; }
    MotionSize* explanationArea() const { return m_area; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void show_();

    models::QuestionVerdict m_verdict;
    bool m_expanded;
    ui::IconView* m_icon;
    ui::KitText* m_title;
    ui::KitText* m_points;
    QWidget* m_header;
    QWidget* m_toggle = nullptr;
    ui::IconView* m_chevron = nullptr;
    MotionSize* m_area = nullptr;
    std::optional<QString> m_explanationShown;
};

} // namespace orva::features::quiz
