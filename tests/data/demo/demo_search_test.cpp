/*
 * Checks the demo search on two levels. The first test feeds hand-made entries to
 * DemoSearch::run() and pins word splitting, ranking and the cap on results. The second goes
 * through api().search() over a small seed of Arabic titles and pins what becomes a hit's title
 * and subtitle, how the pupil's year affects the order and which queries are refused. Both turn
 * results into short strings, so one comparison covers content and order.
 */
#include "data/demo/demo_search.h"
#include "demo_backend_fixture.h"

#include <gtest/gtest.h>

namespace orva::data::test {
namespace {

using core::ApiErrorCode;

// Unit 1 "الضوء" (1as) with lessons 1 "انكسار الضوء" and 2 "ضوء"; unit 2 "الضوء والطاقة"
// (2as) with lesson 3 "الضوء"; exam 1 "ضوء الامتحان" (1as); experiment "prism" (category
// "magic") titled "Prism".
const char* kSearchUnit1 = R"({"school_year_slug": "1as", "unit": {"number": 1, "title": "الضوء"},
  "lessons": [{"number": 1, "title": "انكسار الضوء"}, {"number": 2, "title": "ضوء"}]})";
// Both units have number 1, which is allowed because their years differ. Unit and lesson ids still
// count on across the files, giving unit 2 and lesson 3.
const char* kSearchUnit2 = R"({"school_year_slug": "2as",
  "unit": {"number": 1, "title": "الضوء والطاقة"}, "lessons": [{"number": 1, "title": "الضوء"}]})";
const char* kSearchExams = R"({"exams": [{"school_year_slug": "1as", "title": "ضوء الامتحان"}]})";
const char* kSearchLab = R"({"lab_experiments": [{"slug": "prism", "category": "magic",
  "title": "Prism"}]})";

// The initialiser goes by position, so a change to the field order of DemoSearchEntry has to be
// followed here. Titles are read as UTF-8 so that they may be Arabic.
DemoSearchEntry entry(const char* type, qint64 id, const char* title,
                      std::optional<qint64> year = std::nullopt) {
    return DemoSearchEntry{QString::fromLatin1(type),
                           id,
                           QString::fromUtf8(title),
                           std::nullopt,
                           std::nullopt,
                           std::nullopt,
                           year};
}

// Gives each result as type and id, such as "unit 9", in ranked order. Year comes before type in
// this helper, while run() takes type first.
QStringList ranked(const QList<DemoSearchEntry>& entries, const char* query,
                   std::optional<qint64> year = std::nullopt,
                   std::optional<QString> type = std::nullopt) {
    QStringList list;
    for (const DemoSearchEntry& e : DemoSearch::run(entries, QString::fromUtf8(query), type, year))
        list.append(e.type + u' ' + QString::number(e.id));
    return list;
}

