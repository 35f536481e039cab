/*
 * Exercises a per-user activity list that is held in memory and stored as a JSON array under a key
 * made from the user id. An event passed to record() is either merged into an earlier one of the
 * same local day or added, then the list is sorted newest first, cut to a maximum and written. The
 * result of record() tells whether the list changed, not whether the write succeeded. The tests
 * drive time through a manual clock, switch the user through a callback, and put JSON straight
 * into the store to check how a journal reads it.
 */
#include "data/activity_journal.h"

#include "core/json/json.h"
#include "core/run_task.h"
#include "core/storage/prefs_local_store.h"
#include "core/time/manual_clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::data;
using orva::test::runTask;
using Type = JournalEventType;

namespace {

QDateTime utc(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toUTC();
}

// Puts a time on the fixed test day: "08:00" becomes "2025-03-10T08:00:00Z".
QDateTime onDay(const char* hhmm) {
    return utc((std::string("2025-03-10T") + hhmm + ":00Z").c_str());
}

// A store whose writes always fail.
class FailingStore final : public core::LocalStore {
public:
    // Reads are passed to `inner`, so a test could put data there; the failing writes do not touch
    // it.
    std::optional<QString> getString(const QString& key) const override {
        return inner.getString(key);
    }
    std::optional<bool> getBool(const QString&) const override { return std::nullopt; }
    std::optional<qint64> getInt(const QString&) const override { return std::nullopt; }
    // No co_await or co_return appears in the body, so this is an ordinary function and the
    // exception leaves at the call itself, before any task exists. The journal has to cope with
    // that as well as with a task that fails later.
    QCoro::Task<> setString(QString, QString) override { throw std::runtime_error("disk full"); }
    QCoro::Task<> setBool(QString, bool) override { throw std::runtime_error("disk full"); }
    QCoro::Task<> setInt(QString, qint64) override { throw std::runtime_error("disk full"); }
    QCoro::Task<> remove(QString) override { co_return; }
    QStringList keysWithPrefix(const QString&) const override { return {}; }
    core::PrefsLocalStore inner;
};

class ActivityJournalTest : public ::testing::Test {
protected:
    // Members are built in this order, so the clock and the store exist before the journal that
    // receives them.
    core::ManualClock clock{utc("2025-03-10T09:00:00Z")};
    core::PrefsLocalStore store;
    std::optional<qint64> user = 7;
    // The callback reads `user` whenever it is called, so a test can change the signed-in user
    // without building a new journal.
    ActivityJournal journal{clock, store, [this] { return user; }};

