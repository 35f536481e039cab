#pragma once
// What the question views share: the green and red of right and wrong, a content text that
// follows the theme, one accessible node per tile with its own actions, and the verdict words
// of an option state.

#include "features/quiz/views/question_view_args.h"
#include "ui/text/text_style.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace orva::ui {
struct AppTheme;
class ContentText;
} // namespace orva::ui

namespace orva::features::quiz {

// #16A34A and #DC2626, the same in both brightnesses.
QColor quizRight(const ui::AppTheme& theme);
QColor quizWrong();

// "quiz.feedback.correct_answer" for correct and missed, "quiz.feedback.wrong" for incorrect.
std::optional<QString> verdictWordKey(QuizOptionState state);
// Pieces joined with "، ", blanks left out.
QString joinSpoken(const QStringList& pieces);

using QuizStyleOf = std::function<ui::TextStyle(const ui::AppTheme&)>;

// Service text (with math) in a style read from the theme of the moment; rebuilt on a theme
// change, since a content text keeps the style it was built with.
class QuizText : public QWidget {
    Q_OBJECT
public:
    QuizText(QString text, QuizStyleOf style, Qt::Alignment alignment = Qt::AlignLeading,
             QWidget* parent = nullptr);
    void setText(const QString& text);
    void setStyle(QuizStyleOf style);
    // Reads the style again (it depends on more than the theme).
    void restyle() { rebuild(); }
    // Left to right for numbers and formulas; service text reads right to left.
    void setTextDirection(Qt::LayoutDirection direction);
    // A title or a question's stem: screen readers hear a heading.
    void setHeading(bool heading);
    const QString& text() const { return m_text; }
    ui::ContentText* content() const { return m_content; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    QString m_text;
    QuizStyleOf m_style;
    Qt::Alignment m_alignment;
    Qt::LayoutDirection m_direction = Qt::RightToLeft;
    bool m_heading = false;
    ui::ContentText* m_content = nullptr;
};

// A tile seen by screen readers as one node (its children left out): a role, a label, a
// checked state and its actions, read at the moment of the question.
struct TileAction {
    QString name; // the press action's name, or the text of a custom action
    std::function<void()> run;
};

class TileAccess {
public:
    virtual ~TileAccess() = default;
    virtual QString tileLabel() const = 0;
    // Checkable tiles report `checked`; none: a plain button.
    virtual std::optional<bool> tileChecked() const { return std::nullopt; }
    // RadioButton for a choice among exclusive options, CheckBox for one of several, else
    // Button.
    virtual int tileRole() const;
    virtual QList<TileAction> tileActions() const = 0;
    // Shown but closed to taps (an answer under review): read as disabled.
    virtual bool tileLocked() const { return false; }

protected:
    // From the tile's constructor.
    static void installTileAccessibility();
};

} // namespace orva::features::quiz
