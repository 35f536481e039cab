// Document sources: which service address names which document, the saved copy that is shown
// (or deleted), the exam source that asks for the exam only when a copy could be used, and the
// byte loader's recovery from a missing saved file and its bearer-only token.
#include "providers/document_sources.h"
#include "providers/downloads_notifier.h"
#include "providers/network_status_notifier.h"

#include "core/network/media_fetcher.h"
#include "core/run_task.h"
#include "core/storage/app_dirs.h"
#include "core/storage/offline_vault.h"
#include "data/download_manager.h"
#include "library_test_fixture.h"
#include "support/http_test_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace orva;
using namespace orva::providers;
using models::DownloadKind;
using models::DownloadRequest;

namespace {

// The path decides, wherever it starts: "/api/v1" in front and a slash at the end make no
// difference, and a query that looks like another document is ignored. A non-numeric id, a missing
// last part or "FILE" in capitals gives no target.
TEST(DownloadTargetOf, NamesTheDocumentOfAServicePath) {
    struct Case {
        const char* url;
        std::optional<DownloadTarget> target;
    } cases[] = {
        {"https://h/api/v1/exams/12/solution-file/",
         DownloadTarget{12, DownloadKind::examSolution}},
        {"https://h/api/v1/exams/12/file", DownloadTarget{12, DownloadKind::exam}},
        {"https://h/api/v1/exams/12/file?x=/summaries/3/pdf",
         DownloadTarget{12, DownloadKind::exam}},
        {"https://h/summaries/4/pdf", DownloadTarget{4, DownloadKind::summary}},
        {"https://h/lesson-documents/9/file/", DownloadTarget{9, DownloadKind::lessonDocument}},
        {"https://h/api/v1/exams/x/file", std::nullopt},
        {"https://h/api/v1/summaries/3", std::nullopt},
        {"https://h/api/v1/exams/12/FILE", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(downloadTargetOf(QUrl(c.url)), c.target) << c.url;
}

// The header name is matched without regard to case, but the value must use the Bearer scheme. A
// bearer value under another header does not count.
TEST(PdfTokenOf, TakesOnlyABearerValue) {
    using H = QMap<QString, QString>;
    const QUrl uri("https://h/a.pdf");
    EXPECT_EQ(pdfTokenOf({uri, H{{"Authorization", "Bearer abc"}}}), QString("abc"));
    EXPECT_EQ(pdfTokenOf({uri, H{{"authorization", "Bearer abc"}}}), QString("abc"));
    EXPECT_EQ(pdfTokenOf({uri, H{{"Authorization", "Basic abc"}}}), std::nullopt);
    EXPECT_EQ(pdfTokenOf({uri, H{{"Accept", "Bearer abc"}}}), std::nullopt);
}

class DocumentSourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        container.notifierHandle(test::testUserProvider)->set(test::pupil());
        // Holds the downloads provider open for the whole test, so its state is not disposed
        // between two reads.
        keep = container.listen(downloadsProvider, [](const auto&) {});
        // savedKeys() and the tests go straight into the loaded value, so the first load must be
        // over before a test body runs.
        ASSERT_TRUE(
            test::processUntil([&] { return !container.read(downloadsProvider).isLoading(); }));
    }
    // The version is the update time in seconds, and 0 stands for a document without one. Exam 7
    // with version 100 is saved under "exam-7-100", and exam 12 with version 0 under "exam-12-0".
    void saveCopy(DownloadKind kind, qint64 id, qint64 version) {
        const auto updated =
            version ? std::optional(QDateTime::fromSecsSinceEpoch(version, Qt::UTC)) : std::nullopt;
        // The bytes come from memory, so saving a copy needs neither the server nor the fake API.
        test::runTask(container.notifierHandle(downloadsProvider)
                          ->ensure({DownloadRequest::keyFor(kind, id, updated), kind, "Doc",
                                    core::MemoryPdfSource{QByteArray("%PDF-saved"), "d.pdf"}}));
    }
    QStringList savedKeys() {
        QStringList out;
        const auto downloads = container.read(downloadsProvider); // the loop reads into it
        for (const auto& f : downloads.valueOrNull()->files)
            out << f.key;
        out.sort();
        return out;
    }
    void setOnline(bool online) { container.notifierHandle(networkStatusProvider)->report(online); }
    models::Exam exam(qint64 id, bool downloadable, std::optional<qint64> updated) {
        models::Exam e;
        e.id = id;
        e.isDownloadable = downloadable;
        if (updated)
            e.updatedAt = QDateTime::fromSecsSinceEpoch(*updated, Qt::UTC);
        return e;
    }
    // The exam's source, its provider let go afterwards and background deletions done.
    core::PdfSource examSource(qint64 id) {
        std::optional<core::PdfSource> source;
        {
            const ExamSourceKey key{id, false};
            // Keeps the provider alive while its future is awaited. The end of this block lets it
            // go, so the next call for the same exam works from the current answers and network
            // state and not from an old result.
            auto sub = container.listen(examPdfSourceProvider(key), [](const auto&) {});
            // The future is passed as a parameter, which puts it in the coroutine's own frame. A
            // capture would live in the temporary lambda instead.
            source = test::runTask([](auto f) -> QCoro::Task<core::PdfSource> {
                co_return co_await f;
            }(container.read(examPdfSourceProvider(key).future())));
        }
        settle();
        return *source;
    }
    // Lets background deletions and disposals finish.
    void settle() {
        // One pass can release work that only a later pass finishes, such as a deletion that
        // starts after a timer, hence several rounds of clock and event loop.
        for (int i = 0; i < 20; ++i) {
            clock.flush();
            QCoreApplication::processEvents();
        }
    }
    // Runs while the container, manager and folder still exist, so leftover work does not meet
    // destroyed members.
    void TearDown() override { settle(); }
    // The bracket keeps names apart: "exam(" does not match a logged "examFile(".
    int calls(const QString& op) { return int(api->calls.filter(op + "(").size()); }

    // The order of the members matters. The clock comes before the server, manager, fetcher and
    // container that use it, and the folder before the dirs made from its path.
    core::ManualClock clock;
    test::HttpTestServer server{clock};
    std::shared_ptr<test::SlowFakeApi> api = std::make_shared<test::SlowFakeApi>(clock);
    std::shared_ptr<core::PrefsLocalStore> store = std::make_shared<core::PrefsLocalStore>();
    QTemporaryDir temp;
    core::AppDirs dirs{temp.path() + "/support", temp.path() + "/cache"};
    core::OfflineVault vault;
    std::shared_ptr<data::DownloadManager> manager =
        std::make_shared<data::DownloadManager>(&clock, nullptr, dirs, *store, vault);
    std::shared_ptr<core::MediaFetcher> fetcher = std::make_shared<core::MediaFetcher>(
        [] { return std::optional<QString>("device-1"); }, server.url("/api/v1").toString(), clock);
    state::ProviderContainer container{
        test::fakeBackend(
            api, store, clock,
            {downloadManagerProvider.overrideWith([this](state::Ref&) { return manager; }),
             mediaFetcherProvider.overrideWith([this](state::Ref&) { return fetcher; })}),
        &clock};
    // Declared after the container, so the subscription ends before the container is destroyed.
    core::Subscription keep;
};

TEST_F(DocumentSourcesTest, ACopyTheServiceNoLongerAllowsIsDeleted) {
    saveCopy(DownloadKind::exam, 7, 100);
    // Two versions are saved, and the second matches the exam's update time exactly. Both must go,
    // so the permission counts before the version.
    saveCopy(DownloadKind::exam, 7, 200);
    api->answer("exam", exam(7, false, 200));
    api->answer("examFile",
                core::PdfSource(core::NetworkPdfSource{QUrl("https://h/exams/7/file"), {}}));
    const auto source = examSource(7);
    EXPECT_TRUE(std::holds_alternative<core::NetworkPdfSource>(source));
    EXPECT_TRUE(savedKeys().isEmpty());
}

TEST_F(DocumentSourcesTest, OnlineWantsTheExactVersionOfflineAnySavedOne) {
    // The copy has version 100 and the exam 200. Online that is out of date, so the network source
    // is chosen; offline the old copy is better than nothing.
    saveCopy(DownloadKind::exam, 7, 100);
    api->answer("exam", exam(7, true, 200));
    api->answer("examFile",
                core::PdfSource(core::NetworkPdfSource{QUrl("https://h/exams/7/file"), {}}));
    EXPECT_TRUE(std::holds_alternative<core::NetworkPdfSource>(examSource(7)));

    setOnline(false);
    const auto offline = examSource(7);
    ASSERT_TRUE(std::holds_alternative<core::SavedPdfSource>(offline));
    EXPECT_EQ(std::get<core::SavedPdfSource>(offline).name, QString("exam-7-100.pdf"));

    // The exam now has no update time, and copies 100 and 300 are both saved.
    api->answer("exam", exam(7, true, std::nullopt));
    saveCopy(DownloadKind::exam, 7, 300);
    setOnline(true);
    EXPECT_TRUE(std::holds_alternative<core::NetworkPdfSource>(examSource(7)))
        << "a known exam without an update time matches no copy online";
    setOnline(false);
    // Offline no version has to match, and of the two copies the one with version 300 is given.
    EXPECT_EQ(std::get<core::SavedPdfSource>(examSource(7)).name, QString("exam-7-300.pdf"));
}

TEST_F(DocumentSourcesTest, WithoutACopyOfTheKindTheExamIsNotAsked) {
    // A saved solution is a copy of another kind, so it cannot stand in for the exam paper. Asking
    // for the exam's version would serve nothing, and the file's address is requested directly.
    saveCopy(DownloadKind::examSolution, 7, 100);
    examSource(7);
    EXPECT_EQ(calls("exam"), 0);
    EXPECT_EQ(calls("examFile"), 1);
}

TEST_F(DocumentSourcesTest, AMissingSavedFileIsDroppedAndFetchedAgainWhereItCanBe) {
    saveCopy(DownloadKind::summaryGenerated, 5, 0);
    saveCopy(DownloadKind::exam, 12, 0);
    const auto files = container.read(downloadsProvider).valueOrNull()->files;
    for (const auto& f : files)
        ASSERT_TRUE(QFile::remove(temp.path() + "/support/" + f.relativePath))
            << qPrintable(f.relativePath);
    auto load = container.read(pdfBytesProvider);
    auto downloads = container.notifierHandle(downloadsProvider);

    const auto generated = downloads->sourceOf(
        *container.read(downloadsProvider).valueOrNull()->fileFor("summaryGenerated-5-0"));
    // A generated summary has no service file to fall back on here, so the load ends in an error.
    EXPECT_THROW(test::runTask(load(generated, {})), SavedPdfReadError);

    server.on("GET", "/api/v1/exams/12/file",
              {test::HttpTestServer::bytes(200, QByteArray("%PDF-online"), "application/pdf")});
    // The new source carries two headers, so the checks at the end can tell which of them reaches
    // the server.
    api->answer("examFile", core::PdfSource(core::NetworkPdfSource{
                                server.url("/api/v1/exams/12/file"),
                                {{"Authorization", "Bearer t0k"}, {"Accept", "application/pdf"}}}));
    QList<double> progress;
    const auto paper =
        downloads->sourceOf(*container.read(downloadsProvider).valueOrNull()->fileFor("exam-12-0"));
    // The saved file cannot be read, so the loader asks for the exam's file again and fetches it
    // from the server, reporting progress on the way.
    EXPECT_EQ(test::runTask(load(paper, [&](double f) { progress << f; })),
              QByteArray("%PDF-online"));
    EXPECT_EQ(calls("examFile"), 1);
    EXPECT_FALSE(progress.isEmpty());
    // The entries are dropped in the background, so the list is read after that work is done.
    settle();
    // Both entries are gone, also that of the summary whose load failed, and the bytes fetched for
    // the exam were not saved as a new copy.
    EXPECT_TRUE(savedKeys().isEmpty());
    const auto& request = server.requests().constLast();
    EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer t0k"));
    // The device id comes from the fetcher's own callback and not from the source's headers.
    EXPECT_EQ(request.header("X-Device-Id"), QByteArray("device-1"));
    EXPECT_EQ(request.header("Accept"), std::nullopt) << "only the token goes on";
}

TEST_F(DocumentSourcesTest, ANonBearerHeaderSendsNoToken) {
    server.on("GET", "/api/v1/a.pdf", {test::HttpTestServer::bytes(200, QByteArray("%PDF"))});
    auto load = container.read(pdfBytesProvider);
    // The source does carry an Authorization header, but with the scheme "Token", so it is left
    // out and the request is still made.
    test::runTask(load(
        core::NetworkPdfSource{server.url("/api/v1/a.pdf"), {{"Authorization", "Token abc"}}}, {}));
    EXPECT_EQ(server.requests().constLast().header("Authorization"), std::nullopt);
    // A source in memory gives its bytes back as they are.
    EXPECT_EQ(test::runTask(load(core::MemoryPdfSource{"%PDF-m", "m.pdf"}, {})),
              QByteArray("%PDF-m"));
}

} // namespace
