/*
 * Exercises DownloadManager end to end against a local HTTP server, a temporary folder and a clock
 * moved by hand. Requests built by network() or memory() go through ensure(), and the tests then
 * compare three views that have to agree: the entries from files(), the manifest in the store and
 * the files under support/downloads. Delayed answers wait on the shared clock, so a transfer stays
 * open until the test advances it. Other tests plant a manifest, files or links directly and then
 * call load() to have the manager take them up.
 */
#include "data/download_manager.h"
#include "support/test_support.h"

#include "core/json/json.h"
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/run_task.h"
#include "core/storage/app_dirs.h"
#include "core/storage/offline_vault.h"
#include "core/storage/prefs_local_store.h"
#include "core/storage/secure_key_value.h"
#include "core/storage/secure_store.h"
#include "core/time/manual_clock.h"
#include "support/http_test_server.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::core;
using namespace orva::data;
using models::DownloadedFile;
using models::DownloadKind;
using models::DownloadRequest;
using orva::test::HttpTestServer;
using orva::test::launch;
using orva::test::processUntil;
using orva::test::runTask;
using namespace std::chrono_literals;

namespace {

// Content depends on position, so a lost or shifted piece shows up in a comparison: byte 35 is 245
// and byte 36 is 252 % 251 = 1. The pattern repeats after 251 bytes.
QByteArray pdfBytes(int size) {
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = char(i * 7 % 251);
    return out;
}

// Creates the parent folders first. A failed ASSERT_TRUE leaves just this helper: the test is
// marked as failed, but its next statement still runs.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

using orva::test::readWhole;

// The delay is counted on the fixture's ManualClock, which the server was given, so the answer
// stays back until a test calls clock.advance().
HttpTestServer::Answer delayedAnswer(HttpTestServer::Answer answer, Millis by) {
    answer.delay = by;
    return answer;
}

// Member order matters: members are built from the top and destroyed from the bottom. The server
// needs the clock, SecureStore needs the secrets, and the paths need the temporary folder. The
// manager comes last, so it is gone before the client and the stores it was built with.
class DownloadManagerTest : public ::testing::Test {
protected:
    ManualClock clock{QDateTime(QDate(2025, 4, 1), QTime(10, 0), Qt::UTC)};
    HttpTestServer server{clock};
    MemorySecureKeyValue secrets;
    SecureStore secure{secrets, nullptr};
    std::unique_ptr<ApiClient> api;
    QTemporaryDir temp;
    QString support = temp.path() + QStringLiteral("/support");
    AppDirs dirs{support, temp.path() + QStringLiteral("/cache")};
    PrefsLocalStore store;
    OfflineVault vault;
    std::unique_ptr<DownloadManager> manager;

    DownloadManagerTest() {
        api = ApiClient::create(server.url(QStringLiteral("/api/v1")).toString(),
                                {.appVersion = QStringLiteral("1.0"),
                                 .deviceId = {},
                                 .acceptLanguage = {},
                                 .onSessionEnded = {},
                                 .secureStore = &secure,
                                 .timers = &clock});
        // Requests go to the local test server, so a proxy configured on the machine must not take
        // them.
        api->transport().network().setProxy(QNetworkProxy::NoProxy);
        manager = std::make_unique<DownloadManager>(&clock, api.get(), dirs, store, vault);
    }

    QString folder() const { return support + QStringLiteral("/downloads"); }
    // Sorted by name, so tests can compare with a fixed list. Subfolders are left out, and a
    // folder that does not exist gives an empty list.
    QStringList folderFiles() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }

    // The version is in seconds since the epoch and ends up in the key: id 1 with version 100
    // gives "summary-1-100". Requests with the same id and different versions are therefore
    // versions of one item.
    DownloadRequest network(qint64 id, qint64 version, const QString& path) {
        return {DownloadRequest::keyFor(DownloadKind::summary, id,
                                        QDateTime::fromSecsSinceEpoch(version, Qt::UTC)),
                DownloadKind::summary, QStringLiteral("Summary %1").arg(id),
                NetworkPdfSource{server.url(path),
                                 {{QStringLiteral("Authorization"), QStringLiteral("Bearer t")}}}};
    }
    // Carries its bytes with it, so a save needs no server answer and no clock movement.
    static DownloadRequest memory(DownloadKind kind, qint64 id, qint64 version, QByteArray bytes) {
        return {DownloadRequest::keyFor(kind, id, QDateTime::fromSecsSinceEpoch(version, Qt::UTC)),
                kind, QStringLiteral("Doc"),
                MemoryPdfSource{std::move(bytes), QStringLiteral("doc.pdf")}};
    }

