/*
 * Tests the demo store, which keeps users, id counters, the session and per-user records as values
 * under "demo." keys in a local store. Most tests put raw values straight into a recording store,
 * call one method, and then compare what is returned or what is left under the keys. Reading has
 * to cope with damaged or mistyped values, while writing must leave unrelated entries alone. The
 * last test uses a file-backed store, where writes finish later, to check that overlapping calls
 * keep each other's changes.
 */
#include "data/demo/demo_store.h"

#include "core/json/json.h"
#include "core/json/json_coercion.h"
#include "core/run_task.h"
#include "core/storage/prefs_local_store.h"
#include "providers/recording_local_store.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orva;
using orva::data::DemoStore;
using orva::test::launch;
using orva::test::runTask;

namespace {

class DemoStoreTest : public ::testing::Test {
protected:
    // Has to stay above store: members are built in the order they are declared, and store is
    // handed prefs.
    orva::test::RecordingLocalStore prefs;
    DemoStore store{prefs};

    // Bypasses the store's own writers, so a test can plant text that is not valid JSON.
    void seedJson(const QString& key, const char* json) {
        prefs.seed(key, QString::fromUtf8(json));
    }
    // A missing or unreadable value comes back as a JSON null, which makes the comparison fail
    // instead of throwing.
    Json stored(const QString& key) const { return prefs.getJson(key).value_or(Json()); }
    // Keeps the stored order, which the tests on saving compare. A record without a usable id
    // shows up as -1 and is not skipped.
    QList<qint64> userIds() const {
        QList<qint64> ids;
        for (const Json& record : store.users())
            ids.append(core::asInt(core::field(record, "id")).value_or(-1));
        return ids;
    }
};

TEST_F(DemoStoreTest, NextIdCountsPerNameAndKeepsTheWholeObject) {
    EXPECT_EQ(runTask(store.nextId("attempts")), 1);
    // The counter holds the last id given out, so the first call returns 1 and stores 1.
    EXPECT_EQ(stored(DemoStore::sequenceKey), Json::parse(R"({"attempts":1})"));
    EXPECT_EQ(runTask(store.nextId("attempts")), 2);
    EXPECT_EQ(runTask(store.nextId("users")), 1);
    EXPECT_EQ(stored(DemoStore::sequenceKey), Json::parse(R"({"attempts":2,"users":1})"));
}

TEST_F(DemoStoreTest, NextIdReadsStoredCountersLeniently) {
    // The text "7" counts as 7 and gives 8; "x" is no number and starts again at 1; 3.6 is rounded
    // to 4 and gives 5.
    seedJson(DemoStore::sequenceKey, R"({"users":"7","lab_runs":"x","attempts":3.6})");
    EXPECT_EQ(runTask(store.nextId("users")), 8);
    EXPECT_EQ(runTask(store.nextId("lab_runs")), 1);
    EXPECT_EQ(runTask(store.nextId("attempts")), 5);

    // When the whole object is unreadable, counting starts from the beginning.
    seedJson(DemoStore::sequenceKey, "not json");
    EXPECT_EQ(runTask(store.nextId("users")), 1);
}

TEST_F(DemoStoreTest, ReadersNeverFailOnStoredValues) {
    struct Case {
        // Expected sizes when the same text is read as a list, a map and strings. In the last case
        // the list keeps the two objects and the string reader keeps "x", while an array read as a
        // map is empty.
        const char* stored;
        qsizetype listSize, mapSize, stringsSize;
    };
    const Case cases[] = {
        {"", 0, 0, 0},
        {"{broken", 0, 0, 0},
        {"null", 0, 0, 0},
        {"42", 0, 0, 0},
        {R"({"a":1,"b":[2]})", 0, 2, 0},
        {R"([{"a":1},2,"x",[3],{"b":null}])", 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        seedJson("demo.x", c.stored);
        EXPECT_EQ(store.readList("demo.x").size(), c.listSize);
        const Json map = store.readMap("demo.x");
        // Damaged text still gives an object, so a caller can look up keys without checking the
        // type first.
        EXPECT_TRUE(map.is_object());
        EXPECT_EQ(qsizetype(map.size()), c.mapSize);
        EXPECT_EQ(store.readStrings("demo.x").size(), c.stringsSize);
    }
    prefs.seed("demo.x", qint64(5)); // stored as another type
    EXPECT_TRUE(store.readList("demo.x").isEmpty());
    EXPECT_TRUE(store.readList("demo.missing").isEmpty());
    EXPECT_EQ(store.readStrings("demo.missing"), QStringList());
}

TEST_F(DemoStoreTest, ReadMapIsACopy) {
    seedJson("demo.progress.1", R"({"4":{"done":true}})");
    Json map = store.readMap("demo.progress.1");
    // Changes the caller's copy; the next read must still find the single stored entry.
    map["5"] = 1;
    EXPECT_EQ(store.readMap("demo.progress.1").size(), 1u);
}

TEST_F(DemoStoreTest, SaveUserReplacesByIdAndMovesTheRecordLast) {
    seedJson(DemoStore::usersKey, R"([{"id":1,"name":"A"},{"id":"2","name":"B"},{"id":3}])");
    // The stored id is the text "2" and the new one the number 2. They count as the same user, so
    // the old record is replaced and no second one appears.
    runTask(store.saveUser(Json::parse(R"({"id":2,"name":"B2"})")));
    EXPECT_EQ(stored(DemoStore::usersKey),
              Json::parse(R"([{"id":1,"name":"A"},{"id":3},{"id":2,"name":"B2"}])"));
    // An id that is not stored yet is simply appended.
    runTask(store.saveUser(Json::parse(R"({"id":9})")));
    EXPECT_EQ(userIds(), (QList<qint64>{1, 3, 2, 9}));
}

TEST_F(DemoStoreTest, FindsUsersByIdAndByEmail) {
    seedJson(DemoStore::usersKey, R"([{"id":"1","email":"Pupil@Example.com"},
        {"id":2,"email":""},{"id":3},{"id":4,"email":"pupil@example.com"}])");
    ASSERT_TRUE(store.user(1));
    // The record is returned as stored: its id is still text although it was found by number.
    EXPECT_EQ(store.user(1)->at("id"), "1");
    EXPECT_FALSE(store.user(5));

    struct Case {
        const char* typed;
        std::optional<qint64> id;
    };
    // Spaces around the typed address and letter case are ignored, and the stored address is
    // compared without case too. Users 1 and 4 both match the first input, and the earlier record
    // wins.
    const Case cases[] = {{"  PUPIL@example.COM ", 1}, {"", 2}, {"   ", 2}, {"other@x.y", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto found = store.userByEmail(QString::fromUtf8(c.typed));
        // Has to be an ASSERT: the comparison below relies on both optionals agreeing about having
        // a value.
        ASSERT_EQ(found.has_value(), c.id.has_value());
        if (found) {
            EXPECT_EQ(core::asInt(found->at("id")), c.id);
        }
    }
    // A record without an address is found by a blank one.
    seedJson(DemoStore::usersKey, R"([{"id":7,"email":"a@b.c"},{"id":8}])");
    EXPECT_EQ(store.userByEmail(" ")->at("id"), 8);
}

TEST_F(DemoStoreTest, DeleteUserRemovesTheAccountItsRecordsAndItsSession) {
    seedJson(DemoStore::usersKey, R"([{"id":1},{"id":2}])");
    // Goes through the store's own list of kinds, so a kind added there is covered without
    // changing this test. Both users get records, to show that deleting one leaves the other's in
    // place.
    for (const QString& kind : DemoStore::perUserKinds()) {
        seedJson(DemoStore::userKey(kind, 1), "{}");
        seedJson(DemoStore::userKey(kind, 2), "{}");
    }
    // Seeded separately because the subject choice follows its own rule: deleting the account
    // removes it, but wipeUserData, tested below, keeps it.
    seedJson("demo.subjects.1", "[1]");
    seedJson("demo.subjects.2", "[1]");
    prefs.seed(DemoStore::sessionKey, qint64(1));

    runTask(store.deleteUser(2)); // someone else: the session stays
    EXPECT_EQ(userIds(), QList<qint64>{1});
    EXPECT_EQ(store.sessionUserId(), 1);
    // Deleting user 2 must not touch the records of user 1.
    EXPECT_TRUE(prefs.keysWithPrefix("demo.attempts.").contains("demo.attempts.1"));
    EXPECT_EQ(prefs.keysWithPrefix("demo.subjects."), QStringList{"demo.subjects.1"});

    runTask(store.deleteUser(1));
    EXPECT_TRUE(userIds().isEmpty());
    EXPECT_FALSE(store.sessionUserId());
    QStringList left = prefs.keysWithPrefix("demo.");
    left.sort();
    // The users key itself remains, now with an empty list.
    EXPECT_EQ(left, QStringList{"demo.users"}); // the subject choice goes with the account
}

TEST_F(DemoStoreTest, SessionFingerprintAndGoogleFlag) {
    EXPECT_FALSE(store.sessionUserId());
    runTask(store.setSession(5));
    EXPECT_EQ(store.sessionUserId(), 5);
    runTask(store.setSession(std::nullopt));
    // Ending the session removes the key; no empty value is left behind.
    EXPECT_TRUE(prefs.keysWithPrefix(DemoStore::sessionKey).isEmpty());

    prefs.seed(DemoStore::sessionKey, QStringLiteral("5")); // not an integer: nobody
    EXPECT_FALSE(store.sessionUserId());

    EXPECT_FALSE(store.fingerprint());
    runTask(store.setFingerprint("0a1b2c3d"));
    EXPECT_EQ(store.fingerprint(), "0a1b2c3d");

    EXPECT_FALSE(store.googleSeen());
    runTask(store.setGoogleSeen());
    EXPECT_TRUE(store.googleSeen());
}

TEST_F(DemoStoreTest, WipesRemoveWhatTheySayAndNothingElse) {
    // Includes near misses that wipeUserData must not take: demo.unknown_kind.3 looks like a user
    // record but is of no known kind, and demo.progress is a known kind without the dot and user
    // part.
    const QStringList kept{
        "demo.users",       "demo.session",    "demo.sequence",       "demo.content_fingerprint",
        "demo.google_seen", "demo.subjects.3", "demo.unknown_kind.3", "demo.progress"};
    for (const QString& key : kept)
        seedJson(key, "[]");
    // What follows the kind need not be a number: 1.old and x are removed as well, so the match is
    // on the kind and its dot.
    const QStringList perUser{"demo.progress.1", "demo.attempts.3", "demo.activity_days.12",
                              "demo.lab_runs.1.old", "demo.flashcards.x"};
    for (const QString& key : perUser)
        seedJson(key, "[]");
    // Lies outside the demo. prefix, so it has to survive even wipeAll.
    prefs.seed("quiz_draft.4", QStringLiteral("{}"));

    runTask(store.wipeUserData());
    // Both lists are sorted before comparing, so the order in which the store returns keys does
    // not matter.
    QStringList left = prefs.keysWithPrefix("demo.");
    left.sort();
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(left, expected);

    runTask(store.wipeAll());
    EXPECT_TRUE(prefs.keysWithPrefix("demo.").isEmpty());
    EXPECT_TRUE(prefs.getString("quiz_draft.4"));
}

// Writes to a file-backed store finish later (the file is written on a worker); calls that
// overlap meanwhile must not lose each other's changes.
TEST(DemoStoreOverlapTest, OverlappingWritesLoseNothing) {
    // Declared first so that it is destroyed last: the directory must exist for as long as the
    // store may write to it.
    QTemporaryDir dir;
    core::PrefsLocalStore prefs(dir.filePath("preferences.json"));
    DemoStore store(prefs);

    // launch starts a call without waiting for its end, so all four are under way before the event
    // loop runs.
    const auto first = launch(store.nextId("attempts"));
    const auto second = launch(store.nextId("attempts"));
    const auto saveA = launch(store.saveUser(Json::parse(R"({"id":1})")));
    const auto saveB = launch(store.saveUser(Json::parse(R"({"id":2})")));
    // Makes sure the calls really overlap. If the first had already finished here, the checks
    // below would prove nothing.
    ASSERT_FALSE(first->done);
    // Completion arrives through the event loop, so it has to be turned by hand. The limit of 100
    // turns stops a loop that keeps getting events without finishing, and the ASSERT after it
    // reports that.
    for (int turn = 0; turn < 100 && !(first->done && second->done && saveA->done && saveB->done);
         ++turn)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    ASSERT_TRUE(first->done && second->done && saveA->done && saveB->done);
    EXPECT_EQ(*first->value, 1);
    // If both calls had read the counter before either stored it, both would return 1.
    EXPECT_EQ(*second->value, 2);
    // A lost update would leave a single user, since each save rewrites the whole list.
    EXPECT_EQ(store.users().size(), 2);
}

} // namespace