    bool record(Type type, ActivityJournal::Fields fields) {
        return runTask(journal.record(type, std::move(fields)));
    }
    // Fixed to user 7, the initial value of `user`. The merge test changes `user` and therefore
    // asks the journal directly.
    QList<JournalEvent> events() { return journal.eventsOf(7); }
};

// Times are "HH:mm" UTC on 2025-03-10.
struct Step {
    // One call of record(). An empty `ref` stands for activity whose lesson, exercise or unit is
    // not known.
    Type type;
    std::optional<qint64> ref;
    const char* at;
    std::optional<double> percent = std::nullopt;
    std::optional<QString> title = std::nullopt;
};

// A sequence of steps and what must remain after it. The expected values describe the first entry
// of the list; `size` shows whether the steps were merged.
struct MergeCase {
    const char* name;
    QList<Step> steps;
    // The result of the last step alone; the results of earlier steps are overwritten.
    bool lastChanged;
    int size;
    // The newest event afterwards.
    Type type;
    const char* at; // "HH:mm"
    std::optional<double> percent = std::nullopt;
    int count = 1;
    std::optional<QString> title = std::nullopt;
};

// For one lesson, a rise from 40 to 45 is ignored, while 40 to 55 updates the percentage and keeps
// the 08:00 time. Reaching 100 counts even from 92, a rise of only 8. Completion takes over type
// and time but keeps the higher percentage, 60 against 50, and later study does not undo it.
TEST_F(ActivityJournalTest, MergesRepeatedActivityOnOneLocalDay) {
    // A typed empty percentage, needed to get past that position and set `count` in the flashcard
    // rows.
    const std::optional<double> none;
    // clang-format off
    const QList<MergeCase> cases = {
        {"small lesson progress", {{Type::lessonStudied, 1, "08:00", 40}, {Type::lessonStudied, 1, "09:00", 45}},
         false, 1, Type::lessonStudied, "08:00", 40},
        {"lesson progress of ten points", {{Type::lessonStudied, 1, "08:00", 40}, {Type::lessonStudied, 1, "09:00", 55}},
         true, 1, Type::lessonStudied, "08:00", 55},
        {"reaching 100 counts as progress", {{Type::lessonStudied, 1, "08:00", 92}, {Type::lessonStudied, 1, "09:00", 100}},
         true, 1, Type::lessonStudied, "08:00", 100},
        {"studied then completed", {{Type::lessonStudied, 1, "08:00", 60}, {Type::lessonCompleted, 1, "09:00", 50}},
         true, 1, Type::lessonCompleted, "09:00", 60},
        {"completed then studied lower", {{Type::lessonCompleted, 1, "08:00", 100}, {Type::lessonStudied, 1, "09:00", 30}},
         false, 1, Type::lessonCompleted, "08:00", 100},
        {"a later title fills in", {{Type::lessonStudied, 1, "08:00", 40}, {Type::lessonStudied, 1, "09:00", 40, QStringLiteral("Ohm")}},
         true, 1, Type::lessonStudied, "08:00", 40, 1, QStringLiteral("Ohm")},
        {"other local days (23:30 and 00:30 at UTC+1)", {{Type::lessonStudied, 1, "22:30", 40}, {Type::lessonStudied, 1, "23:30", 80}},
         true, 2, Type::lessonStudied, "23:30", 80},
        {"other lessons", {{Type::lessonStudied, 1, "08:00", 40}, {Type::lessonStudied, 2, "09:00", 40}},
         true, 2, Type::lessonStudied, "09:00", 40},
        {"lessons without reference", {{Type::lessonStudied, std::nullopt, "08:00", 40}, {Type::lessonStudied, std::nullopt, "09:00", 40}},
         true, 2, Type::lessonStudied, "09:00", 40},
        {"attempted then solved", {{Type::exerciseAttempted, 3, "08:00"}, {Type::exerciseSolved, 3, "09:00"}},
         true, 1, Type::exerciseSolved, "09:00"},
        {"solved then attempted", {{Type::exerciseSolved, 3, "08:00"}, {Type::exerciseAttempted, 3, "09:00"}},
         true, 1, Type::exerciseAttempted, "09:00"},
        {"attempted twice", {{Type::exerciseAttempted, 3, "08:00"}, {Type::exerciseAttempted, 3, "09:00"}},
         false, 1, Type::exerciseAttempted, "08:00"},
        {"flashcards of one unit", {{Type::flashcards, 4, "08:00"}, {Type::flashcards, 4, "07:00"}, {Type::flashcards, 4, "09:00"}},
         true, 1, Type::flashcards, "09:00", none, 3},
        {"flashcards of unknown units", {{Type::flashcards, std::nullopt, "08:00"}, {Type::flashcards, std::nullopt, "09:00"}},
         true, 1, Type::flashcards, "09:00", none, 2},
        {"quizzes never merge", {{Type::quiz, 5, "08:00", 50}, {Type::quiz, 5, "08:00", 50}},
         true, 2, Type::quiz, "08:00", 50},
        {"daily challenges never merge", {{Type::dailyChallenge, std::nullopt, "08:00"}, {Type::dailyChallenge, std::nullopt, "09:00"}},
         true, 2, Type::dailyChallenge, "09:00"},
        {"mistakes never merge", {{Type::mistakes, std::nullopt, "08:00"}, {Type::mistakes, std::nullopt, "09:00"}},
         true, 2, Type::mistakes, "09:00"},
        {"lab runs never merge", {{Type::labRun, std::nullopt, "08:00"}, {Type::labRun, std::nullopt, "09:00"}},
         true, 2, Type::labRun, "09:00"},
    };
    // clang-format on
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh user for each case, starting with 8, gives each an empty list although all share
        // one journal and one store.
        ++user.value();
        bool changed = false;
        for (const Step& s : c.steps)
            changed = runTask(journal.record(
                s.type,
                {.at = onDay(s.at), .refId = s.ref, .title = s.title, .percent = s.percent}));
        const QList<JournalEvent> list = journal.eventsOf(*user);
        EXPECT_EQ(changed, c.lastChanged);
        // Stops this test on a wrong size, because the lines below index the first entry.
        ASSERT_EQ(list.size(), c.size);
        // Exercises differ from lessons here: the latest type wins in both directions, so an
        // attempt after a solution turns the entry back into exerciseAttempted. Repeating the same
        // type changes nothing and keeps the earlier time.
        EXPECT_EQ(list[0].type, c.type);
        EXPECT_EQ(list[0].at, onDay(c.at));
        EXPECT_EQ(list[0].percent, c.percent);
        // Flashcard sessions add up: three on one day for unit 4 become one entry with count 3.
        // Sessions without a unit are merged with each other, whereas lessons without a reference
        // stay apart.
        EXPECT_EQ(list[0].count, c.count);
        EXPECT_EQ(list[0].title, c.title);
    }
}

