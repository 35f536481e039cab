/*
 * Runs ApiClient against a real HTTP test server, with time under the test's control. The client,
 * its time-outs and the server's delays share one ManualClock, so a retry pause or a time-out
 * passes only when a test advances it. A typical test registers answers, launches a request, waits
 * until the server and the pending timer have reached the expected state, moves the clock, and
 * then looks at the outcome and at what the server received. Together the tests cover headers,
 * retries, time limits, cancelling, the end of a session, streaming, and which origins receive
 * credentials.
 */
#include "core/network/api_client.h"
#include "core/network/current_subject.h"
#include "core/network/run_api.h"
#include "core/run_task.h"
#include "core/storage/secure_key_value.h"
#include "core/storage/secure_store.h"
#include "core/time/manual_clock.h"
#include "support/http_test_server.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>

#include <gtest/gtest.h>

using namespace orva::core;
using orva::test::HttpTestServer;
using orva::test::launch;
using orva::test::processUntil;
using orva::test::runTask;
using namespace std::chrono_literals;

namespace {

// The server sees the full path, while requests name only "/units/1"; the client puts its base
// address in front.
const QString unitPath = QStringLiteral("/api/v1/units/1");
using Answer = HttpTestServer::Answer;

// Returns the answer with a delay that runs on the virtual clock, so even 60 s costs no real
// waiting.
Answer delayed(Answer answer, Millis by) {
    answer.delay = by;
    return answer;
}

// Gives each test a fresh server, token store and client. The client holds pointers to the store
// and the clock and is declared last, so it is destroyed first, while both still exist. The server
// likewise comes after the clock that it refers to.
class ApiClientTest : public ::testing::Test {
protected:
    ManualClock clock;
    HttpTestServer server{clock};
    MemorySecureKeyValue secrets;
    SecureStore store{secrets, nullptr};
    int sessionEnds = 0;
    std::optional<ApiException> lastSessionEnd;
    std::unique_ptr<ApiClient> api;

    ApiClientTest() {
        // The chosen subject is global and outlives the fixture. It is cleared here and again in
        // the destructor, so that a subject set by one test does not add a subject_id to the
        // requests of the next.
        setCurrentSubjectId(std::nullopt);
        api = ApiClient::create(server.url(QStringLiteral("/api/v1")).toString(),
                                {.appVersion = QStringLiteral("1.0.3"),
                                 .deviceId = []() -> QCoro::Task<std::optional<QString>> {
                                     co_return QStringLiteral("uuid:device");
                                 },
                                 .acceptLanguage = [] { return QStringLiteral("fr"); },
                                 .onSessionEnded = [this](ApiException e) -> QCoro::Task<void> {
                                     // Records each session end, so that tests can check how often
                                     // it happened and which error caused it.
                                     ++sessionEnds;
                                     lastSessionEnd = e;
                                     co_return;
                                 },
                                 .secureStore = &store,
                                 .timers = &clock});
        // Requests must reach the test server directly, whatever proxy the machine is set up to
        // use.
        api->transport().network().setProxy(QNetworkProxy::NoProxy);
    }
    ~ApiClientTest() override { setCurrentSubjectId(std::nullopt); }

    void setToken(const QString& token) { runTask(store.writeToken(token)); }

    // Neither this helper nor failure() moves the clock. They suit requests that finish without a
    // pause; a test that has to pass through a retry or a time-out launches the request and
    // advances the clock itself.
    HttpResponse get(HttpRequest request) { return runTask(runApi(api->send(std::move(request)))); }

    // Returns the error that the request ended with. A request that succeeds raises a logic_error,
    // so the test fails instead of going on with an empty result.
    ApiException failure(HttpRequest request) {
        try {
            runTask(runApi(api->send(std::move(request))));
        } catch (const ApiException& e) {
            return e;
        }
        throw std::logic_error("the request did not fail");
    }

    // Runs the loop until the server has `count` requests and the earliest pending timer is
    // due `after` from `start`.
    bool settle(int count, QDateTime start, Millis after) {
        return processUntil([&] {
            return server.requests().size() == count &&
                   clock.nextDue() == start.addMSecs(after.count());
        });
    }
};

} // namespace

