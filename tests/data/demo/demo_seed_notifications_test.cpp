/*
 * Loads small notification and news files from a temporary asset root and checks the ids, targets,
 * times and defaults that come out. The fixture writes the curriculum files first, then a test
 * writes its own file and a manifest, and the load reads the entries in manifest order with the
 * manual clock as its time source. That order carries the main rule here: a target resolves only
 * against content listed before the notifications. The relative-time table needs no files and
 * calls the builder directly.
 */
#include "data/demo/demo_seed_builder.h"
#include "demo_seed_fixture.h"

#include <gtest/gtest.h>

namespace orva::data::test {
namespace {

// The manual clock stands still at this instant, so expected times are plain offsets from it:
// "now-2d" must give 2026-05-08 12:00 UTC.
const QDateTime kNow(QDate(2026, 5, 10), QTime(12, 0), Qt::UTC);

// Years 1as and 2as; units 1as/1 (id 1, lessons 1 and 2) and 1as/2 (id 2, hidden, lesson 3);
// exams 1as "Bac" (id 1), 1as "Draft" (id 2, unpublished); experiment "pendulum" (id 1).
const char* kNoticeYears = R"({"school_years": [{"slug": "1as"}, {"slug": "2as"}]})";
// No ids appear in the content. They are handed out in reading order, which is why the expected
// targets below depend on this unit being listed before the next one.
const char* kNoticeUnit1 = R"({"school_year_slug": "1as", "unit": {"number": 1},
                         "lessons": [{"number": 1}, {"number": 2}]})";
// Lesson ids keep counting across units: this lesson has number 1 within its unit but gets id 3,
// after the two lessons of the first unit.
const char* kNoticeUnit2 =
    R"({"school_year_slug": "1as", "unit": {"number": 2, "is_published": false},
                         "lessons": [{"number": 1}]})";
// Exam targets find an exam by its year slug together with its title, so the titles must differ
// within the year.
const char* kExams = R"({"exams": [{"school_year_slug": "1as", "title": "Bac"},
    {"school_year_slug": "1as", "title": "Draft", "is_published": false}]})";
const char* kLab = R"({"lab_experiments": [{"slug": "pendulum"}]})";

class DemoSeedNotifications : public DemoSeedFixture {
protected:
    // Only content files are written here, no manifest. A file that the manifest does not list is
    // not read, so a test stays free to choose which files count and in what order.
    void SetUp() override {
        m_clock.setNow(kNow);
        writeFile("years.json", Json::parse(kNoticeYears));
        writeFile("u1.json", Json::parse(kNoticeUnit1));
        writeFile("u2.json", Json::parse(kNoticeUnit2));
        writeFile("exams.json", Json::parse(kExams));
        writeFile("lab.json", Json::parse(kLab));
    }
    // One notification per item, after the whole curriculum.
    DemoSeed::LoadResult loadNotifications(const char* items) {
        writeFile("inbox.json", Json{{"notifications", Json::parse(items)}});
        // The inbox must come last. Targets are looked up while it is read, and a unit, exam or
        // experiment listed after it would not be found yet.
        writeManifest({{"years.json", "school_years"},
                       {"u1.json", "unit"},
                       {"u2.json", "unit"},
                       {"exams.json", "exams"},
                       {"lab.json", "lab_experiments"},
                       {"inbox.json", "notifications"}});
        return load();
    }
};

// Builds the expected form of a resolved target. All four keys are present even when they have no
// value, because JSON equality also compares the keys: a lesson gives type "lesson" and id 2, with
// slug and url null rather than left out.
Json link(const char* type, Json id, Json slug = nullptr, Json url = nullptr) {
    Json out = Json::object();
    out["type"] = type;
    out["id"] = std::move(id);
    out["slug"] = std::move(slug);
    out["url"] = std::move(url);
    return out;
}

