/*
 * Runs MediaFetcher against a loopback server: a test registers an answer, drives the fetch to its
 * end, then looks at the bytes, the exception or the request the server recorded. The fixture's
 * server is also the fetcher's API base, so its addresses count as the fetcher's own origin, and a
 * second server stands for a foreign one.
 */
#include "core/network/api_exception.h"
#include "core/network/media_fetcher.h"
#include "core/run_task.h"
#include "core/time/manual_clock.h"
#include "support/http_test_server.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>

#include <gtest/gtest.h>

using namespace orva::core;
using orva::test::HttpTestServer;
using orva::test::runTask;

namespace {

class MediaFetcherTest : public ::testing::Test {
protected:
    // The order of these members matters: the server and the fetcher both take the clock, and the
    // fetcher's base address is asked from the server.
    ManualClock clock;
    HttpTestServer service{clock};
    MediaFetcher fetcher{[] { return std::optional(QStringLiteral("uuid:device")); },
                         service.url(QStringLiteral("/api/v1")).toString(), clock};

    MediaFetcherTest() { fetcher.transport().network().setProxy(QNetworkProxy::NoProxy); }

    // A fetch that succeeds ends in logic_error, so a missing failure cannot pass unnoticed.
    ApiException failure(const QUrl& uri) {
        try {
            runTask(fetcher.fetch(uri, std::nullopt));
        } catch (const ApiException& e) {
            return e;
        }
        throw std::logic_error("no failure");
    }
};

} // namespace

TEST_F(MediaFetcherTest, GivesTheBytesWithProgress) {
    const QByteArray image(50'000, 'p');
    service.on("GET", QStringLiteral("/storage/a.png"), {HttpTestServer::bytes(200, image)});
    QList<double> progress;
    const QByteArray got =
        runTask(fetcher.fetch(service.url(QStringLiteral("/storage/a.png")), QStringLiteral("tok"),
                              [&](double f) { progress.append(f); }));
    EXPECT_EQ(got, image);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);
    // The number of progress calls is left open; only their range and the final 1.0 are fixed.
    for (double f : progress) {
        EXPECT_GT(f, 0.0);
        EXPECT_LE(f, 1.0);
    }
    const auto& request = service.requests().last();
    EXPECT_EQ(request.header("Authorization"), "Bearer tok");
    EXPECT_EQ(request.header("X-Device-Id"), "uuid:device");
    EXPECT_FALSE(request.header("X-App-Version"));
    EXPECT_TRUE(request.query.isEmpty());
}

TEST_F(MediaFetcherTest, EmptyOrMissingMediaIsNotFound) {
    service.on("GET", QStringLiteral("/storage/empty.png"), {HttpTestServer::bytes(200, {})});
    const ApiException empty = failure(service.url(QStringLiteral("/storage/empty.png")));
    EXPECT_EQ(empty.code(), ApiErrorCode::notFound);
    // The code says notFound, yet the status stays 200, which tells an empty file from a real 404.
    EXPECT_EQ(empty.status(), 200);

    const ApiException missing = failure(service.url(QStringLiteral("/storage/none.png")));
    EXPECT_EQ(missing.code(), ApiErrorCode::notFound);
    EXPECT_EQ(missing.status(), 404);
}

TEST_F(MediaFetcherTest, NoCredentialsForAnotherOrigin) {
    // Its own port makes this server another origin, so the token passed below must not reach it.
    HttpTestServer cdn(clock);
    cdn.on("GET", QStringLiteral("/a.png"), {HttpTestServer::bytes(200, "png")});
    EXPECT_EQ(runTask(fetcher.fetch(cdn.url(QStringLiteral("/a.png")), QStringLiteral("tok"))),
              "png");
    EXPECT_FALSE(cdn.requests().last().header("Authorization"));
    EXPECT_FALSE(cdn.requests().last().header("X-Device-Id"));
}
