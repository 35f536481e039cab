/*
 * Drives an HttpPhysicsApi through a real ApiClient against a scripted HTTP server and checks the
 * requests sent, the copies cached and the writes queued in the Outbox. Server, client timers and
 * cache share one manual clock, so answer delays, retry pauses and time-outs pass when a test
 * advances it. A test scripts answers by method and path, then either runs a call to its end with
 * value() or failure(), or starts it with launch() and acts while it is in flight. The current
 * subject lives outside the fixture, which sets it on construction and clears it on destruction.
 */
#include "core/network/api_client.h"
#include "core/network/current_subject.h"
#include "core/run_task.h"
#include "core/storage/app_dirs.h"
#include "core/storage/json_cache.h"
#include "core/storage/offline_vault.h"
#include "core/storage/prefs_local_store.h"
#include "core/storage/secure_key_value.h"
#include "core/storage/secure_store.h"
#include "core/time/manual_clock.h"
#include "data/http_physics_api.h"
#include "support/http_test_server.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace orva;
using namespace orva::core;
using namespace orva::data;
using orva::test::HttpTestServer;
using orva::test::launch;
using orva::test::Launched;
using orva::test::processUntil;
using orva::test::runTask;
using namespace std::chrono_literals;

namespace {

using Answer = HttpTestServer::Answer;

// The connection closes without a reply, which the client reports as a network error. This is how
// the tests play being offline.
Answer drop() {
    Answer answer;
    answer.dropConnection = true;
    return answer;
}

// The delay runs on the manual clock: an answer delayed by 1s goes out once the test has advanced
// the clock that far, however long the test really takes.
Answer delayed(Answer answer, Millis by) {
    answer.delay = by;
    return answer;
}

// The client's base URL already holds this prefix, so paths in the outbox and keys in the cache go
// without it, while paths recorded by the server include it.
QString api(const QString& path) {
    return QStringLiteral("/api/v1") + path;
}

// Member order matters. Later members hold references or pointers to earlier ones, and destruction
// runs in reverse, so the backend goes before the client, cache and outbox it points to.
class HttpPhysicsApiTest : public ::testing::Test {
protected:
    ManualClock clock;
    HttpTestServer server{clock};
    MemorySecureKeyValue secrets;
    SecureStore secure{secrets, nullptr};
    QTemporaryDir root;
    AppDirs dirs{root.path(), root.filePath(QStringLiteral("cache"))};
    OfflineVault vault;
    FileJsonCache cache{dirs, vault, clock};
    PrefsLocalStore prefs;
    Outbox outbox{prefs};
    std::unique_ptr<ApiClient> client;
    QList<bool> networkReports;
    QList<std::optional<QString>> maintenance;
    // Read through the userId callback at the time of each call, so assigning it in the middle of
    // a test plays a pupil switch.
    std::optional<qint64> pupil = 5;
    std::unique_ptr<PhysicsApi> backend;

    HttpPhysicsApiTest() {
        // Adds subject_id=1 to requests and cache keys until a test changes or clears it.
        setCurrentSubjectId(1);
        client = ApiClient::create(
            server.url(QStringLiteral("/api/v1")).toString(),
            {.appVersion = QStringLiteral("1.0.3"), .secureStore = &secure, .timers = &clock});
        // Keeps a proxy set up for the application or the machine from standing between the client
        // and the test server.
        client->transport().network().setProxy(QNetworkProxy::NoProxy);
        backend = std::make_unique<HttpPhysicsApi>(HttpPhysicsApi::Dependencies{
            .client = client.get(),
            .cache = &cache,
            .outbox = &outbox,
            .readToken = [this] { return secure.readToken(); },
            .onNetwork = [this](bool online) { networkReports.append(online); },
            .onMaintenance = [this](std::optional<QString> m) { maintenance.append(m); },
            .deviceId = []() -> QCoro::Task<std::optional<QString>> {
                co_return QStringLiteral("uuid:device");
            },
            .clock = &clock,
            .userId = [this] { return pupil; }});
    }
    ~HttpPhysicsApiTest() override { setCurrentSubjectId(std::nullopt); }

