#pragma once
// The exercises of one lesson, easiest first, under a summary of how many the pupil has solved;
// a tap opens the exercise.

#include "core/async/lifetime.h"
#include "models/exercise.h"
#include "providers/exercise_status_overlay.h"
#include "state/async_value.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace orva::ui {
struct ScreenContext;
class BreadcrumbHeader;
template <class T> class IntroListBody;
} // namespace orva::ui

namespace orva::features::exercises {

struct NumberedExercise {
    models::ExerciseListItem item;
    qint64 number = 1; // as shown
};

// Easy, then medium, then hard; equal difficulties keep the given order. The number shown is
// the item's own when at least 1, else its position in the given list plus one.
QList<NumberedExercise> sortEasyToHard(const QList<models::ExerciseListItem>& items);

// The local status when there is one, else the item's own.
bool exerciseSolved(const models::ExerciseListItem& item,
                    const providers::ExerciseProgressMap& overlay);

// The summary card: a ring of the solved share, "solved of total" and one pill per level.
QWidget* makeSolvedSummary(const QList<models::ExerciseListItem>& exercises,
                           const providers::ExerciseProgressMap& overlay);

class LessonExercisesScreen : public QWidget {
    Q_OBJECT
public:
    // `title`: the lesson's, as the opener shows it.
    LessonExercisesScreen(ui::ScreenContext& context, qint64 lessonId, std::optional<QString> title,
                          QWidget* parent = nullptr);
    ~LessonExercisesScreen() override;

    ui::IntroListBody<QList<models::ExerciseListItem>>* body() const { return m_body; }
    ui::BreadcrumbHeader* header() const { return m_header; }

private:
    void renderHeader();
    void render();
    QList<QWidget*> cards(const QList<models::ExerciseListItem>& exercises);
    void openExercise(qint64 id);

    ui::ScreenContext& m_context;
    qint64 m_lessonId;
    std::optional<QString> m_title;
    state::AsyncValue<QList<models::ExerciseListItem>> m_value;
    providers::ExerciseProgressMap m_overlay;
    ui::BreadcrumbHeader* m_header = nullptr;
    ui::IntroListBody<QList<models::ExerciseListItem>>* m_body = nullptr;

    core::Lifetime m_lifetime;
};

} // namespace orva::features::exercises
