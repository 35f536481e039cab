#pragma once
// The reader's last page: congratulations and what the lesson offers next (its summary,
// exercises, quizzes, the next lesson), then its experiments.

#include "core/async/lifetime.h"
#include "models/lesson.h"
#include "ui/kit/scroll_page.h"
#include "ui/navigation/app_page.h"

#include <functional>

class QVBoxLayout;

namespace orva::features::lesson {

// One card of the last page; defined where the page is built.
struct EndAction;

// Puts the reader of `next` in place of the reader that holds `from`, after the current event.
void openSiblingLesson(const QWidget& from, const models::LessonRef& next);
// "12 questions", or with a time limit the questions and its minutes, rounded up.
QString lessonQuizMeta(const models::QuizListItem& quiz);

class LessonEndPanel : public ui::ScrollPage {
    Q_OBJECT
public:
    LessonEndPanel(models::LessonDetail lesson, std::function<void()> onSummary,
                   QWidget* parent = nullptr);
    ~LessonEndPanel() override;
    // The cards shown, by their title keys; an experiment by its slug.
    const QStringList& actionKeys() const { return m_actionKeys; }

private:
    void build();
    void addHeader(QVBoxLayout* column);
    QList<EndAction> nextActions();
    QWidget* allQuizzesButton();
    void addNextSteps(QVBoxLayout* column);
    void addExperiments(QVBoxLayout* column);
    void open(ui::AppPage page);

    models::LessonDetail m_lesson;
    std::function<void()> m_onSummary;
    QStringList m_actionKeys;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::lesson
