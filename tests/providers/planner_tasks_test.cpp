// The planner's task record, its store and reminder numbers, its calendar and counted texts,
// and the day journal merged from the local log and the library.
#include "providers/planner/planner_calendar.h"
#include "providers/planner/planner_journal.h"
#include "providers/planner/planner_tasks_notifier.h"

#include "core/json/json_qt.h"
#include "core/run_task.h"
#include "core/storage/local_store.h"
#include "library_test_fixture.h"
#include "recording_local_store.h"
#include "support/deep_json.h"
#include "test_notification_scheduler.h"

using namespace orva;
using namespace orva::providers;
using data::JournalEvent;
using data::JournalEventType;

namespace {

// Always UTC, so the expected values do not depend on the machine's time zone. The planner's wall
// clock in these tests runs one hour ahead of it.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

Json parsed(const char* text) {
    return Json::parse(text);
}

// A task with every field set is compared with its exact text and read back to an equal one. Then
// come odd values that are still accepted, and last the records that are refused.
TEST(PlannerTaskRecord, ReadsLenientlyAndWritesBackEveryField) {
    PlannerTask full;
    full.id = QStringLiteral("lq3-0");
    full.title = QStringLiteral("Série 4");
    full.kind = PlannerTaskKind::test;
    full.dueAt = utc(2024, 3, 2, 23, 15);
    full.notificationId = 9;
    full.note = QStringLiteral("p. 12");
    full.reminder = ReminderLead::oneDay;
    full.done = true;
    full.createdAt = utc(2024, 3, 1, 8);
    full.doneAt = utc(2024, 3, 2, 9);
    const Json written = full.toJson();
    // Compares the text itself, so the order of the keys, the milliseconds in the dates and the
    // short form `1d` are all part of the stored format.
    EXPECT_EQ(
        written.dump(),
        R"({"id":"lq3-0","title":"Série 4","kind":"test","due_at":"2024-03-02T23:15:00.000Z",)"
        R"("notification_id":9,"note":"p. 12","reminder":"1d","done":true,)"
        R"("created_at":"2024-03-01T08:00:00.000Z","done_at":"2024-03-02T09:00:00.000Z"})");
    EXPECT_EQ(PlannerTask::tryParse(written), full);

    // Left without its closing brace, which each `rest` below supplies. The spaces around the
    // title check that it is trimmed on reading.
    const char* base =
        R"({"id":"a","title":" T ","due_at":"2024-03-02T23:15:00Z","notification_id":1)";
    // The done flag is lenient: 1, "1" and "TRUE" all count as true, while "yes" does not. Kind
    // and reminder are matched exactly, so "Test" falls back to a plain task and "1H" to no
    // reminder. A blank note or an unreadable creation date becomes an absent field and does not
    // cost the task.
    struct Case {
        const char* rest;
        bool kept;
        std::function<bool(const PlannerTask&)> check;
    } cases[] = {
        {R"(,"done":1})", true, [](const PlannerTask& t) { return t.done && t.title == "T"; }},
        {R"(,"done":"1"})", true, [](const PlannerTask& t) { return t.done; }},
        {R"(,"done":"TRUE"})", true, [](const PlannerTask& t) { return t.done; }},
        {R"(,"done":"yes"})", true, [](const PlannerTask& t) { return !t.done; }},
        {R"(,"kind":"Test"})", true,
         [](const PlannerTask& t) { return t.kind == PlannerTaskKind::task; }},
        {R"(,"kind":2})", true,
         [](const PlannerTask& t) { return t.kind == PlannerTaskKind::task; }},
        {R"(,"kind":"session","reminder":"1H"})", true,
         [](const PlannerTask& t) {
             return t.kind == PlannerTaskKind::session && t.reminder == ReminderLead::none;
         }},
        {R"(,"note":"   "})", true,
         [](const PlannerTask& t) { return !t.note && !t.toJson().contains("note"); }},
        {R"(,"created_at":"later"})", true, [](const PlannerTask& t) { return !t.createdAt; }},
    };
    for (const Case& c : cases) {
        const auto task = PlannerTask::tryParse(parsed((std::string(base) + c.rest).c_str()));
        ASSERT_EQ(task.has_value(), c.kept) << c.rest;
        EXPECT_TRUE(c.check(*task)) << c.rest;
    }
    // In order: no notification number, a title that is blank once trimmed, an empty id, an
    // unreadable due date, and a value that is not an object. Each of these drops the whole
    // record.
    for (const char* dropped :
         {R"({"id":"a","title":"T","due_at":"2024-03-02T23:15:00Z"})",
          R"({"id":"a","title":"   ","due_at":"2024-03-02T23:15:00Z","notification_id":1})",
          R"({"id":"","title":"T","due_at":"2024-03-02T23:15:00Z","notification_id":1})",
          R"({"id":"a","title":"T","due_at":"soon","notification_id":1})", R"([1])"})
        EXPECT_FALSE(PlannerTask::tryParse(parsed(dropped))) << dropped;
}

TEST(PlannerTaskRecord, OrdersByDueThenId) {
    PlannerTask a, b, c;
    // The first two tasks are due at the same moment, so their ids decide and "a" comes before
    // "b". The third has the lowest id of all but is due an hour later, which shows that the due
    // date is compared first.
    a.id = QStringLiteral("b");
    b.id = QStringLiteral("a");
    c.id = QStringLiteral("0");
    a.dueAt = b.dueAt = utc(2024, 3, 2, 9);
    c.dueAt = utc(2024, 3, 2, 10);
    EXPECT_TRUE(PlannerTask::byDue(b, a));
    EXPECT_FALSE(PlannerTask::byDue(a, b));
    EXPECT_TRUE(PlannerTask::byDue(a, c));
}

TEST(ReminderPayloadTest, NamesATaskOnlyAfterThePrefix) {
    // A prefix with nothing behind it names no task, so callers do not get an empty id to look up.
    EXPECT_EQ(ReminderPayload::taskIdOf("planner:"), std::nullopt);
    EXPECT_EQ(ReminderPayload::taskIdOf("reminder:abc"), std::nullopt);
    EXPECT_EQ(ReminderPayload::taskIdOf("planner:abc"), QString("abc"));
}

// Builds its own container instead of using `SignedInTest`, because it needs a store that records
// its writes and a scheduler that records its reminders.
class PlannerStoreTest : public ::testing::Test {
protected:
    // The user is set before listening, so the first list loaded is that of pupil 7. `keep` holds
    // the provider between the steps of a test.
    void SetUp() override {
        setUser(test::pupil(7));
        keep = container.listen(plannerTasksProvider, [](const auto&) {});
    }
    void setUser(std::optional<models::AppUser> user) {
        container.notifierHandle(test::testUserProvider)->set(std::move(user));
    }
    state::NotifierHandle<PlannerTasksNotifier> tasks() {
        return container.notifierHandle(plannerTasksProvider);
    }
    // Runs the task to its end, so the list is stored when this returns. Tests that look at the
    // state during a write call `tasks()->add` directly.
    PlannerTask add(const char* title, QDateTime due, ReminderLead lead = ReminderLead::none) {
        return test::runTask(tasks()->add({.title = QString::fromUtf8(title),
                                           .kind = PlannerTaskKind::task,
                                           .dueAt = due,
                                           .note = QString(),
                                           .reminder = lead}));
    }
    QStringList titles() {
        QStringList out;
        for (const PlannerTask& t : container.read(plannerTasksProvider))
            out << t.title;
        return out;
    }
    // Reads the latest write as text, so there must be one and it must be a task list. `std::get`
    // throws if the last value written is of another type.
    Json stored() {
        return Json::parse(std::get<QString>(store->writes.constLast().second).toStdString());
    }