    // Runs the task to its end, stepping virtual time over the client's retry pauses.
    template <class T> std::shared_ptr<Launched<T>> finish(QCoro::Task<T> task) {
        auto outcome = launch(std::move(task));
        // Tells a retry pause from a request time-out by its distance: a timer due within 600 ms
        // is stepped over, while one 20 s away is left alone, so that real socket traffic gets
        // time to arrive before the request is given up.
        const auto pausing = [&] {
            const auto due = clock.nextDue();
            return due && clock.now().msecsTo(*due) <= 600;
        };
        // Each round waits for the result or a near timer, then advances exactly to that timer, so
        // no later timer fires early.
        while (!outcome->done) {
            EXPECT_TRUE(processUntil([&] { return outcome->done || pausing(); }));
            if (!outcome->done)
                clock.advance(Millis(clock.now().msecsTo(*clock.nextDue())));
        }
        return outcome;
    }
    template <class T> T value(QCoro::Task<T> task) {
        auto outcome = finish(std::move(task));
        // Rethrown so that an unexpected failure ends the test with its own message. For a void
        // task, getting past this line is the whole result.
        if (outcome->error)
            std::rethrow_exception(outcome->error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*outcome->value);
    }
    template <class T> ApiException failure(QCoro::Task<T> task) {
        auto outcome = finish(std::move(task));
        const auto e = outcome->template errorAs<ApiException>();
        // A task that succeeded has no ApiException either, so it also ends up here and cannot
        // pass as the expected failure.
        if (!e)
            throw std::logic_error("no ApiException");
        return *e;
    }
    // Needs at least one received request. Any request counts, including a resend or a replay from
    // the outbox.
    const HttpTestServer::Request& last() const { return server.requests().last(); }
    // Replays go through the same client as direct calls, so they meet the same script and appear
    // in the same request list.
    Outbox::Send sender() {
        return [this](OutboxEntry e) {
            return HttpPhysicsApi::sendOutboxEntry(*client, std::move(e));
        };
    }
    // Returns copies, so a list taken earlier does not grow with later requests. Tests compare
    // counts with an earlier count where resends of a dropped request could add to them.
    QList<HttpTestServer::Request> requestsTo(const QString& path) const {
        QList<HttpTestServer::Request> out;
        for (const auto& r : server.requests())
            if (r.path == path)
                out.append(r);
        return out;
    }
    Json lastBody() const { return Json::parse(last().body.toStdString()); }
    // Reads the cache directly, bypassing the backend, so looking for a copy sends no request.
    std::optional<Json> stored(const QString& key) { return runTask(cache.read(key)); }
};

} // namespace

TEST_F(HttpPhysicsApiTest, SignInRequestsTrimTheEmailAndNameTheDevice) {
    server.on("POST", api("/auth/login"),
              {HttpTestServer::json(200, R"({"data":{"token":"t","user":{"id":3}}})")});
    const AuthResult result =
        value(backend->login(QStringLiteral("  a@b.c "), QStringLiteral(" pw ")));
    EXPECT_EQ(result.token, QStringLiteral("t"));
    EXPECT_EQ(last().method, "POST");
    // The email loses its surrounding spaces but the password keeps them, since a space may be
    // part of it. Comparing the dumped text makes the order of the fields count too.
    EXPECT_EQ(
        lastBody().dump(),
        R"({"email":"a@b.c","password":" pw ","device_name":"windows","device_id":"uuid:device"})");
    // No token has been stored in this test, so there is nothing to send.
    EXPECT_FALSE(last().header("Authorization"));

    server.on("POST", api("/auth/password/forgot"),
              {HttpTestServer::json(200, R"({"data":{"resend_after":-5}})"),
               HttpTestServer::json(200, R"({"data":{"resend_after":0}})")});
    // The two answers are used in turn. A negative wait is not usable and becomes 60 s, while 0 is
    // a valid answer and must not be mistaken for a missing one.
    EXPECT_EQ(value(backend->forgotPassword(QStringLiteral("a@b.c"))), 60s);
    EXPECT_EQ(value(backend->forgotPassword(QStringLiteral("a@b.c"))), 0s);
}

TEST_F(HttpPhysicsApiTest, OperationsSendTheirRows) {
    // One empty object answers all the rows, because they check what is sent and not what is
    // decoded.
    server.onAny(
        [](const HttpTestServer::Request&) { return HttpTestServer::json(200, R"({"data":{}})"); });
    const struct {
        // Wraps each call in a Task<void> that drops its result, so operations with different
        // result types fit in one table.
        std::function<QCoro::Task<void>()> run;
        QByteArray method;
        QString path;
        QueryItems query;
        const char* body; // nullptr: no body
    } cases[] = {
        {[&]() -> QCoro::Task<void> { co_await backend->deleteAccount(std::nullopt); },
         "DELETE",
         "/me",
         {{"subject_id", "1"}},
         R"({"confirm":"DELETE"})"},
        {[&]() -> QCoro::Task<void> {
             // The absent current password is left out of the body altogether, not sent as null.
             co_await backend->changePassword(std::nullopt, QStringLiteral("n"),
                                              QStringLiteral("n"));
         },
         "POST",
         "/me/password",
         {{"subject_id", "1"}},
         R"({"password":"n","password_confirmation":"n"})"},
        {[&]() -> QCoro::Task<void> { co_await backend->flashcards(true, 4); },
         "GET",
         "/flashcards",
         {{"unit_id", "4"}, {"due", "1"}, {"subject_id", "1"}},
         nullptr},
        {[&]() -> QCoro::Task<void> { co_await backend->flashcards(false); },
         "GET",
         "/flashcards",
         {{"subject_id", "1"}},
         nullptr},
        {[&]() -> QCoro::Task<void> {
             // The spaces around the term are trimmed, and an unknown type adds no parameter of
             // its own.
             co_await backend->search(QStringLiteral(" ohm "), SearchType::unknown);
         },
         "GET",
         "/search",
         {{"q", "ohm"}, {"subject_id", "1"}},
         nullptr},
        {[&]() -> QCoro::Task<void> { co_await backend->mistakes(); },
         "GET",
         "/practice/mistakes",
         {{"limit", "10"}, {"subject_id", "1"}},
         nullptr},
        {[&]() -> QCoro::Task<void> {
             // The manual clock starts at 2025-01-01T00:00:00Z, which is why the body can name a
             // fixed time.
             co_await backend->reviewFlashcard(9, FlashcardGrade::hard, clock.now());
         },
         "POST",
         "/flashcards/9/review",
         {{"subject_id", "1"}},
         R"({"grade":"hard","reviewed_at":"2025-01-01T00:00:00Z"})"},
        {[&]() -> QCoro::Task<void> { co_await backend->removeFavorite(FavoriteType::exam, 3); },
         "DELETE",
         "/favorites/exam/3",
         {{"subject_id", "1"}},
         nullptr},
        {[&]() -> QCoro::Task<void> { co_await backend->logout(); },
         "POST",
         "/auth/logout",
         {{"subject_id", "1"}},
         nullptr},
    };
    for (const auto& c : cases) {
        // value() rethrows, so a row whose call fails stops the test here instead of having its
        // request checked.
        value(c.run());
        EXPECT_EQ(last().method, c.method) << c.path.toStdString();
        EXPECT_EQ(last().path, api(c.path));
        EXPECT_EQ(last().query, c.query) << c.path.toStdString();
        if (c.body)
            EXPECT_EQ(lastBody(), Json::parse(c.body)) << c.path.toStdString();
        else
            EXPECT_TRUE(last().body.isEmpty()) << c.path.toStdString();
    }
    // A slug travels encoded as one path segment.
    server.on("GET", api("/lab/experiments/a b/c"), {HttpTestServer::json(200, R"({"data":{}})")});
    // The status is 200 but data is empty, and an experiment without content is reported as
    // notFound. The request was still made, so its path can be checked.
    EXPECT_EQ(failure(backend->experiment(QStringLiteral("a b/c"))).code(), ApiErrorCode::notFound);
    EXPECT_EQ(last().path, api("/lab/experiments/a b/c"));
}

