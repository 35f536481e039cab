#pragma once
// The contract between the quiz hosts (player, review) and the question views. A host builds
// one view per key (the question id in the player, "review-" and the id in the review) with
// `questionViewFor(type)` and hands it each new args record through setArgs; what belongs to
// the view alone (a picked key, a drag, a zoom) lives with the widget. Views report answers
// only through the record's callbacks, lay themselves out right to left in every language and
// read their colours from the window's theme when they paint.

#include "features/quiz/views/question_view_args.h"

#include <QWidget>

#include <functional>

namespace orva::ui {
struct ScreenContext;
}

namespace orva::features::quiz {

class QuestionView : public QWidget {
    Q_OBJECT
public:
    QuestionView(ui::ScreenContext& context, QWidget* parent = nullptr);

    // Takes the host's new record and shows it.
    void setArgs(QuestionViewArgs args);
    const QuestionViewArgs& args() const { return m_args; }

protected:
    // Brings the widgets in line with args(); called after each setArgs.
    virtual void showArgs() = 0;
    // Places the children again (a child's height changed, or the view's width).
    virtual void arrangeChildren() {}
    ui::ScreenContext& context() const { return m_context; }
    bool event(QEvent* event) override;

private:
    ui::ScreenContext& m_context;
    QuestionViewArgs m_args;
};

using QuestionViewBuilder = std::function<QuestionView*(ui::ScreenContext&, QWidget* parent)>;

// The view of a question type. Types whose view is not built yet get a placeholder naming
// the type; `unknown` gets the update notice.
QuestionViewBuilder questionViewFor(models::QuestionType type);

} // namespace orva::features::quiz