    // Starts at 10:00 UTC on 1 March, the time expected in `done_at` below.
    core::ManualClock clock{utc(2024, 3, 1, 10)};
    std::shared_ptr<test::RecordingLocalStore> store =
        std::make_shared<test::RecordingLocalStore>();
    std::shared_ptr<test::TestNotificationScheduler> scheduler =
        std::make_shared<test::TestNotificationScheduler>();
    // Declared after the clock, the store and the scheduler it is built from, so it is destroyed
    // before them.
    state::ProviderContainer container{
        {providers::currentUserProvider.overrideWith(
             [](state::Ref& ref) { return ref.watch(test::testUserProvider); }),
         providers::clockProvider.overrideWithValue(&clock),
         providers::localStoreProvider.overrideWithValue(store),
         providers::notificationSchedulerProvider.overrideWithValue(
             std::shared_ptr<NotificationScheduler>(scheduler))},
        &clock};
    core::Subscription keep;
};

TEST_F(PlannerStoreTest, PublishesBeforeWritingAndTheLastWriteHoldsEveryChange) {
    QStringList seenAtWrite;
    // Reads the visible list from within the write. Only the pupil's own key is looked at, since
    // the reminder number goes through the same store.
    store->onWrite = [&](const QString& key) {
        if (key == "planner.tasks.7")
            seenAtWrite << titles().join('|');
    };
    // Holds the writes open until the promise is set, so both changes can be checked on screen
    // while neither `add` has been awaited.
    core::SharedPromise<void> gate;
    store->holdWrites = gate.future();
    auto first = tasks()->add({.title = "  A  ", .dueAt = utc(2024, 3, 3, 9)});
    auto second = tasks()->add({.title = "B", .dueAt = utc(2024, 3, 2, 9)});
    EXPECT_EQ(titles(), (QStringList{"B", "A"})) << "each change is on screen before its write";
    store->holdWrites.reset();
    gate.setValue();
    test::runTask(std::move(first));
    test::runTask(std::move(second));
    // The first write of the list sees A alone and the second sees both, so each change was
    // published before its own write.
    EXPECT_EQ(seenAtWrite, (QStringList{"A", "B|A"}));
    const Json last = stored();
    // B was added second but is due a day earlier, so it is element 0. It carries number 2, as
    // numbers start from 1, and an id ending in -1, as that suffix starts from 0.
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[1]["title"], "A") << "stored trimmed, in due order";
    EXPECT_EQ(last[0]["notification_id"], 2);
    EXPECT_TRUE(last[0]["id"].get<std::string>().ends_with("-1"));
}

