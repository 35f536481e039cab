/*
 * Checks the on-disk JSON cache, the atomic file writer beneath it and the cleanup of old offline
 * folders, using real files in temporary folders. The fixture's read and write helpers run the
 * cache's coroutines to their end, while raw files are planted under current or legacy names to
 * imitate earlier states. The cache's first operation leaves a background sweep waiting on the
 * manual clock, so a test sees the sweep's effects only after clock.flush(). A generation number,
 * raised by clear, decides whether an answer fetched earlier may still be stored.
 */
#include "core/run_task.h"
#include "core/storage/app_dirs.h"
#include "core/storage/atomic_file.h"
#include "core/storage/json_cache.h"
#include "core/storage/offline_housekeeping.h"
#include "core/storage/offline_vault.h"
#include "core/time/manual_clock.h"
#include "core/util/crc32.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace orva;
using namespace orva::core;
using orva::test::runTask;
using namespace std::chrono_literals;

namespace {

// A file that cannot be opened gives the same empty bytes as an empty one, so compare with
// non-empty content to prove that a file exists.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using orva::test::writeRaw;

void setModified(const QString& path, const QDateTime& when) {
    QFile file(path);
    // Setting a file time needs an open file, and ReadWrite keeps the content where WriteOnly
    // alone would truncate it.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// Runs a hook in the middle of a write: after the bytes are ready, before they land.
class HookedVault : public OfflineVault {
public:
    std::function<void()> beforeWrite;
    // The hook runs to its end before the base class gets the bytes, so whatever it does to the
    // cache falls between the cache's decision to write and the write itself.
    QCoro::Task<> writeFile(QString file, QByteArray bytes) override {
        if (beforeWrite)
            beforeWrite();
        co_await OfflineVault::writeFile(file, bytes);
    }
};

// Member order matters: the cache is built from dirs, vault and clock, so they must be declared
// before it and are destroyed after it. It keeps using this vault, which is why a hook set later
// in a test takes effect.
class FileJsonCacheTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    AppDirs dirs{root.path(), root.filePath(QStringLiteral("cache"))};
    HookedVault vault;
    ManualClock clock;
    FileJsonCache cache{dirs, vault, clock};
    // Must name the folder the cache itself uses below the support folder, the first argument of
    // AppDirs; otherwise the planted files would go unnoticed.
    QString folder = root.filePath(QStringLiteral("http_cache"));

    QString fileOf(const QString& key) const {
        return QDir(folder).filePath(FileJsonCache::fileNameFor(key));
    }
    // Swaps the four characters of `.qvk` for `.json`: the key abc gives YWJj.qvk now and
    // YWJj.json under the legacy name.
    QString legacyOf(const QString& key) const {
        const QString file = fileOf(key);
        return file.left(file.size() - 4) + QStringLiteral(".json");
    }
    std::optional<Json> read(const QString& key) { return runTask(cache.read(key)); }
    // Leaving out `since` makes the write unconditional; passing a generation lets a later clear
    // cancel it.
    void write(const QString& key, Json value, std::optional<qint64> since = std::nullopt) {
        runTask(cache.write(key, std::move(value), since));
    }
    // A folder that does not exist also gives an empty list.
    QStringList entries() const { return QDir(folder).entryList(QDir::Files); }
};

} // namespace

