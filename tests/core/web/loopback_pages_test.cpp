#include "core/media/pdf_source.h"
#include "core/run_task.h"
#include "core/time/manual_clock.h"
#include "core/web/loopback_pages.h"
#include "support/http_test_server.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpSocket>

#include <qcoro/qcoroabstractsocket.h>
#include <qcoro/qcoronetworkreply.h>

#include <gtest/gtest.h>

using namespace orva::core;
using orva::test::runTask;

namespace {

// What a test looks at in a reply, copied out so that the QNetworkReply can go. The status is 0
// when no HTTP answer arrived, because an absent attribute converts to 0.
struct Answer {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QByteArray cacheControl;
};

class LoopbackPagesTest : public ::testing::Test {
protected:
    LoopbackPages pages;
    QNetworkAccessManager network;

    // A proxy configured on the machine must not come between the test and 127.0.0.1.
    LoopbackPagesTest() { network.setProxy(QNetworkProxy::NoProxy); }

    // The parameters are taken by value because the coroutine is suspended at co_await, when
    // references to a caller's temporaries could already dangle. An HTTP error such as 404 is not
    // thrown; it ends up in Answer::status.
    QCoro::Task<Answer> fetch(QUrl url, QByteArray method) {
        QNetworkRequest request(url);
        QNetworkReply* reply = network.sendCustomRequest(request, method);
        co_await reply;
        Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                      reply->readAll(), reply->rawHeader("content-type"),
                      reply->rawHeader("cache-control")};
        // Deletion is left to the event loop, since the coroutine may have been resumed from one
        // of the reply's own signals.
        reply->deleteLater();
        co_return answer;
    }
    Answer get(const QUrl& url, const QByteArray& method = "GET") {
        return runTask(fetch(url, method));
    }

    // Sends `request` over a plain socket and gives all that comes back before the server closes.
    static QCoro::Task<QByteArray> rawExchange(QHostAddress host, quint16 port,
                                               QByteArray request) {
        QTcpSocket socket;
        socket.connectToHost(host, port);
        // A failed connection gives an empty array, which then fails the caller's check of the
        // status line.
        if (!co_await qCoro(socket).waitForConnected(std::chrono::seconds(5)))
            co_return QByteArray();
        socket.write(request);
        // The end of the answer is recognised by the server closing the connection, not by a
        // length. The result of the wait is not looked at: after five seconds whatever has arrived
        // is returned. Bytes already received stay readable after the disconnect.
        co_await qCoro(socket).waitForDisconnected(std::chrono::seconds(5));
        co_return socket.readAll();
    }

    // Works on its own copy, so the URL passed in still points to the registered page.
    static QUrl withPath(QUrl url, const QString& path) {
        url.setPath(path);
        return url;
    }
};

} // namespace

TEST_F(LoopbackPagesTest, ServesRegisteredPagesOnLoopbackUnderDistinctTokens) {
    // Both calls are made before the server has started.
    auto first = pages.serve(QStringLiteral("<h1>one</h1>"));
    auto second = pages.serve(QStringLiteral("<h1>two</h1>"), QStringLiteral("v"));
    // The tasks are awaited one after the other although both were created earlier, so two callers
    // waiting for the same start must both get a URL.
    const QUrl a = runTask(std::move(first));
    const QUrl b = runTask(std::move(second));

    EXPECT_EQ(a.scheme(), QStringLiteral("http"));
    EXPECT_EQ(a.host(), QStringLiteral("127.0.0.1"));
    // Equal ports show that one listener serves both pages; the second call must not open another.
    EXPECT_EQ(a.port(), b.port());
    EXPECT_GT(a.port(), 0);
    // The default kind is "p", followed by a token of 32 lower-case hex digits and ".html".
    const QRegularExpression shape(QStringLiteral("^/p/[0-9a-f]{32}\\.html$"));
    EXPECT_TRUE(shape.match(a.path()).hasMatch()) << a.path().toStdString();
    EXPECT_TRUE(b.path().startsWith(QStringLiteral("/v/")));
    EXPECT_NE(a.fileName(), b.fileName());

    const Answer one = get(a);
    EXPECT_EQ(one.status, 200);
    EXPECT_EQ(one.body, QByteArray("<h1>one</h1>"));
    EXPECT_EQ(one.contentType, QByteArray("text/html; charset=utf-8"));
    EXPECT_EQ(one.cacheControl, QByteArray("no-store"));
    EXPECT_EQ(get(b, "POST").body, QByteArray("<h1>two</h1>")); // every method alike
    // The kind is only a label: the token under another kind finds the page too.
    EXPECT_EQ(get(withPath(a, QStringLiteral("/v/") + a.fileName())).body,
              QByteArray("<h1>one</h1>"));
    EXPECT_EQ(pages.pageCount(), 2);
}

TEST_F(LoopbackPagesTest, AnswersNotFoundForAnythingButARegisteredPage) {
    const QUrl page = runTask(pages.serve(QStringLiteral("<p>x</p>")));
    // Cuts off ".html", five characters, and leaves the bare 32-digit token for building near
    // misses.
    const QString token = page.fileName().chopped(5);
    // The first four paths hold a valid token but break the shape: a segment too many at the end,
    // one too many in front, no suffix, no kind. The fifth has the right shape with a token that
    // was not handed out, and the last is the bare root.
    for (const QString& path :
         {QStringLiteral("/p/") + token + QStringLiteral(".html/extra"),
          QStringLiteral("/x/p/") + token + QStringLiteral(".html"), QStringLiteral("/p/") + token,
          QStringLiteral("/") + token + QStringLiteral(".html"),
          QStringLiteral("/p/0123456789abcdef0123456789abcdef.html"), QStringLiteral("/")}) {
        const Answer answer = get(withPath(page, path));
        EXPECT_EQ(answer.status, 404) << path.toStdString();
        EXPECT_TRUE(answer.body.isEmpty());
    }
    // After release the very URL that was served gives 404, and the page no longer counts.
    pages.release(page);
    EXPECT_EQ(get(page).status, 404);
    EXPECT_EQ(pages.pageCount(), 0);
    pages.release(page); // unknown now: ignored
    pages.release(QUrl(QStringLiteral("http://127.0.0.1/nothing")));
}