TEST_F(ApiClientTest, EveryAttemptCarriesTheIdentifyingHeaders) {
    setToken(QStringLiteral("tok"));
    setCurrentSubjectId(7);
    // The answers are used in order, one for each attempt. The 502 forces a second attempt, so the
    // loop below can compare the headers of a first try and of a retry.
    server.on("GET", unitPath,
              {HttpTestServer::json(502), HttpTestServer::json(200, R"({"data":{"id":1}})")});
    const QDateTime start = clock.now();
    auto outcome = launch(runApi(api->send(HttpRequest::get(QStringLiteral("/units/1")))));
    ASSERT_TRUE(settle(1, start, 300ms));
    clock.advance(300ms);
    ASSERT_TRUE(processUntil([&] { return outcome->done; }));
    ASSERT_FALSE(outcome->error);
    EXPECT_EQ(outcome->value->json()["data"]["id"], 1);

    ASSERT_EQ(server.requests().size(), 2);
    for (const auto& request : server.requests()) {
        EXPECT_EQ(request.header("Accept"), "application/json");
        EXPECT_EQ(request.header("Accept-Language"), "fr");
        EXPECT_EQ(request.header("X-App-Version"), "1.0.3");
        EXPECT_EQ(request.header("X-Device-Id"), "uuid:device");
        EXPECT_EQ(request.header("Authorization"), "Bearer tok");
        EXPECT_EQ(request.queryValue(QStringLiteral("subject_id")), QStringLiteral("7"));
    }

    // The caller's own subject stays, once.
    server.on("GET", QStringLiteral("/api/v1/exams"), {HttpTestServer::json(200, "[]")});
    get(HttpRequest::get(QStringLiteral("/exams"),
                         {{QStringLiteral("subject_id"), QStringLiteral("3")},
                          {QStringLiteral("q"), QStringLiteral("a b&c")}}));
    const auto& exams = server.requests().last();
    // The whole query is compared, so a second subject_id with the current subject 7 would fail
    // here. The space and the ampersand show that values are escaped on the way out and arrive
    // intact.
    EXPECT_EQ(exams.query, (QueryItems{{QStringLiteral("subject_id"), QStringLiteral("3")},
                                       {QStringLiteral("q"), QStringLiteral("a b&c")}}));
}

TEST_F(ApiClientTest, AuthorizationOnlyWithATokenAndWithoutNoAuth) {
    server.on("GET", unitPath, {HttpTestServer::json(200, "{}")});
    const struct {
        std::optional<QString> token;
        bool noAuth;
        std::optional<QByteArray> expected;
    } cases[] = {
        {std::nullopt, false, std::nullopt},
        {QString(), false, std::nullopt},
        {QStringLiteral("tok"), true, std::nullopt},
        {QStringLiteral("tok"), false, QByteArray("Bearer tok")},
    };
    // The token stays in the store from one case to the next, and a case without one does not
    // clear it. The case with no token therefore has to come first. An empty token counts as none,
    // and noAuth holds the header back even though "tok" is stored.
    for (const auto& c : cases) {
        if (c.token)
            setToken(*c.token);
        HttpRequest request = HttpRequest::get(QStringLiteral("/units/1"));
        request.flags.noAuth = c.noAuth;
        get(request);
        const auto& seen = server.requests().last();
        EXPECT_EQ(seen.header("Authorization"), c.expected)
            << c.token.value_or("none").toStdString();
        // No subject chosen: no subject_id.
        EXPECT_EQ(seen.queryValue(QStringLiteral("subject_id")), std::nullopt);
    }
}

TEST_F(ApiClientTest, TransientGetIsTriedThreeTimesWithGrowingPauses) {
    server.on("GET", unitPath, {HttpTestServer::json(502, R"({"message":"Bad gateway"})")});
    const QDateTime start = clock.now();
    auto outcome = launch(runApi(api->send(HttpRequest::get(QStringLiteral("/units/1")))));
    // The only answer registered is repeated for each attempt. The first retry is due 300 ms after
    // the start and the second 600 ms later, at 900 ms.
    ASSERT_TRUE(settle(1, start, 300ms));
    // Stopping 1 ms short shows that the retry does not go out early.
    clock.advance(299ms);
    EXPECT_EQ(server.requests().size(), 1);
    clock.advance(1ms);
    ASSERT_TRUE(settle(2, start, 900ms));
    clock.advance(600ms);
    // The third failure is final: the outcome arrives with no further pause, and it carries the
    // message and status of the answer.
    ASSERT_TRUE(processUntil([&] { return outcome->done; }));

    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_EQ(server.requests()[1].receivedAt, start.addMSecs(300));
    EXPECT_EQ(server.requests()[2].receivedAt, start.addMSecs(900));
    const auto e = outcome->errorAs<ApiException>();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), ApiErrorCode::serverError);
    EXPECT_EQ(e->message(), QStringLiteral("Bad gateway"));
    EXPECT_EQ(e->status(), 502);
}