TEST(FileJsonCacheNames, EncodesKeysAsBase64UrlAndHashesLongOnes) {
    EXPECT_EQ(FileJsonCache::fileNameFor(QStringLiteral("abc")), QStringLiteral("YWJj.qvk"));
    // URL alphabet, no padding.
    EXPECT_EQ(FileJsonCache::fileNameFor(QStringLiteral("?>>")), QStringLiteral("Pz4-.qvk"));
    // Two UTF-8 bytes, C3 A9, encode to three characters and one `=`, which is dropped.
    EXPECT_EQ(FileJsonCache::fileNameFor(QStringLiteral("é")), QStringLiteral("w6k.qvk"));

    // 135 bytes are 45 groups of three, so 180 characters with no padding. That is why the
    // expected name can be built without OmitTrailingEquals.
    const QString key135(135, QLatin1Char('k'));
    const QString plain = FileJsonCache::fileNameFor(key135);
    EXPECT_EQ(plain.size(), 180 + 4);
    EXPECT_EQ(plain, QString::fromLatin1(key135.toUtf8().toBase64(QByteArray::Base64UrlEncoding)) +
                         QStringLiteral(".qvk"));

    // One more byte adds two characters, 182 in all, and the name switches to the hashed form. It
    // keeps the first 120 characters, then adds the checksum as eight hex digits, padded with
    // zeros, and the key's length.
    const QString key136(136, QLatin1Char('k'));
    const QString encoded = QString::fromLatin1(
        key136.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    ASSERT_EQ(encoded.size(), 182);
    const QString hashed = FileJsonCache::fileNameFor(key136);
    EXPECT_EQ(hashed,
              encoded.left(120) +
                  QStringLiteral("_%1_136.qvk").arg(crc32(key136), 8, 16, QLatin1Char('0')));
    // Checks the shape on its own, since the comparison above builds its expected value with the
    // same crc32 function.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^.{120}_[0-9a-f]{8}_136\\.qvk$"))
                    .match(hashed)
                    .hasMatch());
    // The length counts UTF-16 units, not bytes.
    const QString arabic(100, QChar(0x0639));
    // 100 letters of two bytes each encode to 267 characters, enough for the hashed form; the
    // suffix is still 100, not 200.
    EXPECT_TRUE(FileJsonCache::fileNameFor(arabic).endsWith(QStringLiteral("_100.qvk")));
}

TEST_F(FileJsonCacheTest, RoundTripsMapsAndWrapsLists) {
    write(QStringLiteral("unit:1"), Json{{"b", 3.0}, {"a", 3}, {"t", "نص"}});
    const auto map = read(QStringLiteral("unit:1"));
    ASSERT_TRUE(map);
    // Comparing the text rather than the value also proves that key order is kept and that 3.0
    // does not turn into 3.
    EXPECT_EQ(map->dump(), R"({"b":3.0,"a":3,"t":"نص"})");

    write(QStringLiteral("list"), Json::array({1, 2}));
    EXPECT_EQ(read(QStringLiteral("list")), (Json{{"data", Json::array({1, 2})}}));

    // The bare number does get a file, as the count of three below shows, but reading accepts only
    // maps and lists, so it counts as missing.
    write(QStringLiteral("number"), 5);
    EXPECT_FALSE(read(QStringLiteral("number")));
    EXPECT_FALSE(read(QStringLiteral("missing")));
    EXPECT_EQ(entries().size(), 3); // no temporary file left behind
}

TEST_F(FileJsonCacheTest, DamagedFilesReadAsMissing) {
    QDir().mkpath(folder);
    writeRaw(fileOf(QStringLiteral("half")), R"({"a":)");
    // A lone E9 byte is é in Latin-1 but invalid UTF-8, so the file is refused although its JSON
    // structure is complete.
    writeRaw(fileOf(QStringLiteral("latin1")), "{\"a\":\"\xe9\"}");
    EXPECT_FALSE(read(QStringLiteral("half")));
    EXPECT_FALSE(read(QStringLiteral("latin1")));
    // Overwritten by the next write.
    write(QStringLiteral("half"), Json{{"a", 1}});
    EXPECT_EQ(read(QStringLiteral("half")), (Json{{"a", 1}}));
}

TEST_F(FileJsonCacheTest, ClearWinsOverAnswersFetchedBeforeIt) {
    write(QStringLiteral("k"), Json{{"v", 1}});
    // Stands for a request that starts now and gets its answer after the clear.
    const qint64 before = cache.generation();
    runTask(cache.clear());
    EXPECT_EQ(cache.generation(), before + 1);
    EXPECT_FALSE(QDir(folder).exists());

    // The generation passed is one behind the current one, so the write is dropped before it even
    // creates the folder again.
    write(QStringLiteral("k"), Json{{"v", 2}}, before);
    EXPECT_FALSE(read(QStringLiteral("k")));
    EXPECT_FALSE(QDir(folder).exists());

    // A write without `since` (a saved-unit marker) is never skipped.
    write(QStringLiteral("k"), Json{{"v", 3}});
    EXPECT_EQ(read(QStringLiteral("k")), (Json{{"v", 3}}));

    // A clear while the file is being written: the file is deleted after the write.
    vault.beforeWrite = [this] { runTask(cache.clear()); };
    // The generation is current when the write begins, so the first check lets it through; the
    // hook's clear then makes it out of date halfway. Checking only at the start would miss this
    // case.
    write(QStringLiteral("late"), Json{{"v", 4}}, cache.generation());
    vault.beforeWrite = nullptr;
    EXPECT_FALSE(QFile::exists(fileOf(QStringLiteral("late"))));
}

