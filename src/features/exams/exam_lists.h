#pragma once
// The rows of the exam screens: a paper row (which follows whether its paper is saved), the
// card of one list entry (a paper or a series folder), the list of entries under its header,
// and the list of interactive quizzes.

#include "core/async/lifetime.h"
#include "models/exam.h"
#include "models/quiz.h"
#include "ui/navigation/route_args.h"

#include <QList>
#include <QWidget>

namespace orva::ui {
struct ScreenContext;
} // namespace orva::ui

namespace orva::features::exams {

class ExamCard;

// A paper: a tap opens it, a long press (or the context-menu key) its action sheet.
class ExamItem : public QWidget {
    Q_OBJECT
public:
    ExamItem(ui::ScreenContext& context, models::Exam exam, QWidget* parent = nullptr);
    ~ExamItem() override;
    ExamCard* card() const { return m_card; }
    const models::Exam& exam() const { return m_exam; }
    void open();
    void showActions();

private:
    ui::ScreenContext& m_context;
    models::Exam m_exam;
    ExamCard* m_card = nullptr;
    core::Lifetime m_lifetime;
};

// A paper row or the folder of a series; a folder opens the series page.
class ExamEntryCard : public QWidget {
    Q_OBJECT
public:
    ExamEntryCard(ui::ScreenContext& context, const models::ExamListEntry& entry,
                  ui::ExamsSegment segment, QWidget* parent = nullptr);
    ~ExamEntryCard() override;
    // The ExamItem or the SeriesFolderCard.
    QWidget* content() const { return m_content; }

private:
    QWidget* m_content = nullptr;
    core::Lifetime m_lifetime;
};

// The header first, then one card per entry in the order given, 12 apart. `stagger`: the
// cards rise in (the first time a list shows).
class ExamEntryList : public QWidget {
    Q_OBJECT
public:
    ExamEntryList(ui::ScreenContext& context, const QList<models::ExamListEntry>& entries,
                  ui::ExamsSegment segment, QWidget* header, bool stagger = true,
                  QWidget* parent = nullptr);
    QWidget* header() const { return m_header; }
    // Takes the header out, to be kept past this list.
    QWidget* takeHeader();
    const QList<ExamEntryCard*>& cards() const { return m_cards; }

private:
    QWidget* m_header = nullptr;
    QList<ExamEntryCard*> m_cards;
};

// One card per quiz in the order given, 12 apart; a tap opens the quiz's introduction.
class InteractiveQuizList : public QWidget {
    Q_OBJECT
public:
    InteractiveQuizList(ui::ScreenContext& context, const QList<models::QuizListItem>& quizzes,
                        bool stagger = true, QWidget* parent = nullptr);
    ~InteractiveQuizList() override;
    const QList<QWidget*>& cards() const { return m_cards; }

private:
    void openQuiz(qint64 id);
    QList<QWidget*> m_cards;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::exams