// Separates three outcomes: a target that resolves, a notification kept without a target, and one
// dropped with a warning. Content numbers may also be text, so unit_number "1" finds unit 1, while
// "x" finds nothing.
TEST_F(DemoSeedNotifications, TargetsResolveByContentKeysOrDropTheNotification) {
    const auto result = loadNotifications(R"([
      {"title": "Lesson", "type": "lesson_ready", "body": "b", "data": {"target":
         {"type": "lesson", "school_year_slug": "1as", "unit_number": 1, "lesson_number": 2}}},
      {"title": "Unit", "data": {"target": {"type": "unit", "school_year_slug": "1as",
                                            "unit_number": "1"}}},
      {"title": "Exam", "data": {"target": {"type": "exam", "school_year_slug": "1as",
                                            "title": "Bac"}}},
      {"title": "Skipped exam", "data": {"target": {"type": "exam", "school_year_slug": "1as",
                                                    "title": "Draft"}}},
      {"title": "Hidden lesson", "data": {"target": {"type": "lesson",
         "school_year_slug": "1as", "unit_number": 2, "lesson_number": 1}}},
      {"title": "Lab", "data": {"target": {"type": "experiment", "slug": "pendulum"}}},
      {"title": "Link", "data": {"target": {"type": "url"}}},
      {"title": "Quiz", "data": {"target": {"type": "quiz", "id": 7}}},
      {"title": "Plain"},
      {"title": "Null target", "data": {"target": null, "other": 1}},
      {"title": "Data not an object", "data": "lesson"},
      {"title": "Exam of another year", "data": {"target": {"type": "exam",
         "school_year_slug": "2as", "title": "Bac"}}},
      {"title": "Text target", "data": {"target": "lesson"}},
      {"title": "Bad number", "data": {"target": {"type": "lesson",
         "school_year_slug": "1as", "unit_number": "x", "lesson_number": 1}}},
      {"title": "No type", "data": {"target": {"id": 3}}},
      {"title": "Unknown lab", "data": {"target": {"type": "experiment", "slug": "none"}}},
      {"title": "Twice"},
      {"title": "Twice"}])");

    // Warnings follow the order of the items and name each by its title. The prefix is a fixed
    // label and not the path from the manifest, which is inbox.json here.
    EXPECT_EQ(result.warnings,
              QStringList({
                  R"(notifications.json: "Exam of another year" has an unresolved target)",
                  R"(notifications.json: "Text target" has an unresolved target)",
                  R"(notifications.json: "Bad number" has an unresolved target)",
                  R"(notifications.json: "No type" has an unresolved target)",
                  R"(notifications.json: "Unknown lab" has an unresolved target)",
              }));
    // No target at all, a null target, or data that is not an object keeps the notification with
    // an empty target. A target that is present but cannot be resolved drops it. Dropped items
    // still use up their ids: items 12 to 16 are missing, so the first "Twice" has id 17. Equal
    // titles are not merged.
    const struct {
        qint64 id;
        const char* title;
        std::optional<Json> target;
    } expected[] = {
        {1, "Lesson", link("lesson", 2)},
        {2, "Unit", link("unit", 1)},
        {3, "Exam", link("exam", 1)},
        {4, "Skipped exam", link("exam", 2)},    // exams are registered before any check
        {5, "Hidden lesson", link("lesson", 3)}, // hidden content still resolves
        {6, "Lab", link("experiment", 1, "pendulum")},
        {7, "Link", link("url", nullptr)},
        {8, "Quiz", link("quiz", 7)}, // raw ids pass unchecked
        {9, "Plain", std::nullopt},
        {10, "Null target", std::nullopt},
        {11, "Data not an object", std::nullopt},
        {17, "Twice", std::nullopt},
        {18, "Twice", std::nullopt},
    };
    const auto& list = result.seed.notifications();
    // Must stop the test on a mismatch, since the loop below runs over the loaded list and indexes
    // the expected table with the same counter.
    ASSERT_EQ(list.size(), std::size(expected));
    for (qsizetype i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(list[i].id, expected[i].id);
        EXPECT_EQ(list[i].title, expected[i].title);
        EXPECT_EQ(list[i].target, expected[i].target);
    }
    // The first item sets type and body itself. The second sets neither and shows the defaults:
    // type "system", and a body that is absent rather than empty.
    EXPECT_EQ(list[0].type, "lesson_ready");
    EXPECT_EQ(list[0].body, "b");
    EXPECT_EQ(list[1].type, "system");
    EXPECT_EQ(list[1].body, std::nullopt);
}

// A missing time, or one that is not text such as 12, falls back to the time of the load. A time
// with an offset is converted: 10:00 at +02:00 becomes 08:00 UTC.
TEST_F(DemoSeedNotifications, PublicationTimesAreRelativeToTheLoad) {
    const auto result = loadNotifications(R"([
      {"title": "a", "published_at": "now-2d"},
      {"title": "b"},
      {"title": "c", "published_at": "2026-03-01 10:00:00+02:00"},
      {"title": "d", "published_at": 12}])");
    const auto& list = result.seed.notifications();
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0].publishedAt, kNow.addDays(-2));
    EXPECT_EQ(list[1].publishedAt, kNow);
    EXPECT_EQ(list[2].publishedAt, QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC));
    EXPECT_EQ(list[3].publishedAt, kNow);
    // QDateTime equality compares instants, so a value still held at +02:00 would pass the check
    // above. This line makes sure it was really converted to UTC.
    EXPECT_EQ(list[2].publishedAt.timeSpec(), Qt::UTC);
}