TEST_F(FileJsonCacheTest, LegacyEntryIsReadAndMovedToTheNewName) {
    QDir().mkpath(folder);
    writeRaw(legacyOf(QStringLiteral("old")), R"([{"id":1}])");
    // Legacy files may hold a bare list, which comes back wrapped under `data` just like a newly
    // written one.
    EXPECT_EQ(read(QStringLiteral("old")), (Json{{"data", Json::array({Json{{"id", 1}}})}}));
    // One entry under the new name means the legacy file was moved, not copied.
    EXPECT_EQ(entries(), QStringList{FileJsonCache::fileNameFor(QStringLiteral("old"))});
    clock.flush(); // the sweep finds nothing more to do
    EXPECT_EQ(read(QStringLiteral("old")), (Json{{"data", Json::array({Json{{"id", 1}}})}}));
}

TEST_F(FileJsonCacheTest, SweepMovesLegacyFilesAndDeletesStaleTemporaries) {
    QDir().mkpath(folder);
    writeRaw(legacyOf(QStringLiteral("untouched")), R"({"v":"old"})");
    const QString fresh = QDir(folder).filePath(QStringLiteral("x.qvk.0123456789ab.tmp"));
    const QString stale = QDir(folder).filePath(QStringLiteral("y.qvk.0123456789ab.tmp"));
    const QString other = QDir(folder).filePath(QStringLiteral("notes.txt"));
    writeRaw(fresh, "partial");
    writeRaw(stale, "partial");
    writeRaw(other, "keep");
    // Ages are set against the manual clock, not the system's. The sweep's limit lies between the
    // two: five minutes may still be a write under way, eleven is a leftover.
    setModified(fresh, clock.now().addSecs(-5 * 60));
    setModified(stale, clock.now().addSecs(-11 * 60));

    write(QStringLiteral("written"), Json{{"v", "new"}});
    // An old copy of the written key turns up before the background sweep runs.
    writeRaw(legacyOf(QStringLiteral("written")), R"({"v":"old"})");
    EXPECT_TRUE(QFile::exists(stale)); // the sweep does not hold up the first operation
    clock.flush();

    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(other));
    // Where both names exist the new file wins and the legacy one is deleted; moving it would put
    // the old value over the new. Without a new file, as for `untouched`, the legacy one is moved.
    EXPECT_FALSE(QFile::exists(legacyOf(QStringLiteral("written"))));
    EXPECT_FALSE(QFile::exists(legacyOf(QStringLiteral("untouched"))));
    EXPECT_EQ(read(QStringLiteral("written")), (Json{{"v", "new"}}));
    EXPECT_EQ(read(QStringLiteral("untouched")), (Json{{"v", "old"}}));
}

// A link planted in place of the cache folder: nothing of the folder it names is read,
// rewritten or deleted, and answers are stored in a real folder of ours.
TEST_F(FileJsonCacheTest, ALinkedFolderIsReplacedNotFollowed) {
    QTemporaryDir elsewhere;
    const QString theirs = elsewhere.filePath(QStringLiteral("notes.json"));
    const QString oldTemp = elsewhere.filePath(QStringLiteral("draft.tmp"));
    writeRaw(theirs, R"({"v":"theirs"})");
    writeRaw(oldTemp, "draft");
    // An hour old, well past the age at which the sweep deletes temporaries in its own folder, so
    // it survives only if the sweep stays out of the linked folder.
    setModified(oldTemp, clock.now().addSecs(-60 * 60));
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder));

    EXPECT_FALSE(read(QStringLiteral("notes")));
    clock.flush();
    write(QStringLiteral("k"), Json{{"v", 1}});
    // The clock is flushed after the read and again after the write, so that background work left
    // by either has run before the folders are compared.
    clock.flush();

    EXPECT_FALSE(QFileInfo(folder).isSymLink());
    EXPECT_EQ(entries(), QStringList{FileJsonCache::fileNameFor(QStringLiteral("k"))});
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("draft.tmp"), QStringLiteral("notes.json")}));
    // Same names are not enough: the content must be unchanged too.
    EXPECT_EQ(readAll(theirs), R"({"v":"theirs"})");
}