TEST_F(PlannerStoreTest, TickingWritesOnlyRealChangesAndUnknownIdsChangeNothing) {
    const PlannerTask a = add("A", utc(2024, 3, 3, 9), ReminderLead::oneHour);
    ASSERT_EQ(scheduler->scheduled.size(), 1);
    EXPECT_EQ(scheduler->scheduled[0].payload, "planner:" + a.id);
    // Due at 9:00 with a lead of one hour, hence 8:00.
    EXPECT_EQ(scheduler->scheduled[0].fireAt, utc(2024, 3, 3, 8));

    test::runTask(tasks()->setDone(a.id, true));
    EXPECT_EQ(stored()[0]["done_at"], "2024-03-01T10:00:00.000Z");
    // The number of writes is noted first, as the only visible difference between a skipped change
    // and a repeated one is another write.
    const qsizetype writes = store->writes.size();
    test::runTask(tasks()->setDone(a.id, true));
    EXPECT_EQ(store->writes.size(), writes) << "ticking a done task writes nothing";
    test::runTask(tasks()->setDone(a.id, false));
    // Unticking removes the field instead of leaving the old time behind.
    EXPECT_FALSE(stored()[0].contains("done_at"));

    PlannerTask ghost = a;
    ghost.id = QStringLiteral("ghost");
    const qsizetype before = store->writes.size();
    test::runTask(tasks()->edit(ghost));
    EXPECT_EQ(test::runTask(tasks()->remove(QStringLiteral("ghost"))), std::nullopt);
    // This task is still in the list, so restoring it must neither add it twice nor write.
    test::runTask(tasks()->restore(a));
    EXPECT_EQ(store->writes.size(), before);
    EXPECT_EQ(titles(), QStringList{"A"});

    const auto removed = test::runTask(tasks()->remove(a.id));
    ASSERT_TRUE(removed);
    EXPECT_TRUE(titles().isEmpty());
    // `remove` hands back the whole task, and restoring that value brings back an equal one, with
    // its id and notification number unchanged.
    test::runTask(tasks()->restore(*removed));
    EXPECT_EQ(container.read(plannerTasksProvider), QList<PlannerTask>{*removed});
}