TEST_F(ApiClientTest, ClientErrorsNoRetryAndWritesAreSentOnce) {
    server.on("GET", unitPath, {HttpTestServer::json(404)});
    // A 404 is not a passing fault, so it is reported after one attempt without any pause.
    EXPECT_EQ(failure(HttpRequest::get(QStringLiteral("/units/1"))).code(), ApiErrorCode::notFound);
    EXPECT_EQ(server.count(unitPath), 1);

    const QString other = QStringLiteral("/api/v1/units/2");
    server.on("GET", other, {HttpTestServer::json(503)});
    HttpRequest noRetry = HttpRequest::get(QStringLiteral("/units/2"));
    // With this flag a 503 is reported at once. Without a retry there is no timer to wait for, so
    // failure() can be used.
    noRetry.flags.noRetry = true;
    EXPECT_EQ(failure(noRetry).code(), ApiErrorCode::maintenance);
    EXPECT_EQ(server.count(other), 1);

    // A write that times out: the receive time-out runs on virtual time, once.
    const QString progress = QStringLiteral("/api/v1/lessons/1/progress");
    server.on("POST", progress, {delayed(HttpTestServer::json(200, "{}"), 60s)});
    const QDateTime start = clock.now();
    auto outcome = launch(runApi(api->send(
        HttpRequest::withJson("POST", QStringLiteral("/lessons/1/progress"), {{"percent", 50}}))));
    // The server has seen three requests by now: one for each unit above and this write. Its
    // answer is due only after 60 s, so the earliest timer is the client's receive limit of 20 s.
    ASSERT_TRUE(settle(3, start, 20s));
    clock.advance(20s);
    ASSERT_TRUE(processUntil([&] { return outcome->done; }));
    const auto e = outcome->errorAs<ApiException>();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), ApiErrorCode::timeout);
    // The server may have carried out a write whose answer was lost, so sending it again could
    // apply it twice. One request has to be all it sees.
    EXPECT_EQ(server.count(progress), 1);
    EXPECT_EQ(server.requests().last().body, R"({"percent":50})");
    EXPECT_EQ(server.requests().last().header("Content-Type"), "application/json");
}

TEST_F(ApiClientTest, ConnectTimeAndReceiveTimeAreSeparateLimits) {
    // An answer that starts within the receive limit is waited for; a per-request limit wins.
    server.on("GET", unitPath, {delayed(HttpTestServer::json(200, "{}"), 15s)});
    const QDateTime start = clock.now();
    auto slow = launch(runApi(api->send(HttpRequest::get(QStringLiteral("/units/1")))));
    ASSERT_TRUE(settle(1, start, 15s)); // the server's answer comes before the 20 s limit
    clock.advance(15s);
    ASSERT_TRUE(processUntil([&] { return slow->done; }));
    EXPECT_FALSE(slow->error);

    HttpRequest quick = HttpRequest::get(QStringLiteral("/units/1"));
    // The server still takes 15 s, which the default limit allowed above, so the time-out here
    // comes from the limit set on the request. noRetry makes that first time-out the final
    // outcome.
    quick.receiveTimeout = 3s;
    quick.flags.noRetry = true;
    const QDateTime again = clock.now();
    auto timed = launch(runApi(api->send(quick)));
    // The count includes the earlier request of this test. A next due time of 3 s shows that the
    // request's own limit is in force.
    ASSERT_TRUE(settle(2, again, 3s));
    clock.advance(3s);
    ASSERT_TRUE(processUntil([&] { return timed->done; }));
    ASSERT_TRUE(timed->errorAs<ApiException>());
    EXPECT_EQ(timed->errorAs<ApiException>()->code(), ApiErrorCode::timeout);
}

