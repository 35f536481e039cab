/*
 * Works in two rounds over one shared PrefetchRun. The first reads the unit, whose school year the
 * experiments list needs, then fills the lists through the pool. buildTasks turns those lists into
 * item tasks and into removals of old copies, and the removals are awaited before the second round
 * runs the item tasks. Service reads go through get, which checks for cancellation, turns expected
 * refusals into none and counts the step. Lesson documents wait for their lesson's detail through
 * a LessonSlot promise, so a detail task has to stand ahead of its document tasks in the list.
 */
#include "features/unit/offline/unit_prefetch.h"

#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "data/physics_api.h"

#include <QList>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace orva::features::unit {

namespace {

using models::DownloadKind;
using models::OfflineItemKind;
using LessonSlot = core::SharedPromise<std::optional<models::LessonDetail>>;
using PrefetchTask = std::function<QCoro::Task<void>()>;

// One run's counters, lists and tasks; the local functions of a run are its members.
struct PrefetchRun {
    UnitPrefetch config;
    std::function<bool()> stale;
    std::function<void(int, int)> progress;

    int done = 0;
    int total = 9;
    QList<models::LessonListItem> lessons;
    QList<models::SummaryListItem> summaries;
    QList<models::ExerciseListItem> exercises;
    QList<models::QuizListItem> quizzes;
    QList<models::Exam> unitPapers, prepPapers, seriesPapers;
    QList<models::ExperimentSummary> experiments;
    QList<PrefetchTask> tasks;
    // Removals of old copies, gathered by buildTasks and awaited by run; they are not counted as
    // steps.
    std::vector<QCoro::Task<void>> forgets;

    data::PhysicsApi& api() const { return *config.api; }

    void step() {
        ++done;
        progress(done, total);
    }

    // The exception is not an ApiException, so get cannot take it for an expected refusal, and a
    // pool that meets it stops handing out tasks.
    void checkStale() const {
        if (stale())
            throw UnitPrefetchCancelled();
    }

    // The fetched value, or none for an expected refusal (not found, not downloadable) unless
    // it must succeed. A counted fetch counts its step whatever the outcome.
    template <class T>
    QCoro::Task<std::optional<T>> get(std::function<QCoro::Task<T>()> fetch, bool counted = true,
                                      bool mustSucceed = false) {
        // Checked before the try block, so a run already cancelled neither starts the fetch nor
        // counts a step for it.
        checkStale();
        std::optional<T> value;
        std::exception_ptr failure;
        try {
            value = co_await fetch();
        } catch (const core::ApiException& e) {
            const bool expected = e.code() == core::ApiErrorCode::notFound ||
                                  e.code() == core::ApiErrorCode::notDownloadable;
            if (mustSucceed || !expected)
                failure = std::current_exception();
        } catch (...) {
            failure = std::current_exception();
        }
        // The failure is held back until here so that progress is reported before the exception
        // leaves. A notFound answer counts a step and returns none; another error code counts a
        // step and then throws.
        if (counted)
            step();
        if (failure)
            std::rethrow_exception(failure);
        co_return value;
    }

    QCoro::Task<bool> saveFrom(DownloadKind kind, qint64 id, std::optional<QDateTime> updatedAt,
                               QString title,
                               std::function<QCoro::Task<core::PdfSource>()> source) {
        core::PdfSource pdf = co_await source();
        // Checked again because the run may have been cancelled while the source was being read;
        // without this a document would still be saved for a run nobody wants.
        checkStale();
        models::DownloadRequest request;
        request.key = models::DownloadRequest::keyFor(kind, id, updatedAt);
        request.kind = kind;
        request.title = title;
        request.source = std::move(pdf);
        co_await config.saveDocument(std::move(request));
        co_return true;
    }

    // Reading and saving go through a single get, so one document counts one step for both. A
    // notFound from the source skips the saving and does not fail the run.
    QCoro::Task<void> keep(DownloadKind kind, qint64 id, std::optional<QDateTime> updatedAt,
                           QString title, std::function<QCoro::Task<core::PdfSource>()> source,
                           bool counted = true) {
        // Named: GCC 12 destroys a closure made inside a co_await expression twice.
        std::function<QCoro::Task<bool>()> save = [this, kind, id, updatedAt, title, source] {
            return saveFrom(kind, id, updatedAt, title, source);
        };
        co_await get<bool>(std::move(save), counted);
    }