TEST_F(PlannerStoreTest, ReminderNumbersWrapAndAreSharedByThePupils) {
    // The expected numbers equal a floored remainder by 2147483647, plus one: 41 gives 42, the
    // maximum gives 0 + 1 = 1, and -1 gives 2147483646 + 1 = 2147483647. The result thus stays
    // between 1 and the largest signed 32-bit value and is never 0.
    struct Case {
        std::optional<qint64> stored;
        qint64 next;
    } cases[] = {{2147483647, 1}, {-1, 2147483647}, {std::nullopt, 1}, {41, 42}};
    for (const Case& c : cases) {
        // Clears the number left by the case before, so that the case without a stored value
        // really starts from nothing.
        store->remove("planner.reminder_seq");
        if (c.stored)
            store->seed("planner.reminder_seq", *c.stored);
        EXPECT_EQ(add("X", utc(2024, 3, 3, 9)).notificationId, c.next);
        // The key holds no pupil id, unlike that of the task list, so all pupils draw from one
        // sequence.
        EXPECT_EQ(store->getInt("planner.reminder_seq"), c.next);
    }
}

TEST_F(PlannerStoreTest, EachPupilHasTheirOwnListAndSignedOutChangesFail) {
    add("Mine", utc(2024, 3, 3, 9));
    setUser(test::pupil(8));
    EXPECT_TRUE(titles().isEmpty());
    add("Theirs", utc(2024, 3, 3, 9));
    // The pupil's id is part of the key, which keeps the lists apart when several pupils use one
    // device.
    EXPECT_EQ(store->writes.constLast().first, "planner.tasks.8");
    setUser(std::nullopt);
    EXPECT_TRUE(titles().isEmpty());
    // Caught by hand because the message is checked as well as the type.
    try {
        add("Nobody", utc(2024, 3, 3, 9));
        ADD_FAILURE() << "a change without a pupil must fail";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "The planner needs a signed-in student.");
    }
    // With a pupil signed in an unknown id is ignored, but here it throws, so the session is
    // checked before the id.
    EXPECT_THROW(test::runTask(tasks()->setDone("x", true)), std::logic_error);
    setUser(test::pupil(7));
    EXPECT_EQ(titles(), QStringList{"Mine"});
    EXPECT_EQ(test::runTask(tasks()->ensureReminderAccess()), ReminderAccess::unsupported);
}

// A note nested far past any stack: the stored list is refused as malformed where it is
// parsed, and a task already in hand reads its note as text without recursion.
TEST_F(PlannerStoreTest, NotesNestedPastAnyStackNeitherCrashTheListNorTheRecord) {
    // Stops right after the note's key. The stored list puts the deep text there, while the single
    // record below is closed with `null` and given its deep note afterwards.
    const std::string task =
        R"({"id":"a","title":"T","due_at":"2024-03-02T23:15:00Z","notification_id":1,"note":)";
    // Seeded under pupil 8 before the switch, because the list is read from the store when that
    // pupil comes in.
    store->seed("planner.tasks.8",
                QString::fromStdString("[" + task + test::deepListText() + "}]"));
    setUser(test::pupil(8));
    EXPECT_TRUE(titles().isEmpty());

    Json record = parsed((task + "null}").c_str());
    // Put in as a ready value, so the parser's refusal does not stand in the way and `tryParse`
    // itself has to cope with the depth.
    record["note"] = test::deepList();
    const auto read = PlannerTask::tryParse(record);
    ASSERT_TRUE(read);
    // One opening and one closing bracket for each level, hence twice the depth.
    EXPECT_EQ(read->note.value_or(QString()).size(), 2 * test::kHostileDepth);
}

TEST(NoopScheduler, AnswersUnsupportedAndDeliversNothing) {
    NoopNotificationScheduler noop;
    EXPECT_EQ(test::runTask(noop.requestAccess()), ReminderAccess::unsupported);
    EXPECT_FALSE(noop.supportsReminders());
    EXPECT_FALSE(test::runTask(noop.openSettings()));
}