    // Blocks until the task ends, so the progress list the callback points to has to live just as
    // long as this call. What the task throws comes out here.
    DownloadedFile ensure(DownloadRequest request, QList<double>* progress = nullptr) {
        return runTask(manager->ensure(std::move(request), {}, [progress](double p) {
            if (progress)
                progress->append(p);
        }));
    }
    // Returns the failure by value so that a test can check its code. If ensure() succeeds, the
    // logic_error ends the test as failed; exceptions of other types pass through unchanged.
    ApiException ensureFailure(DownloadRequest request) {
        try {
            ensure(std::move(request));
        } catch (const ApiException& e) {
            return e;
        }
        throw std::logic_error("ensure did not fail");
    }
    // Reads the store and not the manager, so it shows what was persisted, in stored order. A
    // missing manifest and an empty one both give an empty list.
    QStringList manifestKeys() const {
        QStringList keys;
        if (const auto manifest = store.getJson(DownloadManager::manifestKey))
            for (const Json& entry : *manifest)
                keys.append(QString::fromStdString(entry.value("key", "")));
        return keys;
    }
    // Writes past the manager, which makes states possible that ensure() would not leave behind,
    // such as two versions of one item or paths outside the folder.
    void storeManifest(const QList<DownloadedFile>& files) {
        Json array = Json::array();
        for (const DownloadedFile& f : files)
            array.push_back(f.toJson());
        runTask(store.setJson(DownloadManager::manifestKey, array));
    }
};

TEST_F(DownloadManagerTest, StreamsADocumentToItsFileAndServesTheSavedCopyAfterwards) {
    const QByteArray body = pdfBytes(300'000);
    server.on("GET", QStringLiteral("/files/s1.pdf"),
              {HttpTestServer::bytes(200, body, "application/pdf")});
    QList<double> progress;
    const DownloadedFile saved =
        ensure(network(1, 100, QStringLiteral("/files/s1.pdf")), &progress);

    EXPECT_EQ(saved.key, QStringLiteral("summary-1-100"));
    EXPECT_EQ(saved.relativePath, QStringLiteral("downloads/summary-1-100.qvk"));
    EXPECT_EQ(saved.sizeBytes, body.size());
    EXPECT_EQ(saved.downloadedAt, clock.now());
    EXPECT_EQ(readWhole(folder() + QStringLiteral("/summary-1-100.qvk")), body);
    // An exact list, so a leftover ".part" file would fail here too.
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("summary-1-100.qvk")});
    EXPECT_EQ(server.requests()[0].header("Authorization"), QByteArray("Bearer t"));
    ASSERT_FALSE(progress.isEmpty());
    // Equal neighbours pass: progress may repeat a value but never go back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);
    EXPECT_EQ(manager->files(), QList{saved});
    EXPECT_EQ(manifestKeys(), QStringList{saved.key});

    // Saved already: no transfer, no progress, the same entry.
    progress.clear();
    // With the clock an hour on, a newly made entry would carry a different downloadedAt. Equality
    // with the first entry thus shows that it was reused.
    clock.advance(1h);
    EXPECT_EQ(ensure(network(1, 100, QStringLiteral("/files/s1.pdf")), &progress), saved);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(progress.isEmpty());

    // Deleted behind the manager's back: transferred again.
    QFile::remove(folder() + QStringLiteral("/summary-1-100.qvk"));
    // The manifest still names the document at this point, so an entry alone is not enough: the
    // file has to exist for the saved copy to be served.
    ensure(network(1, 100, QStringLiteral("/files/s1.pdf")));
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(DownloadManagerTest, ABodyOfUnknownLengthReportsProgressOnceAtTheEnd) {
    HttpTestServer::Answer answer = HttpTestServer::bytes(200, pdfBytes(5000));
    // A chunked body announces no total, so no fraction can be worked out while it arrives. The
    // single 1.0 marks the end.
    answer.headers.set("Transfer-Encoding", "chunked");
    server.on("GET", QStringLiteral("/files/c.pdf"), {answer});
    QList<double> progress;
    EXPECT_EQ(ensure(network(1, 1, QStringLiteral("/files/c.pdf")), &progress).sizeBytes, 5000);
    EXPECT_EQ(progress, QList<double>{1.0});
}

