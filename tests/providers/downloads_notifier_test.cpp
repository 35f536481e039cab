// Saved documents: the saved files loaded without a session, separate progress for saves
// running side by side, in-flight marks cleared in every outcome, deletions published only
// once done, and the clean-up of items the service marks view-only.
#include "providers/auth_notifier.h"
#include "providers/downloads_notifier.h"
#include "providers/saved_documents_providers.h"
#include "providers/view_only.h"

#include "core/network/api_client.h"
#include "core/run_task.h"
#include "core/storage/app_dirs.h"
#include "core/storage/json_cache.h"
#include "core/storage/offline_housekeeping.h"
#include "core/storage/offline_vault.h"
#include "core/storage/secure_key_value.h"
#include "core/storage/secure_store.h"
#include "data/download_manager.h"
#include "library_test_fixture.h"
#include "support/http_test_server.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTemporaryDir>

using namespace orva;
using namespace orva::providers;
using namespace std::chrono_literals;
using models::DownloadedFile;
using models::DownloadKind;
using models::DownloadRequest;
using test::HttpTestServer;

namespace {

// The member order carries the set-up: temp comes before dirs, secrets before secure, and
// everything the container's overrides refer to before the container. Destruction runs the other
// way, so the subscription goes first, then the container, and the temporary folder is deleted
// only after the objects that work in it.
class DownloadsTest : public ::testing::Test {
protected:
    DownloadsTest() {
        // Built in the constructor body because it needs the running server's address. It gets the
        // addresses of the secure store and the manual clock, both fixture members that outlive
        // it.
        client = core::ApiClient::create(server.url("/api/v1").toString(), {.appVersion = "1.0",
                                                                            .deviceId = {},
                                                                            .acceptLanguage = {},
                                                                            .onSessionEnded = {},
                                                                            .secureStore = &secure,
                                                                            .timers = &clock});
        // Requests go straight to the local test server, whatever proxy the machine running the
        // tests has configured.
        client->transport().network().setProxy(QNetworkProxy::NoProxy);
        // The manager receives the bare client pointer. It stays valid because client is declared
        // before manager and is therefore destroyed after it.
        manager =
            std::make_shared<data::DownloadManager>(&clock, client.get(), dirs, *store, vault);
    }
    void SetUp() override {
        // The user is set before the first listen, so the downloads provider is built with a pupil
        // signed in. The test then waits for the first load and resets the counter, so published
        // counts only what the test itself causes.
        container.notifierHandle(test::testUserProvider)->set(test::pupil());
        saved = container.listen(downloadsProvider, [this](const auto&) { ++published; });
        ASSERT_TRUE(test::processUntil([&] { return !value().isLoading(); }));
        published = 0;
    }

    // The version is turned into seconds since the epoch and ends up as the last part of the key:
    // exam, id 4, version 1 gives "exam-4-1". The same id with versions 1 and 2 therefore makes
    // two separate saved files. The source is in memory, so no request is needed.
    static DownloadRequest memory(DownloadKind kind, qint64 id, qint64 version = 1) {
        return {DownloadRequest::keyFor(kind, id, QDateTime::fromSecsSinceEpoch(version, Qt::UTC)),
                kind, "Doc", core::MemoryPdfSource{QByteArray("%PDF-1.4"), "doc.pdf"}};
    }
    // With no date given, the last part of the key is 0, so id 1 becomes "summary-1-0". These
    // requests do reach the test server, which lets a test delay or fail them.
    DownloadRequest network(qint64 id, const QString& path) {
        return {DownloadRequest::keyFor(DownloadKind::summary, id, std::nullopt),
                DownloadKind::summary, "Summary", core::NetworkPdfSource{server.url(path), {}}};
    }
    state::AsyncValue<models::DownloadsState> value() { return container.read(downloadsProvider); }
    // Dereferences the value without a check, so call it only when the provider holds one. SetUp
    // waits for that, and tests that invalidate the provider wait again.
    models::DownloadsState current() { return *value().valueOrNull(); }
    QStringList keys() {
        QStringList out;
        for (const DownloadedFile& f : current().files)
            out << f.key;
        return out;
    }
    state::NotifierHandle<DownloadsNotifier> downloads() {
        return container.notifierHandle(downloadsProvider);
    }
    // Runs the save to its end before returning, so the file is already listed for the next line.
    // Tests that look at a save in progress use test::launch instead.
    DownloadedFile save(DownloadRequest request) {
        return test::runTask(downloads()->ensure(std::move(request)));
    }

