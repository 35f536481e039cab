#pragma once
// The notice shown for a question this version cannot show; it takes no input and reports
// nothing.

#include "features/quiz/views/question_view.h"

namespace orva::features::quiz {

class UnsupportedQuestionView : public QuestionView {
    Q_OBJECT
public:
    // `type`: the question type whose view is still to come, named under the notice; none:
    // the type is unknown.
    explicit UnsupportedQuestionView(ui::ScreenContext& context,
                                     std::optional<models::QuestionType> type = std::nullopt,
                                     QWidget* parent = nullptr);

    QString noticeText() const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void showArgs() override {}
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<models::QuestionType> m_type;
};

} // namespace orva::features::quiz