TEST_F(DownloadManagerTest, ANewVersionReplacesTheOlderOnes) {
    // Same id and version as the summary but another kind: replacing summary versions must leave
    // it alone.
    const DownloadedFile other = ensure(memory(DownloadKind::exam, 1, 100, "exam"));
    ensure(memory(DownloadKind::summary, 1, 100, "v1"));
    const DownloadedFile newer = ensure(memory(DownloadKind::summary, 1, 200, "v2"));

    // The latest save comes first, in memory and in the manifest alike. The file of version 100 is
    // gone along with its entry.
    EXPECT_EQ(manager->files(), (QList{newer, other}));
    EXPECT_EQ(manifestKeys(), (QStringList{newer.key, other.key}));
    EXPECT_EQ(folderFiles(),
              (QStringList{QStringLiteral("exam-1-100.qvk"), QStringLiteral("summary-1-200.qvk")}));
    EXPECT_EQ(readWhole(folder() + QStringLiteral("/summary-1-200.qvk")), QByteArray("v2"));
}

TEST_F(DownloadManagerTest, AFailedSaveLeavesNoPartFileAndChangesNothing) {
    const DownloadedFile kept = ensure(memory(DownloadKind::summary, 1, 100, "v1"));
    HttpTestServer::Answer refused = HttpTestServer::bytes(200, pdfBytes(1000));
    // The status is 200 and there is a body, yet this header alone has to turn the answer into
    // notDownloadable.
    refused.headers.set("x-downloadable", "0");
    server.on("GET", QStringLiteral("/refused.pdf"), {refused});
    // A successful answer without a single byte counts as notFound, the same code as the real 404
    // below.
    server.on("GET", QStringLiteral("/empty.pdf"), {HttpTestServer::bytes(200, {})});
    server.on("GET", QStringLiteral("/gone.pdf"),
              {HttpTestServer::json(404, R"({"message":"Gone"})")});

    struct Case {
        const char* path;
        ApiErrorCode code;
    };
    for (const Case& c :
         {Case{"/refused.pdf", ApiErrorCode::notDownloadable},
          Case{"/empty.pdf", ApiErrorCode::notFound}, Case{"/gone.pdf", ApiErrorCode::notFound}}) {
        SCOPED_TRACE(c.path);
        // Another version of the saved item: its failure must not touch the saved one.
        EXPECT_EQ(ensureFailure(network(1, 200, QString::fromLatin1(c.path))).code(), c.code);
        EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("summary-1-100.qvk")});
        EXPECT_EQ(manager->files(), QList{kept});
        EXPECT_EQ(manifestKeys(), QStringList{kept.key});
    }

    // With no API client a network source fails with the network code. Item 2 has no saved copy
    // that could be served instead.
    DownloadManager offline(&clock, nullptr, dirs, store, vault);
    try {
        runTask(offline.ensure(network(2, 1, QStringLiteral("/x.pdf"))));
        ADD_FAILURE() << "no failure";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.code(), ApiErrorCode::network);
    }
    // Without a support folder there is nowhere to save, so even bytes already in memory fail,
    // here with the unknown code.
    AppDirs noSupport{std::nullopt, std::nullopt};
    DownloadManager homeless(&clock, api.get(), noSupport, store, vault);
    try {
        runTask(homeless.ensure(memory(DownloadKind::summary, 3, 1, "x")));
        ADD_FAILURE() << "no failure";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.code(), ApiErrorCode::unknown);
    }
    // The shared store still holds the entry of the first manager, but without a support folder
    // its path leads nowhere, so loading gives an empty list and does not throw.
    EXPECT_TRUE(runTask(homeless.load()).isEmpty());
}

TEST_F(DownloadManagerTest, ClearAllDuringATransferDiscardsIt) {
    // A finished document beside the running transfer: clearing has to remove both.
    ensure(memory(DownloadKind::exam, 9, 1, "old"));
    server.on("GET", QStringLiteral("/slow.pdf"),
              {delayedAnswer(HttpTestServer::bytes(200, pdfBytes(2000)), 1s)});
    const auto saving = launch(manager->ensure(network(1, 1, QStringLiteral("/slow.pdf"))));
    // Waits until the server has the request, so that clearAll() meets a transfer under way and
    // not one still to start.
    ASSERT_TRUE(processUntil([&] { return server.requests().size() == 1; }));
    // Launched, not run to its end, because the clock has to move while it may still be pending.
    const auto clearing = launch(manager->clearAll());
    clock.advance(1s);
    ASSERT_TRUE(processUntil([&] { return saving->done && clearing->done; }));

    const auto error = saving->errorAs<ApiException>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ApiErrorCode::unknown);
    // The unknown code alone could mean other failures; cancelled() is what tells a discarded
    // transfer apart.
    EXPECT_TRUE(error->cancelled());
    EXPECT_TRUE(manager->files().isEmpty());
    // Checks the raw value because manifestKeys() cannot tell a removed manifest from an empty
    // one.
    EXPECT_FALSE(store.getString(DownloadManager::manifestKey));
    EXPECT_TRUE(folderFiles().isEmpty());
}

