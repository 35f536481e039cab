/*
 * Exercises Outbox, the queue of writes kept for later delivery, over a PrefsLocalStore. Entries
 * go in through enqueue, which may merge a new one into a queued one with the same coalesce key,
 * and leave through flush, which hands them in order to a send function supplied by the test. What
 * that function throws decides whether an entry is dropped, kept or charged an attempt. Several
 * tests build a second Outbox over the same store, or fill the store before building one, to check
 * what survives a restart.
 */
#include "core/async/shared_future.h"
#include "core/network/api_exception.h"
#include "core/run_task.h"
#include "core/storage/prefs_local_store.h"
#include "data/outbox.h"
#include "support/http_test_server.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::core;
using namespace orva::data;
using orva::test::launch;
using orva::test::runTask;

namespace {

// Entries made by entryFor all carry this time. Tests in which the age of a save matters call
// OutboxEntry::create themselves with an offset from it.
const QDateTime t0 = QDateTime(QDate(2025, 3, 1), QTime(8, 0), Qt::UTC);

// Leaves out the pupil and the idempotency key, so each entry belongs to nobody in particular and
// gets a fresh key, even when path and body are the same.
OutboxEntry entryFor(const QString& path, std::optional<QString> key = std::nullopt,
                     Json body = Json::object()) {
    return OutboxEntry::create(path, std::move(body), t0, std::move(key));
}

QStringList pathsOf(Outbox& outbox) {
    QStringList out;
    for (const auto& e : outbox.entries())
        out.append(e.path);
    return out;
}

// A send that answers from a script: nothing for success, else the exception to throw.
struct ScriptedSend {
    explicit ScriptedSend(QList<std::optional<ApiException>> answers = {})
        : script(std::move(answers)) {}
    // Answers are used up from the front, one for each send; once the list is empty, further sends
    // succeed.
    QList<std::optional<ApiException>> script;
    QStringList sent;
    // The closure points back to this object, so the ScriptedSend has to outlive the flush that
    // uses it. The tests keep it in a local variable and run the flush to its end.
    Outbox::Send fn() {
        return [this](OutboxEntry entry) -> QCoro::Task<void> {
            // Noted before the answer is looked up, so sent lists attempts, including those that
            // fail.
            sent.append(entry.path);
            const auto next = script.isEmpty() ? std::nullopt : script.takeFirst();
            if (next)
                throw *next;
            // Makes the lambda a coroutine although it awaits nothing. The exception above is
            // therefore held in the task and surfaces when the outbox awaits it, not out of the
            // call itself.
            co_return;
        };
    }
};

ApiException status(int code) {
    return ApiException::fromResponse(code, nullptr);
}

} // namespace