TEST_F(HttpPhysicsApiTest, CachedReadsUseSortedKeysWithTheSubject) {
    server.on("GET", api("/units/12"), {HttpTestServer::json(200, R"({"data":{"id":12}})")});
    EXPECT_EQ(value(backend->unit(12)).id, 12);
    EXPECT_TRUE(stored(QStringLiteral("/units/12?subject_id=1")));
    // One successful read gives one online report.
    EXPECT_EQ(networkReports, QList<bool>{true});

    server.on("GET", api("/exams"), {HttpTestServer::json(200, R"({"data":[]})")});
    value(backend->exams({.schoolYearId = 2, .unitId = 7}));
    EXPECT_EQ(last().query,
              (QueryItems{{"school_year_id", "2"}, {"unit_id", "7"}, {"subject_id", "1"}}));
    // The key sorts the parameters by name, which puts subject_id between the other two, whereas
    // the query above lists it last. With sorted names, the key does not depend on the order in
    // which a caller adds them.
    EXPECT_TRUE(stored(QStringLiteral("/exams?school_year_id=2&subject_id=1&unit_id=7")));

    // Without a subject the parameter disappears, and the key is then the bare path with no
    // question mark.
    setCurrentSubjectId(std::nullopt);
    server.on("GET", api("/years"), {HttpTestServer::json(200, R"({"data":[{"id":1}]})")});
    EXPECT_EQ(value(backend->years()).size(), 1);
    EXPECT_TRUE(stored(QStringLiteral("/years")));
}

TEST_F(HttpPhysicsApiTest, OfflineReadsComeFromTheStoredCopyOnly) {
    server.on("GET", api("/units/12"),
              {HttpTestServer::json(200, R"({"data":{"id":12,"title":"Ohm"}})"), drop()});
    value(backend->unit(12));
    // Removes the online report of the first read, so that the list below shows the offline read
    // alone.
    networkReports.clear();

    // The service cannot be reached: the stored copy, and an offline report.
    const UnitDetail offline = value(backend->unit(12));
    EXPECT_EQ(offline.id, 12);
    // A single report for the whole read, even if the client tried more than once before falling
    // back to the copy.
    EXPECT_EQ(networkReports, QList<bool>{false});

    // Any other failure fails even with a stored copy.
    server.on("GET", api("/units/12"), {HttpTestServer::json(404)});
    // The copy of unit 12 still exists at this point. A 404 is a real answer from the service, so
    // returning the old copy would hide that the unit is gone.
    EXPECT_EQ(failure(backend->unit(12)).code(), ApiErrorCode::notFound);

    // An uncached read fails offline.
    server.on("GET", api("/me"), {drop()});
    EXPECT_EQ(failure(backend->me()).code(), ApiErrorCode::network);

    // Maintenance is reported, then passed on.
    server.on("GET", api("/home"), {HttpTestServer::json(503, R"({"message":"Back soon"})")});
    EXPECT_EQ(failure(backend->home()).code(), ApiErrorCode::maintenance);
    // The message comes from the body of the 503, and the caller still gets the error as well.
    EXPECT_EQ(maintenance, (QList<std::optional<QString>>{QStringLiteral("Back soon")}));
}

