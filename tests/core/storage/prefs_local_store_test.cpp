/*
 * Checks a typed key-value store that keeps its values in memory and saves them to one JSON file.
 * A setter changes memory at once and returns a task that ends when the change has been written,
 * or fails with the write's error. Reads are answered from memory, so the tests close and reopen
 * the store to see what truly reached the disk. Closing is part of the contract: it finishes a
 * write under way and stores changes still waiting.
 */
#include "core/run_task.h"
#include "core/storage/app_dirs.h"
#include "core/storage/atomic_file.h"
#include "core/storage/prefs_local_store.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::core;
using orva::test::runTask;

namespace {

using orva::test::writeRaw;

// `path` is built from `root` and `store` from `path`, so they must stay in this order.
class PrefsLocalStoreTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString path = root.filePath(PrefsLocalStore::fileName);
    std::unique_ptr<PrefsLocalStore> store = std::make_unique<PrefsLocalStore>(path);

    void reopen() {
        // The old store must be gone before the new one loads. Assigning the new store directly
        // would build it first, and it would read the file before the old one had written its
        // pending changes.
        store.reset();
        store = std::make_unique<PrefsLocalStore>(path);
    }
    // Hidden files are listed too, so a leftover temporary cannot escape the checks by its name.
    QStringList files() const { return QDir(root.path()).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

TEST_F(PrefsLocalStoreTest, ReadsSeeOnlyTheTypeThatWasStored) {
    runTask(store->setInt(QStringLiteral("i"), 5));
    runTask(store->setString(QStringLiteral("s"), QStringLiteral("5")));
    runTask(store->setBool(QStringLiteral("b"), false));
    EXPECT_EQ(store->getInt(QStringLiteral("i")), 5);
    // No conversion takes place: the number 5 is not readable as text, nor the text "5" as a
    // number. A wrong type looks just like a missing key.
    EXPECT_FALSE(store->getString(QStringLiteral("i")));
    EXPECT_FALSE(store->getBool(QStringLiteral("i")));
    EXPECT_FALSE(store->getInt(QStringLiteral("s")));
    EXPECT_EQ(store->getString(QStringLiteral("s")), QStringLiteral("5"));
    EXPECT_EQ(store->getBool(QStringLiteral("b")), false);
    EXPECT_FALSE(store->getInt(QStringLiteral("b")));
    EXPECT_FALSE(store->getString(QStringLiteral("missing")));

    // A key changes type with the next write.
    runTask(store->setString(QStringLiteral("i"), QStringLiteral("text")));
    // The new value replaces the old one whatever its type; a key does not hold one value per
    // type.
    EXPECT_FALSE(store->getInt(QStringLiteral("i")));

    // The types survive a restart.
    reopen();
    EXPECT_EQ(store->getString(QStringLiteral("s")), QStringLiteral("5"));
    EXPECT_EQ(store->getBool(QStringLiteral("b")), false);
    EXPECT_EQ(store->getString(QStringLiteral("i")), QStringLiteral("text"));
}

TEST_F(PrefsLocalStoreTest, JsonValuesAreStoredAsText) {
    const Json map = {{"answers", Json::array({1, "x", Json{{"n", 2.5}}})}, {"at", nullptr}};
    runTask(store->setJson(QStringLiteral("quiz.draft.7"), map));
    EXPECT_EQ(store->getJson(QStringLiteral("quiz.draft.7")), map);
    // The JSON is kept as a string under the same key, so getString sees it as well.
    EXPECT_TRUE(store->getString(QStringLiteral("quiz.draft.7")));

    // Text that does not parse, the empty one included, gives nullopt. The text `null` does parse
    // and gives an optional holding a JSON null, which is not the same as no value.
    const struct {
        const char* text;
        std::optional<Json> expected;
    } cases[] = {
        {"", std::nullopt}, {"[1,2]", Json::array({1, 2})}, {"{\"a\":", std::nullopt},
        {"5", Json(5)},     {"null", Json(nullptr)},
    };
    for (const auto& c : cases) {
        runTask(store->setString(QStringLiteral("j"), QString::fromUtf8(c.text)));
        EXPECT_EQ(store->getJson(QStringLiteral("j")), c.expected) << c.text;
    }
    // The text "5" reads as JSON above, but the stored number 5 does not, because getJson accepts
    // only string entries.
    runTask(store->setInt(QStringLiteral("j"), 5));
    EXPECT_FALSE(store->getJson(QStringLiteral("j")));
}

TEST_F(PrefsLocalStoreTest, ReadsSeeWritesBeforeTheyReachDisk) {
    // The tasks are held, not awaited: the setter has already changed memory when it returns,
    // while the file waits for the event loop.
    auto first = store->setString(QStringLiteral("app.locale"), QStringLiteral("fr"));
    auto second = store->setInt(QStringLiteral("app.subject"), 2);
    // Not persisted yet: nothing has run the event loop.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(store->getString(QStringLiteral("app.locale")), QStringLiteral("fr"));
    EXPECT_EQ(store->getInt(QStringLiteral("app.subject")), 2);
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(files(), QStringList{PrefsLocalStore::fileName}); // replaced by rename, no temporary
    reopen();
    EXPECT_EQ(store->getString(QStringLiteral("app.locale")), QStringLiteral("fr"));
}

TEST_F(PrefsLocalStoreTest, PendingWritesAreStoredWhenTheStoreCloses) {
    // Nothing awaits this task or runs the event loop, so only closing the store can bring the
    // value to disk.
    auto pending = store->setBool(QStringLiteral("lab.hint_seen"), true);
    reopen();
    EXPECT_EQ(store->getBool(QStringLiteral("lab.hint_seen")), true);
}

// The file is written off the caller's thread: changes made while a write is under way follow
// it, and closing the store waits for it and writes what came after.
TEST_F(PrefsLocalStoreTest, ChangesDuringAWriteFollowItAndClosingKeepsBoth) {
    // Both rounds share one file, so the second starts with a = 2 and b = 3 from the first.
    for (const bool closeEarly : {false, true}) {
        SCOPED_TRACE(closeEarly ? "closed while writing" : "left to finish");
        auto first = orva::test::launch(store->setString(QStringLiteral("a"), QStringLiteral("1")));
        // Without this turn of the event loop the three changes could go out in a single write,
        // and nothing would be tested about changes made during one.
        QCoreApplication::processEvents(); // the write of a = 1 starts
        auto second =
            orva::test::launch(store->setString(QStringLiteral("a"), QStringLiteral("2")));
        // b differs between the rounds, 3 and then 4, so a value left by the first round cannot
        // pass for the second's.
        auto third = orva::test::launch(store->setInt(QStringLiteral("b"), closeEarly ? 4 : 3));
        if (closeEarly) {
            // No event loop runs in this branch, so the destructor itself must bring the three
            // tasks to their end before it returns.
            store.reset();
        } else {
            QEventLoop loop;
            // Sleeps until an event arrives instead of spinning; the write's completion is what
            // wakes it.
            while (!(first->done && second->done && third->done))
                loop.processEvents(QEventLoop::WaitForMoreEvents);
        }
        for (const auto* write : {first.get(), second.get(), third.get()}) {
            EXPECT_TRUE(write->done);
            EXPECT_FALSE(write->error);
        }
        reopen();
        // The later value must win: a write of a = 1 that landed last would undo it.
        EXPECT_EQ(store->getString(QStringLiteral("a")), QStringLiteral("2"));
        EXPECT_EQ(store->getInt(QStringLiteral("b")), closeEarly ? 4 : 3);
        EXPECT_EQ(files(), QStringList{PrefsLocalStore::fileName});
    }
}

TEST_F(PrefsLocalStoreTest, AnInterruptedWriteLeavesTheLastCompleteFile) {
    runTask(store->setString(QStringLiteral("k"), QStringLiteral("complete")));
    // Closed first, so the store cannot write while the leftover is planted by hand.
    store.reset();
    // What a crash during the next write leaves: a partial temporary beside the good file.
    writeRaw(path + QStringLiteral(".0123456789ab.tmp"), R"({"k":"half)");
    store = std::make_unique<PrefsLocalStore>(path);
    EXPECT_EQ(store->getString(QStringLiteral("k")), QStringLiteral("complete"));
    // Opening the store also deletes the partial temporary; nothing has been written since.
    EXPECT_EQ(files(), QStringList{PrefsLocalStore::fileName});

    // A damaged file reads as empty and is replaced by the next write.
    store.reset();
    writeRaw(path, R"({"k":)");
    store = std::make_unique<PrefsLocalStore>(path);
    // Damage costs the stored values but does not stop the store from opening.
    EXPECT_FALSE(store->getString(QStringLiteral("k")));
    runTask(store->setString(QStringLiteral("k"), QStringLiteral("again")));
    reopen();
    EXPECT_EQ(store->getString(QStringLiteral("k")), QStringLiteral("again"));
}

TEST_F(PrefsLocalStoreTest, RemoveAndKeysWithPrefix) {
    for (const QString& key :
         {QStringLiteral("quiz.draft.3"), QStringLiteral("quiz.draft.daily.2025-01-09"),
          QStringLiteral("quiz.settings"), QStringLiteral("Quiz.draft.4")})
        runTask(store->setString(key, QStringLiteral("{}")));
    QStringList drafts = store->keysWithPrefix(QStringLiteral("quiz.draft."));
    // The store promises no order for the keys, so they are sorted before the comparison.
    drafts.sort();
    // The prefix is matched with its case, which leaves out `Quiz.draft.4`, and daily drafts count
    // as drafts because their keys share it.
    EXPECT_EQ(drafts, (QStringList{QStringLiteral("quiz.draft.3"),
                                   QStringLiteral("quiz.draft.daily.2025-01-09")}));
    runTask(store->remove(QStringLiteral("quiz.draft.3")));
    // Removing a key that was never stored is no error.
    runTask(store->remove(QStringLiteral("never.stored")));
    reopen();
    EXPECT_FALSE(store->getString(QStringLiteral("quiz.draft.3")));
    // The daily draft and `quiz.settings` remain; `Quiz.draft.4` is stored but does not match.
    EXPECT_EQ(store->keysWithPrefix(QStringLiteral("quiz.")).size(), 2);
}

TEST_F(PrefsLocalStoreTest, AFailedWriteReachesItsCaller) {
    writeRaw(root.filePath(QStringLiteral("file")), "x");
    // The parent of this path is a regular file, so no folder can be made there and the write must
    // fail.
    PrefsLocalStore blocked(root.filePath(QStringLiteral("file/prefs.json")));
    EXPECT_THROW(runTask(blocked.setInt(QStringLiteral("k"), 1)), FileSystemException);
    // The failed write does not take the value back, so memory and disk may differ after an error.
    EXPECT_EQ(blocked.getInt(QStringLiteral("k")), 1); // still answered from memory

    PrefsLocalStore memoryOnly;
    // With no path there is nothing to write, and the task ends without failure.
    runTask(memoryOnly.setInt(QStringLiteral("k"), 1));
    EXPECT_EQ(memoryOnly.getInt(QStringLiteral("k")), 1);
    // With no support folder, open still returns a usable store, just one without a file.
    auto opened = PrefsLocalStore::open(AppDirs(std::nullopt, std::nullopt));
    EXPECT_FALSE(opened->filePath());
}

// Keys are written out in full because they name values already on users' disks: a changed format
// would leave those unreachable. Both draft builders must keep the `quiz.draft.` prefix for a
// prefix search to find them together.
TEST(StoreKeysTest, BuildersGiveTheDocumentedKeys) {
    EXPECT_EQ(StoreKeys::quizDraft(12), QStringLiteral("quiz.draft.12"));
    EXPECT_EQ(StoreKeys::dailyDraft(QStringLiteral("2025-01-09")),
              QStringLiteral("quiz.draft.daily.2025-01-09"));
    EXPECT_EQ(StoreKeys::unitOffline(4, 31), QStringLiteral("unit.offline.4.31"));
    EXPECT_EQ(StoreKeys::reviewMarks(4), QStringLiteral("review.marks.4"));
    EXPECT_EQ(StoreKeys::plannerTasks(4), QStringLiteral("planner.tasks.4"));
    // The second part is text that may contain hyphens and is inserted as it stands, after the
    // number and a dot.
    EXPECT_EQ(StoreKeys::bookMarks(4, QStringLiteral("lesson-9-1700000000")),
              QStringLiteral("book.marks.4.lesson-9-1700000000"));
    EXPECT_EQ(StoreKeys::lessonPage(9), QStringLiteral("lesson.page.9"));
    EXPECT_EQ(StoreKeys::softUpdateSeen(QStringLiteral("2.1.0")),
              QStringLiteral("app.soft_update_seen.2.1.0"));
}