// The merged body takes the newer fields over the older ones, except that progress_percent is the
// larger of the two: 30 then 20 stays 30. A number given as text, "55", is read as 55. A null
// percent counts as absent: 40 then null stays 40, and with no older percent the field is left out
// altogether.
TEST(MergeProgressBodies, KeepsTheFurthestProgressAndNeverWritesNull) {
    const struct {
        const char* older;
        const char* newer;
        const char* merged;
    } cases[] = {
        {R"({"progress_percent":30})", R"({"progress_percent":20,"watched_seconds":100})",
         R"({"progress_percent":30,"watched_seconds":100})"},
        {R"({"progress_percent":30})", R"({"progress_percent":30,"watched_seconds":5})",
         R"({"progress_percent":30,"watched_seconds":5})"},
        {R"({"progress_percent":10})", R"({"progress_percent":"55"})",
         R"({"progress_percent":55})"},
        {R"({"completed":true,"progress_percent":95})", R"({"watched_seconds":7})",
         R"({"completed":true,"progress_percent":95,"watched_seconds":7})"},
        {R"({"progress_percent":0})", R"({"watched_seconds":1})",
         R"({"progress_percent":0,"watched_seconds":1})"},
        {R"({"progress_percent":40})", R"({"progress_percent":null})",
         R"({"progress_percent":40})"},
        {R"({"watched_seconds":3})", R"({"progress_percent":null})", R"({"watched_seconds":3})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mergeProgressBodies(Json::parse(c.older), Json::parse(c.newer)),
                  Json::parse(c.merged))
            << c.older << " + " << c.newer;
}

TEST(Outbox, CoalescesProgressOfOneLessonInTheFirstPlace) {
    PrefsLocalStore store;
    Outbox outbox(store);
    runTask(outbox.enqueue(
        entryFor("/lessons/42/progress", QStringLiteral("progress:42"), {{"progress_percent", 30}}),
        mergeProgressBodies));
    // An unrelated entry is queued in between, so that the merged one could be told apart if it
    // moved to the end.
    runTask(outbox.enqueue(entryFor("/flashcards/1/review")));
    const OutboxEntry second = entryFor("/lessons/42/progress", QStringLiteral("progress:42"),
                                        {{"progress_percent", 20}, {"watched_seconds", 100}});
    runTask(outbox.enqueue(second, mergeProgressBodies));

    ASSERT_EQ(outbox.entries().size(), 2);
    const OutboxEntry& merged = outbox.entries().first();
    // The merged entry stands where the older one stood but carries the id of the newer one. Both
    // were created at t0, so on equal times the save queued later counts as the newer.
    EXPECT_EQ(merged.id, second.id);
    EXPECT_EQ(merged.body, Json::parse(R"({"progress_percent":30,"watched_seconds":100})"));

    // Written through: a new outbox over the same store reads the same queue.
    Outbox reloaded(store);
    ASSERT_EQ(reloaded.entries().size(), 2);
    EXPECT_EQ(reloaded.entries().first().toJson(), merged.toJson());
    // The id comes first because the JSON object keeps the order in which fields were added; one
    // sorted by key would put body before it.
    EXPECT_EQ(merged.toJson().begin().key(), "id");
}

TEST(Outbox, KeepsAtMostTwoHundredEntries) {
    PrefsLocalStore store;
    Outbox outbox(store);
    // Runs from 0 up to and including 200, so 201 entries are queued and one has to go. It is the
    // oldest, number 0, which leaves number 1 in front.
    for (int i = 0; i <= Outbox::maxEntries; ++i)
        runTask(outbox.enqueue(entryFor(QStringLiteral("/lab/experiments/x/runs/%1").arg(i))));
    ASSERT_EQ(outbox.entries().size(), Outbox::maxEntries);
    EXPECT_EQ(outbox.entries().first().path, QStringLiteral("/lab/experiments/x/runs/1"));
}

TEST(Outbox, AQueueStoredLongerThanTheCapKeepsItsNewestEntries) {
    PrefsLocalStore store;
    Json stored = Json::array();
    for (int i = 0; i < Outbox::maxEntries + 50; ++i)
        stored.push_back(entryFor(QStringLiteral("/runs/%1").arg(i)).toJson());
    // Writes to the store directly, because enqueue would apply the cap and never leave a queue of
    // this length.
    runTask(store.setJson(Outbox::storeKey, stored));
    Outbox outbox(store);
    ASSERT_EQ(outbox.entries().size(), Outbox::maxEntries);
    // Of the 250 stored entries, numbered 0 to 249, the 200 newest remain, so the first 50 are
    // gone.
    EXPECT_EQ(outbox.entries().first().path, QStringLiteral("/runs/50"));
    EXPECT_EQ(outbox.entries().last().path, QStringLiteral("/runs/249"));
}

// The stored form is kept per entry between saves; after every kind of change it must still be
// exactly the queue.
TEST(Outbox, WhatIsStoredIsAlwaysTheQueue) {
    PrefsLocalStore store;
    // A damaged store that repeats an id: both entries stay as they were.
    runTask(store.setJson(Outbox::storeKey, Json::parse(R"([
        {"id":"1-1","method":"POST","path":"/twin/a"},
        {"id":"1-1","method":"POST","path":"/twin/b"}])")));
    Outbox outbox(store);
    // Rebuilds the JSON array from the entries in memory and compares it with the stored one, so a
    // stale, missing or misplaced stored entry fails at the named step. It then loads a new outbox
    // to check that nothing is lost in reading.
    const auto expectStored = [&](const char* step) {
        SCOPED_TRACE(step);
        Json queue = Json::array();
        for (const OutboxEntry& e : outbox.entries())
            queue.push_back(e.toJson());
        EXPECT_EQ(store.getJson(Outbox::storeKey), queue);
        EXPECT_EQ(Outbox(store).entries().size(), outbox.entries().size());
    };
    const QString key = QStringLiteral("progress:7");
    runTask(outbox.enqueue(entryFor("/lessons/7/progress", key, {{"progress_percent", 10}}),
                           mergeProgressBodies));
    expectStored("new entry");
    runTask(outbox.enqueue(entryFor("/lessons/7/progress", key, {{"progress_percent", 40}}),
                           mergeProgressBodies));
    expectStored("a later save replaces the queued one");
    // Created 60 seconds before the queued save but queued after it. The queued entry keeps its id
    // and only gains the field it lacked, watched_seconds 9.
    runTask(outbox.enqueue(
        OutboxEntry::create("/lessons/7/progress", {{"watched_seconds", 9}}, t0.addSecs(-60), key),
        mergeProgressBodies));
    expectStored("an earlier save merges into the queued one, same id");
    EXPECT_EQ(outbox.entries().last().body["watched_seconds"], 9);

    ScriptedSend failing{{status(500)}};
    runTask(outbox.flush(failing.fn()));
    // The failure is charged to the first entry, /twin/a, and ends the flush, so the other two are
    // not tried.
    EXPECT_EQ(outbox.entries().first().attempts, 1);
    expectStored("a failed send counts an attempt");
    // The twins succeed and the progress save meets a network failure, which gives a result of 2
    // and leaves that save queued.
    ScriptedSend partly{{std::nullopt, std::nullopt, ApiException(ApiErrorCode::network)}};
    EXPECT_EQ(runTask(outbox.flush(partly.fn())), 2);
    expectStored("a flush cut short by the network");
    ASSERT_EQ(pathsOf(outbox), QStringList{QStringLiteral("/lessons/7/progress")});
    // Takes the entry out by its queueKey without passing it to a send function, as when the same
    // write has already got through by another way.
    runTask(outbox.settle(outbox.entries().first().queueKey));
    expectStored("settled by a direct send");
    EXPECT_TRUE(outbox.entries().isEmpty());
}

// A damaged or older store can repeat an id: delivering one of the twins must neither drop
// nor count against the other.
TEST(Outbox, EntriesSharingAnIdAreEachDeliveredOnce) {
    PrefsLocalStore store;
    runTask(store.setJson(Outbox::storeKey, Json::parse(R"([
        {"id":"1-1","method":"POST","path":"/twin/a"},
        {"id":"1-1","method":"POST","path":"/twin/b"},
        {"id":"1-2","method":"POST","path":"/c"}])")));
    Outbox outbox(store);
    QStringList delivered;
    const auto flushWith = [&](QList<std::optional<ApiException>> answers) {
        // Held by a shared pointer so that the lambda can take answers from it without being
        // mutable, and so that copies of the lambda use up one common script.
        auto script = std::make_shared<QList<std::optional<ApiException>>>(std::move(answers));
        return runTask(outbox.flush([&delivered, script](OutboxEntry e) -> QCoro::Task<void> {
            const auto next = script->isEmpty() ? std::nullopt : script->takeFirst();
            if (next)
                throw *next;
            // Comes after the throw, so this list holds successful deliveries only, unlike the
            // sent list of ScriptedSend.
            delivered.append(e.path);
            co_return;
        }));
    };
    flushWith({status(500)});
    ASSERT_EQ(outbox.entries().size(), 3);
    EXPECT_EQ(outbox.entries()[0].attempts, 1);
    // Both entries have the id 1-1. Charging the attempt by id alone could have hit this one too.
    EXPECT_EQ(outbox.entries()[1].attempts, 0);

    // /twin/a is delivered and removed, then /twin/b fails and stops the flush before /c. The
    // result is 1, and /twin/b now has an attempt of its own.
    EXPECT_EQ(flushWith({std::nullopt, status(500)}), 1);
    EXPECT_EQ(pathsOf(outbox), (QStringList{QStringLiteral("/twin/b"), QStringLiteral("/c")}));
    EXPECT_EQ(outbox.entries().first().attempts, 1);
    EXPECT_EQ(Outbox(store).entries().size(), 2);

    EXPECT_EQ(flushWith({}), 2);
    EXPECT_EQ(delivered, (QStringList{QStringLiteral("/twin/a"), QStringLiteral("/twin/b"),
                                      QStringLiteral("/c")}));
    EXPECT_TRUE(outbox.entries().isEmpty());
}

// A pupil signs out while a flush of theirs waits for an answer: nothing queued afterwards
// leaves through that flush, not even a write of theirs that failed after the switch.
TEST(Outbox, AClearEndsTheRunningFlush) {
    PrefsLocalStore store;
    Outbox outbox(store);
    for (const char* path : {"/a", "/b"})
        runTask(outbox.enqueue(OutboxEntry::create(path, Json::object(), t0, std::nullopt, 5)));
    // Holds back the answer to the first send, which keeps the flush suspended while the queue is
    // changed under it.
    SharedPromise<void> answer;
    QStringList sent;
    auto flushing = launch(outbox.flush(
        [&](OutboxEntry e) -> QCoro::Task<void> {
            sent.append(e.path);
            // Only the first send waits. If the flush wrongly went on, the next send would finish
            // at once and show up in sent.
            if (sent.size() == 1)
                co_await answer.future();
        },
        5));
    ASSERT_EQ(sent, QStringList{QStringLiteral("/a")});
    runTask(outbox.clear());
    // Belongs to pupil 5, the same as the running flush, so the pupil check alone would not keep
    // it from being sent.
    runTask(outbox.enqueue(OutboxEntry::create("/late", Json::object(), t0, std::nullopt, 5)));
    answer.setValue();
    ASSERT_TRUE(orva::test::processUntil([&] { return flushing->done; }));

    // The send of /a did succeed and is counted, even though clear had already removed its entry.
    EXPECT_EQ(*flushing->value, 1);
    EXPECT_EQ(sent, QStringList{QStringLiteral("/a")});
    EXPECT_EQ(pathsOf(outbox), QStringList{QStringLiteral("/late")});
}

// The service may already have applied a failed attempt under its key; a merge that changes
// the body makes another write, which must not be taken for that one.
TEST(Outbox, AMergeThatChangesTheBodyTakesANewKey) {
    PrefsLocalStore store;
    Outbox outbox(store);
    const QString key = QStringLiteral("progress:9");
    // Returns the key the new entry was made with, which the test compares with the key of the
    // entry in the queue afterwards. The seconds set the age of the save independently of the
    // order of the calls.
    const auto save = [&](int seconds, Json body) {
        OutboxEntry entry =
            OutboxEntry::create("/lessons/9/progress", std::move(body), t0.addSecs(seconds), key);
        runTask(outbox.enqueue(entry, mergeProgressBodies));
        return entry.idempotencyKey;
    };
    // Starts at second 10 to leave room for the saves at 5 and 1, which are queued later but count
    // as older.
    const QString first = save(10, {{"progress_percent", 10}});
    EXPECT_EQ(outbox.entries().first().idempotencyKey, first);
    // Newer and already the merge of both: its attempt's key stays.
    const QString second = save(20, {{"progress_percent", 40}});
    EXPECT_EQ(outbox.entries().first().idempotencyKey, second);
    // Newer, but the merge keeps the furthest percent: another body.
    const QString third = save(30, {{"progress_percent", 20}, {"watched_seconds", 100}});
    const QString merged = outbox.entries().first().idempotencyKey;
    // The save at 30 brought 20 percent and 100 seconds, but the merge holds 40 and 100. That is
    // not the body sent under the third key, so the entry may not reuse it.
    EXPECT_NE(merged, third);
    EXPECT_EQ(merged.size(), 32);
    // Older, and it changes the queued body.
    save(5, {{"completed", true}});
    EXPECT_NE(outbox.entries().first().idempotencyKey, merged);
    EXPECT_EQ(outbox.entries().first().body,
              Json::parse(R"({"completed":true,"progress_percent":40,"watched_seconds":100})"));
    // Older, and it changes nothing: the key stays.
    const QString kept = outbox.entries().first().idempotencyKey;
    save(1, {{"progress_percent", 5}});
    // The 5 percent of the save at second 1 loses to the queued 40, so the body is the same and a
    // retry can still be recognised by its key.
    EXPECT_EQ(outbox.entries().first().idempotencyKey, kept);
    EXPECT_EQ(Outbox(store).entries().first().idempotencyKey, kept);
}

TEST(Outbox, FlushFollowsTheDeliveryRules) {
    PrefsLocalStore store;
    Outbox outbox(store);
    for (const char* path : {"/a", "/b", "/c"})
        runTask(outbox.enqueue(entryFor(path)));

    // Refused: dropped, and the flush goes on.
    ScriptedSend send{{status(422), std::nullopt}};
    // The 422 drops /a, and /b and /c are then delivered, the last because the script has run out.
    // Only deliveries count, so the result is 2 and not 3.
    EXPECT_EQ(runTask(outbox.flush(send.fn())), 2);
    EXPECT_TRUE(outbox.entries().isEmpty());

    // Offline, throttled or cancelled: stop without cost.
    for (const ApiException& stop :
         {ApiException(ApiErrorCode::network), ApiException(ApiErrorCode::timeout), status(429),
          ApiException(ApiErrorCode::unknown, {.cancelled = true})}) {
        runTask(outbox.enqueue(entryFor("/d")));
        ScriptedSend offline{{stop}};
        EXPECT_EQ(runTask(outbox.flush(offline.fn())), 0);
        ASSERT_EQ(outbox.entries().size(), 1);
        EXPECT_EQ(outbox.entries().first().attempts, 0);
        // Empties the queue so that the next kind of failure starts with a single fresh entry.
        runTask(outbox.clear());
    }
    // An empty queue leaves no stored value behind, not even an empty array.
    EXPECT_FALSE(store.getString(Outbox::storeKey));

    // Other failures count attempts; the fifth drops the entry and the flush goes on.
    runTask(outbox.enqueue(entryFor("/e")));
    // Stands behind /e to show whether a flush goes past it: not after a counted failure, but once
    // /e is dropped.
    runTask(outbox.enqueue(entryFor("/f")));
    for (int attempt = 1; attempt < Outbox::maxAttempts; ++attempt) {
        ScriptedSend failing{{status(500)}};
        EXPECT_EQ(runTask(outbox.flush(failing.fn())), 0);
        EXPECT_EQ(failing.sent, QStringList{QStringLiteral("/e")});
        EXPECT_EQ(outbox.entries().first().attempts, attempt);
    }
    // This is the fifth failure of /e. Its code is unknown, as in the cancelled case above, but
    // without the cancelled flag it costs an attempt. /e is dropped, /f is delivered, and the
    // result counts only /f.
    ScriptedSend last{{std::make_optional(ApiException(ApiErrorCode::unknown)), std::nullopt}};
    EXPECT_EQ(runTask(outbox.flush(last.fn())), 1);
    EXPECT_EQ(last.sent, (QStringList{QStringLiteral("/e"), QStringLiteral("/f")}));
    EXPECT_TRUE(outbox.entries().isEmpty());
}

TEST(Outbox, ConcurrentFlushesShareOneRun) {
    PrefsLocalStore store;
    Outbox outbox(store);
    runTask(outbox.enqueue(entryFor("/a")));
    SharedPromise<void> gate;
    int calls = 0;
    // Stays suspended in its send until the gate opens, so the next flush starts while this one is
    // running.
    auto first = launch(outbox.flush([&](OutboxEntry) -> QCoro::Task<void> {
        ++calls;
        co_await gate.future();
    }));
    // Joins the running flush: its own send function is never called, and it gets the first one's
    // result. Otherwise /a could be delivered twice.
    auto second = launch(outbox.flush([&](OutboxEntry) -> QCoro::Task<void> {
        ++calls;
        co_return;
    }));
    EXPECT_FALSE(first->done);
    gate.setValue();
    // Waiting for one more flush gives the two earlier ones the chance to resume and finish, which
    // the next line asserts before their values are read.
    runTask(outbox.flush([](OutboxEntry) -> QCoro::Task<void> { co_return; }));
    ASSERT_TRUE(first->done && second->done);
    EXPECT_EQ(*first->value, 1);
    EXPECT_EQ(*second->value, 1);
    EXPECT_EQ(calls, 1);
}

TEST(Outbox, EntriesOfAnotherPupilAreSkippedAndKeptForThem) {
    PrefsLocalStore store;
    Outbox outbox(store);
    // The last argument is the pupil the entry belongs to. The entry of pupil 7 is queued first,
    // so the flush for pupil 8 has to step over it instead of stopping there.
    runTask(outbox.enqueue(OutboxEntry::create("/a", Json::object(), t0, std::nullopt, 7)));
    runTask(outbox.enqueue(OutboxEntry::create("/b", Json::object(), t0, std::nullopt, 8)));
    ScriptedSend send;
    EXPECT_EQ(runTask(outbox.flush(send.fn(), 8)), 1);
    EXPECT_EQ(send.sent, QStringList{QStringLiteral("/b")});
    EXPECT_EQ(pathsOf(outbox), QStringList{QStringLiteral("/a")});

    ScriptedSend theirs;
    EXPECT_EQ(runTask(outbox.flush(theirs.fn(), 7)), 1);
    EXPECT_EQ(theirs.sent, QStringList{QStringLiteral("/a")});
    EXPECT_TRUE(outbox.entries().isEmpty());
}

TEST(Outbox, ProgressSavesMergeInTheOrderTheyWereMade) {
    PrefsLocalStore store;
    Outbox outbox(store);
    // The later save failed first (the earlier one's answer took longer to time out).
    const OutboxEntry later = OutboxEntry::create(
        "/lessons/42/progress", {{"progress_percent", 20}, {"watched_seconds", 200}}, t0.addSecs(2),
        QStringLiteral("progress:42"));
    // One second older than the save above but queued after it. Merging by order of arrival would
    // let its 100 watched seconds replace the later 200.
    const OutboxEntry earlier = OutboxEntry::create(
        "/lessons/42/progress", {{"progress_percent", 30}, {"watched_seconds", 100}}, t0.addSecs(1),
        QStringLiteral("progress:42"));
    runTask(outbox.enqueue(later, mergeProgressBodies));
    runTask(outbox.enqueue(earlier, mergeProgressBodies));

    ASSERT_EQ(outbox.entries().size(), 1);
    const OutboxEntry& kept = outbox.entries().first();
    EXPECT_EQ(kept.id, later.id);
    EXPECT_EQ(kept.body["watched_seconds"], 200);
    // The percent follows the furthest value, 30 from the earlier save, while the watched seconds
    // follow the creation time, 200 from the later one.
    EXPECT_EQ(kept.body["progress_percent"], 30);
}

TEST(Outbox, EveryWriteKeepsItsOwnIdempotencyKey) {
    const OutboxEntry a = entryFor("/a");
    const OutboxEntry b = entryFor("/a");
    EXPECT_EQ(a.idempotencyKey.size(), 32);
    EXPECT_NE(a.idempotencyKey, b.idempotencyKey);
    // The key survives being written and read back, so a retry after a restart is sent under the
    // key of the first attempt.
    EXPECT_EQ(OutboxEntry::tryParse(a.toJson())->idempotencyKey, a.idempotencyKey);
    EXPECT_EQ(OutboxEntry::create("/a", Json::object(), t0, std::nullopt, std::nullopt,
                                  QStringLiteral("k"))
                  .idempotencyKey,
              QStringLiteral("k"));

    // Stored before keys existed: one is made at load and kept from then on.
    PrefsLocalStore store;
    runTask(store.setJson(Outbox::storeKey,
                          Json::parse(R"([{"id":"1-1","method":"POST","path":"/ok"}])")));
    Outbox outbox(store);
    const QString given = outbox.entries().first().idempotencyKey;
    EXPECT_EQ(given.size(), 32);
    // Queueing another entry writes the queue to the store, and the key made at load goes with it.
    // Without that the outbox below would have to make a different one.
    runTask(outbox.enqueue(entryFor("/b")));
    EXPECT_EQ(Outbox(store).entries().first().idempotencyKey, given);
}

TEST(Outbox, LoadingSkipsWhatCannotBeRead) {
    PrefsLocalStore store;
    runTask(store.setJson(Outbox::storeKey, Json::parse(R"([
        {"id":"1-1","method":"POST","path":"/ok","body":[1],"coalesce_key":null},
        {"id":"1-2","method":"POST","path":""},
        {"id":"1-3","method":"POST","path":"https://elsewhere.test/x"},
        {"id":"1-4","method":"POST","path":"/lessons/../me"},
        {"id":"1-5","method":"POST","path":"//elsewhere.test/x"},
        {"id":"1-7","method":"POST","path":"/storage/files/x"},
        {"method":"POST","path":"/no-id"},
        "not an object",
        {"id":"1-6","method":"POST","path":"/runs","created_at":"2025-01-02T03:04:05Z","attempts":"2"}
    ])")));
    Outbox outbox(store);
    // Seven of the nine items are skipped one by one: an empty path, a full address, a path with
    // dot-dot, one with a double slash, one under /storage, a missing id and an item that is no
    // object. A bad item does not cost its neighbours.
    EXPECT_EQ(pathsOf(outbox), (QStringList{QStringLiteral("/ok"), QStringLiteral("/runs")}));
    const OutboxEntry& first = outbox.entries().first();
    // A body that is an array does not disqualify the entry; it is replaced by an empty object.
    EXPECT_EQ(first.body, Json::object());
    // With no created_at the entry gets the start of the Unix epoch.
    EXPECT_EQ(first.createdAt, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
    EXPECT_EQ(outbox.entries().last().attempts, 2);

    // Text that is not JSON at all gives an empty queue instead of an exception from the
    // constructor or from entries().
    runTask(store.setString(Outbox::storeKey, QStringLiteral("{broken")));
    Outbox broken(store);
    EXPECT_TRUE(broken.entries().isEmpty());
}
