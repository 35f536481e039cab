// A process saving new versions of a document is killed at random points; whatever moment the
// kill lands on, the stored manifest names only files that exist, with their full content,
// and the document keeps a version.
#include "core/json/json.h"
#include "core/run_task.h"
#include "core/storage/app_dirs.h"
#include "core/storage/offline_vault.h"
#include "core/storage/prefs_local_store.h"
#include "data/download_manager.h"
#include "helpers/download_writer.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

using namespace orva;
using namespace orva::core;
using namespace orva::data;
using models::DownloadedFile;
using models::DownloadRequest;
using orva::test::readWhole;
using orva::test::runTask;

namespace {

// The newest version the manifest names; fails the test when an entry's file is missing or
// holds anything but its version.
qint64 checkStoredManifest(const QString& support) {
    const PrefsLocalStore store(QDir(support).filePath(PrefsLocalStore::fileName));
    const std::optional<Json> manifest = store.getJson(DownloadManager::manifestKey);
    if (!manifest || !manifest->is_array()) {
        ADD_FAILURE() << "no manifest";
        return 0;
    }
    qint64 newest = 0;
    for (const Json& element : *manifest) {
        const auto entry = DownloadedFile::tryParse(element);
        if (!entry) {
            ADD_FAILURE() << "unreadable entry";
            continue;
        }
        const qint64 version = DownloadRequest::versionOf(entry->key);
        EXPECT_EQ(readWhole(QDir(support).filePath(entry->relativePath)),
                  orva::test::writerBytes(version))
            << entry->key.toStdString();
        newest = std::max(newest, version);
    }
    return newest;
}

} // namespace

TEST(DownloadManagerKill, EveryKillLeavesASavedVersionThatTheManifestNames) {
    QTemporaryDir temp;
    const QString support = temp.filePath(QStringLiteral("support"));
    {
        AppDirs dirs{support, std::nullopt};
        PrefsLocalStore store(QDir(support).filePath(PrefsLocalStore::fileName));
        OfflineVault vault;
        DownloadManager manager(nullptr, nullptr, dirs, store, vault);
        runTask(manager.ensure(orva::test::writerRequest(1)));
    }

    std::mt19937 random(33);
    std::uniform_int_distribution<int> pauseUs(0, 15'000);
    qint64 newest = 1;
    for (int trial = 0; trial < 50; ++trial) {
        SCOPED_TRACE(trial);
        QProcess writer;
        writer.start(QStringLiteral(ORVA_DOWNLOAD_WRITER), {support});
        ASSERT_TRUE(writer.waitForStarted(5000));
        while (!writer.canReadLine())
            ASSERT_TRUE(writer.waitForReadyRead(5000));
        ASSERT_EQ(writer.readLine(), QByteArray("ready\n"));
        // Every other kill waits for a first save, so the versions move on however slowly the
        // machine runs; the pause then lands it anywhere in a later save.
        if (trial % 2 == 1) {
            while (!writer.canReadLine())
                ASSERT_TRUE(writer.waitForReadyRead(5000));
            ASSERT_EQ(writer.readLine(), QByteArray("saved\n"));
        }
        QThread::usleep(static_cast<unsigned long>(pauseUs(random)));
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(5000));

        const qint64 stored = checkStoredManifest(support);
        ASSERT_GE(stored, newest) << "the saved version went backwards or vanished";
        newest = stored;

        // The next start keeps the document too.
        AppDirs dirs{support, std::nullopt};
        PrefsLocalStore store(QDir(support).filePath(PrefsLocalStore::fileName));
        OfflineVault vault;
        DownloadManager manager(nullptr, nullptr, dirs, store, vault);
        const QList<DownloadedFile> files = runTask(manager.load());
        ASSERT_EQ(files.size(), 1);
        EXPECT_EQ(DownloadRequest::versionOf(files[0].key), stored);
    }
    // The kills landed while saving, not only before the first save.
    EXPECT_GT(newest, 10);
}