TEST_F(LoopbackPagesTest, PagesRoundTripAsUtf8) {
    const QString html = QStringLiteral("<title>الطاقة — énergie ⚛</title>");
    const QUrl page = runTask(pages.serve(html));
    const Answer answer = get(page);
    // Comparing bytes shows that the server sends plain UTF-8; decoding them again shows that
    // Arabic, accented and symbol characters survive the trip.
    EXPECT_EQ(answer.body, html.toUtf8());
    EXPECT_EQ(QString::fromUtf8(answer.body), html);
}

TEST_F(LoopbackPagesTest, RawRequestWithAbsoluteTargetAndQuery) {
    const QUrl page = runTask(pages.serve(QStringLiteral("<p>x</p>")));
    // A raw request with an absolute target and a query still finds the page.
    const QByteArray response = runTask(
        rawExchange(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(page.port()),
                    "GET " + page.toEncoded() + "?x=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    EXPECT_TRUE(response.startsWith("HTTP/1.1 200 OK\r\n")) << response.toStdString();
    // The body follows the blank line directly and nothing comes after it, so it is sent whole and
    // not in chunks.
    EXPECT_TRUE(response.endsWith("\r\n\r\n<p>x</p>"));
}

TEST(LoopbackPagesIdleTest, ClosesConnectionsThatSendNoWholeRequestInTime) {
    using namespace std::chrono_literals;
    // Declared before `pages`, which is given its address, so the clock is destroyed after the
    // server that uses it.
    ManualClock clock;
    LoopbackPages pages(nullptr, &clock, 3s);
    const QUrl page = runTask(pages.serve(QStringLiteral("<p>x</p>")));
    QTcpSocket idle;
    QTcpSocket partial;
    for (QTcpSocket* socket : {&idle, &partial}) {
        socket->connectToHost(QHostAddress(QHostAddress::LocalHost),
                              static_cast<quint16>(page.port()));
        // Blocking here does not stall the handshake: the operating system completes it for a
        // listening socket, even before the server has accepted the connection.
        ASSERT_TRUE(socket->waitForConnected(5000));
    }
    // The header lines are complete, but the blank line that ends a request head is missing, so
    // this client has sent data without ever sending a whole request.
    partial.write("GET " + page.path().toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    // Both connections must have their timer before time moves. A timer started after the advance
    // would count its three seconds from the later moment and the checks below would fail.
    ASSERT_TRUE(orva::test::processUntil([&] { return clock.pendingTimers() == 2; }));

    // One millisecond short of the 3 s limit. The events are processed so that a close made too
    // early would show in the socket states.
    clock.advance(2999ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(idle.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(partial.state(), QAbstractSocket::ConnectedState);
    // Reaches exactly 3000 ms, so the limit itself already counts as expired.
    clock.advance(1ms);
    EXPECT_TRUE(orva::test::processUntil([&] {
        return idle.state() == QAbstractSocket::UnconnectedState &&
               partial.state() == QAbstractSocket::UnconnectedState;
    }));
    // The connection is closed without an error page or any other bytes.
    EXPECT_TRUE(partial.readAll().isEmpty());
}

TEST(PdfSourceTest, DisplayNameAndBearerTokenByKind) {
    const PdfSource memory = MemoryPdfSource{QByteArray("%PDF"), QStringLiteral("summary.pdf")};
    const PdfSource saved =
        SavedPdfSource{QStringLiteral("/d/downloads/x.qvk"), QStringLiteral("lesson-3-9.pdf")};
    // Kept as the concrete type, not as PdfSource, because its `uri` is read again below.
    const NetworkPdfSource remote{QUrl(QStringLiteral("https://h/api/v1/lessons/3/pdf")),
                                  {{QStringLiteral("Authorization"), QStringLiteral("Bearer t0k")},
                                   {QStringLiteral("Accept"), QStringLiteral("application/pdf")}}};
    // Memory and saved sources show the name they were given, not the storage path; a network
    // source has no name and shows the path of its URL without the host.
    EXPECT_EQ(pdfDisplayName(memory), QStringLiteral("summary.pdf"));
    EXPECT_EQ(pdfDisplayName(saved), QStringLiteral("lesson-3-9.pdf"));
    EXPECT_EQ(pdfDisplayName(remote), QStringLiteral("/api/v1/lessons/3/pdf"));
    EXPECT_EQ(pdfBearerToken(remote), QStringLiteral("t0k"));
    // The token is what follows "Bearer ", as in "Bearer t0k" giving "t0k". Another scheme, or no
    // Authorization header, gives no token.
    EXPECT_FALSE(pdfBearerToken(NetworkPdfSource{
        remote.uri, {{QStringLiteral("Authorization"), QStringLiteral("Basic x")}}}));
    EXPECT_FALSE(pdfBearerToken(NetworkPdfSource{remote.uri, {}}));
}