TEST_F(HttpPhysicsApiTest, NotDownloadableAnswersRemoveTheStoredCopy) {
    // The refusal arrives in two forms: as the X-Downloadable header for the lesson and as
    // is_downloadable in the body for the exam. In both, the first answer is stored and the second
    // one withdraws it.
    Answer hidden = HttpTestServer::json(200, R"({"data":{"id":5}})");
    hidden.headers.set("X-Downloadable", "0");
    server.on("GET", api("/lessons/5"),
              {HttpTestServer::json(200, R"({"data":{"id":5}})"), hidden});
    server.on("GET", api("/exams/6"),
              {HttpTestServer::json(200, R"({"data":{"id":6}})"),
               HttpTestServer::json(200, R"({"data":{"id":6,"is_downloadable":false}})")});
    value(backend->lesson(5));
    value(backend->exam(6));
    // The removal checked below proves something only if a copy was there first.
    ASSERT_TRUE(stored(QStringLiteral("/lessons/5?subject_id=1")));
    ASSERT_TRUE(stored(QStringLiteral("/exams/6?subject_id=1")));
    // The withdrawn answer is still handed to the caller; just the stored copy goes.
    EXPECT_EQ(value(backend->lesson(5)).id, 5);
    EXPECT_EQ(value(backend->exam(6)).id, 6);
    EXPECT_FALSE(stored(QStringLiteral("/lessons/5?subject_id=1")));
    EXPECT_FALSE(stored(QStringLiteral("/exams/6?subject_id=1")));
}

TEST_F(HttpPhysicsApiTest, ACacheClearDuringARequestLeavesNoCopy) {
    Answer slow = HttpTestServer::json(200, R"({"data":{"id":12}})");
    slow.delay = 1s;
    server.on("GET", api("/units/12"), {slow});
    auto outcome = launch(backend->unit(12));
    // The clear has to fall between the request's arrival and its answer, so the test waits for
    // the server to have it while the 1s delay holds the answer back.
    ASSERT_TRUE(processUntil([&] { return server.requests().size() == 1; }));
    runTask(cache.clear());
    clock.advance(1s);
    ASSERT_TRUE(processUntil([&] { return outcome->done; }));
    // The caller gets the answer, but storing it would bring data back into a cache that was
    // emptied after the request began.
    EXPECT_FALSE(outcome->error);
    EXPECT_FALSE(stored(QStringLiteral("/units/12?subject_id=1")));
}

TEST_F(HttpPhysicsApiTest, LessonPageIsKeptAsText) {
    server.on("GET", api("/lessons/3/html"),
              {HttpTestServer::bytes(200, "<p>page</p>", "text/html"), drop()});
    EXPECT_EQ(value(backend->lessonHtml(3)), QStringLiteral("<p>page</p>"));
    EXPECT_EQ(last().header("Accept"), "text/html");
    EXPECT_EQ(value(backend->lessonHtml(3)), QStringLiteral("<p>page</p>")); // offline

    // An answer in JSON is not a page: the call yields no text, and the page stored earlier stays
    // as it was instead of being overwritten.
    server.on("GET", api("/lessons/3/html"), {HttpTestServer::json(200, R"({"html":"x"})")});
    EXPECT_EQ(value(backend->lessonHtml(3)), QString());
    EXPECT_EQ((*stored(QStringLiteral("/lessons/3/html?subject_id=1")))["html"], "<p>page</p>");
}

TEST_F(HttpPhysicsApiTest, FavoritesFollowPagesUpToTwenty) {
    server.onAny([](const HttpTestServer::Request& request) {
        const QString page = request.queryValue(QStringLiteral("page")).value_or("1");
        // Without a type the list has 3 pages, below the cap of 20; with one it claims 40, above
        // it.
        const int last = request.queryValue(QStringLiteral("type")) ? 40 : 3;
        // The page number fills %1 twice, as the item's id and as current_page. The Bogus item on
        // each page has a type the client does not know and is skipped, so a page adds one
        // favorite.
        return HttpTestServer::json(
            200, QStringLiteral(R"({"data":[{"type":"lesson","id":%1},{"type":"Bogus","id":1}],)"
                                R"("meta":{"current_page":%1,"last_page":%2}})")
                     .arg(page)
                     .arg(last)
                     .toUtf8());
    });
    const QList<FavoriteItem> three = value(backend->favorites());
    EXPECT_EQ(three.size(), 3);
    EXPECT_EQ(server.requests().size(), 3);
    EXPECT_EQ(server.requests()[2].query,
              (QueryItems{{"page", "3"}, {"per_page", "50"}, {"subject_id", "1"}}));

    const QList<FavoriteItem> capped = value(backend->favorites(FavoriteType::lesson));
    EXPECT_EQ(capped.size(), 20);
    // 3 requests for the first list and 20 for the capped one.
    EXPECT_EQ(server.requests().size(), 23);
}

