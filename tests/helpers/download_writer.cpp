// Saves ever newer versions of one document with the download manager until it is killed.
// The download manager's kill test runs it: download_writer <support folder>
// It prints "ready" once it has loaded the saved files and starts saving, then "saved" after
// each version it has saved.
#include "helpers/download_writer.h"
#include "core/run_task.h"
#include "core/storage/app_dirs.h"
#include "core/storage/offline_vault.h"
#include "core/storage/prefs_local_store.h"
#include "data/download_manager.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace orva;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString support = QString::fromLocal8Bit(argv[1]);
    core::AppDirs dirs{support, std::nullopt};
    core::PrefsLocalStore store(QDir(support).filePath(core::PrefsLocalStore::fileName));
    core::OfflineVault vault;
    data::DownloadManager manager(nullptr, nullptr, dirs, store, vault);

    qint64 version = 0;
    for (const models::DownloadedFile& file : test::runTask(manager.load()))
        version = std::max(version, models::DownloadRequest::versionOf(file.key));
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (;;) {
        test::runTask(manager.ensure(test::writerRequest(++version)));
        std::fputs("saved\n", stdout);
        std::fflush(stdout);
    }
}
