// Review marks: the lenient reading of the stored list, the toggle that publishes then writes,
// the count per unit, and one list per pupil.
#include "providers/review_marks_notifier.h"

#include "core/json/json_qt.h"
#include "core/run_task.h"
#include "library_test_fixture.h"
#include "recording_local_store.h"

using namespace orva;
using namespace orva::providers;

namespace {

// Flattens a mark into one line so that a failed comparison shows every field. The time is printed
// to the second, and an empty title leaves nothing beside the bar, as in "12/3 | unit=none".
QString markText(const ReviewMark& m) {
    return QString("%1/%2 %3|%4 unit=%5 %6")
        .arg(m.lessonId)
        .arg(m.sectionIndex)
        .arg(m.lessonTitle, m.sectionTitle)
        .arg(m.unitId ? QString::number(*m.unitId) : QString("none"))
        .arg(m.markedAt.toString(Qt::ISODate));
}

QStringList decoded(const char* stored) {
    QStringList out;
    for (const ReviewMark& m : decodeReviewMarks(Json::parse(stored)))
        out << markText(m);
    return out;
}

// Numbers are read leniently: "12" becomes lesson 12, section 2.6 rounds to 3 and the title 42
// becomes text. A negative section, a missing lesson id or a missing or unreadable time drops the
// entry. Of two marks for the same lesson and section the first stays, here "A". Times come out in
// UTC, so 11:00+01:00 reads as 10:00Z.
TEST(ReviewMarksDecode, KeepsWhatItCanReadAndDropsTheRest) {
    struct Case {
        const char* stored;
        QStringList marks;
    } cases[] = {
        {R"({"lesson_id":1})", {}},
        {R"([1, "x", null])", {}},
        {R"([{"lesson_id":"12","section_index":2.6,"marked_at":"2026-03-01T10:00:00Z"}])",
         {"12/3 | unit=none 2026-03-01T10:00:00Z"}},
        {R"([{"lesson_id":1,"section_index":-1,"marked_at":"2026-03-01T10:00:00Z"},
             {"lesson_id":1,"section_index":0},
             {"lesson_id":1,"section_index":0,"marked_at":"soon"},
             {"section_index":0,"marked_at":"2026-03-01T10:00:00Z"}])",
         {}},
        {R"([{"lesson_id":5,"section_index":2,"lesson_title":"A","marked_at":"2026-03-01 10:00:00Z"},
             {"lesson_id":5,"section_index":2,"lesson_title":"B","marked_at":"2026-04-01T10:00:00Z"}])",
         {"5/2 A| unit=none 2026-03-01T10:00:00Z"}},
        {R"([{"lesson_id":2,"section_index":0,"lesson_title":42,"section_title":null,
              "unit_id":3,"marked_at":"2026-03-01T11:00:00+01:00"}])",
         {"2/0 42| unit=3 2026-03-01T10:00:00Z"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decoded(c.stored), c.marks) << c.stored;
    // Nothing stored is an empty list, not an error.
    EXPECT_TRUE(decodeReviewMarks(std::nullopt).isEmpty());
}

class ReviewMarksTest : public ::testing::Test {
protected:
    void SetUp() override {
        setUser(test::pupil(7));
        // The user is set before this, so the list is first built for pupil 7. The subscription
        // keeps the provider alive between the steps of a test.
        keep = container.listen(reviewMarksProvider, [](const auto&) {});
    }
    void setUser(std::optional<models::AppUser> user) {
        container.notifierHandle(test::testUserProvider)->set(std::move(user));
    }
    // The time carries 750 ms on purpose: stored marks keep whole seconds, and the tests check
    // that the fraction is gone. The fields are filled by position, so this depends on their order
    // in ReviewMark.
    static ReviewMark mark(qint64 lesson, int section, std::optional<qint64> unit = {}) {
        return ReviewMark{lesson,   section,
                          "Lesson", "Section",
                          unit,     QDateTime(QDate(2026, 3, 1), QTime(10, 15, 30, 750), Qt::UTC)};
    }
    state::NotifierHandle<ReviewMarksNotifier> marks() {
        return container.notifierHandle(reviewMarksProvider);
    }
    // Needs at least one recorded write, and that write must be text; std::get throws for a bool
    // or a number.
    QString lastWrite() const { return std::get<QString>(store->writes.constLast().second); }