TEST_F(ApiClientTest, ConnectionFailuresAreRetriedNetworkFailures) {
    // Opened only to obtain an address and then closed, so that nothing listens there and
    // connections are refused.
    HttpTestServer closed(clock);
    const QString base = closed.url(QStringLiteral("/api/v1")).toString();
    closed.close();
    auto offline = ApiClient::create(base, {.secureStore = &store, .timers = &clock});
    offline->transport().network().setProxy(QNetworkProxy::NoProxy);

    // Refused three times, with the pauses between.
    const QDateTime start = clock.now();
    auto refused = launch(runApi(offline->send(HttpRequest::get(QStringLiteral("/units/1")))));
    // settle() is of no use here because no server receives the request; the pending timer is the
    // only sign that an attempt has failed.
    ASSERT_TRUE(processUntil([&] { return clock.nextDue() == start.addMSecs(300); }));
    clock.advance(300ms);
    ASSERT_TRUE(processUntil([&] { return clock.nextDue() == start.addMSecs(900); }));
    clock.advance(600ms);
    ASSERT_TRUE(processUntil([&] { return refused->done; }));
    const auto e = refused->errorAs<ApiException>();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), ApiErrorCode::network);
    // No answer arrived, so there is no status. An empty status tells a network failure apart from
    // an error sent by the server.
    EXPECT_EQ(e->status(), std::nullopt);

    // A connection dropped without an answer.
    Answer drop;
    // Here the server accepts the request and then closes the connection. The caller sees the same
    // network code as for a refused connection.
    drop.dropConnection = true;
    server.on("GET", unitPath, {drop});
    HttpRequest once = HttpRequest::get(QStringLiteral("/units/1"));
    once.flags.noRetry = true;
    EXPECT_EQ(failure(once).code(), ApiErrorCode::network);

    // A base address of blanks yields a null client rather than an exception, so whoever creates
    // one from configuration has to check the result.
    EXPECT_EQ(ApiClient::create(QStringLiteral("  "), {.secureStore = &store, .timers = &clock}),
              nullptr);
}