TEST_F(HttpPhysicsApiTest, OfflineWritesAreQueuedAndAnsweredLocally) {
    server.on("POST", api("/lessons/42/progress"), {drop()});
    server.on("POST", api("/lab/experiments/rc/runs"), {drop()});
    server.on("POST", api("/flashcards/9/review"), {drop()});

    // With no answer from the service, the result is built from the values being saved.
    const LessonProgress first = value(backend->saveLessonProgress(42, {.progressPercent = 30}));
    EXPECT_EQ(first.progressPercent, 30);
    EXPECT_FALSE(first.completed);
    // Merged into the entry already queued for lesson 42, keeping the furthest value of each
    // field: progress stays at max(30, 20) = 30 and 100 watched seconds are added.
    value(backend->saveLessonProgress(42, {.watchedSeconds = 100, .progressPercent = 20}));
    // An empty result means the run was queued and not yet delivered. Runs are separate events, so
    // two of them stay two entries even with equal content.
    EXPECT_FALSE(value(backend->saveLabRun(QStringLiteral("rc"), {})));
    EXPECT_FALSE(value(backend->saveLabRun(QStringLiteral("rc"), {})));
    EXPECT_TRUE(value(backend->reviewFlashcard(9, FlashcardGrade::good, clock.now())).pending);

    const auto& queued = outbox.entries();
    // One merged progress entry, two runs and one review.
    ASSERT_EQ(queued.size(), 4);
    EXPECT_EQ(queued[0].path, QStringLiteral("/lessons/42/progress"));
    EXPECT_EQ(queued[0].body, Json::parse(R"({"progress_percent":30,"watched_seconds":100})"));
    EXPECT_EQ(queued[0].userId, 5);
    EXPECT_EQ(queued[1].path, QStringLiteral("/lab/experiments/rc/runs"));
    EXPECT_EQ(queued[3].path, QStringLiteral("/flashcards/9/review"));

    // Any other failure is the caller's, and nothing is queued.
    server.on("POST", api("/lessons/43/progress"), {HttpTestServer::json(422)});
    EXPECT_EQ(failure(backend->saveLessonProgress(43, {})).code(), ApiErrorCode::validationFailed);
    EXPECT_EQ(outbox.entries().size(), 4);

    // Back online: the queue is replayed through the client, oldest first.
    server.onAny([](const HttpTestServer::Request&) { return HttpTestServer::json(200, "{}"); });
    // Replaces the scripts that dropped the connection on these paths, so that the replay gets
    // through.
    server.on("POST", api("/lessons/42/progress"), {HttpTestServer::json(200, "{}")});
    server.on("POST", api("/lab/experiments/rc/runs"), {HttpTestServer::json(200, "{}")});
    server.on("POST", api("/flashcards/9/review"), {HttpTestServer::json(200, "{}")});
    const int before = int(server.requests().size());
    // The flush is for pupil 5, the userId the entries carry, and returns how many were delivered.
    EXPECT_EQ(value(outbox.flush(
                  [this](OutboxEntry e) {
                      return HttpPhysicsApi::sendOutboxEntry(*client, std::move(e));
                  },
                  5)),
              4);
    ASSERT_EQ(server.requests().size(), before + 4);
    const auto& replayed = server.requests()[before];
    EXPECT_EQ(replayed.path, api("/lessons/42/progress"));
    EXPECT_EQ(Json::parse(replayed.body.toStdString()),
              Json::parse(R"({"progress_percent":30,"watched_seconds":100})"));
}

TEST_F(HttpPhysicsApiTest, APupilSwitchDuringAFlushKeepsTheNewPupilsWrite) {
    // Scripts are replaced between steps: the network layer may resend a dropped request.
    const QString review = api("/flashcards/1/review");
    const QString runs = api("/lab/experiments/rc/runs");
    server.on("POST", review, {drop()});
    value(backend->reviewFlashcard(1, FlashcardGrade::good, clock.now()));
    server.on("POST", review, {delayed(HttpTestServer::json(200, "{}"), 1s)});
    // Counted after the dropped attempts, so that the wait below sees the replay itself arrive.
    const qsizetype tried = requestsTo(review).size();
    const auto flushingA = launch(outbox.flush(sender(), 5));
    ASSERT_TRUE(processUntil([&] { return requestsTo(review).size() == tried + 1; }));

    // A signs out while the flush waits for its answer; B works offline and asks for a flush.
    runTask(outbox.clear());
    pupil = 6;
    server.on("POST", runs, {drop()});
    // Queued while A's flush is still running, so B's write now stands where A's entry was.
    EXPECT_FALSE(value(backend->saveLabRun(QStringLiteral("rc"), {})));
    server.on("POST", runs, {HttpTestServer::json(200, "{}")});
    const qsizetype runsBefore = requestsTo(runs).size();
    // Starts while A's flush is still waiting; the request must be carried out and not lost
    // because another flush is active.
    const auto flushingB = launch(outbox.flush(sender(), 6));
    clock.advance(1s);
    ASSERT_TRUE(processUntil([&] { return flushingA->done && flushingB->done; }));

    EXPECT_EQ(*flushingA->value, 1);
    // A's flush, on getting its answer, must drop its own entry alone. If it removed whatever
    // stood first in the queue, B's run would vanish unsent and this would be 0.
    EXPECT_EQ(*flushingB->value, 1);
    EXPECT_EQ(requestsTo(runs).size(), runsBefore + 1);
    EXPECT_TRUE(outbox.entries().isEmpty());
}