TEST(PlannerCalendar, WallClockDaysWeeksAndTexts) {
    // 23:30 UTC on the 2nd is 00:30 on the 3rd by the wall clock, so the day changes with it. In
    // the other direction, 00:15 on the 3rd is 23:15 UTC on the 2nd. Days themselves are passed as
    // midnight UTC of their date.
    EXPECT_EQ(PlannerTime::ymd(PlannerTime::dayOf(utc(2024, 3, 2, 23, 30))), "2024-03-03");
    EXPECT_EQ(PlannerTime::clock(utc(2024, 3, 2, 23, 30)), "00:30");
    EXPECT_EQ(PlannerTime::at(utc(2024, 3, 3), 0, 15), utc(2024, 3, 2, 23, 15));
    // 2 March 2024 is a Saturday, the first day of the planner's week. All seven days up to Friday
    // the 8th lead back to it, the Saturday itself included.
    for (int day = 2; day <= 8; ++day)
        EXPECT_EQ(PlannerTime::weekStart(utc(2024, 3, day)), utc(2024, 3, 2)) << day;
    const QList<QDateTime> week = PlannerTime::weekOf(utc(2024, 3, 6));
    ASSERT_EQ(week.size(), 7);
    EXPECT_EQ(week.front(), utc(2024, 3, 2));
    EXPECT_EQ(week.back(), utc(2024, 3, 8));
    // The year is padded to four digits.
    EXPECT_EQ(PlannerTime::ymd(PlannerTime::dayFromDate(QDate(999, 1, 5))), "0999-01-05");

    const PlannerText en(QStringLiteral("en"));
    // Takes the day first and today second. Two days ahead has no word of its own and gives
    // nothing, so a caller needs another text for it.
    EXPECT_EQ(en.relativeDay(utc(2024, 3, 5), utc(2024, 3, 3)), std::nullopt);
    EXPECT_EQ(en.relativeDay(utc(2024, 3, 2), utc(2024, 3, 3)), QString("Yesterday"));
    EXPECT_EQ(en.dayLong(utc(2024, 3, 6)), "Wednesday, March 6");
    EXPECT_EQ(PlannerText(QStringLiteral("ar")).month(utc(2024, 1, 6)), QString::fromUtf8("جانفي"));
    EXPECT_EQ(PlannerText(QStringLiteral("fr")).weekRange(utc(2024, 3, 2)), "2 mars – 8 mars");

    // Zero has its own form, in French too. Arabic goes by the last two digits, so 103 is "few"
    // just as 3 is, while 13 and the round 100 are "many".
    struct Case {
        const char* language;
        qint64 n;
        const char* category;
    } cases[] = {{"en", 0, "zero"},  {"en", 1, "one"},  {"en", 2, "other"}, {"ar", 1, "one"},
                 {"ar", 2, "two"},   {"ar", 3, "few"},  {"ar", 13, "many"}, {"ar", 100, "many"},
                 {"ar", 103, "few"}, {"fr", 0, "zero"}, {"fr", 1, "one"},   {"fr", 2, "other"}};
    for (const Case& c : cases)
        EXPECT_EQ(PlannerText::countKey(QString::fromLatin1(c.language), u"tasks", c.n),
                  QStringLiteral("planner.count.tasks.") + c.category)
            << c.language << c.n;
    EXPECT_EQ(en.count(u"tasks", 0), "no tasks");
    EXPECT_EQ(en.count(u"activities", 4), "4 activities");
}

JournalEvent event(const char* id, JournalEventType type, QDateTime at) {
    JournalEvent e;
    e.id = QString::fromLatin1(id);
    e.type = type;
    e.at = at;
    return e;
}