TEST_F(ApiClientTest, CancellingStopsTheRequestWithoutRetry) {
    server.on("GET", unitPath, {delayed(HttpTestServer::json(200, "{}"), 5s)});
    HttpRequest request = HttpRequest::get(QStringLiteral("/units/1"));
    // The copy shares its state with the token inside the request, so cancelling it reaches the
    // request that is already under way.
    CancelToken cancel = request.cancel;
    auto outcome = launch(runApi(api->send(request)));
    // Waits until the server holds the request, so that the cancel meets a request in flight and
    // not one still to be sent.
    ASSERT_TRUE(processUntil([&] { return server.requests().size() == 1; }));
    cancel.cancel();
    ASSERT_TRUE(processUntil([&] { return outcome->done; }));
    const auto e = outcome->errorAs<ApiException>();
    ASSERT_TRUE(e);
    // Cancelling has no code of its own. It is reported as unknown with cancelled() set, so
    // callers that want to stay silent about it have to ask for the flag.
    EXPECT_EQ(e->code(), ApiErrorCode::unknown);
    EXPECT_TRUE(e->cancelled());
    // Ten seconds go past both retry pauses and the server's own delay of 5 s.
    clock.advance(10s);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(ApiClientTest, SessionEndsOncePerAuthorizationValue) {
    setToken(QStringLiteral("stale"));
    server.on("GET", unitPath, {HttpTestServer::json(401, R"({"message":"expired"})")});
    // Both requests are launched before either answer is handled, so both carry the stale token,
    // as the header checks below confirm. Two answers of 401 then arrive for one token value, and
    // only one of them may end the session.
    auto first = launch(runApi(api->send(HttpRequest::get(QStringLiteral("/units/1")))));
    auto second = launch(runApi(api->send(HttpRequest::get(QStringLiteral("/units/1")))));
    ASSERT_TRUE(processUntil([&] { return first->done && second->done; }));
    EXPECT_EQ(first->errorAs<ApiException>()->code(), ApiErrorCode::unauthenticated);
    EXPECT_EQ(second->errorAs<ApiException>()->code(), ApiErrorCode::unauthenticated);
    EXPECT_EQ(server.requests()[0].header("Authorization"), "Bearer stale");
    EXPECT_EQ(server.requests()[1].header("Authorization"), "Bearer stale");
    EXPECT_EQ(sessionEnds, 1);
    EXPECT_EQ(lastSessionEnd->message(), QStringLiteral("expired"));
    // Ending the session also removes the token from the store.
    EXPECT_EQ(runTask(store.readToken()), std::nullopt);

    // A new sign-in's token can end the session again.
    setToken(QStringLiteral("fresh"));
    failure(HttpRequest::get(QStringLiteral("/units/1")));
    // The end is counted per token value, so a different token is not held back by the one that
    // ended before.
    EXPECT_EQ(sessionEnds, 2);

    // The sign-out request never ends it.
    setToken(QStringLiteral("third"));
    HttpRequest signOut = HttpRequest::get(QStringLiteral("/units/1"));
    // The caller still gets the error, but the session count and the stored token are left alone.
    signOut.flags.skipSessionEnd = true;
    EXPECT_EQ(failure(signOut).code(), ApiErrorCode::unauthenticated);
    EXPECT_EQ(sessionEnds, 2);
    EXPECT_EQ(runTask(store.readToken()), QStringLiteral("third"));

    // Another device took the account: ends it like an expired token.
    server.on("GET", QStringLiteral("/api/v1/me"),
              {HttpTestServer::json(403, R"({"code":"device_mismatch"})")});
    EXPECT_EQ(failure(HttpRequest::get(QStringLiteral("/me"))).code(),
              ApiErrorCode::deviceMismatch);
    // The token "third" is still stored and has not ended a session yet, so this answer counts as
    // a new end. The code in the body is what turns the 403 into deviceMismatch.
    EXPECT_EQ(sessionEnds, 3);
    EXPECT_EQ(lastSessionEnd->code(), ApiErrorCode::deviceMismatch);
}

TEST_F(ApiClientTest, OnlyTheServiceItselfCanEndTheSession) {
    setToken(QStringLiteral("tok"));
    HttpTestServer elsewhere(clock);
    elsewhere.on("GET", QStringLiteral("/denied"), {HttpTestServer::json(401)});
    // The 401 comes from the server that the redirect leads to. The caller sees it as
    // unauthenticated, but it says nothing about the service's own token, so the token stays and
    // no session end is reported.
    server.on(
        "GET", QStringLiteral("/api/v1/media/4"),
        {HttpTestServer::redirect(302, elsewhere.url(QStringLiteral("/denied")).toEncoded())});
    EXPECT_EQ(failure(HttpRequest::get(QStringLiteral("/media/4"))).code(),
              ApiErrorCode::unauthenticated);
    ASSERT_EQ(elsewhere.requests().size(), 1);
    EXPECT_EQ(sessionEnds, 0);
    EXPECT_EQ(runTask(store.readToken()), QStringLiteral("tok"));

    // The same token now gets a 401 from the service itself and the session ends, so it was the
    // origin of the answer that made the difference above.
    server.on("GET", unitPath, {HttpTestServer::json(401)});
    failure(HttpRequest::get(QStringLiteral("/units/1")));
    EXPECT_EQ(sessionEnds, 1);
    EXPECT_EQ(runTask(store.readToken()), std::nullopt);
}

TEST_F(ApiClientTest, StreamedErrorBodyIsReadWhenSmall) {
    // Each call registers its body for the same path and returns the error that the stream request
    // raised. noRetry keeps the 500 from waiting on a pause that nobody would advance.
    const auto streamFailure = [&](QByteArray body) {
        server.on("GET", QStringLiteral("/api/v1/summaries/1/pdf"),
                  {HttpTestServer::json(500, body)});
        HttpRequest request = HttpRequest::get(QStringLiteral("/summaries/1/pdf"));
        request.flags.noRetry = true;
        try {
            runTask(runApi(api->stream(request)));
        } catch (const ApiException& e) {
            return e;
        }
        throw std::logic_error("no failure");
    };
    QByteArray small = R"({"message":"Broken","pad":")";
    // The 2 leaves room for the closing quote and brace. The opening part has 27 bytes, so 171
    // fill bytes and the 2 at the end make exactly 200.
    small += QByteArray(200 - small.size() - 2, 'x') + "\"}";
    ASSERT_EQ(small.size(), 200);
    const ApiException read = streamFailure(small);
    EXPECT_EQ(read.code(), ApiErrorCode::serverError);
    EXPECT_EQ(read.message(), QStringLiteral("Broken"));

    // The body names another code, maintenance, which would replace serverError if it were read.
    // At 70000 bytes it is left unread: the code comes from the status alone and there is no
    // message.
    QByteArray large = R"({"message":"Broken","code":"maintenance","pad":")";
    large += QByteArray(70000 - large.size() - 2, 'x') + "\"}";
    const ApiException dropped = streamFailure(large);
    EXPECT_EQ(dropped.code(), ApiErrorCode::serverError);
    EXPECT_EQ(dropped.message(), std::nullopt);
    EXPECT_EQ(dropped.status(), 500);
}