// Space around the text is ignored, but inside it the form is strict: lower-case "now", alone or
// followed by a minus sign, ASCII digits and one of m, h or d. Full dates with a zone are read
// too, and other text gives no value instead of an error.
TEST(DemoSeedRelativeTime, ReadsNowCountsAndDates) {
    const QDateTime at(QDate(2026, 5, 10), QTime(12, 0), Qt::UTC);
    // With the base at 12:00, "now-15m" gives 11:45 and "now-2h" gives 10:00. Leading zeros do not
    // change a count, so "now-0005m" is five minutes.
    const struct {
        std::optional<QString> text;
        std::optional<QDateTime> expected;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {"now", at},
        {"  now-15m \n", at.addSecs(-15 * 60)},
        {"now-2h", at.addSecs(-2 * 3600)},
        {"now-3d", at.addDays(-3)},
        {"now-0d", at},
        {"now-3w", std::nullopt},
        {"now-2H", std::nullopt},
        {"now - 2h", std::nullopt},
        {"NOW", std::nullopt},
        {"now-\u0663d", std::nullopt}, // digits of another script are not counts
        {"now-0005m", at.addSecs(-5 * 60)},
        {"now-", std::nullopt},
        {"now-m", std::nullopt},
        {"now-5", std::nullopt},
        {"now-5mm", std::nullopt},
        {"now-+5m", std::nullopt},
        {"now--5m", std::nullopt},
        {"now-5 m", std::nullopt},
        {"xnow-5m", std::nullopt},
        {"2026-03-01T10:00:00Z", QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC)},
        {"2026-03-01 10:00:00Z", QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC)},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
        // Counts past any date, or past 64 bits, must not fail the load.
        {"now-99999999999999999999d", std::nullopt},
        {"now-9223372036854775807m", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("(none)").toStdString());
        EXPECT_EQ(DemoSeedBuilder::relative(c.text, at), c.expected);
    }
    // Far but representable, or not: either way a time or none, never a failure.
    const auto far = DemoSeedBuilder::relative(QStringLiteral("now-100000000000d"), at);
    // 100000000000 days is about 8.64e18 milliseconds, just below the signed 64-bit limit of about
    // 9.22e18. Either outcome is therefore accepted, but not a time that is present and invalid.
    EXPECT_TRUE(!far || far->isValid());
}

TEST_F(DemoSeedNotifications, TargetsOnlySeeFilesReadBeforeTheNotifications) {
    writeFile("inbox.json", Json::parse(R"({"notifications": [
        {"title": "Exam", "data": {"target": {"type": "exam", "school_year_slug": "1as",
                                              "title": "Bac"}}},
        {"title": "Lab", "data": {"target": {"type": "experiment", "slug": "pendulum"}}},
        {"title": "Kept"}]})"));
    // The exams and the lab are listed, but after the inbox. There is no second pass, so both
    // targets count as unresolved although the content exists once the load is done.
    writeManifest({{"years.json", "school_years"},
                   {"inbox.json", "notifications"},
                   {"exams.json", "exams"},
                   {"lab.json", "lab_experiments"}});
    const auto result = load();
    EXPECT_EQ(result.warnings, QStringList({
                                   R"(notifications.json: "Exam" has an unresolved target)",
                                   R"(notifications.json: "Lab" has an unresolved target)",
                               }));
    ASSERT_EQ(result.seed.notifications().size(), 1);
    // The two dropped notifications took ids 1 and 2.
    EXPECT_EQ(result.seed.notifications()[0].id, 3);
}

// Inactive items stay in the list with their flag. An element that is not an object is passed over
// without a warning and without using an id, so five elements give four items.
TEST_F(DemoSeedNotifications, NewsItemsTakeDefaultsAndAreNotFiltered) {
    writeFile("news.json", Json::parse(R"({"news": [
        {"text": "a", "url": "https://x", "starts_at": "2026-01-01 08:00:00Z",
         "ends_at": "2026-01-02T08:00:00+01:00"},
        {"is_active": "0"},
        "not an item",
        {"sort_order": "9", "is_active": false, "starts_at": "soon"},
        {"is_active": "TRUE"}]})"));
    writeManifest({{"news.json", "news"}, {"news.json", "news"}});
    const auto result = load();
    EXPECT_TRUE(result.warnings.isEmpty());
    const auto& news = result.seed.news();
    ASSERT_EQ(news.size(), 8); // listed twice: read twice, with new ids
    // A missing sort_order takes the item's id in this first reading, and a missing is_active
    // means true. Text is accepted for both: "9" is read as 9, "0" as false and "TRUE" as true.
    const struct {
        qint64 id;
        qint64 sortOrder;
        bool active;
    } expected[] = {{1, 1, true}, {2, 2, false}, {3, 9, false}, {4, 4, true}};
    // Covers the first reading only. The first id of the second reading is checked after the loop,
    // where counting goes on from 4 to 5.
    for (qsizetype i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(news[i].id, expected[i].id);
        EXPECT_EQ(news[i].sortOrder, expected[i].sortOrder);
        EXPECT_EQ(news[i].isActive, expected[i].active);
    }
    EXPECT_EQ(news[4].id, 5);
    EXPECT_EQ(news[0].text, "a");
    EXPECT_EQ(news[0].url, "https://x");
    EXPECT_EQ(news[0].startsAt, QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC));
    // 08:00 at +01:00 is 07:00 UTC.
    EXPECT_EQ(news[0].endsAt, QDateTime(QDate(2026, 1, 2), QTime(7, 0), Qt::UTC));
    // A missing text becomes an empty string, while a missing url or start time stays absent.
    EXPECT_EQ(news[1].text, "");
    EXPECT_EQ(news[1].url, std::nullopt);
    EXPECT_EQ(news[1].startsAt, std::nullopt);
    // "soon" is not a time the loader can read, so it counts as no start time and gives no
    // warning.
    EXPECT_EQ(news[2].startsAt, std::nullopt);
}

} // namespace
} // namespace orva::data::test