TEST(PlannerJournalMerge, ShowsEachPieceOfWorkOnce) {
    // The local log holds a quiz with attempt 50, an rc-circuit run at 10:00 and lesson 12 studied
    // on the 3rd. Each library entry added below either repeats one of these or differs from it in
    // a single respect.
    QList<JournalEvent> local;
    JournalEvent quiz = event("q", JournalEventType::quiz, utc(2024, 3, 3, 9));
    quiz.attemptId = 50;
    JournalEvent lab = event("l", JournalEventType::labRun, utc(2024, 3, 3, 10));
    lab.slug = QStringLiteral("rc-circuit");
    JournalEvent lesson = event("s", JournalEventType::lessonStudied, utc(2024, 3, 3, 8));
    lesson.refId = 12;
    local << lab << quiz << lesson;
    // Without a library the local events come back as they were given, here already newest first.
    EXPECT_EQ(mergeJournal(local, nullptr), local);

    models::LibraryData library;
    const auto attempt = [](qint64 id, const char* source, QDateTime at) {
        models::QuizAttemptSummary a;
        a.id = id;
        a.source = QString::fromLatin1(source);
        a.title = QStringLiteral("Quiz %1").arg(id);
        a.submittedAt = at;
        return a;
    };
    // Attempt 50 is dropped because the local quiz names it, and 53 because its date is the epoch,
    // which counts as no date. 51 and 52 stay.
    library.recentAttempts << attempt(50, "quiz", utc(2024, 3, 3, 9))
                           << attempt(51, "daily", utc(2024, 3, 3, 11))
                           << attempt(52, "mistakes", utc(2024, 3, 3, 12))
                           << attempt(53, "quiz", QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
    const auto run = [](qint64 id, const char* slug, std::optional<QDateTime> at) {
        models::LabRunSummary r;
        r.id = id;
        r.slug = QString::fromLatin1(slug);
        r.createdAt = at;
        return r;
    };
    // A run counts as the local one if the slug matches and the times are close: 10:09 is dropped,
    // being 9 minutes away, and 10:11 is kept, being 11 away. The third has another slug and stays
    // at 10:05, and the fourth has no date and is dropped.
    library.labRuns << run(1, "rc-circuit", utc(2024, 3, 3, 10, 9))
                    << run(2, "rc-circuit", utc(2024, 3, 3, 10, 11))
                    << run(3, "free-fall-drag", utc(2024, 3, 3, 10, 5))
                    << run(4, "rc-circuit", std::nullopt);
    const auto resume = [](qint64 id, QDateTime at) {
        models::ContinueLearning c;
        c.lessonId = id;
        c.title = QStringLiteral("Lesson %1").arg(id);
        c.lastOpenedAt = at;
        return c;
    };
    // 22:30 UTC is still the 3rd on the wall clock; 23:30 UTC is the 4th.
    library.continueLearning << resume(12, utc(2024, 3, 3, 22, 30))
                             << resume(12, utc(2024, 3, 3, 23, 30));

    QStringList ids;
    QList<JournalEvent> merged = mergeJournal(local, &library);
    // The title is added only where there is one, so runs and the local events appear as a bare
    // id.
    for (const JournalEvent& e : merged)
        ids << e.id + (e.title && !e.title->isEmpty() ? "=" + *e.title : QString());
    // Newest first: the lesson opened at 23:30, then 12:00, 11:00, 10:11, 10:05, and the three
    // local events at 10:00, 9:00 and 8:00.
    EXPECT_EQ(ids,
              (QStringList{"library-lesson-12=Lesson 12", "library-attempt-52",
                           "library-attempt-51", "library-run-2", "library-run-3", "l", "q", "s"}));
    // The types of the two attempts come from their source texts, "mistakes" and "daily".
    EXPECT_EQ(merged[0].type, JournalEventType::lessonStudied);
    EXPECT_EQ(merged[1].type, JournalEventType::mistakes);
    EXPECT_EQ(merged[2].type, JournalEventType::dailyChallenge);
}

TEST(PlannerSummaryTest, CountsOnlyUndoneTasksOfTodayAndLater) {
    const QDateTime now = utc(2024, 3, 3, 9); // 10:00 on the wall clock
    const auto task = [](const char* id, QDateTime due, bool done = false) {
        PlannerTask t;
        t.id = QString::fromLatin1(id);
        t.dueAt = due;
        t.done = done;
        return t;
    };
    // By the wall clock 22:59 UTC is 23:59 today, while 23:00 UTC is already midnight of the 4th
    // and counts as later. The done task and the one from yesterday count in neither number, which
    // leaves 1 for today and 2 for later.
    const QList<PlannerTask> tasks{
        task("late-tonight", utc(2024, 3, 3, 22, 59)), task("done", utc(2024, 3, 3, 12), true),
        task("yesterday", utc(2024, 3, 2, 12)), task("midnight", utc(2024, 3, 3, 23, 0)),
        task("later", utc(2024, 3, 9, 12))};
    EXPECT_EQ(summarizePlanner({}, now, tasks), (PlannerSummary{1, 2}));
}

} // namespace