// A write still on its way when its pupil's session ends: the session end dropped that
// session's queued writes, and this one must not be queued after them, neither for a pupil who
// is gone nor for the same pupil signed in anew.
TEST_F(HttpPhysicsApiTest, AWriteWhoseSessionEndsOnTheWayIsNotQueued) {
    const QString review = api("/flashcards/1/review");
    const QString progress = api("/lessons/42/progress");
    // Applied by the service, but answered after the client gave up.
    for (const QString& path : {review, progress})
        server.on("POST", path, {delayed(HttpTestServer::json(200, "{}"), 30s)});
    // 6 is another pupil and 5 the same one signed in again. In the second round the id is equal
    // before and after, so comparing ids alone would not reveal that the session had ended.
    for (const qint64 next : {6, 5}) {
        pupil = 5;
        const qsizetype sent = server.requests().size();
        const auto reviewing =
            launch(backend->reviewFlashcard(1, FlashcardGrade::good, clock.now()));
        const auto saving = launch(backend->saveLessonProgress(42, {.watchedSeconds = 10}));
        // Both writes must be on their way before the session ends; otherwise the test would cover
        // writes that were never sent.
        ASSERT_TRUE(processUntil([&] { return server.requests().size() == sent + 2; }));
        runTask(outbox.clear()); // the session ends
        pupil = next;
        // Long enough for the client to give up, yet short of the 30s at which the answers are
        // due.
        clock.advance(20s);
        ASSERT_TRUE(processUntil([&] { return reviewing->done && saving->done; }));
        for (const auto& error :
             {reviewing->errorAs<ApiException>(), saving->errorAs<ApiException>()}) {
            ASSERT_TRUE(error) << "next pupil " << next;
            // The write ends as cancelled instead of being reported as pending, since nothing will
            // replay it.
            EXPECT_TRUE(error->cancelled());
        }
        EXPECT_TRUE(outbox.entries().isEmpty()) << "next pupil " << next;
        clock.advance(10s); // the late answers go to closed connections
    }
}

TEST_F(HttpPhysicsApiTest, ADirectProgressSaveSettlesTheOlderQueuedOne) {
    const QString path = api("/lessons/42/progress");
    server.on("POST", path, {drop()});
    value(backend->saveLessonProgress(42, {.watchedSeconds = 100, .progressPercent = 30}));
    ASSERT_EQ(outbox.entries().size(), 1);
    clock.advance(1min);
    server.on("POST", path, {HttpTestServer::json(200, "{}")});
    value(backend->saveLessonProgress(42, {.watchedSeconds = 200, .progressPercent = 50}));
    // Delivering the newer save also removes the queued one. Left there, it would later be
    // replayed and take the lesson from 200 seconds back to 100.
    EXPECT_TRUE(outbox.entries().isEmpty());
    EXPECT_EQ(value(outbox.flush(sender(), 5)), 0);

    const Json onServer = Json::parse(requestsTo(path).last().body.toStdString());
    EXPECT_EQ(onServer["watched_seconds"], 200);
    EXPECT_EQ(onServer["progress_percent"], 50);

    // The older save's furthest values travel with the newer one.
    const QString other = api("/lessons/43/progress");
    server.on("POST", other, {drop()});
    value(backend->saveLessonProgress(43, {.progressPercent = 80, .completed = true}));
    server.on("POST", other, {HttpTestServer::json(200, "{}")});
    // Sent with what the queued save knew: progress max(80, 10) = 80 and completed from the older
    // save, 5 watched seconds from this one.
    value(backend->saveLessonProgress(43, {.watchedSeconds = 5, .progressPercent = 10}));
    const Json merged = Json::parse(requestsTo(other).last().body.toStdString());
    EXPECT_EQ(merged["progress_percent"], 80);
    EXPECT_EQ(merged["completed"], true);
    EXPECT_EQ(merged["watched_seconds"], 5);
    EXPECT_TRUE(outbox.entries().isEmpty());
}

// An older save whose answer is lost after a newer one of the same lesson was delivered:
// replayed, it would set the lesson back.
TEST_F(HttpPhysicsApiTest, AnOlderSaveFailingAfterANewerDeliveryIsNotQueued) {
    const QString path = api("/lessons/42/progress");
    // The first request to arrive is answered too late for the client, the next one at once.
    server.on("POST", path,
              {delayed(HttpTestServer::json(200, "{}"), 30s), HttpTestServer::json(200, "{}")});
    const auto older =
        launch(backend->saveLessonProgress(42, {.watchedSeconds = 100, .progressPercent = 30}));
    ASSERT_TRUE(processUntil([&] { return requestsTo(path).size() == 1; }));
    clock.advance(1s);
    // The newer save waits for the older one's attempt to end.
    const auto newer =
        launch(backend->saveLessonProgress(42, {.watchedSeconds = 200, .progressPercent = 50}));
    // Takes the clock past the older save's time-out, which frees the newer one to go.
    clock.advance(20s);
    ASSERT_TRUE(processUntil([&] { return older->done && newer->done; }));
    // Neither caller sees an error, whichever way its values reach the service.
    ASSERT_FALSE(older->error);
    ASSERT_FALSE(newer->error);
    // The newer one may find the connection the older's time-out closed and be queued, merged:
    // the replay then carries the newer values.
    value(outbox.flush(sender(), 5));
    // Holds on both courses: the last body is either the newer save sent directly or the merged
    // entry from the flush.
    EXPECT_EQ(lastBody()["watched_seconds"], 200);
    EXPECT_TRUE(outbox.entries().isEmpty());

    // Another lesson's older save still queues.
    const QString other = api("/lessons/43/progress");
    server.on("POST", other, {drop()});
    // What was delivered for lesson 42 must not affect lesson 43, so this save is queued as usual.
    value(backend->saveLessonProgress(43, {.progressPercent = 10}));
    EXPECT_EQ(outbox.entries().size(), 1);
}