TEST(DemoSearchRun, TokensAndRanking) {
    // Words shorter than two characters are dropped, so "bc" alone is left.
    EXPECT_EQ(DemoSearch::tokens(QStringLiteral("a bc d")), QStringList{"bc"});
    EXPECT_TRUE(DemoSearch::tokens(QStringLiteral("a  b ")).isEmpty());
    // The emoji takes two UTF-16 units but counts as one character, so it is too short. Two of
    // them in a row make a valid word.
    EXPECT_TRUE(DemoSearch::tokens(QString::fromUtf8("\xF0\x9F\x98\x80")).isEmpty()); // one pair
    EXPECT_EQ(DemoSearch::tokens(QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80")).size(), 1);
    EXPECT_EQ(DemoSearch::tokens(QString::fromUtf8("الضَّوْء")), QStringList{"الضوء"});

    // With year 2, lesson 5 leads as the one entry of that year. The three titles of 5 characters
    // follow in the type order unit, lesson, summary, then "lights out" with 10. "the light" has 9
    // but comes last because it doesn't start with the query.
    const QList<DemoSearchEntry> entries{
        entry("lesson", 5, "light waves", 2), entry("unit", 9, "light", 1),
        entry("lesson", 4, "light", 1),       entry("exam", 1, "the light", 1),
        entry("unit", 2, "lights out", 1),    entry("summary", 3, "Light", 1)};
    // Year first, then prefix, containment, length, type order, id.
    EXPECT_EQ(ranked(entries, "light", 2),
              (QStringList{"lesson 5", "unit 9", "lesson 4", "summary 3", "unit 2", "exam 1"}));
    // Without a year lesson 5 loses its lead and falls back by length: its 11 characters place it
    // after "lights out" with 10.
    EXPECT_EQ(ranked(entries, "light"),
              (QStringList{"unit 9", "lesson 4", "summary 3", "unit 2", "lesson 5", "exam 1"}));
    EXPECT_EQ(ranked(entries, "light", std::nullopt, QStringLiteral("exam")),
              QStringList{"exam 1"});
    // Every word must occur; a one-letter word takes no part.
    EXPECT_EQ(ranked(entries, "waves x light"), QStringList{"lesson 5"});

    // 31 equal entries differ by id alone, so the cap of 30 must drop number 31, the highest id.
    QList<DemoSearchEntry> many;
    for (int i = 1; i <= 31; ++i)
        many.append(entry("lesson", i, "same"));
    const QList<DemoSearchEntry> capped = DemoSearch::run(many, QStringLiteral("same"), {}, {});
    ASSERT_EQ(capped.size(), DemoSearch::cap);
    EXPECT_EQ(capped.last().id, 30);
}

class DemoSearchApiTest : public DemoBackendFixture {
protected:
    void SetUp() override {
        DemoBackendFixture::SetUp();
        writeFile("s1.json", Json::parse(kSearchUnit1));
        writeFile("s2.json", Json::parse(kSearchUnit2));
        writeFile("exams.json", Json::parse(kSearchExams));
        writeFile("lab.json", Json::parse(kSearchLab));
        // Replaces the base fixture's manifest but still names its school_years.json, which isn't
        // written here. The order of the two unit files decides their ids.
        writeManifest({{"school_years.json", "school_years"},
                       {"s1.json", "unit"},
                       {"s2.json", "unit"},
                       {"exams.json", "exams"},
                       {"lab.json", "lab_experiments"}});
    }
    // Gives each hit as title|subtitle, with "-" where the subtitle is absent, so that differs
    // from an empty one.
    QStringList hits(const char* query, std::optional<SearchType> type = std::nullopt) {
        QStringList list;
        for (const SearchHit& hit : settle(api().search(QString::fromUtf8(query), type)))
            list.append(hit.title + u'|' + hit.subtitle.value_or(QStringLiteral("-")));
        return list;
    }
};

TEST_F(DemoSearchApiTest, SearchesTheSeedAsThePupilSeesIt) {
    signIn();
    // The second value is the school year, 2as. In the first search below lesson 2, "ضوء", is
    // found through its subtitle, the title of its unit. Exam 1 is left out because neither its
    // title nor "First" contains the word with its article.
    settle(api().updateMe(UpdateMeRequest{std::nullopt, 2, std::nullopt, false, std::nullopt}));
    // The pupil's year (2as) first; diacritics and alef forms ignored.
    EXPECT_EQ(hits("الضَّوء"), (QStringList{"الضوء|الضوء والطاقة", "الضوء والطاقة|Second",
                                          "الضوء|First", "انكسار الضوء|الضوء", "ضوء|الضوء"}));
    // Words across title and subtitle.
    EXPECT_EQ(hits("انكسار الضوء"), QStringList{"انكسار الضوء|الضوء"});
    EXPECT_EQ(hits("ضوء", SearchType::exam), QStringList{"ضوء الامتحان|First"});
    // The category serves as the experiment's subtitle, and subtitles are searched too.
    EXPECT_EQ(hits("magic"), QStringList{"Prism|magic"});
    // The unknown type filters nothing out, and letter case doesn't matter.
    EXPECT_EQ(hits("PRISM", SearchType::unknown), QStringList{"Prism|magic"});
    // The query is three characters long, but both words are dropped as too short, so it is
    // refused as if it were empty.
    EXPECT_EQ(failure(api().search(QStringLiteral("a b"), std::nullopt)).fieldError(u"q"),
              "اكتب حرفين على الأقل للبحث.");
    // The demo content doesn't belong to subject 2, so a valid query finds nothing there. A query
    // that is too short is still refused, which shows that the check doesn't depend on there being
    // content.
    core::setCurrentSubjectId(2);
    EXPECT_TRUE(hits("prism").isEmpty());
    EXPECT_EQ(failure(api().search(QStringLiteral("x"), std::nullopt)).status(), 422);
}

} // namespace
} // namespace orva::data::test
