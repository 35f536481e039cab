/*
 * Puts a whole provider graph on virtual time, so that a download can be stopped, inspected and
 * resumed at an exact moment. UnitContent::answerOn() loads the canned answers into the backend;
 * requests from the graph then wait in DelayedPhysicsApi::later() until OfflineGraph::advance()
 * moves the clock far enough. The backend and the container share the one clock of the
 * AuthFixture, which is why real waiting has no effect on the delayed answers. Stores, folders and
 * the backend with its recorded calls outlive the container, so rebuild() can show what a restart
 * finds.
 */
#pragma once
// For the offline-copy tests: a recording backend whose answers come after a latency of virtual
// time and that counts the requests in flight; a unit's content built in a few lines; and a
// signed-in graph over that backend whose pupil can sign out.

#include "../../data/fake_physics_api.h"
#include "../../providers/auth_test_support.h"

#include "core/async/post_frame.h"
#include "core/time/delay.h"
#include "core/time/manual_clock.h"
#include "models/app_config_data.h"
#include "providers/app_config_providers.h"
#include "providers/auth_notifier.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "state/provider_container.h"
#include "ui/screen/screen_context.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace orva::test::offline {

// Every read of the offline copy answers `latency` after it is asked (forgetting is local and
// answers at once). `inFlight` and `peak` count the reads under way.
struct DelayedPhysicsApi : FakePhysicsApi {
    // Not owned, and dereferenced by later(); it must be set before the first delayed request.
    // OfflineGraph does this in its constructor.
    core::TimerSource* clock = nullptr;
    core::Millis latency{100};
    // Keyed by the method's name, such as "lesson" or "summaryPdf", the same string that is passed
    // to later().
    QHash<QString, core::Millis> latencyOf; // by operation, instead of `latency`
    // peak only rises. A test that measures a second run has to reset it first.
    int inFlight = 0;
    int peak = 0;