    void setUser(std::optional<models::AppUser> user) {
        container.notifierHandle(test::testUserProvider)->set(std::move(user));
    }

    core::ManualClock clock;
    std::shared_ptr<test::SlowFakeApi> api = std::make_shared<test::SlowFakeApi>(clock);
    std::shared_ptr<core::PrefsLocalStore> store = std::make_shared<core::PrefsLocalStore>();
    HttpTestServer server{clock};
    core::MemorySecureKeyValue secrets;
    core::SecureStore secure{secrets, nullptr};
    std::unique_ptr<core::ApiClient> client;
    QTemporaryDir temp;
    // Both folders lie inside the temporary one, so each test starts with nothing saved.
    core::AppDirs dirs{temp.path() + "/support", temp.path() + "/cache"};
    core::OfflineVault vault;
    std::shared_ptr<data::DownloadManager> manager;
    std::shared_ptr<core::JsonCache> cache =
        std::make_shared<core::FileJsonCache>(dirs, vault, clock);
    // The manager is handed over through a lambda because it is still null at this point: member
    // initialisers run before the constructor body that creates it. The lambda reads it when the
    // provider is first built, in SetUp. The secure store is wrapped in a shared_ptr that owns
    // nothing, as the fixture member must not be deleted through it.
    state::ProviderContainer container{
        test::fakeBackend(
            api, store, clock,
            {downloadManagerProvider.overrideWith([this](state::Ref&) { return manager; }),
             secureStoreProvider.overrideWithValue(
                 std::shared_ptr<core::SecureStore>(std::shared_ptr<void>(), &secure)),
             jsonCacheProvider.overrideWithValue(cache),
             offlineHousekeepingProvider.overrideWithValue(
                 std::make_shared<core::OfflineHousekeeping>(dirs))}),
        &clock};
    // Declared after the container so that it is released before it. While held, it keeps
    // downloadsProvider alive and counting.
    core::Subscription saved;
    int published = 0;
};

TEST_F(DownloadsTest, SavedFilesLoadWithoutASessionAndSurviveSignOut) {
    save(memory(DownloadKind::exam, 4));
    // Signing out here only changes the user. It does not run endSession, which the next test
    // shows emptying the folder.
    setUser(std::nullopt);
    EXPECT_EQ(keys(), QStringList({"exam-4-1"}));
    // The keys checked just above could be state kept from before the sign-out. Invalidating
    // forces a new load with no user, which shows that reading the saved files needs no session.
    container.invalidate(downloadsProvider);
    ASSERT_TRUE(test::processUntil([&] { return !value().isLoading(); }));
    EXPECT_FALSE(value().hasError());
    EXPECT_EQ(keys(), QStringList({"exam-4-1"}));
    EXPECT_TRUE(downloads()->supported());
}

TEST_F(DownloadsTest, TheSessionEndLeavesAnEmptyListOfSavedDocuments) {
    save(memory(DownloadKind::exam, 4));
    test::runTask(container.notifierHandle(authProvider)->endSession());
    // Ending the session makes the list load again, so the test waits before keys() dereferences
    // the value.
    ASSERT_TRUE(test::processUntil([&] { return !value().isLoading(); }));
    EXPECT_TRUE(manager->files().isEmpty());
    EXPECT_TRUE(keys().isEmpty()) << "the list is read again from the emptied folder";
}

// The server answers b after one second and a after two, measured on the manual clock. The save
// started first thus finishes last, which would expose progress or marks shared between the two.
TEST_F(DownloadsTest, SavesSideBySideKeepTheirOwnProgress) {
    server.on("GET", "/a.pdf", {[] {
                  auto a = HttpTestServer::bytes(200, QByteArray(4000, 'a'));
                  a.delay = 2s;
                  return a;
              }()});
    server.on("GET", "/b.pdf", {[] {
                  auto b = HttpTestServer::bytes(200, QByteArray(3000, 'b'));
                  b.delay = 1s;
                  return b;
              }()});
    auto a = test::launch(downloads()->ensure(network(1, "/a.pdf")));
    auto b = test::launch(downloads()->ensure(network(2, "/b.pdf")));
    // Both marks are there as soon as launch returns, at 0.0, before a byte has arrived.
    EXPECT_EQ(current().inFlight,
              (QMap<QString, double>{{"summary-1-0", 0.0}, {"summary-2-0", 0.0}}));

    // Both requests must have reached the server before the clock moves, so that the two delays
    // are counted from the same moment.
    ASSERT_TRUE(test::processUntil([&] { return server.requests().size() == 2; }));
    clock.advance(1s);
    ASSERT_TRUE(test::processUntil([&] { return b->done; }));
    EXPECT_FALSE(b->error);
    // Finishing b removes only b's mark and lists only b's file, while a is still waiting for its
    // second second.
    EXPECT_EQ(current().inFlight.keys(), QStringList({"summary-1-0"}));
    EXPECT_EQ(keys(), QStringList({"summary-2-0"}));

    clock.advance(1s);
    ASSERT_TRUE(test::processUntil([&] { return a->done; }));
    EXPECT_TRUE(current().inFlight.isEmpty());
    EXPECT_EQ(keys().size(), 2);
}

TEST_F(DownloadsTest, AFailedSaveClearsItsMarkAndIsPassedOn) {
    server.on("GET", "/gone.pdf", {HttpTestServer::bytes(404, {})});
    // The save is launched, not run to its end, so the mark can be seen before the 404 arrives.
    // Afterwards the error reaches the caller, the mark is gone and no file is listed.
    auto gone = test::launch(downloads()->ensure(network(5, "/gone.pdf")));
    EXPECT_TRUE(current().inFlight.contains("summary-5-0"));
    ASSERT_TRUE(test::processUntil([&] { return gone->done; }));
    EXPECT_TRUE(gone->errorAs<core::ApiException>());
    EXPECT_TRUE(current().inFlight.isEmpty());
    EXPECT_TRUE(keys().isEmpty());
}

TEST_F(DownloadsTest, DeletionsPublishOnceDoneAndNothingWhenNothingIsSaved) {
    save(memory(DownloadKind::summary, 1, 1));
    // The same summary in a second version, so removeItem has two files to delete. Summary 12 is
    // there because its key also starts with "summary-1", and exam 1 because it shares the id.
    save(memory(DownloadKind::summary, 1, 2));
    save(memory(DownloadKind::summary, 12, 1));
    save(memory(DownloadKind::exam, 1, 1));
    // The four saves published changes of their own, so the counter starts again here.
    published = 0;

    test::runTask(downloads()->removeItem(DownloadKind::lessonDocument, 1));
    EXPECT_EQ(published, 0) << "no version saved: nothing deleted, nothing published";

    test::runTask(downloads()->removeItem(DownloadKind::summary, 1));
    // Both versions of summary 1 are gone. "summary-12-1" stays since the whole id is compared,
    // and "exam-1-1" since the kind must match too.
    EXPECT_EQ(keys(), QStringList({"exam-1-1", "summary-12-1"}));
    EXPECT_EQ(manager->files().size(), 2);

    // Unlike removeItem, remove takes a full key and so deletes one version.
    test::runTask(downloads()->remove("exam-1-1"));
    EXPECT_EQ(keys(), QStringList({"summary-12-1"}));

    test::runTask(downloads()->clearAll());
    EXPECT_TRUE(keys().isEmpty());
    EXPECT_TRUE(manager->files().isEmpty());
}

TEST_F(DownloadsTest, StartingWithoutAStoredSessionForgetsEveryOfflineCopy) {
    // The signed-in round comes first and keeps its file and cached response. The second round
    // clears the token and expects both to go.
    for (const bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn ? "token stored" : "no token");
        save(memory(DownloadKind::exam, 4));
        test::runTask(cache->write("/lessons/1", Json{{"id", 1}}));
        const QString pages =
            temp.path() + "/support/" + core::OfflineHousekeeping::lessonPagesFolder;
        // Created anew in each round, because the start-up run deletes this folder whether or not
        // a token is stored.
        QDir().mkpath(pages);
        if (signedIn)
            test::runTask(secure.writeToken("t"));
        else
            test::runTask(secure.clearSession());

        // Makes the start-up work run again; otherwise the second round would get the finished
        // result of the first.
        container.invalidate(offlineStartupProvider);
        // The future is passed as a parameter, not captured. A coroutine copies its parameters
        // into its own frame, whereas captures would die with the temporary lambda at the end of
        // this statement, while the coroutine may still be suspended.
        const auto started =
            test::launch([](core::SharedFuture<state::Done> run) -> QCoro::Task<void> {
                co_await run;
            }(container.future(offlineStartupProvider)));
        ASSERT_TRUE(test::processUntil([&] { return started->done; }));
        EXPECT_FALSE(started->error);
        EXPECT_FALSE(QDir(pages).exists()) << "generated lesson pages always go";
        EXPECT_EQ(test::runTask(cache->read("/lessons/1")).has_value(), signedIn);
        // By the time start-up is done the list must already have been read again, so this does
        // not wait for it.
        ASSERT_FALSE(value().isLoading());
        EXPECT_EQ(keys(), signedIn ? QStringList({"exam-4-1"}) : QStringList());
        EXPECT_EQ(manager->files().size(), signedIn ? 1 : 0);
    }
}