    // Starts the removals without awaiting them, since the callers are plain functions. QCoro
    // tasks begin running when they are called, so the work may be under way before run awaits it.
    // A summary with two document kinds adds three entries: one forgetOffline and two dropDocument
    // calls.
    void forget(OfflineItemKind kind, qint64 id, QList<DownloadKind> copies = {},
                std::optional<qint64> lessonId = std::nullopt) {
        forgets.push_back(api().forgetOffline(kind, id, lessonId));
        for (DownloadKind copy : copies)
            forgets.push_back(config.dropDocument(copy, id));
    }

    // Rows holding something other than an ExamEntry are skipped, and a refused list gives no
    // papers.
    static QList<models::Exam> papersOf(const std::optional<QList<models::ExamListEntry>>& rows) {
        QList<models::Exam> papers;
        if (!rows)
            return papers;
        for (const models::ExamListEntry& row : *rows)
            if (const auto* entry = std::get_if<models::ExamEntry>(&row))
                papers << entry->exam;
        return papers;
    }

    QCoro::Task<void> keepDocument(models::LessonDocument document, bool counted = true) {
        if (document.isDownloadable) {
            const qint64 id = document.id;
            auto* self = this;
            std::function<QCoro::Task<core::PdfSource>()> source = [self, id] {
                return self->api().lessonDocument(id);
            };
            co_await keep(DownloadKind::lessonDocument, id, document.updatedAt, document.title,
                          std::move(source), counted);
            co_return;
        }
        // A document that may not be downloaded loses its saved copy. Removal does not pass
        // through get, so its step is counted by hand below.
        co_await config.dropDocument(DownloadKind::lessonDocument, document.id);
        if (counted)
            step();
    }

    // --- the tasks -------------------------------------------------------------------------

    template <class T>
    QCoro::Task<void> fill(QList<T>* into, std::function<QCoro::Task<QList<T>>()> fetch) {
        // A refused list stays empty, so the task builders simply find nothing to do for it.
        if (auto value = co_await get<QList<T>>(std::move(fetch)))
            *into = std::move(*value);
    }

    QCoro::Task<void> fillPapers(QList<models::Exam>* into,
                                 std::function<QCoro::Task<QList<models::ExamListEntry>>()> fetch) {
        *into = papersOf(co_await get<QList<models::ExamListEntry>>(std::move(fetch)));
    }

    QCoro::Task<void> fillExperiments(qint64 schoolYearId) {
        auto* self = this;
        std::function<QCoro::Task<QList<models::ExperimentSummary>>()> fetch =
            [self, schoolYearId] { return self->api().experiments(schoolYearId); };
        const auto all = co_await get<QList<models::ExperimentSummary>>(std::move(fetch));
        if (!all)
            co_return;
        // The service answers for the whole school year; only experiments belonging to or linked
        // to this unit are kept.
        for (const models::ExperimentSummary& e : *all)
            if (e.unitId == config.unitId || e.isLinkedTo(config.unitId))
                experiments << e;
    }

    QCoro::Task<void> lessonDetail(qint64 id, LessonSlot slot) {
        std::optional<models::LessonDetail> detail;
        std::exception_ptr failure;
        try {
            auto* self = this;
            std::function<QCoro::Task<models::LessonDetail>()> fetch = [self, id] {
                return self->api().lesson(id);
            };
            detail = co_await get<models::LessonDetail>(std::move(fetch));
        } catch (...) {
            failure = std::current_exception();
        }
        // The slot is filled on failure too, and before the rethrow: document tasks already
        // waiting on it in other workers would otherwise never resume, and the pool could not
        // finish.
        slot.setValue(failure ? std::nullopt : detail);
        if (failure)
            std::rethrow_exception(failure);
    }

    // Used when the number of documents was not known in advance. The task was counted once in the
    // total, so the documents are kept uncounted and a single step follows them all.
    QCoro::Task<void> allDocuments(LessonSlot slot) {
        const std::optional<models::LessonDetail> detail = co_await slot.future();
        if (detail)
            for (const models::LessonDocument& document : detail->documents)
                co_await keepDocument(document, false);
        step();
    }

