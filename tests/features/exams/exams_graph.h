/*
 * Builds a provider container on test doubles and a screen context on top of it, so that exam
 * widgets run without a server. A request reaches ExamsApi, which first awaits the inherited fake
 * and then passes through hold, where a test can delay or fail that one id. Tests prepare the
 * answers and gates before they open a widget, then call settle so that events and virtual time
 * move on. The models made by paper and seriesEntry have fixed titles and times, which makes their
 * labels and download keys predictable.
 */
#pragma once
// A signed-in graph for the exam screens: a backend whose exam records, files and solutions
// answer per exam (each can fail or be held back), over the saved-documents store of a
// temporary folder, with virtual time and a manual frame clock.

#include "../shell/study_graph.h"

#include "core/media/pdf_source.h"
#include "models/download.h"
#include "models/exam.h"
#include "providers/downloads_notifier.h"

#include <QHash>

namespace orva::test::exams {

struct ExamsApi : study::ProfileApi {
    // An id without a record answers with a default Exam, not with an error, so a test that
    // downloads a paper has to insert its record first.
    QHash<qint64, models::Exam> records;
    // Keyed "exam:<id>", "examFile:<id>" or "examSolutionFile:<id>".
    QHash<QString, core::ApiException> failing;
    // Keys are those of the failures, and "examSeries:<id>" works too. The promise is shared
    // between copies: a test releases a waiting call by setting the value on the copy it reads
    // back from this map. Removing the entry does not release a call that already waits.
    QHash<QString, core::SharedPromise<void>> held;

    // The fake's own result is dropped. The record is read after the wait, so one inserted while
    // the call is held is still returned.
    Task<Exam> exam(qint64 id) override {
        auto recorded = FakePhysicsApi::exam(id); // the fake's own failures apply
        co_await std::move(recorded);
        auto waiting = hold(QStringLiteral("exam:%1").arg(id));
        co_await std::move(waiting);
        co_return records.value(id);
    }
    Task<PdfSource> examFile(qint64 id) override {
        auto recorded = FakePhysicsApi::examFile(id);
        co_await std::move(recorded);
        auto waiting = hold(QStringLiteral("examFile:%1").arg(id));
        co_await std::move(waiting);
        co_return core::MemoryPdfSource{"%PDF-1.4 paper", QStringLiteral("paper-%1.pdf").arg(id)};
    }
    Task<PdfSource> examSolutionFile(qint64 id) override {
        auto recorded = FakePhysicsApi::examSolutionFile(id);
        co_await std::move(recorded);
        auto waiting = hold(QStringLiteral("examSolutionFile:%1").arg(id));
        co_await std::move(waiting);
        co_return core::MemoryPdfSource{"%PDF-1.4 solution",
                                        QStringLiteral("solution-%1.pdf").arg(id)};
    }
    // Unlike exam, this keeps the fake's answer and takes it before the wait; changing the answer
    // while the call is held does not affect that call.
    Task<ExamSeries> examSeries(qint64 id) override {
        auto recorded = FakePhysicsApi::examSeries(id);
        ExamSeries series = co_await std::move(recorded);
        auto waiting = hold(QStringLiteral("examSeries:%1").arg(id));
        co_await std::move(waiting);
        co_return series;
    }

private:
    // Waits while the call is held, then fails as set.
    Task<void> hold(QString key) {
        // The gate and the failure are both copied before the wait, because a test may change the
        // two maps while the coroutine is suspended. A failure set after the call began therefore
        // does not reach it. The key is a by-value parameter for the same reason: it must live as
        // long as the coroutine.
        const std::optional<core::SharedPromise<void>> gate =
            held.contains(key) ? std::optional(held.value(key)) : std::nullopt;
        std::optional<core::ApiException> failure;
        if (const auto it = failing.constFind(key); it != failing.constEnd())
            failure = *it;
        if (gate)
            co_await gate->future();
        // Thrown after the gate opens, so a call can be held first and fail later.
        if (failure)
            throw *failure;
    }
};

// The order of the members matters. The container is given the address of the clock in base, and
// the context refers to the container and the frames, so what is used comes first and is destroyed
// last.
struct ExamsGraph {
    auth::AuthFixture base;
    std::shared_ptr<ExamsApi> api = std::make_shared<ExamsApi>();
    std::shared_ptr<TestNotificationScheduler> scheduler =
        std::make_shared<TestNotificationScheduler>();
    core::ManualPostFrameScheduler frames;
    std::unique_ptr<state::ProviderContainer> container;
    std::unique_ptr<ui::ScreenContext> context;

    explicit ExamsGraph(models::AppUser user = study::studyPupil(3)) {
        // The same user goes to the backend and to the signed-in notifier, so a profile read from
        // either agrees at the start.
        api->user = user;
        container = std::make_unique<state::ProviderContainer>(QList<state::Override>{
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
            providers::appConfigProvider.overrideWithValue(
                std::optional<models::AppConfigData>(models::AppConfigData{})),
            providers::authProvider.overrideWith(
                [user] { return std::make_unique<study::SignedInAuthNotifier>(user); }),
            providers::notificationSchedulerProvider.overrideWithValue(
                std::shared_ptr<providers::NotificationScheduler>(scheduler)),
        });
        context = std::make_unique<ui::ScreenContext>(*container, frames);
    }
    // Events and virtual time take turns because a timer that fires can queue new events, and
    // those can start new timers. Ten rounds bound the loop; work that waits on a held promise
    // simply stays pending.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            base.clock.flush();
        }
    }
    // The added bracket ends the name, so counting "exam" does not take in "examFile(" or
    // "exams(".
    int calls(const QString& op) const {
        return static_cast<int>(api->calls.filter(op + QLatin1Char('(')).size());
    }
    // The keys of the saved documents, newest first.
    QStringList savedKeys() const {
        QStringList out;
        // While the documents are loading, or after they failed without a value, the list is empty
        // as well.
        const auto downloads = container->read(providers::downloadsProvider);
        if (const auto* s = downloads.valueOrNull())
            for (const auto& f : s->files)
                out << f.key;
        return out;
    }
};

// The update time is in seconds and ends up in the download key: id 1 with the default 100 gives
// "exam-1-100". A different value makes another version of the same paper.
inline models::Exam paper(qint64 id, models::ExamType type = models::ExamType::test,
                          bool solution = false, qint64 updated = 100) {
    models::Exam e;
    e.id = id;
    e.title = QStringLiteral("Paper %1").arg(id);
    e.type = type;
    e.hasSolution = solution;
    e.updatedAt = QDateTime::fromSecsSinceEpoch(updated, Qt::UTC);
    return e;
}

// The description stays optional because null and empty text lead to different subtitles on the
// folder card.
inline models::ExamSeriesEntry seriesEntry(qint64 id, std::optional<QString> description,
                                           qint64 count = 2) {
    models::ExamSeriesEntry s;
    s.id = id;
    s.title = QStringLiteral("Series %1").arg(id);
    s.description = std::move(description);
    s.examsCount = count;
    return s;
}

} // namespace orva::test::exams
