#pragma once
// One graded attempt question by question: each question locked in its own view with the
// pupil's answer, the verdict and whatever solution the service revealed, filtered to all,
// wrong or correct answers. Given a result it shows it at once; otherwise it fetches the
// attempt. When the service withheld the answers only the score shows.

#include "core/async/lifetime.h"
#include "features/quiz/widgets/quiz_panel.h"
#include "grading/unit_table.h"
#include "models/quiz_attempt.h"
#include "models/quiz_settings.h"
#include "state/async_value.h"
#include "state/provider.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace orva::ui {
struct ScreenContext;
class CategoryChips;
class EmptyState;
} // namespace orva::ui

namespace orva::features::quiz {

class VerdictCard;

// How questions are shown, for the review and the player: the pupil's quiz settings and the
// table of units the answers are read against.
struct QuestionDisplay {
    models::QuizSettings settings;
    // The empty table while the units load or after they failed.
    grading::UnitTable units = grading::UnitTable::empty();
};
extern const state::Provider<QuestionDisplay> questionDisplayProvider;

// Whether two tables hold the same families, units and aliases.
bool sameUnits(const grading::UnitTable& a, const grading::UnitTable& b);

enum class ReviewFilter { all, wrong, correct };

struct ReviewEntry {
    int number = 0; // the verdict's 1-based place in the whole attempt
    models::QuestionVerdict verdict;
};

// The verdicts the filter keeps, numbered by their place in the attempt.
QList<ReviewEntry> reviewEntries(const QList<models::QuestionVerdict>& verdicts,
                                 ReviewFilter filter);

// A verdict whose question is no longer among the attempt's questions.
class MissingQuestion : public QuizPanel {
public:
    MissingQuestion(int number, const models::QuestionVerdict& verdict, QWidget* parent = nullptr);
    int number() const { return m_number; }
    VerdictCard* verdictCard() const { return m_card; }

private:
    int m_number;
    VerdictCard* m_card;
};

class QuizReviewScreen : public QWidget {
    Q_OBJECT
public:
    QuizReviewScreen(ui::ScreenContext& context, qint64 attemptId,
                     std::optional<models::QuizAttemptResult> result = std::nullopt,
                     std::optional<QList<models::QuizQuestion>> questions = std::nullopt,
                     QWidget* parent = nullptr);
    ~QuizReviewScreen() override;

    ReviewFilter filter() const { return m_filter; }
    void setFilter(ReviewFilter filter);
    // What the body shows: the placeholder, the error view, or the review.
    QWidget* content() const { return m_content; }
    // None while the answers are withheld or nothing has loaded.
    ui::CategoryChips* chips() const { return m_chips; }
    // The withheld notice or the empty filter; none otherwise.
    ui::EmptyState* emptyState() const { return m_empty; }
    // One card per kept entry, in order: question cards and missing-question cards.
    const QList<QWidget*>& items() const { return m_items; }

private:
    void render();
    void setContent(QWidget* content, int kind);
    void showResult(const models::QuizAttemptResult& result,
                    const QList<models::QuizQuestion>& questions);
    void rebuildChips();
    void fillList();
    QWidget* itemFor(const ReviewEntry& entry);

    ui::ScreenContext& m_context;
    qint64 m_attemptId;
    std::optional<models::QuizAttemptResult> m_given;
    QList<models::QuizQuestion> m_givenQuestions;
    state::AsyncValue<models::QuizAttemptResult> m_value;
    models::QuizSettings m_settings;
    grading::UnitTable m_units = grading::UnitTable::empty();
    ReviewFilter m_filter = ReviewFilter::all;

    // What the review shows now.
    std::optional<models::QuizAttemptResult> m_shown;
    QList<models::QuizQuestion> m_shownQuestions;

    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    int m_contentKind = -1;
    QVBoxLayout* m_reviewColumn = nullptr;
    ui::CategoryChips* m_chips = nullptr;
    QWidget* m_listArea = nullptr;
    ui::EmptyState* m_empty = nullptr;
    QList<QWidget*> m_items;
    core::Lifetime m_lifetime;
};

} // namespace orva::features::quiz
