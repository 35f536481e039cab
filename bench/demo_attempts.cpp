// The demo backend's quiz engine over the shipped content (assets/demo/ of the source tree)
// with many stored attempts: one submission (graded, checked against the last minute's
// attempts, appended, statistics updated), the reviews hub, and a page of the attempt history.
// Calls run through the whole pipeline on virtual time, so the fixed latency costs nothing.
#include "core/json/json_coercion.h"
#include "core/storage/asset_bundle.h"
#include "core/storage/prefs_local_store.h"
#include "core/time/manual_clock.h"
#include "data/demo/demo_frame.h"
#include "data/demo/demo_physics_api.h"
#include "data/demo/demo_seed.h"
#include "models/model_json.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <stdexcept>

using namespace orva;

namespace {

// Drives three benchmarks over one signed-in pupil's stored attempts. Construction logs in,
// chooses the first school year and picks that year's quiz with the most questions. attemptsLike()
// then submits a real paper, clones the record it left in the store, and storeAttempts() writes
// the clones back under the same key. Every API call goes through settle(), which moves the shared
// manual clock so that the call can finish.
struct AttemptsBackend {
    core::ManualClock clock{QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC)};
    core::PrefsLocalStore store;
    // Declared after the clock and the store because it is given pointers to both: members are
    // destroyed in reverse order, so the API goes first.
    std::unique_ptr<data::DemoPhysicsApi> api;
    qint64 userId = 0;
    // Points at an element of the seed's quiz list. paper() and attemptsLike() dereference it, so
    // the first year must contain at least one quiz.
    const data::SeedQuiz* quiz = nullptr;

    AttemptsBackend() {
        data::DemoPhysicsApiDependencies deps;
        deps.appVersion = QStringLiteral("1.0.3");
        deps.bundle = std::make_shared<const core::AssetBundle>(QStringLiteral(ORVA_SOURCE_DIR));
        deps.clock = &clock;
        deps.localeCode = [] { return QStringLiteral("ar"); };
        deps.localStore = &store;
        deps.accounts.passwords.iterations = 1000;
        api = std::make_unique<data::DemoPhysicsApi>(std::move(deps));
        userId = settle(api->login(QStringLiteral("pupil@example.com"), "secret12")).user.id;
        const data::DemoSeed& seed = api->frame().seed();
        const data::SeedYear& year = seed.years().first();
        models::UpdateMeRequest request;
        request.schoolYearId = year.id;
        if (!year.streams.isEmpty())
            request.streamId = year.streams.first().id;
        settle(api->updateMe(request));
        // The strict comparison keeps the earlier quiz on a tie: sizes 5, 8, 8 select the second.
        for (const data::SeedQuiz& q : seed.quizzes())
            if (q.schoolYearId == year.id && (!quiz || q.questions.size() > quiz->questions.size()))
                quiz = &q;
    }

    // The wrapper coroutine starts at once and runs until the call waits on the clock; the advance
    // then resumes it, and the result or exception is handed to the caller.
    template <class T> T settle(QCoro::Task<T> task) {
        std::optional<T> value;
        std::exception_ptr error;
        // The task and both outputs are parameters, not captures: parameters live in the coroutine
        // frame, while this temporary lambda is gone after the statement.
        auto run = [](QCoro::Task<T> t, std::optional<T>& out,
                      std::exception_ptr& failed) -> QCoro::Task<> {
            try {
                out = co_await std::move(t);
            } catch (...) {
                failed = std::current_exception();
            }
        }(std::move(task), value, error);
        clock.advance(data::DemoFrame::latency);
        if (error)
            std::rethrow_exception(error);
        // Reached with no value when a call needs more than the single latency step above.
        if (!value)
            throw std::logic_error("the call did not finish");
        return std::move(*value);
    }

    // A paper that answers the choice and true/false questions with their first option.
    models::QuizSubmission paper() const {
        models::QuizSubmission submission;
        submission.durationSeconds = 120;
        for (const data::SeedQuestion& question : quiz->questions) {
            models::SubmittedAnswer answer;
            answer.questionId = question.id;
            if (question.type == u"true_false")
                answer.answer = models::BoolAnswer{true};
            // The guard stops at the first option and also skips true/false questions, which
            // already have an answer.
            for (const Json& item : core::asMapList(core::field(question.payload, "items")))
                if (!answer.answer && core::asString(core::field(item, "role")) == u"option")
                    answer.answer = models::ChoiceAnswer{
                        {core::asString(core::field(item, "key")).value_or(QString())}};
            // Appended even when no option was found, so the paper has one entry per question, in
            // quiz order.
            submission.answers.append(answer);
        }
        return submission;
    }

    QString attemptsKey() const {
        return data::DemoStore::userKey(QStringLiteral("attempts"), userId);
    }

    // `count` stored attempts like the one a submission of the quiz stores, all older than the
    // minute in which a repeat is recognised.
    Json attemptsLike(qsizetype count) {
        settle(api->submitQuiz(quiz->id, paper()));
        // The submission just above guarantees a record to copy, in the form the backend itself
        // writes.
        const Json sample = core::asMapList(*store.getJson(attemptsKey())).last();
        Json list = Json::array();
        for (qsizetype i = 0; i < count; ++i) {
            Json record = sample;
            record["id"] = i + 1;
            // Record 0 is one hour old and each further one a minute older; record 4999 is 303540
            // seconds old, about three and a half days.
            record["submitted_at"] =
                core::toStdString(models::isoUtc(clock.now().addSecs(-3600 - i * 60)));
            list.push_back(std::move(record));
        }
        return list;
    }

    void storeAttempts(const Json& list) { (void)store.setJson(attemptsKey(), list); }
};

// One submission with N attempts already stored; the list is put back before each one.
void BM_SubmitQuizWithStoredAttempts(benchmark::State& state) {
    AttemptsBackend backend;
    const Json stored = backend.attemptsLike(state.range(0));
    const models::QuizSubmission paper = backend.paper();
    for (auto _ : state) {
        state.PauseTiming();
        backend.storeAttempts(stored);
        // The same paper is submitted in each iteration, so time moves past the one-minute repeat
        // window, untimed like the restore.
        backend.clock.advance(std::chrono::seconds(61));
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            backend.settle(backend.api->submitQuiz(backend.quiz->id, paper)).id);
    }
    // Measures the list without the new submission; with no attempts it is just "[]", 2 bytes.
    state.counters["stored_kb"] = double(stored.dump().size()) / 1024;
    state.counters["questions"] = double(backend.quiz->questions.size());
}
BENCHMARK(BM_SubmitQuizWithStoredAttempts)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

void BM_ReviewsHubWith5000Attempts(benchmark::State& state) {
    AttemptsBackend backend;
    // The argument is evaluated first, so the sample submission made inside it is overwritten and
    // exactly 5000 attempts remain.
    backend.storeAttempts(backend.attemptsLike(5000));
    for (auto _ : state)
        benchmark::DoNotOptimize(backend.settle(backend.api->reviews()).mistakesCount);
}
BENCHMARK(BM_ReviewsHubWith5000Attempts)->Unit(benchmark::kMillisecond);

void BM_AttemptHistoryPageWith5000Attempts(benchmark::State& state) {
    AttemptsBackend backend;
    backend.storeAttempts(backend.attemptsLike(5000));
    for (auto _ : state)
        benchmark::DoNotOptimize(backend.settle(backend.api->quizAttempts(2)).items.size());
}
BENCHMARK(BM_AttemptHistoryPageWith5000Attempts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