TEST_F(ActivityJournalTest, KeepsTheNewestThousandEvents) {
    Json stored = Json::array();
    // Event i lies i seconds in the past, so 1 is the newest and maxEvents the oldest, which is
    // the order the journal keeps.
    for (int i = 1; i <= ActivityJournal::maxEvents; ++i)
        stored.push_back(JournalEvent{
            .id = QString::number(i), .type = Type::quiz, .at = clock.now().addSecs(-i), .refId = i}
                             .toJson());
    runTask(store.setJson(ActivityJournal::keyOf(7), stored));
    ASSERT_EQ(events().size(), ActivityJournal::maxEvents);

    // No time is given, so the event takes the clock's current time. That is one second after
    // event 1 and puts it first in a list that was already full.
    EXPECT_TRUE(record(Type::quiz, {.refId = 0}));
    const QList<JournalEvent> list = events();
    ASSERT_EQ(list.size(), ActivityJournal::maxEvents);
    EXPECT_EQ(list.first().refId, 0);
    EXPECT_EQ(list.last().refId, ActivityJournal::maxEvents - 1); // the oldest was dropped
    // The limit applies to the stored array too, not just to the list in memory.
    EXPECT_EQ(store.getJson(ActivityJournal::keyOf(7))->size(), size_t(ActivityJournal::maxEvents));
}

TEST_F(ActivityJournalTest, StoresTheListAndANewJournalReadsItBack) {
    // Counts change signals. Three are expected for two entries, because merging the second
    // flashcard session is a change as well.
    QSignalSpy spy(&journal, &ActivityJournal::changed);
    EXPECT_TRUE(
        record(Type::lessonStudied,
               {.refId = 1, .title = QStringLiteral("  Ohm "), .subtitle = QStringLiteral("   ")}));
    EXPECT_TRUE(record(Type::flashcards, {.refId = 2}));
    EXPECT_TRUE(record(Type::flashcards, {.refId = 2}));
    EXPECT_EQ(spy.count(), 3);

    // The fields set above were cleaned before storing: "  Ohm " is trimmed to "Ohm", and the
    // blank subtitle is treated as absent and gets no key.
    const Json stored = *store.getJson(ActivityJournal::keyOf(7));
    ASSERT_EQ(stored.size(), 2u);
    // Same instant: the later id (counter 2 > 0) sorts first.
    EXPECT_EQ(stored[0]["type"], "flashcards");
    EXPECT_EQ(stored[0]["n"], 2);
    // Milliseconds are written even when they are zero, so stored times share one format.
    EXPECT_EQ(stored[0]["at"], "2025-03-10T09:00:00.000Z");
    EXPECT_EQ(stored[1]["title"], "Ohm");
    EXPECT_FALSE(stored[1].contains("sub"));
    // A count of 1 is left out of the JSON; a missing "n" is read back as 1.
    EXPECT_FALSE(stored[1].contains("n"));

    ActivityJournal reopened(clock, store, [] { return std::optional<qint64>(7); });
    // Compares whole events, so whatever the stored form lost would show here.
    EXPECT_EQ(reopened.eventsOf(7), events());
    // Its counter starts again at 0, yet its ids stay distinct from the stored ones at a later
    // instant.
    clock.setNow(clock.now().addMSecs(1));
    runTask(reopened.record(Type::quiz));
    EXPECT_EQ(reopened.eventsOf(7).size(), 3);
}

TEST_F(ActivityJournalTest, WithoutAUserNothingChanges) {
    // One callback reports that nobody is signed in, the other fails while finding out. Both must
    // lead to the same quiet refusal.
    ActivityJournal signedOut(clock, store, [] { return std::optional<qint64>(); });
    ActivityJournal throwing(
        clock, store, []() -> std::optional<qint64> { throw std::runtime_error("no session"); });
    EXPECT_FALSE(runTask(signedOut.record(Type::quiz)));
    EXPECT_FALSE(runTask(throwing.record(Type::quiz)));
    // The exception from the callback is caught inside the journal and becomes "no user".
    EXPECT_EQ(throwing.userId(), std::nullopt);
    // The refusal happens before the store is touched, so there is no journal key for any user.
    EXPECT_TRUE(store.keysWithPrefix(QStringLiteral("planner.journal.")).isEmpty());
}

