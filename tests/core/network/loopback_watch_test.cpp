// The loopback server's held arrivals and the watch that tells tests on virtual time when they
// may move the clock: a request still on its way must keep it from moving, whatever the load.

#include "core/time/manual_clock.h"
#include "support/http_test_server.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <memory>

using namespace orva::core;
using orva::test::HttpTestServer;
using orva::test::LoopbackWatch;
using orva::test::processUntil;
using namespace std::chrono_literals;

namespace {

class LoopbackWatchTest : public ::testing::Test {
protected:
    ManualClock clock;
    HttpTestServer server{clock};
    QNetworkAccessManager network;
    LoopbackWatch watch{clock};
    QList<QNetworkReply*> replies;

    LoopbackWatchTest() {
        network.setProxy(QNetworkProxy::NoProxy);
        watch.watch(network);
        watch.watch(server);
        server.holdArrivals(true);
    }
    ~LoopbackWatchTest() override {
        for (QNetworkReply* reply : replies) {
            reply->abort();
            delete reply;
        }
    }

    QNetworkReply* post(const QByteArray& key, const QString& path = QStringLiteral("/w")) {
        QNetworkRequest request(server.url(path));
        request.setRawHeader("Idempotency-Key", key);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        replies.append(network.post(request, QByteArray("{}")));
        return replies.last();
    }
    bool quiet() {
        return processUntil([&] { return watch.quiet(); });
    }
};

HttpTestServer::Answer after(std::chrono::milliseconds delay) {
    HttpTestServer::Answer answer = HttpTestServer::json(200, "{}");
    answer.delay = delay;
    return answer;
}

} // namespace

TEST_F(LoopbackWatchTest, QuietOnlyWhileEveryOpenRequestWaitsAtTheServer) {
    EXPECT_TRUE(watch.quiet()); // nothing open
    QNetworkReply* reply = post("a");
    EXPECT_FALSE(watch.quiet()); // made, not yet arrived
    ASSERT_TRUE(quiet());
    ASSERT_EQ(server.arrivals().size(), 1);

    // Released to an answer that waits for its delay: still waiting at the server.
    server.on("POST", QStringLiteral("/w"), {after(1s)});
    server.release(0);
    EXPECT_TRUE(server.arrivals().isEmpty());
    ASSERT_EQ(server.delayed().size(), 1);
    EXPECT_TRUE(watch.quiet());

    // The answer is on its way back until the client has read it.
    ASSERT_TRUE(clock.fireNext());
    EXPECT_TRUE(server.delayed().isEmpty());
    EXPECT_FALSE(watch.quiet());
    ASSERT_TRUE(processUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    EXPECT_TRUE(watch.quiet());
}

TEST_F(LoopbackWatchTest, AnAbandonedRequestDoesNotStandForItsLaterTwin) {
    QNetworkReply* first = post("same");
    ASSERT_TRUE(quiet());
    first->abort();
    clock.advance(20s);
    // The same request again: the first one's arrival, still held, is older than it.
    post("same");
    EXPECT_FALSE(watch.quiet());
    ASSERT_TRUE(quiet());
    EXPECT_EQ(server.arrivals().size(), 2);
}

TEST_F(LoopbackWatchTest, RequestsBeyondSixToOneServerWaitInTheClient) {
    for (int i = 0; i < 7; ++i)
        post(QByteArray::number(i));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(server.arrivals().size(), 6);
    // A connection is free once an answer was read: the seventh comes.
    server.release(0);
    EXPECT_FALSE(watch.quiet());
    ASSERT_TRUE(quiet());
    EXPECT_EQ(server.arrivals().size(), 6);
    EXPECT_EQ(server.requests().size(), 7);
}