    // The list promised a number of documents, but the detail may hold fewer. With 3 promised and
    // 2 present, index 2 keeps nothing and still counts its step, so done can reach total.
    QCoro::Task<void> documentAt(LessonSlot slot, int index) {
        const std::optional<models::LessonDetail> detail = co_await slot.future();
        if (detail && detail->documents.size() > index)
            co_await keepDocument(detail->documents.at(index));
        else
            step();
    }

    // A counted fetch whose value only the response cache keeps.
    template <class T> PrefetchTask fetchTask(std::function<QCoro::Task<T>()> fetch) {
        // The closure only calls discard, which is the coroutine and takes its own copy of fetch.
        // The fetch therefore lives in the coroutine's frame and does not depend on this closure
        // surviving the first suspension.
        return
            [this, fetch = std::move(fetch)]() -> QCoro::Task<void> { return discard<T>(fetch); };
    }
    template <class T> QCoro::Task<void> discard(std::function<QCoro::Task<T>()> fetch) {
        co_await get<T>(std::move(fetch));
    }

    // Wraps keep with its default counting, so the task is worth exactly one step of the total.
    PrefetchTask keepTask(DownloadKind kind, qint64 id, std::optional<QDateTime> updatedAt,
                          QString title, std::function<QCoro::Task<core::PdfSource>()> source) {
        return [this, kind, id, updatedAt, title, source] {
            return keep(kind, id, updatedAt, title, source);
        };
    }

    // --- the pool --------------------------------------------------------------------------

    struct PoolShare {
        QList<PrefetchTask> tasks;
        qsizetype next = 0;
        std::exception_ptr error;
    };

    static QCoro::Task<void> poolWorker(std::shared_ptr<PoolShare> share) {
        // There is no await between testing next and raising it, so two workers on the one thread
        // cannot take the same task. Once an error is stored, workers finish what they hold and
        // take nothing more.
        while (!share->error && share->next < share->tasks.size()) {
            // Copied out of the list so that the closure stays alive for as long as its coroutine
            // is awaited.
            const PrefetchTask task = share->tasks.at(share->next++);
            try {
                co_await task();
            } catch (...) {
                // Only the first failure is kept; later ones, often consequences of the same
                // cause, are dropped.
                if (!share->error)
                    share->error = std::current_exception();
            }
        }
    }

    QCoro::Task<void> pool(QList<PrefetchTask> list) {
        auto share = std::make_shared<PoolShare>();
        share->tasks = std::move(list);
        // Eight tasks at concurrency 3 start 3 workers, two tasks start 2, and an empty list
        // starts none. A concurrency of 0 or less still gives one worker, so the tasks do run.
        const qsizetype count =
            std::min<qsizetype>(share->tasks.size(), std::max(1, config.concurrency));
        std::vector<QCoro::Task<void>> workers;
        for (qsizetype i = 0; i < count; ++i)
            workers.push_back(poolWorker(share));
        // Each worker is awaited before the error is rethrown, so no task of this pool is still
        // using the run when the exception leaves.
        for (auto& worker : workers)
            co_await worker;
        if (share->error)
            std::rethrow_exception(share->error);
    }

    // --- the run ---------------------------------------------------------------------------