// Three saves overlap. A save that wrote back a manifest copy taken before its transfer would wipe
// the entries the others added meanwhile.
TEST_F(DownloadManagerTest, ConcurrentSavesLoseNoEntry) {
    runTask(manager->load());
    server.on("GET", QStringLiteral("/a.pdf"),
              {delayedAnswer(HttpTestServer::bytes(200, "aaaa"), 2s)});
    server.on("GET", QStringLiteral("/b.pdf"),
              {delayedAnswer(HttpTestServer::bytes(200, "bb"), 1s)});
    const auto a = launch(manager->ensure(network(1, 1, QStringLiteral("/a.pdf"))));
    const auto b = launch(manager->ensure(network(2, 1, QStringLiteral("/b.pdf"))));
    const auto c = launch(manager->ensure(memory(DownloadKind::exam, 3, 1, "c")));
    // The in-memory save finishes while both transfers are still held back, so it must not queue
    // behind them.
    ASSERT_TRUE(processUntil([&] { return server.requests().size() == 2 && c->done; }));
    clock.advance(2s);
    ASSERT_TRUE(processUntil([&] { return a->done && b->done; }));
    ASSERT_FALSE(a->error);
    ASSERT_FALSE(b->error);
    // Both answers come in one advance, so their order is the network's.
    QStringList keys = manifestKeys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("exam-3-1"), QStringLiteral("summary-1-1"),
                                 QStringLiteral("summary-2-1")}));
    EXPECT_EQ(manager->files().size(), 3);
}

// Mixes good, missing, renamed and escaping entries with files no entry names. Loading has to
// repair the list, rewrite the manifest and sweep the folder in one go.
TEST_F(DownloadManagerTest, LoadKeepsOnlyEntriesWithAFileInsideTheSupportFolder) {
    const QDateTime at = QDateTime(QDate(2024, 12, 1), QTime(8, 0), Qt::UTC);
    const auto entry = [&](const char* key, QString path) {
        return DownloadedFile{
            QString::fromLatin1(key), DownloadKind::exam, QStringLiteral("T"), path, 1, at};
    };
    const QString outside = temp.path() + QStringLiteral("/outside.pdf");
    // The target really exists, so the last three entries must be dropped for where they point,
    // not because a file is missing.
    writeFile(outside, "secret");
    writeFile(folder() + QStringLiteral("/exam-1-1.qvk"), "one");
    writeFile(folder() + QStringLiteral("/old name.pdf"), "legacy");
    writeFile(folder() + QStringLiteral("/stray.bin"), "x");
    writeFile(folder() + QStringLiteral("/exam-9-9.qvk.part"), "x");
    storeManifest({entry("exam-1-1", QStringLiteral("downloads/exam-1-1.qvk")),
                   entry("exam-2-1", QStringLiteral("downloads/exam-2-1.qvk")), // file missing
                   entry("exam-3-1", QStringLiteral("downloads/old name.pdf")), // older layout
                   entry("exam-4-1", QStringLiteral("../outside.pdf")),
                   entry("exam-5-1", QStringLiteral("downloads\\..\\..\\outside.pdf")),
                   entry("exam-6-1", outside)});

    const QList<DownloadedFile> files = runTask(manager->load());
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].key, QStringLiteral("exam-1-1"));
    // The file is renamed after its key, and its size is measured again: "legacy" has 6 bytes,
    // while the planted entry said 1.
    EXPECT_EQ(files[1],
              (DownloadedFile{QStringLiteral("exam-3-1"), DownloadKind::exam, QStringLiteral("T"),
                              QStringLiteral("downloads/exam-3-1.qvk"), 6, at}));
    EXPECT_EQ(manifestKeys(),
              (QStringList{QStringLiteral("exam-1-1"), QStringLiteral("exam-3-1")}));
    EXPECT_EQ(folderFiles(),
              (QStringList{QStringLiteral("exam-1-1.qvk"), QStringLiteral("exam-3-1.qvk")}));
    EXPECT_EQ(readWhole(folder() + QStringLiteral("/exam-3-1.qvk")), QByteArray("legacy"));
    EXPECT_EQ(readWhole(outside), QByteArray("secret"));
}

