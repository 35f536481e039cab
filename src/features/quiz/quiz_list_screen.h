#pragma once
// The quizzes of one lesson, each a card with its size, time limit, mode and the pupil's best
// result; a tap opens the quiz's introduction.

#include "core/async/lifetime.h"
#include "models/quiz.h"
#include "state/async_value.h"

#include <QPointer>
#include <QWidget>

namespace orva::ui {
struct ScreenContext;
class ScrollPage;
template <class T> class AsyncValueView;
} // namespace orva::ui

namespace orva::features::quiz {

// The questions phrase, then " • " and the time limit when the quiz has one.
QString quizMeta(const models::QuizListItem& item);

class QuizListScreen : public QWidget {
    Q_OBJECT
public:
    QuizListScreen(ui::ScreenContext& context, qint64 lessonId, QString title,
                   QWidget* parent = nullptr);
    ~QuizListScreen() override;

    ui::ScrollPage* page() const { return m_page; }
    // The cards of the loaded list, in order; empty otherwise.
    QList<QWidget*> cards() const;

private:
    QWidget* buildList(const QList<models::QuizListItem>& items);
    void fillList(QWidget* host, const QList<models::QuizListItem>& items);
    void openQuiz(qint64 id);

    ui::ScreenContext& m_context;
    qint64 m_lessonId;
    ui::ScrollPage* m_page;
    ui::AsyncValueView<QList<models::QuizListItem>>* m_async;
    QPointer<QWidget> m_list;

    core::Lifetime m_lifetime;
};

} // namespace orva::features::quiz