// Two saves of one lesson in flight at once reach the service in either order (the network
// layer resends a request whose connection dropped): each waits for the one made before it.
TEST_F(HttpPhysicsApiTest, SavesOfOneLessonAreInFlightOneAtATime) {
    const auto watched = [](const HttpTestServer::Request& r) {
        return Json::parse(r.body.toStdString()).value("watched_seconds", qint64(0));
    };
    // What the service applied, by lesson and in order, once per idempotency key.
    QHash<QString, QList<qint64>> applied;
    QSet<QByteArray> keys;
    // Kept in a variable so that each part below can change the service's behaviour while the
    // recording handler stays the same.
    std::function<Answer(const HttpTestServer::Request&)> script;
    server.onAny([&](const HttpTestServer::Request& r) {
        Answer answer = script(r);
        const QByteArray key = r.header("Idempotency-Key").value_or(QByteArray());
        // A dropped request counts as not applied, and a resend under a known key is not applied
        // twice. The lists therefore show the effect on the service, not the number of requests.
        if (!answer.dropConnection && !keys.contains(key)) {
            keys.insert(key);
            applied[r.path].append(watched(r));
        }
        return answer;
    });
    // Steps virtual time over the answers' delays, never as far as a time-out.
    const auto runUntil = [&](const std::function<bool()>& done) {
        const auto answerDue = [&] {
            const auto due = clock.nextDue();
            // The limit equals the 500ms that the scripts below use as their delay.
            return due && clock.now().msecsTo(*due) <= 500;
        };
        while (!done()) {
            ASSERT_TRUE(processUntil([&] { return done() || answerDue(); }));
            if (!done())
                clock.advance(Millis(clock.now().msecsTo(*clock.nextDue())));
        }
    };

    // Direct saves: the older one never gets through and is queued; the newer one, made while
    // the older was in flight, must not land first and leave the older to be replayed.
    const QString first = api("/lessons/42/progress");
    script = [&](const HttpTestServer::Request& r) {
        // Only a body with exactly 100 watched seconds is dropped. Once the older save is merged
        // into the newer one the body says 200, so it gets through.
        return watched(r) == 100 ? drop() : delayed(HttpTestServer::json(200, "{}"), 500ms);
    };
    const auto older =
        launch(backend->saveLessonProgress(42, {.watchedSeconds = 100, .progressPercent = 30}));
    ASSERT_TRUE(processUntil([&] { return !requestsTo(first).isEmpty(); }));
    clock.advance(1s);
    const auto newer =
        launch(backend->saveLessonProgress(42, {.watchedSeconds = 200, .progressPercent = 20}));
    runUntil([&] { return older->done && newer->done; });
    ASSERT_FALSE(newer->error);
    script = [](const HttpTestServer::Request&) { return HttpTestServer::json(200, "{}"); };
    value(outbox.flush(sender(), 5));
    // The value 100 never took effect, neither before the newer save nor after it.
    EXPECT_EQ(applied.value(first), QList<qint64>{200});
    EXPECT_EQ(lastBody()["progress_percent"], 30); // the older's furthest value came along
    EXPECT_TRUE(outbox.entries().isEmpty());

    // A flush sending the queued save and a newer direct one: the newer leaves only once the
    // flushed one was answered.
    const QString second = api("/lessons/43/progress");
    script = [](const HttpTestServer::Request&) { return drop(); };
    value(backend->saveLessonProgress(43, {.watchedSeconds = 10}));
    ASSERT_EQ(outbox.entries().size(), 1);
    script = [](const HttpTestServer::Request&) {
        return delayed(HttpTestServer::json(200, "{}"), 500ms);
    };
    const auto flushing = launch(outbox.flush(sender(), 5));
    // The service has applied the flushed save but its answer is held back for 500ms, which is the
    // moment the direct save has to be made.
    ASSERT_TRUE(processUntil([&] { return !applied.value(second).isEmpty(); }));
    const QDateTime flushedAt = requestsTo(second).last().receivedAt;
    const qsizetype sent = requestsTo(second).size();
    const auto direct = launch(backend->saveLessonProgress(43, {.watchedSeconds = 20}));
    // Time for a send that does not wait to reach the service before the answer goes out.
    processUntil([&] { return requestsTo(second).size() > sent; }, 300);
    runUntil([&] { return flushing->done && direct->done; });
    ASSERT_FALSE(direct->error);
    EXPECT_EQ(applied.value(second), (QList<qint64>{10, 20}));
    // The second request left only after the first was answered, so the two arrivals lie at least
    // the 500ms delay apart.
    EXPECT_GE(flushedAt.msecsTo(requestsTo(second).last().receivedAt), 500);
    EXPECT_TRUE(outbox.entries().isEmpty());

    // A save still waiting for its turn when its pupil signs out is never sent for the next.
    const QString third = api("/lessons/44/progress");
    const auto sending = launch(backend->saveLessonProgress(44, {.watchedSeconds = 1}));
    ASSERT_TRUE(processUntil([&] { return !applied.value(third).isEmpty(); }));
    const auto waiting = launch(backend->saveLessonProgress(44, {.watchedSeconds = 2}));
    // The outbox is not cleared here, so the change of pupil alone has to stop the waiting save.
    pupil = 6;
    runUntil([&] { return sending->done && waiting->done; });
    EXPECT_EQ(applied.value(third), QList<qint64>{1});
    const auto ended = waiting->errorAs<ApiException>();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->cancelled());
    EXPECT_TRUE(outbox.entries().isEmpty());
}

