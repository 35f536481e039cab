// The planner: merging the local journal with the library overview (1,000 local events, 100
// attempts, runs and lessons), and one change to a list of 500 tasks travelling to the summary
// the home screen shows and to the day the planner screen derives.
#include "features/planner/planner_screen.h"
#include "providers/core_providers.h"
#include "providers/planner/planner_calendar.h"
#include "providers/planner/planner_journal.h"
#include "providers/planner/planner_tasks_notifier.h"
#include "providers/session_providers.h"

#include "core/storage/local_store.h"
#include "core/time/manual_clock.h"
#include "models/user.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHash>

using namespace orva;
using namespace orva::providers;

namespace {

// A fixed moment for the clock, the events and the due times. As all of them are offsets from it,
// every run works on the same data whatever the real date is.
const QDateTime kBenchNow(QDate(2024, 3, 6), QTime(8, 30), Qt::UTC);

// Writes land at once: the figures are the planner's, not a disk's.
class InstantStore final : public core::LocalStore {
public:
    // An absent key gives nullopt, while a stored empty string comes back as a value, so callers
    // can tell the two apart.
    std::optional<QString> getString(const QString& key) const override {
        const auto it = m_text.constFind(key);
        return it == m_text.constEnd() ? std::nullopt : std::optional(*it);
    }
    // Booleans are not kept: `setBool` drops the value and every read answers as if it was never
    // set.
    std::optional<bool> getBool(const QString&) const override { return std::nullopt; }
    std::optional<qint64> getInt(const QString& key) const override {
        const auto it = m_ints.constFind(key);
        return it == m_ints.constEnd() ? std::nullopt : std::optional(*it);
    }
    // The body never suspends and a QCoro task starts at once, so the value is in the map before
    // the caller gets the task back. The parameters are taken by value because a coroutine may
    // outlive its caller's arguments.
    QCoro::Task<> setString(QString key, QString value) override {
        m_text.insert(key, value);
        co_return;
    }
    QCoro::Task<> setBool(QString, bool) override { co_return; }
    QCoro::Task<> setInt(QString key, qint64 value) override {
        m_ints.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override {
        m_text.remove(key);
        co_return;
    }
    QStringList keysWithPrefix(const QString&) const override { return {}; }

private:
    QHash<QString, QString> m_text;
    QHash<QString, qint64> m_ints;
};

// Makes events newest first, ten minutes apart, so 1,000 of them reach back almost seven days.
// Reference ids repeat every 50 events and slugs every 16, which gives the merge many events about
// the same thing.
QList<data::JournalEvent> localEvents(int count) {
    QList<data::JournalEvent> events;
    for (int i = 0; i < count; ++i) {
        data::JournalEvent e;
        e.id = QStringLiteral("e%1").arg(i);
        // Cycles through the enum values 0 to 8, so the type has to keep those nine.
        e.type = static_cast<data::JournalEventType>(i % 9);
        e.at = kBenchNow.addSecs(-i * 600);
        e.refId = i % 50;
        e.slug = QStringLiteral("lab-%1").arg(i % 16);
        // Every third event carries an attempt id equal to its index: 0, 3, 6 and so on up to 999.
        e.attemptId = i % 3 == 0 ? std::optional<qint64>(i) : std::nullopt;
        events << e;
    }
    return events;
}

// Makes `each` entries of three kinds, so 100 gives the 300 in the benchmark's name. The steps of
// 3000, 3100 and 3200 seconds spread them among the local events: lesson 1 falls between local
// events 5 and 6, at 3000 and 3600 seconds back.
models::LibraryData library(int each) {
    models::LibraryData data;
    for (int i = 0; i < each; ++i) {
        models::QuizAttemptSummary a;
        // Starting at 5000 keeps these ids clear of the local events' attempt ids, which stay
        // below 1,000.
        a.id = 5000 + i;
        a.source = i % 3 == 0 ? QStringLiteral("daily") : QStringLiteral("quiz");
        a.title = QStringLiteral("Quiz %1").arg(i);
        a.submittedAt = kBenchNow.addSecs(-i * 3000);
        data.recentAttempts << a;
        models::LabRunSummary r;
        r.id = i;
        r.slug = QStringLiteral("lab-%1").arg(i % 16);
        r.createdAt = kBenchNow.addSecs(-i * 3100);
        data.labRuns << r;
        models::ContinueLearning c;
        c.lessonId = i;
        c.title = QStringLiteral("Lesson %1").arg(i);
        c.lastOpenedAt = kBenchNow.addSecs(-i * 3200);
        data.continueLearning << c;
    }
    return data;
}

void BM_MergeJournal1000With300(benchmark::State& state) {
    const auto local = localEvents(1000);
    const auto data = library(100);
    for (auto _ : state)
        benchmark::DoNotOptimize(mergeJournal(local, &data));
}
BENCHMARK(BM_MergeJournal1000With300)->Unit(benchmark::kMicrosecond);

// Ticks one of 500 tasks off and on: the list is published, stored, and the summary and the
// screen's day are derived again.
void BM_PlannerChangeOf500(benchmark::State& state) {
    // The clock is declared before the container, which holds a pointer to it, so it is destroyed
    // after the container.
    core::ManualClock clock(kBenchNow);
    auto store = std::make_shared<InstantStore>();
    models::AppUser user;
    user.id = 7;
    state::ProviderContainer container(
        {currentUserProvider.overrideWithValue(std::optional(user)),
         clockProvider.overrideWithValue(static_cast<core::TimeSource*>(&clock)),
         localStoreProvider.overrideWithValue(std::shared_ptr<core::LocalStore>(store))},
        &clock);
    auto tasks = container.notifierHandle(plannerTasksProvider);
    QString first;
    for (int i = 0; i < 500; ++i) {
        // Due times step by two hours around now: tasks 0 to 99 are overdue, task 100 is due
        // exactly now and task 499 in 798 hours. The returned task is not awaited, so the list
        // must already hold the new entry when `add` returns.
        auto adding = tasks->add({.title = QStringLiteral("Task %1").arg(i),
                                  .dueAt = kBenchNow.addSecs((i - 100) * 7200),
                                  .reminder = ReminderLead::oneHour});
        // The id is taken while the list has a single entry, so `front` is surely the task just
        // added, however the list is ordered later.
        if (i == 0)
            first = tasks->state().front().id;
    }
    PlannerJournal journal;
    PlannerSummary summary;
    // Declared after `summary`, which the callback writes by reference, so the subscription goes
    // before its target does.
    auto listening =
        container.listen(plannerSummaryProvider, [&](const PlannerSummary& s) { summary = s; });
    bool done = false;
    for (auto _ : state) {
        // Flipping first makes each iteration a real change, never a repeat of the value already
        // set.
        done = !done;
        auto change = tasks->setDone(first, done);
        // Reads the state straight after `setDone` without awaiting it, so the day is derived from
        // what the notifier has published by then.
        const auto view =
            features::planner::plannerDayView(tasks->state(), journal, clock.now(), std::nullopt);
        benchmark::DoNotOptimize(view.open);
    }
    benchmark::DoNotOptimize(summary.upcoming);
}
BENCHMARK(BM_PlannerChangeOf500)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
