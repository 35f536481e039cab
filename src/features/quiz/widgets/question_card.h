#pragma once
// The card that frames one question in the quiz player and the attempt review: the type's
// instruction and the points, the origin quiz, the stem, the image, the question's view and an
// optional verdict card. Not the exercise screens' card of the same name.

#include "models/quiz_question.h"

#include <QWidget>

namespace orva::ui {
struct ScreenContext;
class KitText;
} // namespace orva::ui

namespace orva::features::quiz {

// The one-line instruction for the question's type.
QString questionHint(const models::QuizQuestion& question);
// How many answers to pick, in Arabic number agreement.
QString answersCount(qint64 n);

struct QuestionCardParts {
    models::QuizQuestion question;
    QWidget* body = nullptr;
    QWidget* verdictCard = nullptr; // none: no verdict under the body
    QWidget* numberDisc = nullptr;  // none: the hint starts the header
};

class QuestionCard : public QWidget {
public:
    QuestionCard(ui::ScreenContext& context, QuestionCardParts parts, QWidget* parent = nullptr);
    const models::QuizQuestion& question() const { return m_question; }
    QWidget* body() const { return m_body; }
    ui::KitText* hint() const { return m_hint; }
    ui::KitText* origin() const { return m_origin; }
    QWidget* stem() const { return m_stem; }
    QWidget* media() const { return m_media; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    models::QuizQuestion m_question;
    QWidget* m_body;
    ui::KitText* m_hint;
    ui::KitText* m_origin = nullptr;
    QWidget* m_stem = nullptr;
    QWidget* m_media = nullptr;
};

} // namespace orva::features::quiz