    // The caller creates `answer` before this coroutine starts to wait, so the request is made at
    // once and only its result is held back. Both parameters are taken by value because the
    // coroutine outlives the call that started it and would otherwise refer to dead temporaries.
    template <class T> Task<T> later(QString op, Task<T> answer) {
        ++inFlight;
        peak = std::max(peak, inFlight);
        // Lowers the count when the coroutine ends in whatever way: by returning, by an exception
        // from the answer or by being destroyed while it waits. A plain decrement at the end would
        // miss failed requests, and inFlight would stay too high.
        struct Leave {
            int& count;
            ~Leave() { --count; }
        } leave{inFlight};
        co_await core::delay(*clock, latencyOf.value(op, latency));
        // A void task has no value to return, so the two forms need separate branches, chosen at
        // compile time.
        if constexpr (std::is_void_v<T>)
            co_await std::move(answer);
        else
            co_return co_await std::move(answer);
    }

// The method name serves three times: as the override, as the key into latencyOf and as the base
// call. The qualified FakePhysicsApi:: call is what keeps the override from calling itself for
// ever.
#define ORVA_DELAYED_OP(Result, name, params, args)                                                \
    Task<Result> name params override {                                                            \
        return later<Result>(QStringLiteral(#name), FakePhysicsApi::name args);                    \
    }
    // A read that is not overridden in this struct keeps FakePhysicsApi's own timing and is left
    // out of inFlight and peak.
    ORVA_DELAYED_OP(UnitDetail, unit, (qint64 id), (id))
    ORVA_DELAYED_OP(QList<LessonListItem>, unitLessons, (qint64 id), (id))
    ORVA_DELAYED_OP(QList<SummaryListItem>, unitSummaries, (qint64 id), (id))
    ORVA_DELAYED_OP(QList<ExerciseListItem>, unitExercises, (qint64 id), (id))
    ORVA_DELAYED_OP(QList<ExamListEntry>, unitExams, (qint64 id), (id))
    ORVA_DELAYED_OP(QList<QuizListItem>, unitQuizzes, (qint64 id), (id))
    ORVA_DELAYED_OP(LessonDetail, lesson, (qint64 id), (id))
    ORVA_DELAYED_OP(QString, lessonHtml, (qint64 id), (id))
    ORVA_DELAYED_OP(SummaryDetail, lessonSummary, (qint64 id), (id))
    ORVA_DELAYED_OP(QList<ExerciseListItem>, lessonExercises, (qint64 id), (id))
    ORVA_DELAYED_OP(PdfSource, lessonDocument, (qint64 id), (id))
    ORVA_DELAYED_OP(SummaryDetail, summary, (qint64 id), (id))
    ORVA_DELAYED_OP(PdfSource, summaryPdf, (qint64 id), (id))
    ORVA_DELAYED_OP(ExerciseDetail, exercise, (qint64 id), (id))
    ORVA_DELAYED_OP(ExerciseSolution, exerciseSolution, (qint64 id), (id))
    ORVA_DELAYED_OP(Exam, exam, (qint64 id), (id))
    ORVA_DELAYED_OP(PdfSource, examFile, (qint64 id), (id))
    ORVA_DELAYED_OP(PdfSource, examSolutionFile, (qint64 id), (id))
    ORVA_DELAYED_OP(Quiz, quiz, (qint64 id), (id))
    ORVA_DELAYED_OP(ExperimentDetail, experiment, (QString slug), (slug))
#undef ORVA_DELAYED_OP
    Task<QList<ExperimentSummary>> experiments(std::optional<qint64> schoolYearId,
                                               std::optional<QString> category,
                                               std::optional<qint64> streamId) override {
        return later<QList<ExperimentSummary>>(
            QStringLiteral("experiments"),
            FakePhysicsApi::experiments(schoolYearId, category, streamId));
    }

    // By the filter's type: the preparation and the exercise-series papers.
    QHash<QString, QList<ExamListEntry>> examsByType;
    Task<QList<ExamListEntry>> exams(ExamsFilter filter) override {
        return later<QList<ExamListEntry>>(QStringLiteral("exams"), examsAnswer(filter));
    }
    // Awaits the base answer only for its effects and drops its value; an injected failure leaves
    // here before the lookup. A type without an entry gives an empty list, so a test that fills
    // just "prep" sees no exercise series.
    Task<QList<ExamListEntry>> examsAnswer(ExamsFilter filter) {
        auto recorded = FakePhysicsApi::exams(filter); // records the call, throws failures
        co_await std::move(recorded);
        co_return examsByType.value(filter.type.value_or(QString()));
    }

    // "lesson:3", "summary:5", ... in the order asked.
    QStringList forgotten;
    Task<void> forgetOffline(OfflineItemKind kind, qint64 id,
                             std::optional<qint64> lessonId) override {
        // Indexed by the numeric value of OfflineItemKind, so the names must follow the order of
        // its enumerators, and a new kind needs its name here. lessonId is not part of the
        // recorded text.
        static const char* const names[] = {"lesson", "summary", "exercise", "exam", "quiz"};
        forgotten
            << QStringLiteral("%1:%2").arg(QLatin1String(names[static_cast<int>(kind)])).arg(id);
        return FakePhysicsApi::forgetOffline(kind, id, lessonId);
    }

    // Recorded calls have the form "unit(...)". The start anchor and the literal bracket make the
    // match exact: counting "unit" does not pick up "unitLessons(" or "unitExams(".
    int count(const QString& op) const {
        return static_cast<int>(
            calls.filter(QRegularExpression(QLatin1Char('^') + op + "\\(")).size());
    }
};

// A unit's content, answered by the backend.
struct UnitContent {
    // offlineLesson() and offlineSummary() write the same 12 into their items, so a test that
    // changes this id must change theirs too.
    qint64 unitId = 12;
    qint64 yearId = 2;
    QList<models::LessonListItem> lessons;
    QList<models::SummaryListItem> summaries;
    QList<models::ExerciseListItem> exercises;
    QList<models::QuizListItem> quizzes;
    // These reach the backend by two ways: unitPapers answers "unitExams", while the other two are
    // handed out by exams() according to the filter's type.
    QList<models::ExamListEntry> unitPapers, prepPapers, seriesPapers;
    QList<models::ExperimentSummary> experiments;
    QList<models::LessonDetail> details; // answered by "lesson" (the first is enough here)

    void answerOn(FakePhysicsApi& api) const {
        models::UnitDetail unit;
        unit.id = unitId;
        unit.schoolYearId = yearId;
        unit.title = QStringLiteral("Electricity");
        api.answer(QStringLiteral("unit"), unit);
        api.answer(QStringLiteral("unitLessons"), lessons);
        api.answer(QStringLiteral("unitSummaries"), summaries);
        api.answer(QStringLiteral("unitExercises"), exercises);
        api.answer(QStringLiteral("unitQuizzes"), quizzes);
        api.answer(QStringLiteral("unitExams"), unitPapers);
        api.answer(QStringLiteral("experiments"), experiments);
        // Papers by type exist only in the delayed backend. With a plain FakePhysicsApi,
        // prepPapers and seriesPapers are silently left out.
        if (auto* delayed = dynamic_cast<DelayedPhysicsApi*>(&api)) {
            delayed->examsByType.insert(QStringLiteral("prep"), prepPapers);
            delayed->examsByType.insert(QStringLiteral("exercise_series"), seriesPapers);
        }
        // answer() takes an operation and no id, so one detail serves whatever lesson is asked
        // for. With no details the operation is left unset, and constFirst() is never called on an
        // empty list.
        if (!details.isEmpty())
            api.answer(QStringLiteral("lesson"), details.constFirst());
    }
};

// hasPage and documents are optional: false and 0 say that there is nothing, while nullopt leaves
// the field without a value. The defaults therefore give a lesson known to have neither page nor
// documents.
inline models::LessonListItem offlineLesson(qint64 id, bool downloadable = true,
                                            std::optional<bool> hasPage = false,
                                            std::optional<qint64> documents = 0) {
    models::LessonListItem l;
    l.id = id;
    l.unitId = 12;
    l.title = QStringLiteral("Lesson %1").arg(id);
    l.isDownloadable = downloadable;
    l.hasPage = hasPage;
    l.documentsCount = documents;
    return l;
}

// The fixed time keeps whatever is derived from updatedAt the same from run to run.
inline models::LessonDocument offlineDocument(qint64 id, bool downloadable = true) {
    models::LessonDocument d;
    d.id = id;
    d.title = QStringLiteral("Document %1").arg(id);
    d.updatedAt = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    d.isDownloadable = downloadable;
    return d;
}

// `lesson` has no default, so each caller states whether the summary belongs to a lesson; nullopt
// leaves it tied to the unit alone.
inline models::SummaryListItem
offlineSummary(qint64 id, std::optional<qint64> lesson, bool hasPdf = false,
               bool downloadable = true, models::SummaryKind kind = models::SummaryKind::summary) {
    models::SummaryListItem s;
    s.id = id;
    s.unitId = 12;
    s.lessonId = lesson;
    s.hasPdf = hasPdf;
    s.isDownloadable = downloadable;
    s.kind = kind;
    s.title = QStringLiteral("Summary %1").arg(id);
    return s;
}

// File and solution are off by default; a test about fetching them has to switch them on. The exam
// is wrapped as an ExamEntry because the lists hold ExamListEntry values.
inline models::ExamListEntry offlinePaper(qint64 id, std::optional<qint64> stream = std::nullopt,
                                          bool downloadable = true, bool hasFile = false,
                                          bool hasSolution = false) {
    models::Exam e;
    e.id = id;
    e.streamId = stream;
    e.title = QStringLiteral("Paper %1").arg(id);
    e.isDownloadable = downloadable;
    e.hasFile = hasFile;
    e.hasSolution = hasSolution;
    return models::ExamListEntry(models::ExamEntry{e});
}

// Signed in as the given pupil until signOut().
class OfflineAuthNotifier : public providers::AuthNotifier {
public:
    explicit OfflineAuthNotifier(models::AppUser user)
        : m_user(std::move(user)) {}
    // Publishes the signed-out state directly, without a request. It lasts only as long as this
    // notifier: OfflineGraph::rebuild() makes a new one, which is signed in again.
    void signOut() { setData(providers::AuthSignedOut{}); }

protected:
    // Finishes without waiting and ignores the Ref, so the sign-in depends on no other provider.
    QCoro::Task<providers::AuthState> build(state::Ref&) override {
        co_return providers::AuthSignedIn{m_user};
    }

private:
    models::AppUser m_user;
};

// The container and the context hold pointers or references to base, api and frames, so those are
// declared first and are destroyed last.
struct OfflineGraph {
    auth::AuthFixture base;
    // Shared with each container that rebuild() makes, so answers, failures and counts carry over.
    // Compare counts before and after instead of expecting them to start at zero.
    std::shared_ptr<DelayedPhysicsApi> api = std::make_shared<DelayedPhysicsApi>();
    core::ManualPostFrameScheduler frames;
    std::unique_ptr<state::ProviderContainer> container;
    std::unique_ptr<ui::ScreenContext> context;

    // nullopt stands for a configuration that has not arrived. config and userId are read in
    // rebuild(); a change to either shows only after the next call of it.
    std::optional<models::AppConfigData> config;
    qint64 userId;

    explicit OfflineGraph(std::optional<models::AppConfigData> appConfig = models::AppConfigData{},
                          qint64 pupilId = 7)
        : config(std::move(appConfig))
        , userId(pupilId) {
        // Must come before rebuild(), since a provider of the new container might already send a
        // request, and later() needs the clock.
        api->clock = &base.clock;
        rebuild();
    }

    // A fresh graph over the same stores, folders and backend, as at the next start.
    void rebuild() {
        // The context refers to the container and goes first. The old container is gone before a
        // new one opens the same stores, so the two never share them.
        context.reset();
        container.reset();
        QList<state::Override> overrides{
            providers::localStoreProvider.overrideWithValue(base.store),
            providers::clockProvider.overrideWithValue(&base.clock),
            providers::physicsApiProvider.overrideWithValue(std::shared_ptr<data::PhysicsApi>(api)),
            providers::googleAuthGatewayProvider.overrideWithValue(
                std::shared_ptr<data::GoogleAuthGateway>(base.google)),
            providers::secureStoreProvider.overrideWithValue(base.secure),
            providers::appDirsProvider.overrideWithValue(
                std::make_shared<const core::AppDirs>(base.root.filePath(QStringLiteral("support")),
                                                      base.root.filePath(QStringLiteral("cache")))),
            providers::serviceBaseUrlProvider.overrideWithValue(QString()),
        };
        overrides << providers::appConfigProvider.overrideWithValue(config)
                  << providers::authProvider.overrideWith([id = userId] {
                         // A factory, not a finished value: each container needs a notifier of its
                         // own. The id is captured by value, so the factory does not depend on
                         // this object later.
                         return std::make_unique<OfflineAuthNotifier>(auth::pupil(id));
                     });
        container = std::make_unique<state::ProviderContainer>(overrides);
        context = std::make_unique<ui::ScreenContext>(*container, frames);
    }
    ~OfflineGraph() {
        context.reset();
        container.reset();
    }

    // Lets pending coroutine steps and due timers run.
    void settle() {
        // Events and timers feed each other: a handled event may start a timer, and a timer that
        // fires may post an event. Ten rounds follow such a chain without moving virtual time; a
        // longer chain needs another call.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            base.clock.flush();
        }
    }
    // Moves virtual time on in small steps, settling between them.
    void advance(core::Millis total, core::Millis step = core::Millis(50)) {
        // Small steps matter for requests made one after the other. With a latency of 100, the
        // first is answered at 100, and the second, asked then, at 200; a single jump to 2000
        // would ask the second only at 2000 and leave it open. The total is rounded up to whole
        // steps, so 120 moves the clock by 150. `step` must be above zero or the loop never ends.
        for (core::Millis t{0}; t < total; t += step) {
            base.clock.advance(step);
            settle();
        }
    }
};

} // namespace orva::test::offline