    core::ManualClock clock;
    std::shared_ptr<test::RecordingLocalStore> store =
        std::make_shared<test::RecordingLocalStore>();
    // Declared after the clock and the store it is given, and before the subscription, so
    // destruction runs the other way: subscription, container, then the store and the clock.
    state::ProviderContainer container{
        {providers::currentUserProvider.overrideWith(
             [](state::Ref& ref) { return ref.watch(test::testUserProvider); }),
         providers::clockProvider.overrideWithValue(&clock),
         providers::localStoreProvider.overrideWithValue(store)},
        &clock};
    core::Subscription keep;
};

TEST_F(ReviewMarksTest, ToggleStoresTheWholeListToTheSecond) {
    test::runTask(marks()->toggle(mark(5, 2, 3)));
    test::runTask(marks()->toggle(mark(6, 0)));
    EXPECT_TRUE(marks()->isMarked(5, 2));
    EXPECT_FALSE(marks()->isMarked(5, 3));
    // Only the first mark names unit 3; the second has no unit and is not counted.
    EXPECT_EQ(marks()->countForUnit(3), 1);
    EXPECT_EQ(store->writes.constLast().first, QString("review.marks.7"));
    EXPECT_EQ(
        lastWrite(),
        QString(
            R"([{"lesson_id":5,"section_index":2,"lesson_title":"Lesson",)"
            R"("section_title":"Section","unit_id":3,"marked_at":"2026-03-01T10:15:30Z"},)"
            R"({"lesson_id":6,"section_index":0,"lesson_title":"Lesson",)"
            R"("section_title":"Section","unit_id":null,"marked_at":"2026-03-01T10:15:30Z"}])"));

    // A mark is found by lesson and section alone, so this one, without a unit, still removes the
    // mark stored with unit 3. Removing the last mark writes an empty list instead of removing the
    // key.
    test::runTask(marks()->toggle(mark(5, 2)));
    test::runTask(marks()->toggle(mark(6, 0)));
    EXPECT_EQ(lastWrite(), QString("[]"));
    EXPECT_TRUE(marks()->state().isEmpty());
}

// A change writes its own mark: the others go back as they were stored, with fields a newer
// build may have added, and a long list is not encoded again on each change.
TEST_F(ReviewMarksTest, AChangeWritesItsOwnMarkAndLeavesTheOthersAsStored) {
    // Encoding these entries afresh would show in the text: the first has an extra field, the
    // second has another key order and a fraction of a second.
    const QString stored =
        R"([{"lesson_id":5,"section_index":2,"lesson_title":"Lesson","section_title":"Section",)"
        R"("unit_id":3,"marked_at":"2026-03-01T10:15:30Z","colour":"violet"},)"
        R"({"section_index":0,"lesson_id":6,"marked_at":"2026-03-01T10:15:30.250Z"}])";
    const QString added =
        R"({"lesson_id":9,"section_index":1,"lesson_title":"Lesson","section_title":"Section",)"
        R"("unit_id":null,"marked_at":"2026-03-01T10:15:30Z"})";
    // Splitting at the braces between entries takes them away: the first piece lacks its closing
    // brace and the last its opening one. That is why the check below puts "[{" before entry(1).
    const auto entry = [&](int i) { return stored.mid(1, stored.size() - 2).split("},{")[i]; };
    // Seeding bypasses the notifier, which was already built from an empty store in SetUp, so it
    // must be invalidated to read the new text.
    store->seed("review.marks.7", stored);
    container.invalidate(reviewMarksProvider);
    ASSERT_EQ(container.read(reviewMarksProvider).size(), 2);

    test::runTask(marks()->toggle(mark(9, 1)));
    // Adding only swaps the closing bracket for a comma, the new entry and a bracket; the stored
    // part stays the same character for character.
    EXPECT_EQ(lastWrite(), stored.chopped(1) + "," + added + "]");
    test::runTask(marks()->toggle(mark(5, 2)));
    EXPECT_EQ(lastWrite(), "[{" + entry(1) + "," + added + "]");
    // A mark that is removed and set again goes to the end, hence the order 6, 9, 5.
    test::runTask(marks()->toggle(mark(5, 2, 3)));
    QList<qint64> lessons;
    for (const ReviewMark& m : decodeReviewMarks(Json::parse(lastWrite().toStdString())))
        lessons << m.lessonId;
    EXPECT_EQ(lessons, (QList<qint64>{6, 9, 5})) << "what is written reads back as the list";
}

