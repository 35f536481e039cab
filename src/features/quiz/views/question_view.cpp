/*
 * Keeps a question view in step with its host and picks the view for a question type. A new record
 * is stored first and then shown through the subclass's showArgs, so args() already gives the new
 * values there. When a child asks for layout, the view places its children again and passes the
 * changed size on to its own parent. The builders hold no state: each call makes a fresh widget
 * under the given parent.
 */
#include "features/quiz/views/question_view.h"

#include "features/quiz/views/choice_views.h"
#include "features/quiz/views/classification_view.h"
#include "features/quiz/views/fill_blank_view.h"
#include "features/quiz/views/hotspot_view.h"
#include "features/quiz/views/image_choice_view.h"
#include "features/quiz/views/matching_view.h"
#include "features/quiz/views/numeric_view.h"
#include "features/quiz/views/ordering_view.h"
#include "features/quiz/views/short_answer_view.h"
#include "features/quiz/views/slider_view.h"
#include "features/quiz/views/unsupported_question_view.h"

#include <QEvent>

namespace orva::features::quiz {

QuestionView::QuestionView(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context) {
    // Children without a direction of their own inherit this one, so a part that must run left to
    // right has to set it itself.
    setLayoutDirection(Qt::RightToLeft);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void QuestionView::setArgs(QuestionViewArgs args) {
    m_args = std::move(args);
    showArgs();
}

bool QuestionView::event(QEvent* event) {
    // Qt posts this when a child's size hint changed or a child was shown or hidden. The children
    // are placed before updateGeometry so that the parent asks for sizes that fit the new
    // arrangement.
    if (event->type() == QEvent::LayoutRequest) {
        arrangeChildren();
        updateGeometry();
    }
    return QWidget::event(event);
}

namespace {
template <class View> QuestionViewBuilder viewOf() {
    return [](ui::ScreenContext& context, QWidget* parent) -> QuestionView* {
        return new View(context, parent);
    };
}
} // namespace

QuestionViewBuilder questionViewFor(models::QuestionType type) {
    using models::QuestionType;
    switch (type) {
    case QuestionType::singleChoice:
        return viewOf<SingleChoiceView>();
    case QuestionType::multipleChoice:
        return viewOf<MultipleChoiceView>();
    case QuestionType::trueFalse:
        return viewOf<TrueFalseView>();
    case QuestionType::fillBlank:
        return viewOf<FillBlankView>();
    case QuestionType::numeric:
        return viewOf<NumericView>();
    case QuestionType::matching:
        return viewOf<MatchingView>();
    case QuestionType::ordering:
        return viewOf<OrderingView>();
    case QuestionType::shortAnswer:
        return viewOf<ShortAnswerView>();
    case QuestionType::classification:
        return viewOf<ClassificationView>();
    case QuestionType::imageChoice:
        return viewOf<ImageChoiceView>();
    case QuestionType::hotspot:
        return viewOf<HotspotView>();
    case QuestionType::slider:
        return viewOf<SliderView>();
    case QuestionType::unknown:
        // Leaves the switch for the fallback builder below, which also catches a value outside the
        // enum.
        break;
    }
    return [](ui::ScreenContext& context, QWidget* parent) -> QuestionView* {
        return new UnsupportedQuestionView(context, std::nullopt, parent);
    };
}

} // namespace orva::features::quiz