TEST_F(ActivityJournalTest, AFailedStoreWriteKeepsTheEventInMemory) {
    FailingStore failing;
    ActivityJournal j(clock, failing, [] { return std::optional<qint64>(7); });
    // True despite the failed write: the exception is swallowed and the event stays in memory for
    // as long as this journal lives.
    EXPECT_TRUE(runTask(j.record(Type::quiz, {.refId = 1})));
    ASSERT_EQ(j.eventsOf(7).size(), 1);
    EXPECT_EQ(j.eventsOf(7)[0].refId, 1);
}

TEST_F(ActivityJournalTest, ReadsStoredEventsLeniently) {
    // Ten entries, of which three are usable. A damaged optional field is repaired or dropped on
    // its own, but an entry without an id, with an unknown type or with an unreadable time is
    // skipped, as is anything that is not an object. One bad entry must not cost the rest of the
    // list.
    const Json stored = Json::parse(R"([
        {"id":"a","type":"quiz","at":"2025-03-01T10:00:00Z","n":0,"passed":"true","pct":"55.5"},
        {"id":"b","type":"lesson","at":"2025-03-02T10:00:00+02:00","n":-4,"passed":false,"ref":"12"},
        {"id":"c","type":"flashcards","at":"2025-03-01T10:00:00Z","n":3},
        {"id":"","type":"quiz","at":"2025-03-03T10:00:00Z"},
        {"id":"d","type":"nope","at":"2025-03-03T10:00:00Z"},
        {"id":"e","type":"quiz","at":"soon"},
        {"type":"quiz","at":"2025-03-03T10:00:00Z"},
        42, "x", null
    ])");
    runTask(store.setJson(ActivityJournal::keyOf(7), stored));
    const QList<JournalEvent> list = events();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].id, QStringLiteral("b"));
    // 10:00 at +02:00 is 08:00 UTC, and times are compared as instants.
    EXPECT_EQ(list[0].at, utc("2025-03-02T08:00:00Z"));
    // Counts below 1 are raised to 1: -4 here, and 0 for "a" further down.
    EXPECT_EQ(list[0].count, 1);
    EXPECT_EQ(list[0].refId, 12);
    EXPECT_EQ(list[0].passed, false);
    EXPECT_EQ(list[1].id, QStringLiteral("c")); // same instant as "a": the greater id first
    EXPECT_EQ(list[1].count, 3);
    // The text "true" is not taken for a boolean, whereas the numeric texts "12" and "55.5" are
    // accepted as numbers.
    EXPECT_EQ(list[2].passed, std::nullopt);
    EXPECT_EQ(list[2].count, 1);
    EXPECT_EQ(list[2].percent, 55.5);

    // Covers valid JSON that is not an array as well as text that cannot be parsed. Either way the
    // user gets an empty list and no exception.
    for (const char* bad : {"{}", "\"text\"", "[", ""}) {
        // A new journal for each text, so no list remembered from the previous round can hide what
        // is read now.
        ActivityJournal other(clock, store, [] { return std::optional<qint64>(8); });
        runTask(store.setString(ActivityJournal::keyOf(8), QString::fromLatin1(bad)));
        EXPECT_TRUE(other.eventsOf(8).isEmpty()) << bad;
    }
}

TEST(JournalEventTest, JsonRoundTripKeepsEveryField) {
    // Sets each optional field, and uses values that differ from the defaults: a count of 1 would
    // be left out of the JSON, and `finished` is false so that a stored false cannot be mistaken
    // for an absent value.
    JournalEvent e{.id = QStringLiteral("k-1"),
                   .type = Type::labRun,
                   .at = utc("2025-03-01T10:00:00.250Z"),
                   .refId = 3,
                   .slug = QStringLiteral("pendulum"),
                   .title = QStringLiteral("T"),
                   .subtitle = QStringLiteral("S"),
                   .percent = 50.0,
                   .score = 5.0,
                   .maxScore = 10.0,
                   .passed = true,
                   .finished = false,
                   .attemptId = 9,
                   .seconds = 61,
                   .count = 2};
    const Json json = e.toJson();
    EXPECT_EQ(json["at"], "2025-03-01T10:00:00.250Z");
    EXPECT_EQ(json["type"], "lab");
    EXPECT_EQ(JournalEvent::tryParse(json), e);
    // The stored names differ from the enumerator names, and the lookup is case-sensitive:
    // "Lesson" is unknown while "lesson" is valid.
    EXPECT_EQ(journalEventTypeFromWire(QStringLiteral("lesson_done")), Type::lessonCompleted);
    EXPECT_EQ(journalEventTypeFromWire(QStringLiteral("Lesson")), std::nullopt);
}

} // namespace
