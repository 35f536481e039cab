#pragma once
// A few words or sentences typed by the pupil; once revealed, the pupil's text, the model
// answer and, for keyword grading, the keywords found and missed.

#include "features/quiz/views/question_view.h"
#include "features/quiz/widgets/quiz_answer_kit.h"

class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace orva::ui {
class AppTextField;
class InputBox;
class KitText;
} // namespace orva::ui

namespace orva::features::quiz {

class QuizRevealBox;
class QuizText;

// A keyword found (check, green, washed) or missed (cross, red).
class KeywordChip : public QWidget {
    Q_OBJECT
public:
    KeywordChip(QString keyword, bool hit, QWidget* parent = nullptr);
    bool hit() const { return m_hit; }
    const QString& keyword() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_hit;
    QuizText* m_text;
};

class ShortAnswerView : public QuestionView {
    Q_OBJECT
public:
    static constexpr int defaultMaxLength = 300;

    explicit ShortAnswerView(ui::ScreenContext& context, QWidget* parent = nullptr);

    bool multiline() const;
    int maxLength() const;
    // The hint shown in the empty field.
    QString placeholder() const;
    // One of these two, by "multiline"; the single line is the kit's field.
    ui::AppTextField* textField() const { return m_field; }
    QLineEdit* lineEdit() const;
    QPlainTextEdit* textEdit() const { return m_text; }
    ui::KitText* counter() const { return m_counter; }
    QuizRevealBox* revealBox() const { return m_reveal; }
    // The labels and texts of the reveal box, top to bottom.
    QStringList revealLines() const;
    QList<KeywordChip*> keywordChips() const;

    bool hasHeightForWidth() const override { return columnHasHeightForWidth(this); }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void showArgs() override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void edited(QString text);
    void showCounter();
    void sizeTextBox();
    void showReveal();

    QVBoxLayout* m_column = nullptr;
    QWidget* m_form = nullptr;
    ui::AppTextField* m_field = nullptr;
    QPlainTextEdit* m_text = nullptr;
    ui::InputBox* m_textBox = nullptr;
    ui::KitText* m_counter = nullptr;
    QuizRevealBox* m_reveal = nullptr;
    bool m_built = false;
};

} // namespace orva::features::quiz