TEST_F(FileJsonCacheTest, RemoveForgetsBothNamesAndIgnoresMissingKeys) {
    // The cache folder does not exist yet at this point, and removing must cope with that as well.
    runTask(cache.remove(QStringLiteral("nothing")));
    write(QStringLiteral("k"), Json{{"v", 1}});
    // If only the new file were removed, the next read would find this copy and bring the entry
    // back with v = 0.
    writeRaw(legacyOf(QStringLiteral("k")), R"({"v":0})");
    runTask(cache.remove(QStringLiteral("k")));
    EXPECT_FALSE(read(QStringLiteral("k")));
    EXPECT_TRUE(entries().isEmpty());
}

TEST(FileJsonCacheInert, WithoutSupportFolderNothingHappens) {
    AppDirs dirs(std::nullopt, std::nullopt);
    OfflineVault vault;
    ManualClock clock;
    FileJsonCache cache(dirs, vault, clock);
    runTask(cache.write(QStringLiteral("k"), Json{{"v", 1}}));
    EXPECT_FALSE(runTask(cache.read(QStringLiteral("k"))));
    runTask(cache.remove(QStringLiteral("k")));
    runTask(cache.clear());
    // Without a folder there is nothing to sweep, so no timer may be left waiting on the clock.
    EXPECT_EQ(clock.pendingTimers(), 0);
    runTask(OfflineHousekeeping(dirs).run());
}

TEST(AtomicFile, ReplacesTheTargetAndLeavesNoTemporary) {
    QTemporaryDir root;
    const QString target = root.filePath(QStringLiteral("doc.qvk"));
    // The temporary lies in the target's own folder, so the final rename stays within one file
    // system. Twelve hex digits keep attempts on the same target apart.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^.*/doc\\.qvk\\.[0-9a-f]{12}\\.tmp$"))
                    .match(temporaryPathFor(target))
                    .hasMatch());
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end with nothing in it.
    QByteArray bytes("\x00\x01\xff binary", 10);
    runTask(OfflineVault().writeFile(target, bytes));
    // The second write meets an existing target, so it proves replacement and not just creation.
    runTask(OfflineVault().writeFile(target, "second"));
    EXPECT_EQ(readAll(target), QByteArray("second"));
    writeFileAtomically(target, bytes);
    EXPECT_EQ(readAll(target), bytes);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.qvk"});

    // A target that cannot be replaced (a folder) fails and keeps nothing of the attempt.
    const QString blocked = root.filePath(QStringLiteral("blocked"));
    // The inner folder keeps `blocked` from being empty, so a rename cannot take its place.
    QDir().mkpath(blocked + QStringLiteral("/inner"));
    EXPECT_THROW(writeFileAtomically(blocked, "x"), FileSystemException);
    // Missing parent folders are an error here; the writer does not create them.
    EXPECT_THROW(runTask(OfflineVault().writeFile(root.filePath("no/such/dir/f"), "x")),
                 FileSystemException);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.qvk"});
}

TEST(OfflineHousekeepingTest, DeletesPageAndViewerFoldersOnly) {
    QTemporaryDir root;
    const QString support = root.filePath(QStringLiteral("support"));
    const QString cache = root.filePath(QStringLiteral("cache"));
    // A nested folder with a file in it, so the deletion has to be recursive. http_cache lies
    // beside it and must stay, since the JSON cache keeps its entries there.
    QDir().mkpath(support + QStringLiteral("/lesson_pages/a"));
    QDir().mkpath(support + QStringLiteral("/http_cache"));
    QDir().mkpath(cache + QStringLiteral("/") + OfflineHousekeeping::pdfViewerFolder);
    writeRaw(support + QStringLiteral("/lesson_pages/a/page.html"), "<p>");
    AppDirs dirs(support, cache);
    runTask(OfflineHousekeeping(dirs).run());
    EXPECT_FALSE(QDir(support + QStringLiteral("/lesson_pages")).exists());
    EXPECT_FALSE(QDir(cache + QStringLiteral("/") + OfflineHousekeeping::pdfViewerFolder).exists());
    EXPECT_TRUE(QDir(support + QStringLiteral("/http_cache")).exists());
    runTask(OfflineHousekeeping(dirs).run()); // nothing left: no failure
}