#ifndef Q_OS_WIN
// Needs real symbolic links; on Windows QFile::link makes a shortcut file instead.
TEST_F(DownloadManagerTest, PlantedLinksNeverLeadAWriteOrADeleteOutOfTheFolder) {
    const QString outside = temp.path() + QStringLiteral("/outside");
    const QString secret = outside + QStringLiteral("/secret.qvk");
    writeFile(secret, "secret");
    writeFile(outside + QStringLiteral("/other.qvk"), "other");
    // Looks at both outside files after each stage. The link check catches the case where the
    // secret itself was swapped for a link.
    const auto unchanged = [&] {
        EXPECT_EQ(readWhole(secret), QByteArray("secret"));
        EXPECT_EQ(readWhole(outside + QStringLiteral("/other.qvk")), QByteArray("other"));
        EXPECT_FALSE(QFileInfo(secret).isSymLink());
    };
    const auto entry = [](const char* key, const char* path) {
        return DownloadedFile{QString::fromLatin1(key),
                              DownloadKind::exam,
                              QStringLiteral("T"),
                              QString::fromLatin1(path),
                              6,
                              QDateTime::fromSecsSinceEpoch(0)};
    };
    QDir().mkpath(folder());
    // A link as an entry's file, and a linked folder on the way to another entry's file.
    ASSERT_TRUE(QFile::link(secret, folder() + QStringLiteral("/exam-1-1.qvk")));
    ASSERT_TRUE(QFile::link(outside, folder() + QStringLiteral("/sub")));
    storeManifest({entry("exam-1-1", "downloads/exam-1-1.qvk"),
                   entry("exam-2-1", "downloads/sub/other.qvk")});
    // Both paths look fine as text and lead to readable files, so checking the string is not
    // enough: links on the way have to be noticed.
    EXPECT_TRUE(runTask(manager->load()).isEmpty());
    EXPECT_TRUE(manifestKeys().isEmpty());
    unchanged();

    // A link where the next save writes its ".part" file.
    ASSERT_TRUE(QFile::link(secret, folder() + QStringLiteral("/summary-1-1.qvk.part")));
    // Opening the planted ".part" path for writing would follow the link and overwrite the secret,
    // and renaming the link would turn the saved document into a link.
    ensure(memory(DownloadKind::summary, 1, 1, "saved"));
    const QString saved = folder() + QStringLiteral("/summary-1-1.qvk");
    EXPECT_EQ(readWhole(saved), QByteArray("saved"));
    EXPECT_FALSE(QFileInfo(saved).isSymLink());
    // Loading has already dropped both entries; removing the items must still not reach through
    // the links.
    runTask(manager->removeItem(DownloadKind::exam, 1));
    runTask(manager->removeItem(DownloadKind::exam, 2));
    unchanged();
}

TEST_F(DownloadManagerTest, ALinkedDownloadsFolderIsNeitherSweptNorEmptied) {
    const QString outside = temp.path() + QStringLiteral("/outside");
    writeFile(outside + QStringLiteral("/precious.txt"), "keep");
    QDir().mkpath(support);
    ASSERT_TRUE(QFile::link(outside, folder()));

    // No manifest entry names precious.txt, so a sweep that followed the link would delete it as a
    // stray.
    runTask(manager->load());
    EXPECT_EQ(readWhole(outside + QStringLiteral("/precious.txt")), QByteArray("keep"));
    ensure(memory(DownloadKind::summary, 1, 1, "saved"));
    // Saving puts a real folder in place of the link, so the document lands under support and not
    // in the outside folder.
    EXPECT_FALSE(QFileInfo(folder()).isSymLink());
    EXPECT_EQ(readWhole(folder() + QStringLiteral("/summary-1-1.qvk")), QByteArray("saved"));
    EXPECT_EQ(QDir(outside).entryList(QDir::Files), QStringList{QStringLiteral("precious.txt")});

    // Puts the link back for the second half. rmdir() works on an empty folder only, and the saved
    // document is still inside, so removeRecursively() does the work.
    ASSERT_TRUE(QDir().rmdir(folder()) || QDir(folder()).removeRecursively());
    ASSERT_TRUE(QFile::link(outside, folder()));
    // The manager still lists the saved summary, whose path now leads through the link.
    runTask(manager->clearAll());
    EXPECT_EQ(readWhole(outside + QStringLiteral("/precious.txt")), QByteArray("keep"));
}
#endif

