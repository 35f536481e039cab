#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "data/not_found_physics_api.h"
#include "features/exercises/exercise_screen.h"
#include "features/exercises/lesson_exercises_screen.h"
#include "features/exercises/widgets/exercise_page_parts.h"
#include "providers/backend_providers.h"
#include "providers/exercise_providers.h"
#include "providers/lesson_providers.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/section_header.h"

namespace orva::app {

namespace {

// How the list answers: at once, never, or with a failure.
enum class ExercisesReply { value, loading, failure };

// All three arguments come by value, so the coroutine keeps its own copies while it is suspended
// and doesn't depend on the caller's variables.
QCoro::Task<QList<models::ExerciseListItem>> exercisesAnswer(ExercisesReply reply,
                                                             QList<models::ExerciseListItem> items,
                                                             core::SharedPromise<void> gate) {
    // Thrown inside a coroutine, so the error is kept in the task and comes out where the task is
    // awaited, not at the call.
    if (reply == ExercisesReply::failure)
        throw core::ApiException(core::ApiErrorCode::network);
    // Nothing here ever completes the gate, so a loading reply stops at this wait and the items
    // below are not delivered.
    if (reply == ExercisesReply::loading)
        co_await gate.future();
    co_return items;
}

// Unit 3 and lesson 5 are the same for every row. Lesson 5 is also the id that showLessonExercises
// opens, so change the two together. The id is written twice because the progress record carries
// its own.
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

// The empty flag shows only with a value reply. With loading or failure the items are built but
// never reach the screen.
CatalogueSetup exercisesSetup(ExercisesReply reply, bool empty = false) {
    CatalogueSetup s;
    s.user = cataloguePupil(2, 21);
    s.years = catalogueYears();
    s.subjects = catalogueSubjects();
    // The function is stored in the setup and can run after this one has returned, so it captures
    // by value. Each call makes its own gate and its own list.
    s.extra = [reply, empty]() -> QList<state::Override> {
        const core::SharedPromise<void> gate;
        QList<models::ExerciseListItem> items;
        if (!empty) {
            using models::Difficulty;
            // The numbers run 3, 1, 2, 0, so they follow neither the ids nor the position in the
            // list. The first title holds a formula, only 42 is solved, and 44 is the edge case
            // with number 0 and an empty title.
            items = {
                catalogueExercise(41, 3, "حساب ثابت الزمن $\\tau = RC$ لدارة شحن مكثفة",
                                  Difficulty::hard, false),
                catalogueExercise(42, 1, "قراءة منحنى التوتر بين طرفي المكثفة", Difficulty::easy,
                                  true),
                catalogueExercise(43, 2, "الطاقة المخزنة في مكثفة", Difficulty::medium, false),
                catalogueExercise(44, 0, "", Difficulty::easy, false),
            };
        }
        // The lesson id is ignored, so any lesson gets these rows. The lambda is no coroutine
        // itself: it hands copies to exercisesAnswer, which then needs nothing from the captures.
        return {providers::lessonExercisesProvider.overrideWith(
            [reply, items, gate](state::Ref&, const qint64&) {
                return exercisesAnswer(reply, items, gate);
            })};
    };
    return s;
}

// The title is passed in beside the id and is the same text that rcExercise puts in its lesson
// reference.
void showLessonExercises(CatalogueGraph& g, QWidget& w) {
    fillWindow(w, new features::exercises::LessonExercisesScreen(
                      g.context(), 5, QStringLiteral("ثنائي القطب RC: شحن وتفريغ مكثفة")));
}

// --- One exercise ---------------------------------------------------------------------------

// An exercise that never comes.
core::SharedPromise<void>& heldExercise() {
    // Made at the first call and kept until the program ends, so every page that waits on it
    // shares one promise and none sees it destroyed while the pictures are taken.
    static core::SharedPromise<void> held;
    return held;
}

// One solution step: an example block that holds a paragraph and then a formula without its
// optional second value.
models::ContentBlock rcStep(const char* title, const char* text, const char* latex) {
    return models::ExampleBlock{QString::fromUtf8(title),
                                {models::ParagraphBlock{QString::fromUtf8(text)},
                                 models::FormulaBlock{QString::fromUtf8(latex), std::nullopt}}};
}

// The flags are independent of each other and of the solution the API holds. With hasSolution true
// and no solution given to exerciseSetup, the page promises one that then turns out to be missing.
models::ExerciseDetail rcExercise(int questions, bool viewed, bool hasSolution, bool solved) {
    models::ExerciseDetail e;
    e.id = 41;
    e.unitId = 3;
    e.number = 3;
    e.title = QString::fromUtf8("شحن مكثفة عبر ناقل أومي");
    e.difficulty = models::Difficulty::medium;
    e.hasSolution = hasSolution;
    e.lesson = models::LessonRef{5, 3, QString::fromUtf8("ثنائي القطب RC: شحن وتفريغ مكثفة")};
    e.progress.exerciseId = 41;
    e.progress.solutionViewed = viewed;
    e.progress.solved = solved;
    e.statement << models::ParagraphBlock{QString::fromUtf8(
        "نشحن مكثفة سعتها $C = 10\\,\\mu F$ عبر ناقل أومي مقاومته $R = 1\\,k\\Omega$ "
        "تحت توتر ثابت $E = 12\\,V$.")};
    const char* texts[] = {"احسب ثابت الزمن $\\tau$ للدارة.",
                           "ما قيمة التوتر بين طرفي المكثفة عند اللحظة $t = \\tau$؟",
                           "متى نعتبر أن المكثفة قد شحنت كلياً؟"};
    // Bounded by the request and by the three texts: 2 gives the first two questions, 5 would
    // still give three, and 0 gives an exercise without questions.
    for (int i = 0; i < questions && i < 3; ++i)
        e.questions << QString::fromUtf8(texts[i]);
    return e;
}

// One step for each question, in the order of rcExercise. The results are typed in, not computed,
// and follow from its statement: 1 kΩ times 10 µF is 10 ms, 12 V times (1 - 1/e) is about 7.6 V,
// and five times 10 ms is 50 ms. New values there need new text here.
models::ExerciseSolution rcSolution() {
    models::ExerciseSolution s;
    s.blocks << rcStep("السؤال 1", "ثابت الزمن هو جداء المقاومة في السعة:", "\\tau = RC = 10\\,ms")
             << rcStep("السؤال 2", "نعوض $t = \\tau$ في عبارة التوتر:",
                       "u_C(\\tau) = E(1 - e^{-1}) \\approx 7.6\\,V")
             << rcStep("السؤال 3", "تعتبر المكثفة مشحونة كلياً بعد خمسة أضعاف ثابت الزمن:",
                       "t = 5\\tau = 50\\,ms");
    return s;
}

// Answers the page, its solution (none: not found) and the favourites at once; anything else
// is not found.
class CatalogueExerciseApi : public data::NotFoundPhysicsApi {
public:
    CatalogueExerciseApi(models::ExerciseDetail exercise,
                         std::optional<models::ExerciseSolution> solution, bool fails)
        : m_exercise(std::move(exercise))
        , m_solution(std::move(solution))
        , m_fails(fails) {}
    // The id is ignored: whichever exercise is asked for, the one given to the constructor comes
    // back.
    QCoro::Task<models::ExerciseDetail> exercise(qint64) override {
        // Only this call looks at the flag. The solution and the favourites answer the same way
        // when the exercise fails.
        if (m_fails)
            throw core::ApiException(core::ApiErrorCode::network);
        // Copies: the promise moves from what it is handed, and the page is built again.
        co_return models::ExerciseDetail(m_exercise);
    }
    QCoro::Task<models::ExerciseSolution> exerciseSolution(qint64) override {
        // A missing solution is reported as a notFound error, not as an empty solution. This check
        // also has to stay ahead of the dereference below.
        if (!m_solution)
            throw core::ApiException(core::ApiErrorCode::notFound);
        co_return models::ExerciseSolution(*m_solution);
    }
    QCoro::Task<QList<models::FavoriteItem>>
    favorites(std::optional<models::FavoriteType>) override {
        co_return QList<models::FavoriteItem>{};
    }

private:
    // Kept unchanged for the life of the object, so a repeated request gets the same answer.
    models::ExerciseDetail m_exercise;
    std::optional<models::ExerciseSolution> m_solution;
    bool m_fails;
};

// The two bad cases take different routes in exerciseSetup: failure is a flag on the API object,
// loading is a second override.
enum class ExerciseReply { value, loading, failure };

CatalogueSetup exerciseSetup(models::ExerciseDetail exercise,
                             std::optional<models::ExerciseSolution> solution,
                             ExerciseReply reply = ExerciseReply::value) {
    CatalogueSetup s;
    s.user = cataloguePupil(2, 21);
    s.years = catalogueYears();
    s.subjects = catalogueSubjects();
    // The exercise and its solution are captured by value, and each call builds a fresh API object
    // from them.
    s.extra = [exercise, solution, reply]() -> QList<state::Override> {
        QList<state::Override> out{providers::physicsApiProvider.overrideWithValue(
            std::shared_ptr<data::PhysicsApi>(std::make_shared<CatalogueExerciseApi>(
                exercise, solution, reply == ExerciseReply::failure)))};
        // This override replaces the exercise provider itself, so a loading page doesn't get the
        // API's immediate answer. The API override stays in the list for whatever else the page
        // asks.
        if (reply == ExerciseReply::loading)
            out << providers::exerciseProvider.overrideWith(
                [](state::Ref&, const qint64&) -> QCoro::Task<models::ExerciseDetail> {
                    // The return below is there for the task's type; the wait doesn't end, so the
                    // blank exercise is not shown.
                    co_await heldExercise().future();
                    co_return models::ExerciseDetail();
                });
        return out;
    };
    return s;
}

// Id 41 is the one rcExercise uses. Events are settled before the pointer goes back because
// callers go on to look for question cards and buttons, which depend on the exercise having
// arrived.
features::exercises::ExerciseScreen* showExercise(CatalogueGraph& g, QWidget& w) {
    auto* screen = new features::exercises::ExerciseScreen(g.context(), 41);
    fillWindow(w, screen);
    settleEvents();
    return screen;
}

// The screen with the reveal of question `index` pressed.
void showRevealed(CatalogueGraph& g, QWidget& w, int index) {
    auto* screen = showExercise(g, w);
    // The index counts from zero and must not be negative. If there are too few cards, or the card
    // has no reveal button, nothing is pressed and the plain page is shown.
    if (index < screen->questionCards().size())
        if (QAbstractButton* reveal = screen->questionCards()[index]->revealButton())
            reveal->click();
    // Settles again, because the click can start work of its own, such as the request for the
    // solution.
    settleEvents();
}

void addExercisePages(QList<CatalogueScreen>& out, const QString& sheet, const QSize& phone) {
    using R = ExerciseReply;
    // Drops the returned screen, for the states in which nothing has to be pressed.
    const auto plain = [](CatalogueGraph& g, QWidget& w) { showExercise(g, w); };
    // The exercise and solution passed for the loading and failed pages are only there to fill the
    // arguments; neither page gets to show the exercise.
    out << CatalogueScreen{
        sheet, QStringLiteral("ExerciseScreen · loading"), phone,
        exerciseSetup(rcExercise(3, true, true, false), rcSolution(), R::loading), plain};
    out << CatalogueScreen{
        sheet, QStringLiteral("ExerciseScreen · failed"), phone,
        exerciseSetup(rcExercise(3, true, true, false), rcSolution(), R::failure), plain};
    // Index 1 is the second question. The window is taller than the phone size, 1400 against 860,
    // to leave room for the opened step.
    out << CatalogueScreen{sheet, QStringLiteral("ExerciseScreen · second question's step open"),
                           QSize(440, 1400),
                           exerciseSetup(rcExercise(3, true, true, false), rcSolution()),
                           [](CatalogueGraph& g, QWidget& w) { showRevealed(g, w, 1); }};
    // With no questions there are no cards to reveal from, so the solution is opened through the
    // screen's cta, if it has one.
    out << CatalogueScreen{sheet, QStringLiteral("ExerciseScreen · whole solution open"),
                           QSize(440, 1200),
                           exerciseSetup(rcExercise(0, true, true, false), rcSolution()),
                           [](CatalogueGraph& g, QWidget& w) {
                               auto* screen = showExercise(g, w);
                               if (screen->cta())
                                   screen->cta()->button()->click();
                               settleEvents();
                           }};
    // Here the flag and the API agree: the exercise says it has no solution, and none is given.
    out << CatalogueScreen{sheet, QStringLiteral("ExerciseScreen · no solution"), phone,
                           exerciseSetup(rcExercise(2, false, false, false), std::nullopt), plain};
    // Found missing at the first reveal, and marked solved before.
    out << CatalogueScreen{sheet, QStringLiteral("ExerciseScreen · solution missing, solved"),
                           phone, exerciseSetup(rcExercise(2, true, true, true), std::nullopt),
                           [](CatalogueGraph& g, QWidget& w) { showRevealed(g, w, 0); }};
    // The one page with a solution that hasn't been viewed yet. The dialog is opened directly on
    // the window, after the screen, so that it lies over the page without a press on any button.
    out << CatalogueScreen{sheet, QStringLiteral("ExerciseScreen · try-first confirmation"), phone,
                           exerciseSetup(rcExercise(3, false, true, false), rcSolution()),
                           [](CatalogueGraph& g, QWidget& w) {
                               showExercise(g, w);
                               ui::openConfirmDialog(&w,
                                                     features::exercises::solutionConfirmDialog());
                           }};
}

} // namespace

// The order of the appends is the order of the entries. They share one sheet name, and the list
// states use one phone size.
void addExerciseScreens(QList<CatalogueScreen>& out) {
    using R = ExercisesReply;
    const QString sheet = QStringLiteral("exercises");
    const QSize phone(440, 860);
    out << CatalogueScreen{sheet, QStringLiteral("LessonExercisesScreen · loaded, one solved"),
                           phone, exercisesSetup(R::value), showLessonExercises};
    out << CatalogueScreen{sheet, QStringLiteral("LessonExercisesScreen · loading"), phone,
                           exercisesSetup(R::loading), showLessonExercises};
    // Empty is a successful answer with no rows, which is a different case from loading and from
    // failure.
    out << CatalogueScreen{sheet, QStringLiteral("LessonExercisesScreen · empty"), phone,
                           exercisesSetup(R::value, true), showLessonExercises};
    out << CatalogueScreen{sheet, QStringLiteral("LessonExercisesScreen · failed"), phone,
                           exercisesSetup(R::failure), showLessonExercises};
    addExercisePages(out, sheet, phone);
}

} // namespace orva::app