TEST_F(HttpPhysicsApiTest, AReplayCarriesTheIdempotencyKeyOfItsFirstAttempt) {
    const QString review = api("/flashcards/1/review");
    const QString runs = api("/lab/experiments/rc/runs");
    // Applied by the service, but its answer comes after the client gave up.
    server.on("POST", review, {delayed(HttpTestServer::json(200, "{}"), 30s)});
    const auto reviewing = launch(backend->reviewFlashcard(1, FlashcardGrade::good, clock.now()));
    ASSERT_TRUE(processUntil([&] { return requestsTo(review).size() == 1; }));
    // The service has the review, but the client gives up before the answer at 30s and queues it.
    // The replay then repeats a write that was already applied, which the service can recognise
    // only by its key.
    clock.advance(20s);
    ASSERT_TRUE(processUntil([&] { return reviewing->done; }));
    ASSERT_FALSE(reviewing->error);
    EXPECT_TRUE(reviewing->value->pending);
    clock.advance(10s);
    ASSERT_EQ(outbox.entries().size(), 1);

    server.on("POST", runs, {drop()});
    EXPECT_FALSE(value(backend->saveLabRun(QStringLiteral("rc"), {})));
    server.on("POST", review, {HttpTestServer::json(200, "{}")});
    server.on("POST", runs, {HttpTestServer::json(200, "{}")});
    EXPECT_EQ(value(outbox.flush(sender(), 5)), 2);
    // Delivered directly this time, so a result comes back. It is a new run and needs a key of its
    // own.
    EXPECT_TRUE(value(backend->saveLabRun(QStringLiteral("rc"), {})));

    const auto keyOf = [](const HttpTestServer::Request& r) {
        return r.header("Idempotency-Key").value_or(QByteArray());
    };
    const auto reviews = requestsTo(review);
    const auto runRequests = requestsTo(runs);
    // The timed-out attempt and its replay, nothing else.
    ASSERT_EQ(reviews.size(), 2);
    // At least the dropped attempt, its replay and the new run. A resend of the dropped one can
    // add more at the front, so the replay is found by counting from the end: second to last, with
    // the new run last.
    ASSERT_GE(runRequests.size(), 3);
    EXPECT_EQ(keyOf(reviews[0]).size(), 32);
    EXPECT_EQ(keyOf(reviews[1]), keyOf(reviews[0]));
    const QByteArray queuedRun = keyOf(runRequests.first());
    EXPECT_EQ(keyOf(runRequests[runRequests.size() - 2]), queuedRun);
    // Different writes never share a key.
    const QSet<QByteArray> distinct{keyOf(reviews[0]), queuedRun, keyOf(runRequests.last())};
    EXPECT_EQ(distinct.size(), 3);
}

TEST_F(HttpPhysicsApiTest, ForgetOfflineRemovesTheItemsCopies) {
    server.onAny([](const HttpTestServer::Request&) {
        return HttpTestServer::json(200, R"({"data":{"id":1}})");
    });
    value(backend->summary(8));
    value(backend->lessonSummary(3));
    value(backend->quiz(4));
    // Stores a second copy of quiz 4 under subject 2, to show later that forgetting keeps to the
    // current subject.
    setCurrentSubjectId(2);
    value(backend->quiz(4));
    setCurrentSubjectId(1);

    // Without a lesson id, just the copy under the summary's own path can be found. The copy read
    // through lesson 3 has another key and stays until the next call names that lesson.
    value(backend->forgetOffline(OfflineItemKind::summary, 8, std::nullopt));
    EXPECT_FALSE(stored(QStringLiteral("/summaries/8?subject_id=1")));
    EXPECT_TRUE(stored(QStringLiteral("/lessons/3/summary?subject_id=1")));
    value(backend->forgetOffline(OfflineItemKind::summary, 8, 3));
    EXPECT_FALSE(stored(QStringLiteral("/lessons/3/summary?subject_id=1")));

    value(backend->forgetOffline(OfflineItemKind::quiz, 4, std::nullopt));
    EXPECT_FALSE(stored(QStringLiteral("/quizzes/4?subject_id=1")));
    EXPECT_TRUE(stored(QStringLiteral("/quizzes/4?subject_id=2")));
}

TEST_F(HttpPhysicsApiTest, DocumentSourcesMakeNoRequest) {
    // Stored before the call, because the token is put into the headers of the source when it is
    // made.
    runTask(secure.writeToken(QStringLiteral("tok")));
    const PdfSource source = value(backend->examFile(7));
    // std::get throws if the source is of another kind, which fails the test.
    const auto& network = std::get<NetworkPdfSource>(source);
    EXPECT_EQ(network.uri, server.url(QStringLiteral("/api/v1/exams/7/file")));
    EXPECT_EQ(network.headers.value(QStringLiteral("Authorization")), QStringLiteral("Bearer tok"));
    EXPECT_EQ(network.headers.value(QStringLiteral("Accept")), QStringLiteral("application/pdf"));
    EXPECT_EQ(network.headers.value(QStringLiteral("X-Device-Id")), QStringLiteral("uuid:device"));
    // The source merely describes the download: address, token and device id are ready for whoever
    // fetches the file later.
    EXPECT_TRUE(server.requests().isEmpty());
}