// A data provider that hands what it "loaded" to forgetViewOnly on each build.
ViewOnlyItems gLoaded;
// A counter whose value has no meaning: raising it makes the loader below build again.
const state::StateProvider<int> loadsProvider(0);
// Only the counter is watched. gLoaded is a plain global, so a change to it triggers nothing and
// must be made before the counter is raised.
const state::Provider<int> viewOnlyLoaderProvider([](state::Ref& ref) {
    const int loads = ref.watch(loadsProvider);
    forgetViewOnly(ref, gLoaded);
    return loads;
});

TEST_F(DownloadsTest, ViewOnlyItemsLoseTheirSavedCopiesAndCachedResponses) {
    save(memory(DownloadKind::summaryGenerated, 3));
    save(memory(DownloadKind::examSolution, 6));
    save(memory(DownloadKind::lessonDocument, 2));
    const auto exam = [](qint64 id, bool downloadable) {
        models::Exam e;
        e.id = id;
        e.isDownloadable = downloadable;
        return e;
    };
    models::SummaryListItem summary;
    summary.id = 3;
    summary.lessonId = 30;
    summary.isDownloadable = false;
    models::LessonListItem lesson;
    lesson.id = 40;
    lesson.isDownloadable = false;
    models::LessonDocument document;
    document.id = 2;
    // Differs from document in the flag alone. The plain document keeps the default, which the
    // first case relies on as downloadable.
    models::LessonDocument viewOnlyDocument = document;
    viewOnlyDocument.isDownloadable = false;

    // The expected calls show the item's id and, for a summary, its lesson: summary 3 of lesson 30
    // gives "forgetOffline(3,30)". Exams and lessons pass none as the second argument, and a
    // document makes no call, only losing its saved file. The cases share one set of saved files,
    // so each starts from what the previous ones left.
    const struct {
        const char* name;
        ViewOnlyItems items;
        QStringList calls;
        QString dropped; // the saved copy that goes, if any
    } cases[] = {
        {"only downloadable", {.documents = {document}, .exams = {exam(7, true)}}, {}, {}},
        {"exam without saved copies", {.exams = {exam(5, false)}}, {"forgetOffline(5,none)"}, {}},
        {"exam with a saved solution",
         {.exams = {exam(6, false)}},
         {"forgetOffline(6,none)"},
         "examSolution-6-1"},
        {"summary", {.summaries = {summary}}, {"forgetOffline(3,30)"}, "summaryGenerated-3-1"},
        {"lesson", {.lessons = {lesson}}, {"forgetOffline(40,none)"}, {}},
        {"document", {.documents = {viewOnlyDocument}}, {}, "lessonDocument-2-1"},
    };
    // Holding a listener keeps the loader alive, so each raised counter rebuilds it at once.
    auto loader = container.listen(viewOnlyLoaderProvider, [](int) {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        api->calls.clear();
        // Taken before the rebuild, so the expectation is the current list less the one copy this
        // case drops.
        QStringList expected = keys();
        expected.removeAll(c.dropped);
        gLoaded = c.items;
        container.notifierHandle(loadsProvider)->update([](int n) { return n + 1; });
        // The calls are expected as soon as update returns, while the deletion of the file
        // finishes later and is waited for below.
        EXPECT_EQ(api->calls, c.calls);
        EXPECT_TRUE(test::processUntil([&] { return keys() == expected; }, 2000));
        // Repeats the condition so that a timeout prints both lists.
        EXPECT_EQ(keys(), expected);
    }
}

TEST(ExamsOfTest, TakesThePapersInOrderAndSkipsSeries) {
    models::Exam first, second;
    first.id = 1;
    second.id = 2;
    // A series stands between two papers, so the result 1, 2 shows both that it is skipped and
    // that the order is kept.
    const QList<models::ExamListEntry> mixed = {models::ExamEntry{first}, models::ExamSeriesEntry{},
                                                models::ExamEntry{second}};
    QList<qint64> ids;
    for (const auto& exam : examsOf(mixed))
        ids << exam.id;
    EXPECT_EQ(ids, QList<qint64>({1, 2}));
    EXPECT_TRUE(examsOf({models::ExamSeriesEntry{}}).isEmpty());
}

} // namespace
