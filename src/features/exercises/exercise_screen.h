#pragma once
// The page of one exercise: its title, statement and numbered questions, the worked solution
// the pupil reveals after trying (under each question when its steps pair with the questions,
// else whole in a panel behind the bottom bar), and the pupil's own verdict.

#include "core/async/lifetime.h"
#include "models/exercise.h"
#include "providers/exercise_status_overlay.h"
#include "state/async_value.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace orva::ui {
struct ScreenContext;
struct ConfirmDialogOptions;
class AsyncValueViewBase;
class BreadcrumbHeader;
class ScrollPage;
class StickyCta;
template <class T> class AsyncValueView;
} // namespace orva::ui

namespace orva::features::exercises {

struct ExerciseReading;
class ExerciseStatusChips;
class ExerciseTitleBlock;
class NoSolutionNote;
class QuestionCard;
class SolutionPanel;

// The first of the lesson reference's title, the lesson title and the unit reference's title
// that is not blank, as stored; none when all are blank.
std::optional<QString> exerciseParentTitle(const models::ExerciseDetail& exercise);

// Asks whether the pupil tried before the first look at a solution.
std::function<ui::ConfirmDialogOptions()> solutionConfirmDialog();

class ExerciseScreen : public QWidget {
    Q_OBJECT
public:
    using SolutionState = state::AsyncValue<models::ExerciseSolution>;

    ExerciseScreen(ui::ScreenContext& context, qint64 exerciseId, QWidget* parent = nullptr);
    ~ExerciseScreen() override;

    ui::BreadcrumbHeader* header() const { return m_header; }
    ui::AsyncValueViewBase* body() const;
    // What the page shows; null (or empty) while it is not shown.
    ui::ScrollPage* page() const { return m_page; }
    ExerciseTitleBlock* titleBlock() const { return m_title; }
    const QList<QuestionCard*>& questionCards() const { return m_cards; }
    SolutionPanel* solutionPanel() const;
    NoSolutionNote* noSolutionNote() const;
    ExerciseStatusChips* statusChips() const;
    QWidget* tryFirstHint() const;
    ui::StickyCta* cta() const { return m_cta; }

private:
    struct Reveal;

    void onReading(const ExerciseReading& reading);
    // False when the page stays as it is (a pull under way).
    bool onExercise(const state::AsyncValue<models::ExerciseDetail>& value);
    QWidget* content(const models::ExerciseDetail& exercise);
    void refresh();
    void renderHeader();
    void renderCta(const Reveal* reveal);

    void onCta();
    void reveal(int index);
    void requestSolution();
    void onSolution(const SolutionState* previous, const SolutionState& next);
    void retry();
    bool viewed() const;
    bool solved() const;
    void confirmTried(std::function<void()> then);
    void announce(const QString& text);
    std::optional<models::ExerciseStatus> selectedStatus() const;
    void setStatus(models::ExerciseStatus status);

    ui::ScreenContext& m_context;
    qint64 m_id;
    std::optional<models::ExerciseDetail> m_exercise;                 // while loaded
    std::optional<state::AsyncValue<models::ExerciseDetail>> m_shown; // the last one heard of
    std::optional<models::ExerciseProgress> m_entry; // this exercise's local status

    QSet<int> m_revealed;
    std::optional<int> m_pending;
    bool m_whole = false;
    bool m_saving = false;
    bool m_confirming = false;
    std::optional<models::ExerciseStatus> m_chosen;
    bool m_listening = false;
    std::optional<SolutionState> m_solution;

    QVBoxLayout* m_column;
    ui::BreadcrumbHeader* m_header = nullptr;
    ui::AsyncValueView<models::ExerciseDetail>* m_body;
    ui::StickyCta* m_cta = nullptr;
    bool m_staggered = false;
    // The shown page's parts; rebuilt with it.
    ui::ScrollPage* m_page = nullptr;
    ExerciseTitleBlock* m_title = nullptr;
    QWidget* m_hint = nullptr;
    QList<QuestionCard*> m_cards;
    SolutionPanel* m_panel = nullptr;
    NoSolutionNote* m_note = nullptr;
    ExerciseStatusChips* m_chips = nullptr;

    core::Lifetime m_lifetime;
};

} // namespace orva::features::exercises
