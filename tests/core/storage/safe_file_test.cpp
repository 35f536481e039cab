/*
 * Checks that the storage helpers never work through a symbolic link planted in one of the
 * application's folders. The fixture builds a temporary tree with a real file outside that folder
 * and a link to it inside. The tests go through the link and then read the outside file back to
 * prove that its bytes did not change.
 */
#include "core/storage/atomic_file.h"
#include "core/storage/prefs_local_store.h"
#include "core/storage/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orva::core;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    // QFile does not create missing parent folders, so the open would fail without this.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so a match with non-empty bytes also proves that it
// exists.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

#ifndef Q_OS_WIN
// A link planted in one of our folders, pointing at a file the pupil cares about.
class PlantedLinkTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    // Members are initialised in declaration order: temp must come before the paths, and ours
    // before link.
    QString ours = temp.filePath(QStringLiteral("ours"));
    QString outside = temp.filePath(QStringLiteral("outside/secret.txt"));
    QString link = ours + QStringLiteral("/link");

    PlantedLinkTest() {
        writeFile(outside, "secret");
        QDir().mkpath(ours);
        EXPECT_TRUE(QFile::link(outside, link));
    }
};

TEST_F(PlantedLinkTest, IsNeitherOpenedNorFollowed) {
    for (const QIODevice::OpenMode mode :
         {QIODevice::OpenMode(QIODevice::ReadOnly), QIODevice::WriteOnly | QIODevice::Truncate,
          QIODevice::WriteOnly | QIODevice::NewOnly}) {
        QFile file(link);
        EXPECT_FALSE(openNoFollow(file, mode)) << int(mode);
    }
    EXPECT_TRUE(isLink(link));
    EXPECT_FALSE(isPlainFile(link));
    EXPECT_FALSE(isInsideWithoutLinks(link, ours));
    EXPECT_TRUE(isInsideWithoutLinks(ours + QStringLiteral("/plain/missing"), ours));
    // "ours2" begins with the same characters as "ours", so a bare prefix comparison would wrongly
    // accept it.
    EXPECT_FALSE(isInsideWithoutLinks(temp.filePath(QStringLiteral("ours2/x")), ours));

    // Writes replace the link itself; deletions remove only the link.
    writeFileAtomically(link, "ours");
    EXPECT_FALSE(isLink(link));
    EXPECT_EQ(readFile(link), QByteArray("ours"));
    const QString folderLink = ours + QStringLiteral("/folder");
    ASSERT_TRUE(QFile::link(QFileInfo(outside).path(), folderLink));
    deleteFolderQuietly(folderLink);
    EXPECT_FALSE(QFileInfo::exists(folderLink));
    EXPECT_EQ(readFile(outside), QByteArray("secret"));
}

TEST_F(PlantedLinkTest, PreferencesAreNeverReadThroughALink) {
    writeFile(outside, R"({"auth.email":"someone@else.test"})");
    const QString prefs = ours + QStringLiteral("/prefs.json");
    ASSERT_TRUE(QFile::link(outside, prefs));
    {
        // The scope destroys the store before the outside file is compared, so a write made while
        // it closes would show too.
        PrefsLocalStore store(prefs);
        EXPECT_FALSE(store.getString(QStringLiteral("auth.email")));
    }
    EXPECT_EQ(readFile(outside), QByteArray(R"({"auth.email":"someone@else.test"})"));
}
#endif
