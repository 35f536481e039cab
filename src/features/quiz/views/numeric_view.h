#pragma once
// A physical quantity: a number on the numeric field and, by the question's unit mode, a
// fixed unit, a choice of units or a unit typed with suggestions. Shows how the number reads
// while it is typed, and the correct value with what was wrong once revealed.

#include "features/quiz/views/question_view.h"
#include "features/quiz/widgets/quiz_answer_kit.h"

#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace orva::ui {
class KitText;
}

namespace orva::features::quiz {

class NumericAnswerField;
class QuizChip;
class QuizRevealBox;
class QuizText;

enum class NumericUnitMode { none, fixed, choose, free };

class NumericView : public QuestionView {
    Q_OBJECT
public:
    explicit NumericView(ui::ScreenContext& context, QWidget* parent = nullptr);

    NumericUnitMode mode() const;
    NumericAnswerField* field() const { return m_field; }
    // "= 2000" (math where the number is written as a power), or null when hidden.
    QuizText* readingLine() const;
    // The parse-error line under the field, or null when hidden.
    ui::KitText* readingError() const;
    QList<QuizChip*> unitChoices() const;
    // The free-unit field (null outside "free" mode) and its suggestions.
    QLineEdit* unitEdit() const { return m_unitEdit; }
    QList<QuizChip*> suggestionChips() const;
    // Null until revealed.
    QuizRevealBox* revealBox() const { return m_reveal; }
    // The texts of the reveal box, top to bottom.
    QStringList revealLines() const;

    bool hasHeightForWidth() const override { return columnHasHeightForWidth(this); }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void showArgs() override;

private:
    struct Emit {
        std::optional<QString> value;
        std::optional<QString> unit;
        bool clearUnit = false;
    };
    void emitAnswer(const Emit& change);
    void build();
    void showReading();
    void showChoices();
    void showSuggestions();
    void showReveal();
    // Replaces `slot`'s widget by `next` at the same place in the column.
    void swapSection(QWidget*& slot, QWidget* next, int index);

    QVBoxLayout* m_column = nullptr;
    NumericAnswerField* m_field = nullptr;
    QWidget* m_reading = nullptr;
    QWidget* m_units = nullptr;
    QLineEdit* m_unitEdit = nullptr;
    QWidget* m_suggestions = nullptr;
    QuizRevealBox* m_reveal = nullptr;
    QWidget* m_revealSlot = nullptr;
    bool m_built = false;
};

} // namespace orva::features::quiz
