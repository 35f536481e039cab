/*
 * Shows the quiz history, mistakes, daily challenge, quiz list and settings screens in states such
 * as loaded, loading, failed and empty. An entry pairs a CatalogueSetup with a show function: the
 * setup's extra function supplies overrides for the data providers, and the show function puts the
 * real screen in the window. The overrides answer through listsAnswer, so one ListsReply value
 * decides what a request does while the screen code stays the same. The settings entries override
 * no provider; one of them saves its settings through prepare instead.
 */
#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "features/quiz/daily_challenge_screen.h"
#include "features/quiz/mistakes_screen.h"
#include "features/quiz/quiz_history_screen.h"
#include "features/quiz/quiz_list_screen.h"
#include "features/quiz/quiz_settings_screen.h"
#include "providers/curriculum_providers.h"
#include "providers/home_providers.h"
#include "providers/quiz_providers.h"

namespace orva::app {

namespace {

// How a fixed value answers: at once, never, or with a failure.
enum class ListsReply { value, loading, failure };

// A coroutine, so its parameters are taken by value: they live in its frame and outlast the
// override that called it, even while it waits on the gate.
template <class T>
QCoro::Task<T> listsAnswer(ListsReply reply, T value, core::SharedPromise<void> gate) {
    // Thrown inside the coroutine, the error is stored in the task and reaches whoever awaits it,
    // not the override that made the call.
    if (reply == ListsReply::failure)
        throw core::ApiException(core::ApiErrorCode::network);
    // Nothing in these setups completes the gate, so the request stays pending and the screen
    // stays in its loading state.
    if (reply == ListsReply::loading)
        co_await gate.future();
    co_return value;
}

CatalogueSetup listsSetup(std::function<QList<state::Override>()> extra,
                          std::optional<qint64> year = 2) {
    CatalogueSetup s;
    s.user = cataloguePupil(year, year ? std::optional<qint64>(21) : std::nullopt);
    s.years = catalogueYears();
    s.subjects = catalogueSubjects();
    // The overrides are kept as a function, so the records and the gate are built when it is
    // called rather than when the entry is listed.
    s.extra = std::move(extra);
    return s;
}

// --- history --------------------------------------------------------------------------------

models::QuizAttemptSummary listsAttempt(qint64 id, const char* source, const char* title,
                                        double percent, bool passed, qint64 seconds) {
    models::QuizAttemptSummary a;
    a.id = id;
    a.source = QString::fromLatin1(source);
    a.title = QString::fromUtf8(title);
    a.percent = percent;
    a.passed = passed;
    a.durationSeconds = seconds;
    // A fixed UTC time, so the record doesn't change with the day the catalogue runs.
    a.submittedAt = QDateTime(QDate(2025, 3, 9), QTime(10, 30), Qt::UTC);
    return a;
}

CatalogueSetup historySetup(ListsReply reply, bool empty = false) {
    return listsSetup([reply, empty]() -> QList<state::Override> {
        const core::SharedPromise<void> gate;
        // The page is built per request, since its number comes from the key. With lastPage at 2,
        // page 1 has one more to load and page 2 is the last; the same items come back for both.
        return {providers::quizAttemptsProvider.overrideWith(
            [reply, empty, gate](state::Ref&, const providers::QuizAttemptsKey& key) {
                features::quiz::QuizHistoryScreen::Page page;
                page.meta.page = static_cast<int>(key.page);
                page.meta.lastPage = 2;
                if (!empty) {
                    // The records cover a percentage with a long fraction, a failed attempt and a
                    // full score. 754 seconds is 12 min 34 s, and 95 seconds is 1 min 35 s.
                    page.items = {
                        listsAttempt(11, "quiz", "قوانين نيوتن", 66.666, true, 754),
                        listsAttempt(12, "daily", "التحدي اليومي", 40, false, 300),
                        listsAttempt(13, "mistakes", "مراجعة الأخطاء", 100, true, 95),
                    };
                }
                return listsAnswer(reply, page, gate);
            })};
    });
}

void showHistory(CatalogueGraph& g, QWidget& w) {
    fillWindow(w, new features::quiz::QuizHistoryScreen(g.context(), std::nullopt));
}

// --- mistakes -------------------------------------------------------------------------------

models::QuizQuestion listsQuestion(qint64 id, const char* type, const char* stem, qint64 unit,
                                   const char* quiz) {
    models::QuizQuestion q;
    q.id = id;
    q.type = models::questionTypeFromWire(QString::fromLatin1(type));
    q.stem = QString::fromUtf8(stem);
    // The unit here has to be the id of a listsUnit record for the question to belong to a listed
    // unit.
    q.origin = models::QuestionOrigin{QString::fromUtf8(quiz), unit};
    return q;
}

models::UnitSummary listsUnit(qint64 id, const char* title) {
    models::UnitSummary u;
    u.id = id;
    // Year 2 is also the default year of listsSetup, so the units belong to the pupil's year. The
    // id doubles as the unit number.
    u.schoolYearId = 2;
    u.number = id;
    u.title = QString::fromUtf8(title);
    return u;
}

CatalogueSetup mistakesSetup(ListsReply reply, bool empty = false) {
    return listsSetup([reply, empty]() -> QList<state::Override> {
        const core::SharedPromise<void> gate;
        models::MistakesSet set;
        if (!empty) {
            // Question 1 belongs to unit 1, questions 2 and 3 to unit 2. The stems also bring in
            // maths, a line break and gap markers such as [[g1]].
            set.questions = {
                listsQuestion(1, "single_choice",
                              "جسم كتلته $m=2\\,kg$ يتحرك بسرعة ثابتة.\nما محصلة القوى؟", 1,
                              "قوانين نيوتن"),
                listsQuestion(2, "fill_blank", "وحدة المقاومة هي [[g1]] ووحدة السعة هي [[g2]].", 2,
                              "ثنائي القطب RC"),
                listsQuestion(3, "numeric", "احسب ثابت الزمن لدارة RC.", 2, "ثنائي القطب RC"),
            };
            // The total is larger than the three questions given, so the screen has to tell the
            // two counts apart. For the empty set it keeps its default.
            set.totalCount = 25;
        }
        // The override ignores its argument, so the same set comes back whatever is asked for.
        return {providers::mistakesProvider.overrideWith(
                    [reply, set, gate](state::Ref&, const std::optional<qint64>&) {
                        return listsAnswer(reply, set, gate);
                    }),
                providers::yearUnitsProvider.overrideWith(
                    [gate](state::Ref&, const providers::YearKey&) {
                        // The units answer at once even when the mistakes load or fail, so the
                        // state on show comes from the mistakes request alone.
                        return listsAnswer(
                            ListsReply::value,
                            QList<models::UnitSummary>{listsUnit(1, "تطور جملة ميكانيكية"),
                                                       listsUnit(2, "الظواهر الكهربائية")},
                            gate);
                    })};
    });
}

void showMistakes(CatalogueGraph& g, QWidget& w) {
    fillWindow(w, new features::quiz::MistakesScreen(g.context()));
}

// --- daily ----------------------------------------------------------------------------------

CatalogueSetup dailySetup(ListsReply reply, models::DailyChallenge challenge,
                          std::optional<qint64> year = 2) {
    return listsSetup(
        [reply, challenge]() -> QList<state::Override> {
            const core::SharedPromise<void> gate;
            models::HomeData home;
            home.streak.current = 4;
            home.streak.best = 9;
            return {providers::dailyChallengeProvider.overrideWith(
                        [reply, challenge, gate](state::Ref&) {
                            return listsAnswer(reply, challenge, gate);
                        }),
                    providers::homeProvider.overrideWith([home, gate](state::Ref&) {
                        // The home data answers at once in each daily entry, so a failed or
                        // pending challenge doesn't take the streak with it.
                        return listsAnswer(ListsReply::value, home, gate);
                    })};
        },
        year);
}

models::DailyChallenge listsDaily(models::DailyStatus status) {
    models::DailyChallenge c;
    c.date = QStringLiteral("2025-03-09");
    c.status = status;
    c.questionsCount = 5;
    // An available challenge brings a time limit and questions, a finished one brings a result,
    // and noYear brings neither. The loop's 1 to 5 has to agree with questionsCount above.
    if (status == models::DailyStatus::available) {
        c.timeLimitSeconds = 300;
        QList<models::QuizQuestion> questions;
        for (qint64 i = 1; i <= 5; ++i)
            questions << listsQuestion(i, "single_choice", "؟", 1, "");
        c.questions = questions;
    }
    if (status == models::DailyStatus::done)
        c.result = models::DailyResult{88, 8, 10, 80, true};
    return c;
}

void showDaily(CatalogueGraph& g, QWidget& w) {
    fillWindow(w, new features::quiz::DailyChallengeScreen(g.context()));
}

// --- list and settings ----------------------------------------------------------------------

models::QuizListItem listsQuiz(qint64 id, const char* title, qint64 count,
                               std::optional<qint64> limit, bool exam, std::optional<double> best,
                               bool passed) {
    models::QuizListItem q;
    q.id = id;
    q.title = QString::fromUtf8(title);
    q.questionsCount = count;
    q.timeLimitSeconds = limit;
    q.defaultMode = exam ? models::QuizMode::exam : models::QuizMode::practice;
    q.progress.bestPercent = best;
    q.progress.bestPassed = passed;
    return q;
}

CatalogueSetup quizListSetup(ListsReply reply, bool empty = false) {
    return listsSetup([reply, empty]() -> QList<state::Override> {
        const core::SharedPromise<void> gate;
        QList<models::QuizListItem> items;
        if (!empty) {
            // The three differ on purpose of the list: one not tried and without a limit, an exam
            // of 15 minutes failed at 45, and a 10-minute practice passed at 90.
            items = {listsQuiz(1, "اختبار قصير: القانون الثاني لنيوتن", 12, std::nullopt, false,
                               std::nullopt, false),
                     listsQuiz(2, "امتحان تجريبي", 12, 900, true, 45, false),
                     listsQuiz(3, "السقوط الشاقولي", 8, 600, false, 90, true)};
        }
        return {providers::quizzesProvider.overrideWith(
            [reply, items, gate](state::Ref&, const data::QuizzesFilter&) {
                return listsAnswer(reply, items, gate);
            })};
    });
}

void showQuizList(CatalogueGraph& g, QWidget& w) {
    fillWindow(w, new features::quiz::QuizListScreen(
                      g.context(), 5,
                      QStringLiteral("اختبارات الدرس: القانون الثاني لنيوتن وتطبيقاته على "
                                     "حركة السقوط الشاقولي")));
}

void showQuizSettings(CatalogueGraph& g, QWidget& w) {
    fillWindow(w, new features::quiz::QuizSettingsScreen(g.context()));
}

} // namespace

void addQuizListScreens(QList<CatalogueScreen>& out) {
    const QString sheet = QStringLiteral("quiz-lists");
    const QSize phone(440, 860);
    using R = ListsReply;
    out << CatalogueScreen{sheet, QStringLiteral("QuizHistoryScreen · loaded, more pages"), phone,
                           historySetup(R::value), showHistory};
    out << CatalogueScreen{sheet, QStringLiteral("QuizHistoryScreen · loading"), phone,
                           historySetup(R::loading), showHistory};
    out << CatalogueScreen{sheet, QStringLiteral("QuizHistoryScreen · failed"), phone,
                           historySetup(R::failure), showHistory};
    out << CatalogueScreen{sheet, QStringLiteral("QuizHistoryScreen · empty"), phone,
                           historySetup(R::value, true), showHistory};

    out << CatalogueScreen{sheet, QStringLiteral("MistakesScreen · two units"), phone,
                           mistakesSetup(R::value), showMistakes};
    out << CatalogueScreen{sheet, QStringLiteral("MistakesScreen · loading"), phone,
                           mistakesSetup(R::loading), showMistakes};
    out << CatalogueScreen{sheet, QStringLiteral("MistakesScreen · failed"), phone,
                           mistakesSetup(R::failure), showMistakes};
    out << CatalogueScreen{sheet, QStringLiteral("MistakesScreen · none left"), phone,
                           mistakesSetup(R::value, true), showMistakes};

    out << CatalogueScreen{sheet, QStringLiteral("DailyChallengeScreen · available"), phone,
                           dailySetup(R::value, listsDaily(models::DailyStatus::available)),
                           showDaily};
    out << CatalogueScreen{sheet, QStringLiteral("DailyChallengeScreen · done"), phone,
                           dailySetup(R::value, listsDaily(models::DailyStatus::done)), showDaily};
    // Two things have to agree here: the status noYear and a pupil without a year. The explicit
    // nullopt is needed because dailySetup would otherwise use year 2.
    out << CatalogueScreen{
        sheet, QStringLiteral("DailyChallengeScreen · no school year"), phone,
        dailySetup(R::value, listsDaily(models::DailyStatus::noYear), std::nullopt), showDaily};
    // The challenge is left at its defaults, since neither a pending nor a failed reply hands it
    // over.
    out << CatalogueScreen{sheet, QStringLiteral("DailyChallengeScreen · loading"), phone,
                           dailySetup(R::loading, {}), showDaily};
    out << CatalogueScreen{sheet, QStringLiteral("DailyChallengeScreen · failed"), phone,
                           dailySetup(R::failure, {}), showDaily};

    out << CatalogueScreen{sheet, QStringLiteral("QuizListScreen · loaded, long title"), phone,
                           quizListSetup(R::value), showQuizList};
    out << CatalogueScreen{sheet, QStringLiteral("QuizListScreen · loading"), phone,
                           quizListSetup(R::loading), showQuizList};
    out << CatalogueScreen{sheet, QStringLiteral("QuizListScreen · failed"), phone,
                           quizListSetup(R::failure), showQuizList};
    out << CatalogueScreen{sheet, QStringLiteral("QuizListScreen · empty"), phone,
                           quizListSetup(R::value, true), showQuizList};

    // The extra function is left unset, so this setup brings no overrides of its own.
    out << CatalogueScreen{sheet, QStringLiteral("QuizSettingsScreen · defaults"), phone,
                           listsSetup({}), showQuizSettings};
    CatalogueSetup timed = listsSetup({});
    // The settings go in through the notifier's save() on the graph's own container, so the screen
    // reads them from the same provider as in the entry above.
    timed.prepare = [](CatalogueGraph& g) {
        models::QuizSettings s;
        s.revealMode = models::QuizReveal::atEnd;
        s.timerEnabled = true;
        s.timerMinutes = 25;
        auto notifier = g.container().notifierHandle(providers::quizSettingsProvider);
        // save() returns a task that may still be running when this function ends, so the graph's
        // lifetime tracks it. Nothing is left to do on completion, hence the empty callback.
        g.lifetime().track(notifier->save(s), [] {});
    };
    // The entry takes a copy of timed, so prepare has to be set before this point.
    out << CatalogueScreen{sheet, QStringLiteral("QuizSettingsScreen · at the end, timed"), phone,
                           timed, showQuizSettings};
}

} // namespace orva::app