TEST_F(ApiClientTest, StreamDeliversTheWholeBody) {
    QByteArray body(300'000, '\0');
    // The pattern repeats after 251 bytes, a prime, so a piece of the usual power-of-two size that
    // was lost, repeated or swapped would shift the bytes and show up in the comparison.
    for (int i = 0; i < body.size(); ++i)
        body[i] = char(i * 31 % 251);
    server.on("GET", QStringLiteral("/api/v1/exams/1/file"), {HttpTestServer::bytes(200, body)});
    HttpStream stream = runTask(api->stream(HttpRequest::get(QStringLiteral("/exams/1/file"))));
    EXPECT_EQ(stream.response().status, 200);
    EXPECT_EQ(stream.expectedSize(), body.size());
    QByteArray received;
    // next() gives one piece at a time and an empty optional at the end. An empty result means
    // that the body is complete, so the loop needs no count of its own.
    while (const auto chunk = runTask(stream.next()))
        received += *chunk;
    EXPECT_EQ(received, body);
}

TEST_F(ApiClientTest, CredentialsGoOnlyToTheServiceOrigin) {
    setToken(QStringLiteral("tok"));
    HttpTestServer elsewhere(clock);
    elsewhere.on("GET", QStringLiteral("/img.png"), {HttpTestServer::bytes(200, "png")});
    const QString foreign = elsewhere.url(QStringLiteral("/img.png")).toString();

    // An absolute address on another origin.
    get(HttpRequest::get(foreign));
    ASSERT_EQ(elsewhere.requests().size(), 1);
    // Both the token and the device id must be missing, since either would identify the user to a
    // foreign host.
    EXPECT_FALSE(elsewhere.requests()[0].header("Authorization"));
    EXPECT_FALSE(elsewhere.requests()[0].header("X-Device-Id"));

    // A redirect from the service to another origin drops them; one within the service keeps them.
    server.on("GET", QStringLiteral("/api/v1/media/1"),
              {HttpTestServer::redirect(302, foreign.toUtf8())});
    server.on("GET", QStringLiteral("/api/v1/media/2"),
              {HttpTestServer::redirect(307, "/api/v1/media/3")});
    server.on("GET", QStringLiteral("/api/v1/media/3"), {HttpTestServer::bytes(200, "pdf")});
    // The foreign server's body shows that the redirect was followed; only the credentials were
    // left behind.
    EXPECT_EQ(get(HttpRequest::get(QStringLiteral("/media/1"))).body, "png");
    ASSERT_EQ(elsewhere.requests().size(), 2);
    EXPECT_FALSE(elsewhere.requests()[1].header("Authorization"));
    EXPECT_FALSE(elsewhere.requests()[1].header("X-Device-Id"));
    // The service's own last request is the one that was redirected, and it did carry the token.
    // The headers were therefore dropped at the change of origin, not left out from the start.
    EXPECT_EQ(server.requests().last().header("Authorization"), "Bearer tok");

    EXPECT_EQ(get(HttpRequest::get(QStringLiteral("/media/2"))).body, "pdf");
    // The redirect names only a path, which is resolved against the service's address. The origin
    // stays the same, so both headers go along to the new path.
    EXPECT_EQ(server.requests().last().path, QStringLiteral("/api/v1/media/3"));
    EXPECT_EQ(server.requests().last().header("Authorization"), "Bearer tok");
    EXPECT_EQ(server.requests().last().header("X-Device-Id"), "uuid:device");
}