    void buildTasks();
    void lessonTasks();
    void summaryTasks();
    void listTasks();
    void paperTasks();
    QCoro::Task<int> run();
};

void PrefetchRun::buildTasks() {
    lessonTasks();
    summaryTasks();
    listTasks();
    paperTasks();
}

void PrefetchRun::lessonTasks() {
    auto* self = this;
    // Lessons known from the unit's lists to have a summary or exercises, so that no request is
    // spent on the others. Mind maps and summaries that may not be downloaded do not count.
    QSet<qint64> withSummary, withExercises;
    for (const models::SummaryListItem& s : summaries)
        if (s.lessonId && s.kind != models::SummaryKind::mindmap && s.isDownloadable)
            withSummary.insert(*s.lessonId);
    for (const models::ExerciseListItem& e : exercises)
        if (e.lessonId)
            withExercises.insert(*e.lessonId);

    for (const models::LessonListItem& lesson : lessons) {
        const qint64 id = lesson.id;
        // One promise per lesson: the detail task fills it and the document tasks await it. The
        // detail task is added first, so a worker has taken it before any document task waits,
        // even with a single worker.
        LessonSlot slot;
        if (!lesson.isDownloadable)
            forget(OfflineItemKind::lesson, id);
        // An unknown count reads as -1 and still fetches the detail. Only a lesson that is not
        // downloadable and has a known count of 0 goes without, and its slot is settled at once.
        if (lesson.isDownloadable || lesson.documentsCount.value_or(-1) != 0)
            tasks << [self, id, slot] { return self->lessonDetail(id, slot); };
        else
            slot.setValue(std::nullopt);
        if (lesson.isDownloadable && lesson.hasPage.value_or(false))
            tasks << fetchTask<QString>([self, id] { return self->api().lessonHtml(id); });
        if (withSummary.contains(id))
            tasks << fetchTask<models::SummaryDetail>(
                [self, id] { return self->api().lessonSummary(id); });
        if (withExercises.contains(id))
            tasks << fetchTask<QList<models::ExerciseListItem>>(
                [self, id] { return self->api().lessonExercises(id); });
        // The total has to be known before the tasks run. A known count of 2 gives two tasks that
        // can run side by side; an unknown count gives one task that handles whatever the detail
        // lists.
        if (!lesson.documentsCount) {
            tasks << [self, slot] { return self->allDocuments(slot); };
        } else {
            for (int k = 0; k < *lesson.documentsCount; ++k)
                tasks << [self, slot, k] { return self->documentAt(slot, k); };
        }
    }
}

void PrefetchRun::summaryTasks() {
    auto* self = this;
    for (const models::SummaryListItem& s : summaries) {
        const qint64 id = s.id;
        if (!s.isDownloadable) {
            // Both document kinds are dropped along with the cached answers, since either may have
            // been saved earlier.
            forget(OfflineItemKind::summary, id,
                   {DownloadKind::summary, DownloadKind::summaryGenerated}, s.lessonId);
            continue;
        }
        tasks << fetchTask<models::SummaryDetail>([self, id] { return self->api().summary(id); });
        // A summary without a PDF is one task, one with a PDF is two.
        if (s.hasPdf)
            tasks << keepTask(DownloadKind::summary, id, s.updatedAt, s.title,
                              [self, id] { return self->api().summaryPdf(id); });
    }
}

// Exercises, quizzes and experiments: one fetch each.
void PrefetchRun::listTasks() {
    auto* self = this;
    for (const models::ExerciseListItem& e : exercises) {
        const qint64 id = e.id;
        if (e.isDownloadable)
            tasks << fetchTask<models::ExerciseDetail>(
                [self, id] { return self->api().exercise(id); });
        else
            forget(OfflineItemKind::exercise, id);
    }
    for (const models::QuizListItem& q : quizzes) {
        const qint64 id = q.id;
        if (q.isDownloadable)
            tasks << fetchTask<models::Quiz>([self, id] { return self->api().quiz(id); });
        else
            forget(OfflineItemKind::quiz, id);
    }
    // Experiments are read by slug and carry no downloadable test here, so nothing is forgotten
    // for them.
    for (const models::ExperimentSummary& e : experiments) {
        const QString slug = e.slug;
        tasks << fetchTask<models::ExperimentDetail>(
            [self, slug] { return self->api().experiment(slug); });
    }
}

// A paper listed twice (preparation, series, unit) is fetched once.
void PrefetchRun::paperTasks() {
    auto* self = this;
    QSet<qint64> taken;
    // The order decides which entry is used when a paper appears in several lists: preparation
    // first, then series, then the unit's own papers.
    for (const QList<models::Exam>* papers : {&prepPapers, &seriesPapers, &unitPapers}) {
        for (const models::Exam& paper : *papers) {
            // Left out only when both sides name a stream and the two differ. Such a paper is
            // neither fetched nor forgotten.
            if (paper.streamId && config.streamId && *paper.streamId != *config.streamId)
                continue;
            if (taken.contains(paper.id))
                continue;
            taken.insert(paper.id);
            const qint64 id = paper.id;
            if (!paper.isDownloadable) {
                forget(OfflineItemKind::exam, id, {DownloadKind::exam, DownloadKind::examSolution});
                continue;
            }
            // One to three tasks per paper: the detail, then the file and the solution where they
            // exist.
            tasks << fetchTask<models::Exam>([self, id] { return self->api().exam(id); });
            if (paper.hasFile)
                tasks << keepTask(DownloadKind::exam, id, paper.updatedAt, paper.title,
                                  [self, id] { return self->api().examFile(id); });
            if (paper.hasSolution)
                tasks << keepTask(DownloadKind::examSolution, id, paper.updatedAt, paper.title,
                                  [self, id] { return self->api().examSolutionFile(id); });
        }
    }
}

QCoro::Task<int> PrefetchRun::run() {
    auto* self = this;
    const qint64 unitId = config.unitId;
    done = 0;
    total = 9;
    progress(done, total);
    std::function<QCoro::Task<models::UnitDetail>()> fetchUnit = [self, unitId] {
        return self->api().unit(unitId);
    };
    // The unit must succeed: here even notFound ends the run, since there is nothing to prepare
    // without it.
    const auto unit = co_await get<models::UnitDetail>(std::move(fetchUnit), true, true);

    // The closure keeps only the pointer to the type, which is sound for the string literals
    // passed below; a temporary buffer would be gone by the time the task runs.
    const auto examsOf = [self, unitId](const char* type) {
        return [self, unitId, type] {
            data::ExamsFilter filter;
            filter.type = QString::fromLatin1(type);
            filter.unitId = unitId;
            return self->api().exams(filter);
        };
    };
    const qint64 yearId = unit ? unit->schoolYearId : 0;
    QList<PrefetchTask> lists;
    lists << [self, unitId] {
        return self->fill<models::LessonListItem>(
            &self->lessons, [self, unitId] { return self->api().unitLessons(unitId); });
    };
    lists << [self, unitId] {
        return self->fill<models::SummaryListItem>(
            &self->summaries, [self, unitId] { return self->api().unitSummaries(unitId); });
    };
    lists << [self, unitId] {
        return self->fill<models::ExerciseListItem>(
            &self->exercises, [self, unitId] { return self->api().unitExercises(unitId); });
    };
    lists << [self, unitId] {
        return self->fill<models::QuizListItem>(
            &self->quizzes, [self, unitId] { return self->api().unitQuizzes(unitId); });
    };
    lists << [self, unitId] {
        return self->fillPapers(&self->unitPapers,
                                [self, unitId] { return self->api().unitExams(unitId); });
    };
    lists << [self, examsOf] { return self->fillPapers(&self->prepPapers, examsOf("prep")); };
    lists << [self, examsOf] {
        return self->fillPapers(&self->seriesPapers, examsOf("exercise_series"));
    };
    lists << [self, yearId] { return self->fillExperiments(yearId); };
    // The lists must be complete before buildTasks reads them, as lesson tasks also look at
    // summaries and exercises.
    co_await pool(std::move(lists));

    buildTasks();

    // Every removal is awaited even after one fails, so none is left running on its own. The first
    // failure is then thrown, before any item task starts.
    std::exception_ptr forgetFailure;
    for (auto& forgetting : forgets) {
        try {
            co_await forgetting;
        } catch (...) {
            if (!forgetFailure)
                forgetFailure = std::current_exception();
        }
    }
    forgets.clear();
    if (forgetFailure)
        std::rethrow_exception(forgetFailure);

    // With 6 item tasks the total becomes 15, while done already stands at 9 from the unit and its
    // lists. The sum is taken before the task list is emptied below.
    total = static_cast<int>(tasks.size()) + 9;
    progress(done, total);
    auto batch = std::exchange(tasks, {});
    co_await pool(std::move(batch));
    co_return total;
}

} // namespace

QCoro::Task<int> UnitPrefetch::run(std::function<bool()> stale,
                                   std::function<void(int, int)> progress) const {
    // This frame owns the run until it ends, which keeps valid the plain pointers its tasks hold.
    // The settings are copied before the first suspension, so the UnitPrefetch itself is not read
    // afterwards.
    auto state = std::make_shared<PrefetchRun>();
    state->config = *this;
    state->stale = std::move(stale);
    state->progress = std::move(progress);
    co_return co_await state->run();
}

} // namespace orva::features::unit