TEST_F(DownloadManagerTest, TheSweepSparesARunningTransfer) {
    runTask(manager->load());
    server.on("GET", QStringLiteral("/slow.pdf"),
              {delayedAnswer(HttpTestServer::bytes(200, "pdf"), 1s)});
    const auto saving = launch(manager->ensure(network(1, 1, QStringLiteral("/slow.pdf"))));
    ASSERT_TRUE(processUntil([&] { return server.requests().size() == 1; }));
    writeFile(folder() + QStringLiteral("/stray.bin"), "x");
    // While a transfer runs the sweep is put off as a whole: even a true stray stays, since the
    // transfer's own unfinished file would look like one as well.
    runTask(manager->load());
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/stray.bin")));

    clock.advance(1s);
    ASSERT_TRUE(processUntil([&] { return saving->done; }));
    ASSERT_FALSE(saving->error);
    // With the transfer over, the same call now removes the stray and keeps the new document.
    runTask(manager->load());
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("summary-1-1.qvk")});
}

TEST_F(DownloadManagerTest, RemovesOneKeyOrEveryVersionOfAnItem) {
    ensure(memory(DownloadKind::exam, 1, 100, "e"));
    // Removing a key that was never saved is no error and leaves the other entries as they are.
    runTask(manager->remove(QStringLiteral("summary-5-1")));
    EXPECT_EQ(manifestKeys(), QStringList{QStringLiteral("exam-1-100")});

    const QDateTime at = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    // The files have to exist, or load() would drop their entries. Item 11 is there because
    // "summary-1" is also the start of "summary-11-100": matching an item has to include the dash
    // after its id.
    for (const char* name : {"summary-1-100", "summary-1-200", "summary-11-100"})
        writeFile(folder() + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".qvk"),
                  "s");
    storeManifest({{QStringLiteral("summary-1-100"),
                    DownloadKind::summary,
                    {},
                    QStringLiteral("downloads/summary-1-100.qvk"),
                    1,
                    at},
                   {QStringLiteral("summary-1-200"),
                    DownloadKind::summary,
                    {},
                    QStringLiteral("downloads/summary-1-200.qvk"),
                    1,
                    at},
                   {QStringLiteral("summary-11-100"),
                    DownloadKind::summary,
                    {},
                    QStringLiteral("downloads/summary-11-100.qvk"),
                    1,
                    at}});
    // Takes up the planted manifest. It no longer names exam-1-100, so that file is swept here,
    // before removeItem() runs.
    runTask(manager->load());
    runTask(manager->removeItem(DownloadKind::summary, 1));
    EXPECT_EQ(manifestKeys(), QStringList{QStringLiteral("summary-11-100")});
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("summary-11-100.qvk")});
}

TEST_F(DownloadManagerTest, NamesFilesSafelyAndOpensThemByFullPath) {
    // Each UTF-16 unit outside the allowed set becomes one underscore. In the last name four
    // Arabic letters give four, the dash stays, and the emoji, a surrogate pair, gives two.
    const QList<std::pair<QString, QString>> names = {
        {QStringLiteral("summary-12-1700000000"), QStringLiteral("summary-12-1700000000")},
        {QStringLiteral("a b/c\\d..e"), QStringLiteral("a_b_c_d__e")},
        {QString::fromUtf8("ملخص-😀"), QStringLiteral("____-__")},
    };
    for (const auto& [key, safe] : names)
        EXPECT_EQ(DownloadManager::safeNameOf(key), safe) << key.toStdString();

    const DownloadedFile file{QStringLiteral("exam-1-2"),
                              DownloadKind::exam,
                              {},
                              QStringLiteral("downloads/exam-1-2.qvk"),
                              0,
                              {}};
    // The full path is known only after load(), so asking earlier is a programming error and
    // throws.
    EXPECT_THROW(manager->sourceOf(file), std::logic_error);
    runTask(manager->load());
    // The file does not exist on disk: the source is built from the entry alone. The name it
    // offers ends in ".pdf", although the stored file ends in ".qvk".
    const SavedPdfSource source = manager->sourceOf(file);
    EXPECT_EQ(source.path, QDir::toNativeSeparators(folder() + QStringLiteral("/exam-1-2.qvk")));
    EXPECT_EQ(source.name, QStringLiteral("exam-1-2.pdf"));
}

} // namespace
