/*
 * Builds the catalogue entries for the quiz intro, result and review screens, filling them with
 * invented Arabic quiz data. A setup carries the pupil, the school data and provider overrides
 * that answer, hang or fail according to PlayLoad, and a separate show function later creates the
 * screen inside the window it is given. The intro screen and some review screens get their data
 * through the overridden providers, while the result screens and the other review screens receive
 * a ready result through the constructor. The model builders feed both routes, so ids and counts
 * have to agree between them.
 */
#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "core/async/shared_future.h"
#include "core/json/json.h"
#include "core/network/api_exception.h"
#include "features/quiz/controllers/quiz_draft_store.h"
#include "features/quiz/quiz_intro_screen.h"
#include "features/quiz/quiz_result_screen.h"
#include "features/quiz/quiz_review_screen.h"
#include "providers/quiz_providers.h"

namespace orva::app {

namespace {

// Chooses how both overridden providers behave: loaded returns a model, loading waits on a gate
// nobody opens, and failed throws a network error.
enum class PlayLoad { loaded, loading, failed };

// Wraps a ready value in a task. The provider lambdas are plain functions that return tasks from
// these helpers, so each branch needs a coroutine of its own.
template <class T> QCoro::Task<T> playAnswer(T value) {
    co_return value;
}

// Takes the promise by value, so the coroutine frame keeps its own handle while it is suspended.
// The default T is reached only if somebody resolves the gate, which nothing here does.
template <class T> QCoro::Task<T> playWait(core::SharedPromise<void> gate) {
    co_await gate.future();
    co_return T{};
}

// The co_return after the throw looks unreachable but makes this function a coroutine. Without it
// the exception would leave the call itself instead of being stored in the task and rethrown to
// whoever awaits it.
template <class T> QCoro::Task<T> playFail() {
    throw core::ApiException(core::ApiErrorCode::network);
    co_return T{};
}

// All questions share the same three options, keyed a, b and c. The verdicts refer to options by
// these keys, so a change here has to be carried over to playVerdict.
models::QuizQuestion playQuestion(qint64 id, const QString& stem) {
    models::QuizQuestion q;
    q.id = id;
    q.type = models::QuestionType::singleChoice;
    q.stem = stem;
    q.points = 2;
    Json items = Json::array();
    const char* texts[] = {"تزداد", "تنقص", "تبقى ثابتة"};
    const char* keys[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i)
        items.push_back({{"key", keys[i]}, {"role", "option"}, {"text", texts[i]}});
    q.payload = Json::object();
    q.payload["items"] = items;
    return q;
}

// Ids 1 to 3 are what the verdicts in playResult point at; the fourth verdict there uses id 9,
// which has no question in this list.
QList<models::QuizQuestion> playQuestions() {
    return {playQuestion(1, QStringLiteral("ماذا يحدث لسرعة جسم لا تؤثر عليه أي قوة؟")),
            playQuestion(2, QStringLiteral("ما الذي يغيّر كمية حركة الجسم؟")),
            playQuestion(3, QStringLiteral("ما وحدة القوة في النظام الدولي؟"))};
}

// Without questions the list stays as constructed, questionsCount follows its size, and no best
// result is filled in, although two attempts are still reported.
models::Quiz playQuiz(bool withQuestions) {
    models::Quiz q;
    q.id = 5;
    q.title = QStringLiteral("الحركة المستقيمة المنتظمة");
    q.description = QStringLiteral("اختبر فهمك للسرعة والتسارع في الحركة المستقيمة.");
    q.defaultMode = models::QuizMode::exam;
    q.revealPolicy = models::RevealPolicy::never;
    q.timeLimitSeconds = 900;
    q.passPercent = 60;
    models::LessonRef lesson;
    lesson.id = 3;
    lesson.title = QStringLiteral("الدرس الثاني: السرعة");
    q.lesson = lesson;
    if (withQuestions)
        q.questions = playQuestions();
    // Must come after the questions are assigned, because the count is read from the list: 3 with
    // questions.
    q.questionsCount = q.questions.size();
    q.progress.attemptsCount = 2;
    if (withQuestions) {
        q.progress.bestPercent = 66.666;
        q.progress.bestPassed = true;
    }
    return q;
}

// The chosen option is "a" in both cases; only the revealed key moves. A correct verdict reveals
// "a" and earns 2 of 2 points, a wrong one reveals "b" and earns 0.
models::QuestionVerdict playVerdict(qint64 questionId, bool correct) {
    models::QuestionVerdict v;
    v.questionId = questionId;
    v.type = models::QuestionType::singleChoice;
    v.correct = correct;
    v.scoreFraction = correct ? 1 : 0;
    v.pointsEarned = correct ? 2 : 0;
    v.points = 2;
    v.answer = Json{{"selected", {"a"}}};
    models::QuestionReveal reveal;
    reveal.key = {{"correct", {correct ? "a" : "b"}}};
    v.reveal = reveal;
    return v;
}

// The caller supplies passed, and it is not worked out from percent and the pass mark of 60, so
// the two must be kept consistent by hand. Score is percent on a scale of ten: 85 gives 8.5 of 10.
// With verdicts false, results is left untouched, which stands for answers being withheld.
models::QuizAttemptResult playResult(double percent, bool passed, bool verdicts) {
    models::QuizAttemptResult r;
    r.id = 41;
    r.title = QStringLiteral("الحركة المستقيمة المنتظمة");
    r.percent = percent;
    r.passed = passed;
    r.score = percent / 10;
    r.maxScore = 10;
    r.passPercent = 60;
    // These two counts are fixed and match the verdict list below: ids 1, 3 and 9 are right and 2
    // is wrong, so 3 of 4.
    r.questionsCount = 4;
    r.correctCount = 3;
    r.durationSeconds = 412;
    if (verdicts)
        r.results = QList<models::QuestionVerdict>{playVerdict(1, true), playVerdict(2, false),
                                                   playVerdict(3, true), playVerdict(9, true)};
    return r;
}

// Both providers follow the same load value, but withQuestions affects the quiz alone; the attempt
// comes with its questions whenever it loads.
CatalogueSetup playSetup(PlayLoad load, bool withQuestions = true, bool draft = false) {
    CatalogueSetup s;
    s.user = cataloguePupil(2, 21);
    s.years = catalogueYears();
    s.subjects = catalogueSubjects();
    s.extra = [load, withQuestions]() -> QList<state::Override> {
        // One gate is made per call of extra, and both overrides hold a copy of it, so any wait on
        // either provider depends on the same promise.
        const core::SharedPromise<void> gate;
        return {
            providers::quizProvider.overrideWith(
                [load, withQuestions, gate](state::Ref&,
                                            const qint64&) -> QCoro::Task<models::Quiz> {
                    if (load == PlayLoad::failed)
                        return playFail<models::Quiz>();
                    if (load == PlayLoad::loading)
                        return playWait<models::Quiz>(gate);
                    return playAnswer(playQuiz(withQuestions));
                }),
            providers::quizAttemptProvider.overrideWith(
                [load, gate](state::Ref&, const qint64&) -> QCoro::Task<models::QuizAttemptResult> {
                    if (load == PlayLoad::failed)
                        return playFail<models::QuizAttemptResult>();
                    if (load == PlayLoad::loading)
                        return playWait<models::QuizAttemptResult>(gate);
                    // Four verdicts meet three questions here, which gives the review screen a
                    // verdict for id 9 that it cannot match.
                    models::QuizAttemptResult r = playResult(75, true, true);
                    r.questions = playQuestions();
                    return playAnswer(r);
                }),
        };
    };
    // The draft is written under the key for quiz 5, the id that showIntro opens. Its
    // attemptsCount of 2 equals the one in playQuiz, and index 1 is the second question counting
    // from zero.
    if (draft)
        s.prepare = [](CatalogueGraph& g) {
            features::quiz::QuizDraft d;
            d.attemptsCount = 2;
            d.index = 1;
            d.savedAt = g.clock().now();
            auto store = g.container().read(features::quiz::quizDraftStoreProvider);
            // The write is asynchronous, so the graph's lifetime tracks it. The empty callback
            // captures store only to hold on to that handle along with the callback.
            g.lifetime().track(store->write(QStringLiteral("quiz.draft.5"), d), [store] {});
        };
    return s;
}

void showIntro(CatalogueGraph& g, QWidget& w) {
    fillWindow(w, new features::quiz::QuizIntroScreen(g.context(), 5));
}

// Returns a closure that copies the result, source and flag, since it runs after the arguments of
// this call are gone. A launch from a quiz carries id 5; another source, such as daily, carries no
// id.
std::function<void(CatalogueGraph&, QWidget&)>
showResult(models::QuizAttemptResult result, models::QuizSource source, bool autoSubmitted) {
    return [=](CatalogueGraph& g, QWidget& w) {
        const models::QuizLaunch launch{
            source, source == models::QuizSource::quiz ? std::optional<qint64>(5) : std::nullopt,
            models::QuizModeArg::practice, std::nullopt};
        fillWindow(w, new features::quiz::QuizResultScreen(g.context(), result, playQuestions(),
                                                           launch, autoSubmitted));
    };
}

} // namespace

void addQuizPlayScreens(QList<CatalogueScreen>& out) {
    const QString sheet = QStringLiteral("quiz-play");
    const QSize phone(440, 860), tall(440, 1100);
    out << CatalogueScreen{sheet, QStringLiteral("QuizIntroScreen · loading"), phone,
                           playSetup(PlayLoad::loading), showIntro};
    out << CatalogueScreen{sheet, QStringLiteral("QuizIntroScreen · failed"), phone,
                           playSetup(PlayLoad::failed), showIntro};
    out << CatalogueScreen{sheet, QStringLiteral("QuizIntroScreen · with a draft"), tall,
                           playSetup(PlayLoad::loaded, true, true), showIntro};
    out << CatalogueScreen{sheet, QStringLiteral("QuizIntroScreen · no questions"), phone,
                           playSetup(PlayLoad::loaded, false), showIntro};

    out << CatalogueScreen{sheet, QStringLiteral("QuizResultScreen · excellent"), tall,
                           playSetup(PlayLoad::loaded),
                           showResult(playResult(85, true, true), models::QuizSource::quiz, false)};
    // 35 lies below the pass mark of 60, and the last argument marks the attempt as submitted
    // automatically.
    out << CatalogueScreen{sheet, QStringLiteral("QuizResultScreen · time up, failed"), tall,
                           playSetup(PlayLoad::loaded),
                           showResult(playResult(35, false, true), models::QuizSource::quiz, true)};
    // 62.5 just passes and gives a score of 6.25, so this entry also shows fractional numbers.
    out << CatalogueScreen{
        sheet, QStringLiteral("QuizResultScreen · verdicts withheld"), tall,
        playSetup(PlayLoad::loaded),
        showResult(playResult(62.5, true, false), models::QuizSource::quiz, false)};
    out << CatalogueScreen{
        sheet, QStringLiteral("QuizResultScreen · daily challenge"), tall,
        playSetup(PlayLoad::loaded),
        showResult(playResult(70, true, true), models::QuizSource::daily, false)};

    out << CatalogueScreen{sheet, QStringLiteral("QuizReviewScreen · loading"), phone,
                           playSetup(PlayLoad::loading), [](CatalogueGraph& g, QWidget& w) {
                               fillWindow(w, new features::quiz::QuizReviewScreen(g.context(), 41));
                           }};
    out << CatalogueScreen{sheet, QStringLiteral("QuizReviewScreen · failed"), phone,
                           playSetup(PlayLoad::failed), [](CatalogueGraph& g, QWidget& w) {
                               fillWindow(w, new features::quiz::QuizReviewScreen(g.context(), 41));
                           }};
    // Only the attempt id is passed, so the result and its questions have to come from the
    // overridden provider.
    out << CatalogueScreen{sheet, QStringLiteral("QuizReviewScreen · fetched, a question missing"),
                           tall, playSetup(PlayLoad::loaded), [](CatalogueGraph& g, QWidget& w) {
                               fillWindow(w, new features::quiz::QuizReviewScreen(g.context(), 41));
                           }};
    // The result is cut down to a single correct verdict, so filtering by wrong answers leaves
    // nothing to list. The filter is set before the screen is placed in the window.
    out << CatalogueScreen{sheet, QStringLiteral("QuizReviewScreen · empty filter"), phone,
                           playSetup(PlayLoad::loaded), [](CatalogueGraph& g, QWidget& w) {
                               models::QuizAttemptResult r = playResult(100, true, true);
                               r.results = QList<models::QuestionVerdict>{playVerdict(1, true)};
                               auto* review = new features::quiz::QuizReviewScreen(
                                   g.context(), 41, r, playQuestions());
                               review->setFilter(features::quiz::ReviewFilter::wrong);
                               fillWindow(w, review);
                           }};
    // Passes a result without verdicts and gives no question list, unlike the entry above.
    out << CatalogueScreen{sheet, QStringLiteral("QuizReviewScreen · answers withheld"), phone,
                           playSetup(PlayLoad::loaded), [](CatalogueGraph& g, QWidget& w) {
                               fillWindow(w, new features::quiz::QuizReviewScreen(
                                                 g.context(), 41, playResult(75, true, false)));
                           }};
}

} // namespace orva::app