TEST_F(ReviewMarksTest, ReadsBackAfterARestartAndCountsPerUnit) {
    test::runTask(marks()->toggle(mark(5, 2, 3)));
    test::runTask(marks()->toggle(mark(5, 3, 3)));
    test::runTask(marks()->toggle(mark(8, 0, 4)));
    test::runTask(marks()->toggle(mark(9, 0)));
    // Dropping the subscription and invalidating throws away the list in memory, so the next read
    // has to come from the store, as after a restart.
    keep = {};
    container.invalidate(reviewMarksProvider);
    const QList<ReviewMark> read = container.read(reviewMarksProvider);
    ASSERT_EQ(read.size(), 4);
    // The 750 ms of the original mark were lost in storing.
    EXPECT_EQ(read[0].markedAt, QDateTime(QDate(2026, 3, 1), QTime(10, 15, 30), Qt::UTC));
    EXPECT_EQ(marks()->countForUnit(3), 2);
    EXPECT_EQ(marks()->countForUnit(4), 1);
    // Lesson 9 was marked without a unit; asking for unit 0 shows that a missing unit is not
    // treated as zero.
    EXPECT_EQ(marks()->countForUnit(0), 0) << "a mark without a unit counts for none";
}

TEST_F(ReviewMarksTest, EachPupilSeesOnlyTheirOwnMarks) {
    test::runTask(marks()->toggle(mark(5, 2)));
    setUser(test::pupil(8));
    EXPECT_TRUE(container.read(reviewMarksProvider).isEmpty());
    test::runTask(marks()->toggle(mark(1, 1)));
    setUser(std::nullopt);
    EXPECT_TRUE(container.read(reviewMarksProvider).isEmpty());
    // The count is taken before the signed-out toggle, so the check holds whatever the earlier
    // toggles wrote.
    const qsizetype written = store->writes.size();
    test::runTask(marks()->toggle(mark(4, 4)));
    EXPECT_EQ(store->writes.size(), written) << "nothing is stored without a pupil";
    // Pupil 7 gets back exactly the one mark set at the start, not the marks of pupil 8 or those
    // toggled while signed out.
    setUser(test::pupil(7));
    ASSERT_EQ(container.read(reviewMarksProvider).size(), 1);
    EXPECT_TRUE(marks()->isMarked(5, 2));
}

TEST_F(ReviewMarksTest, AFailedWriteIsPassedOnAndTheListKeepsTheChange) {
    store->failWrites = true;
    // The store throws before it keeps the value, so the key stays absent, while the list was
    // published before the write and still shows the mark.
    EXPECT_THROW(test::runTask(marks()->toggle(mark(5, 2))), std::runtime_error);
    EXPECT_TRUE(marks()->isMarked(5, 2));
    EXPECT_FALSE(store->getString("review.marks.7").has_value());
}

TEST_F(ReviewMarksTest, ThePairAnswerChangesOnlyWithItsOwnMark) {
    int heard = 0;
    // The listener hears changes of this one answer, not of the list. Marking 6/0 changes the list
    // but leaves the answer for 5/2 false, so the counter stays at 0.
    auto sub =
        container.listen(isReviewMarkedProvider(ReviewMarkKey{5, 2}), [&](bool) { ++heard; });
    test::runTask(marks()->toggle(mark(6, 0)));
    EXPECT_EQ(heard, 0);
    test::runTask(marks()->toggle(mark(5, 2)));
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(container.read(isReviewMarkedProvider(ReviewMarkKey{5, 2})));
}

} // namespace
