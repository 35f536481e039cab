#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "features/exercises/lesson_exercises_screen.h"
#include "providers/lesson_providers.h"

namespace orva::app {

namespace {

// How the list answers: at once, never, or with a failure.
enum class ExercisesReply { value, loading, failure };

QCoro::Task<QList<models::ExerciseListItem>> exercisesAnswer(ExercisesReply reply,
                                                             QList<models::ExerciseListItem> items,
                                                             core::SharedPromise<void> gate) {
    if (reply == ExercisesReply::failure)
        throw core::ApiException(core::ApiErrorCode::network);
    if (reply == ExercisesReply::loading)
        co_await gate.future();
    co_return items;
}

models::ExerciseListItem catalogueExercise(qint64 id, qint64 number, const char* title,
                                           models::Difficulty difficulty, bool solved) {
    models::ExerciseListItem e;
    e.id = id;
    e.unitId = 3;
    e.lessonId = 5;
    e.number = number;
    e.title = QString::fromUtf8(title);
    e.difficulty = difficulty;
    e.progress.exerciseId = id;
    e.progress.solved = solved;
    return e;
}

CatalogueSetup exercisesSetup(ExercisesReply reply, bool empty = false) {
    CatalogueSetup s;
    s.user = cataloguePupil(2, 21);
    s.years = catalogueYears();
    s.subjects = catalogueSubjects();
    s.extra = [reply, empty]() -> QList<state::Override> {
        const core::SharedPromise<void> gate;
        QList<models::ExerciseListItem> items;
        if (!empty) {
            using models::Difficulty;
            items = {
                catalogueExercise(41, 3, "حساب ثابت الزمن $\\tau = RC$ لدارة شحن مكثفة",
                                  Difficulty::hard, false),
                catalogueExercise(42, 1, "قراءة منحنى التوتر بين طرفي المكثفة", Difficulty::easy,
                                  true),
                catalogueExercise(43, 2, "الطاقة المخزنة في مكثفة", Difficulty::medium, false),
                catalogueExercise(44, 0, "", Difficulty::easy, false),
            };
        }
        return {providers::lessonExercisesProvider.overrideWith(
            [reply, items, gate](state::Ref&, const qint64&) {
                return exercisesAnswer(reply, items, gate);
            })};
    };
    return s;
}

void showLessonExercises(CatalogueGraph& g, QWidget& w) {
    fillWindow(w, new features::exercises::LessonExercisesScreen(
                      g.context(), 5, QStringLiteral("ثنائي القطب RC: شحن وتفريغ مكثفة")));
}

} // namespace

void addExerciseScreens(QList<CatalogueScreen>& out) {
    using R = ExercisesReply;
    const QString sheet = QStringLiteral("exercises");
    const QSize phone(440, 860);
    out << CatalogueScreen{sheet, QStringLiteral("LessonExercisesScreen · loaded, one solved"),
                           phone, exercisesSetup(R::value), showLessonExercises};
    out << CatalogueScreen{sheet, QStringLiteral("LessonExercisesScreen · loading"), phone,
                           exercisesSetup(R::loading), showLessonExercises};
    out << CatalogueScreen{sheet, QStringLiteral("LessonExercisesScreen · empty"), phone,
                           exercisesSetup(R::value, true), showLessonExercises};
    out << CatalogueScreen{sheet, QStringLiteral("LessonExercisesScreen · failed"), phone,
                           exercisesSetup(R::failure), showLessonExercises};
}

} // namespace orva::app
