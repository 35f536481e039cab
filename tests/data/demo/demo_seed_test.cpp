/*
 * Checks how a seed is put together from a manifest and its files, and which rules the builder
 * applies by itself. The load tests write files to a temporary root, read them through the fixture
 * and compare content, warnings and fingerprint. The fingerprint is a running hash over the raw
 * bytes of the manifest and then of the parsed files in listed order, and the content date is
 * derived from it. The rule tests skip the files and fill or call the builder directly, ending
 * with the filter that build() applies.
 */
#include "data/demo/demo_seed.h"

#include "core/run_task.h"
#include "data/demo/demo_seed_builder.h"
#include "demo_seed_fixture.h"
#include "support/deep_json.h"

#include <gtest/gtest.h>

namespace orva::data::test {
namespace {

using DemoSeedLoad = DemoSeedFixture;

// Start of the range of content dates. The fingerprint, read as a number, is added to it in
// seconds, so the fingerprint "00000000" gives exactly this instant.
const QDateTime kContentEpoch(QDate(2026, 9, 1), QTime(0, 0), Qt::UTC);

// Computes an expected fingerprint by feeding the parts into one hash. The order of the parts
// matters, but where the bytes are split does not.
QString fnvOf(std::initializer_list<QByteArray> parts) {
    Fnv1a hash;
    for (const auto& part : parts)
        hash.add(part);
    return hash.hex();
}

// A years document with a single year. The slug is a parameter so that a test can change one byte
// of the file, from "1as" to "2as", and leave the rest alone.
Json yearsFile(const char* slug = "1as") {
    return Json{{"school_years", Json::array({Json{{"slug", slug}, {"name", "Year"}}})}};
}

TEST(DemoSeedHash, MatchesPublishedFnv1aVectors) {
    // With no input the hash stays at its FNV-1a starting value. An empty manifest file therefore
    // has this fingerprint too.
    EXPECT_EQ(fnvOf({}), "811c9dc5");
    EXPECT_EQ(fnvOf({"a"}), "e40c292c");
    EXPECT_EQ(fnvOf({"foo", "bar"}), "bf9cf968"); // running: split input hashes like whole
}

// A missing manifest is not an error and gives no warning. Its fingerprint is "00000000" and not
// the hash of no bytes, which keeps it apart from a manifest that exists but is empty. Settings
// read as an empty object, while the physics units are absent.
TEST_F(DemoSeedLoad, MissingManifestGivesTheEmptySeed) {
    const auto result = load();
    EXPECT_TRUE(result.seed.years().isEmpty());
    EXPECT_TRUE(result.seed.subjects().isEmpty());
    EXPECT_EQ(result.seed.settings(), Json::object());
    EXPECT_FALSE(result.seed.physicsUnits().has_value());
    EXPECT_EQ(result.seed.fingerprint(), "00000000");
    EXPECT_EQ(result.seed.contentDate(), kContentEpoch);
    EXPECT_TRUE(result.warnings.isEmpty());
}

// The manifest bytes are hashed whether or not they can be used, so two different broken manifests
// still get different fingerprints. Valid JSON of the wrong shape is treated like broken JSON: no
// content and no warning.
TEST_F(DemoSeedLoad, UnreadableManifestsGiveNoContentButAFingerprintOfTheirBytes) {
    // A null fingerprint means that the expected value is computed from the bytes. The first two
    // rows use fixed values, so the test does not rest on the hash helper alone.
    const struct {
        QByteArray bytes;
        const char* fingerprint;
    } cases[] = {
        {"", "811c9dc5"},  // empty file: the hash of no bytes
        {"a", "e40c292c"}, // not JSON
        {"[1,2]", nullptr}, {"{\"files\": 3}", nullptr}, {"{\"files\": [1, \"x\", null]}", nullptr},
        {"null", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        writeRaw("assets/demo/manifest.json", c.bytes);
        const auto result = load();
        EXPECT_EQ(result.seed.fingerprint(), c.fingerprint ? c.fingerprint : fnvOf({c.bytes}));
        EXPECT_TRUE(result.seed.subjects().isEmpty());
        EXPECT_TRUE(result.warnings.isEmpty());
    }
}

TEST_F(DemoSeedLoad, FingerprintCoversManifestAndEveryParsedFileInOrder) {
    writeFile("years.json", yearsFile());
    // The file starts with the three bytes of a UTF-8 byte-order mark, which must not stop it from
    // being parsed.
    writeRaw("assets/demo/settings.json", "\xEF\xBB\xBF{\"settings\": {\"a\": 1}}");
    writeRaw("assets/demo/broken.json", "{oops");
    // The missing and the broken file stand between two good ones, to show that reading goes on
    // after each of them and that neither adds to the fingerprint.
    writeManifest({{"years.json", "school_years"},
                   {"missing.json", "news"},
                   {"broken.json", "news"},
                   {"settings.json", "settings"}});
    const auto first = load();

    // The hash covers the bytes as stored, so the expected value is taken from the files on disk
    // and not from JSON written out again.
    QFile m(rootPath() + "/assets/demo/manifest.json"), y(rootPath() + "/assets/demo/years.json"),
        s(rootPath() + "/assets/demo/settings.json");
    ASSERT_TRUE(m.open(QIODevice::ReadOnly) && y.open(QIODevice::ReadOnly) &&
                s.open(QIODevice::ReadOnly));
    // The byte-order mark is hashed and the file still parses.
    EXPECT_EQ(first.seed.fingerprint(), fnvOf({m.readAll(), y.readAll(), s.readAll()}));
    EXPECT_EQ(first.seed.settings(), (Json{{"a", 1}}));
    EXPECT_EQ(first.warnings,
              QStringList({"missing file: missing.json", "invalid JSON: broken.json"}));

    bool ok = false;
    const quint64 f = first.seed.fingerprint().toULongLong(&ok, 16);
    ASSERT_TRUE(ok);
    // The remainder keeps the date less than 31536000 seconds, or 365 days, after the epoch. The
    // same content therefore gives the same date, whatever the clock says.
    EXPECT_EQ(first.seed.contentDate(), kContentEpoch.addSecs(qint64(f % 31536000)));

    // One changed byte in a listed file changes the fingerprint.
    writeFile("years.json", yearsFile("2as"));
    // The manifest is unchanged, so the difference can come only from the content of the listed
    // file.
    EXPECT_NE(load().seed.fingerprint(), first.seed.fingerprint());
}

TEST_F(DemoSeedLoad, BadEntriesWarnAndAreSkipped) {
    // This file really exists, two levels above the demo folder. The entry pointing to it must be
    // refused because of where it leads, not because nothing is there.
    writeRaw("secret.json", "{\"settings\": {\"leaked\": true}}");
    writeFile("odd.json", Json{{"settings", {{"x", 1}}}});
    // A path that is absent is reported as an empty one. A kind that is unknown, absent or not
    // text gives the same warning in all three cases.
    Json files = Json::array({
        Json{{"kind", "settings"}},                                // no path
        Json{{"path", "../../secret.json"}, {"kind", "settings"}}, // leaves the demo folder
        Json{{"path", "a/../../../../etc/passwd"}, {"kind", "settings"}},
        Json{{"path", "odd.json"}, {"kind", "mystery"}},
        Json{{"path", "odd.json"}},
        Json{{"path", "odd.json"}, {"kind", 7}},
    });
    // Written by hand because writeManifest takes a text path and kind for each entry and cannot
    // leave one out or make it a number.
    writeRaw("assets/demo/manifest.json", QByteArray::fromStdString(Json{{"files", files}}.dump()));
    const auto result = load();
    EXPECT_EQ(result.warnings, QStringList({
                                   "missing file: ",
                                   "missing file: ../../secret.json",
                                   "missing file: a/../../../../etc/passwd",
                                   "unknown manifest kind in odd.json",
                                   "unknown manifest kind in odd.json",
                                   "unknown manifest kind in odd.json",
                               }));
    // Neither "leaked" nor "x" may show up. The second file does hold valid settings, but the kind
    // in the manifest decides how a file is read, not its content.
    EXPECT_EQ(result.seed.settings(), Json::object());
}

// A link that leads out of the demo folder is not followed, and a file nested past any stack
// is invalid JSON: both are skipped with a warning, the rest loads.
TEST_F(DemoSeedLoad, LinksOutOfTheFolderAndHostileNestingAreSkipped) {
    writeRaw("secret.json", "{\"settings\": {\"leaked\": true}}");
    writeFile("s.json", Json{{"settings", {{"daily_challenge_size", 5}}}});
    writeRaw("assets/demo/deep.json", QByteArray::fromStdString(orva::test::deepListText()));
    const QDir demo(rootPath() + "/assets/demo");
    // The link itself lies inside the demo folder and only its target is outside, so checking the
    // path as written would not be enough.
    ASSERT_TRUE(QFile::link(rootPath() + "/secret.json", demo.filePath("linked.json")));
    // A relative link target is resolved from the folder of the link, so this one stays inside the
    // demo folder and is followed.
    ASSERT_TRUE(QFile::link("s.json", demo.filePath("alias.json")));
    writeManifest({{"alias.json", "settings"}, {"linked.json", "settings"}, {"deep.json", "news"}});
    const auto result = load();
    // A link that leads out is reported just like a file that does not exist.
    EXPECT_EQ(result.warnings,
              QStringList({"missing file: linked.json", "invalid JSON: deep.json"}));
    EXPECT_EQ(result.seed.settings(), (Json{{"daily_challenge_size", 5}}));

    // The manifest goes through the same nesting check as the content files: it must give an empty
    // seed, not exhaust the stack.
    writeRaw("assets/demo/manifest.json", QByteArray::fromStdString(orva::test::deepListText()));
    EXPECT_TRUE(load().seed.subjects().isEmpty());
    // QFile::link does not replace an existing file, so the old manifest has to go first.
    QFile::remove(demo.filePath("manifest.json"));
    ASSERT_TRUE(QFile::link(rootPath() + "/secret.json", demo.filePath("manifest.json")));
    EXPECT_EQ(load().seed.fingerprint(), "00000000") << "a manifest outside reads as none";
}

// These kinds hold one document each, and a later file replaces the earlier one as a whole.
// Nothing is merged, so "families" from the first units file is gone after the second.
TEST_F(DemoSeedLoad, WholeDocumentKindsTakeTheLastFile) {
    writeFile("s1.json", Json{{"settings", {{"daily_challenge_size", 5}}}});
    writeFile("s2.json", Json{{"settings", "not an object"}});
    writeFile("u1.json", Json{{"families", Json::array()}, {"units", 1}});
    writeFile("u2.json", Json{{"units", Json::array()}});
    writeRaw("assets/demo/list.json", "[1, 2]");
    writeManifest({{"s1.json", "settings"},
                   {"u1.json", "physics_units"},
                   {"u2.json", "physics_units"},
                   {"list.json", "lab_param_schema"}});
    auto result = load();
    EXPECT_EQ(result.seed.settings(), (Json{{"daily_challenge_size", 5}}));
    EXPECT_EQ(result.seed.physicsUnits(), (Json{{"units", Json::array()}}));
    EXPECT_EQ(result.seed.labParamSchema(), Json::object()); // not an object: read as {}

    // The last file wins even when its value is unusable: settings that are not an object read as
    // an empty object, and the earlier value 5 does not come back.
    writeManifest({{"s1.json", "settings"}, {"s2.json", "settings"}});
    EXPECT_EQ(load().seed.settings(), Json::object());
}

// Files are not compared by path, nor years by slug. The second reading adds another "1as" year
// with id 2 and hashes the bytes once more.
TEST_F(DemoSeedLoad, AFileListedTwiceIsAppliedTwiceWithNewIds) {
    writeFile("years.json", yearsFile());
    writeManifest({{"years.json", "school_years"}, {"years.json", "school_years"}});
    const auto result = load();
    ASSERT_EQ(result.seed.years().size(), 2);
    EXPECT_EQ(result.seed.years()[0].id, 1);
    EXPECT_EQ(result.seed.years()[1].id, 2);
    EXPECT_EQ(result.seed.year(2)->slug, "1as");

    QFile m(rootPath() + "/assets/demo/manifest.json"), y(rootPath() + "/assets/demo/years.json");
    ASSERT_TRUE(m.open(QIODevice::ReadOnly) && y.open(QIODevice::ReadOnly));
    // Kept in a variable because the bytes are needed twice, and a second readAll on the same open
    // file would return nothing.
    const QByteArray years = y.readAll();
    EXPECT_EQ(result.seed.fingerprint(), fnvOf({m.readAll(), years, years}));
}

TEST_F(DemoSeedLoad, AsyncLoadGivesTheSameSeed) {
    writeFile("years.json", yearsFile());
    writeManifest({{"years.json", "school_years"}});
    const core::AssetBundle bundle(rootPath());
    // This path yields the seed alone, without the warnings. The clock returns an invalid time,
    // which does not matter here: the fingerprint depends on file bytes only.
    const DemoSeed seed = orva::test::runTask(DemoSeed::load(bundle, [] { return QDateTime(); }));
    EXPECT_EQ(seed.fingerprint(), load().seed.fingerprint());
    EXPECT_EQ(seed.years().size(), 1);
}

TEST(DemoSeedRules, ImagePaths) {
    const struct {
        std::optional<QString> in, out;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {QString(), QString()},
        {"files/images/a.png", "demo://files/images/a.png"},
        {"demo://files/images/a.png", "demo://files/images/a.png"},
        {"https://x/files/images/a.png", "https://x/files/images/a.png"},
        {"files/imagesX/a.png", "files/imagesX/a.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DemoSeedBuilder::image(c.in), c.out) << c.in.value_or("<none>").toStdString();
}

// The maximum is the sum over the questions, 1 + 2 + 20 = 23, and a quiz without questions has 0.
TEST(DemoSeedRules, QuizMaxPointsSumsQuestionPoints) {
    SeedQuiz quiz;
    EXPECT_EQ(quiz.maxPoints(), 0);
    for (const int points : {1, 2, 20}) {
        SeedQuestion q;
        q.points = points;
        quiz.questions.append(q);
    }
    EXPECT_EQ(quiz.maxPoints(), 23);
}

// Each kind has its own counter starting at 1. A key is stored under its kind, and storing it
// again replaces the id, so the lookup gives 9 and no longer 4. The same text under another kind
// is not found.
TEST(DemoSeedRules, IdsRunPerKindAndKeysReplace) {
    DemoSeedBuilder b({}, {}, {}, "00000000", {});
    EXPECT_EQ(b.next("lessons"), 1);
    EXPECT_EQ(b.next("lessons"), 2);
    EXPECT_EQ(b.next("units"), 1);
    EXPECT_EQ(b.key("exams", "1as/Bac", 4), 4);
    b.key("exams", "1as/Bac", 9);
    EXPECT_EQ(b.lookupKey("exams", "1as/Bac"), 9);
    EXPECT_EQ(b.lookupKey("exams", "2as/Bac"), std::nullopt);
    EXPECT_EQ(b.lookupKey("streams", "1as/Bac"), std::nullopt);
}

// The final filter: what an unpublished year or a hidden unit takes with it.
TEST(DemoSeedRules, BuildKeepsOnlyVisibleYearsUnitsLessonsExamsAndNamedSeries) {
    // The stream shares the id of its year, so looking up stream 2 shows whether an unpublished
    // year takes its streams with it.
    const auto year = [](qint64 id) {
        SeedYear y;
        y.id = id;
        SeedStream s;
        s.id = id;
        s.schoolYearId = id;
        y.streams = {s};
        return y;
    };
    // Both units belong to the published year 1, which leaves the list of hidden ids as the only
    // reason for one to disappear.
    const auto unit = [](qint64 id) {
        SeedUnit u;
        u.id = id;
        u.schoolYearId = 1;
        return u;
    };
    const auto lesson = [](qint64 id) {
        SeedLesson l;
        l.id = id;
        return l;
    };
    const auto series = [](qint64 id, qint64 yearId) {
        SeedExamSeries s;
        s.id = id;
        s.schoolYearId = yearId;
        return s;
    };
    // An exam without a unit depends on its year alone. One with a unit also needs that unit to be
    // visible.
    const auto exam = [](qint64 id, qint64 yearId, std::optional<qint64> unitId,
                         std::optional<qint64> seriesId) {
        SeedExam e;
        e.id = id;
        e.schoolYearId = yearId;
        e.unitId = unitId;
        e.examSeriesId = seriesId;
        return e;
    };
    const auto experiment = [](qint64 id) {
        SeedExperiment e;
        e.id = id;
        e.slug = "x";
        return e;
    };

    DemoSeedBuilder b({}, {}, {}, "0000ffff", {});
    b.years = {year(1), year(2)};
    // Runs parallel to the years by position, not by id, so both lists need the same length and
    // order: year 1 is published, year 2 is not.
    b.yearPublished = {true, false};
    b.units = {unit(1), unit(2)};
    b.hiddenUnitIds = {2};
    b.lessons = {lesson(1), lesson(2)};
    b.hiddenLessonIds = {2};
    b.examSeries = {series(1, 1),  // named by a kept exam
                    series(2, 1),  // named by no exam
                    series(3, 1),  // only by a dropped exam
                    series(4, 2)}; // year hidden
    // Exams 1 and 2 stay. Exam 3 goes with hidden unit 2 and exam 4 with unpublished year 2.
    // Series have to be judged after the exams: series 3 and 4 are named only by dropped exams, so
    // just series 1 is left.
    b.exams = {exam(1, 1, std::nullopt, 1), exam(2, 1, 1, std::nullopt), exam(3, 1, 2, 3),
               exam(4, 2, std::nullopt, 4)};
    SeedQuiz quiz;
    quiz.id = 7;
    for (const qint64 id : {11, 12}) {
        SeedQuestion q;
        q.id = id;
        q.quizId = 7;
        quiz.questions.append(q);
    }
    b.quizzes = {quiz};
    b.experiments = {experiment(1), experiment(2)};
    b.answerKeys.insert(99, Json{{"value", true}}); // a question that was left out

    const DemoSeed seed = b.build();
    EXPECT_EQ(seed.years().size(), 1);
    EXPECT_NE(seed.year(1), nullptr);
    EXPECT_EQ(seed.year(2), nullptr);
    EXPECT_NE(seed.stream(1), nullptr);
    EXPECT_EQ(seed.stream(2), nullptr);
    EXPECT_NE(seed.unit(1), nullptr);
    EXPECT_EQ(seed.unit(2), nullptr);
    EXPECT_NE(seed.lesson(1), nullptr);
    EXPECT_EQ(seed.lesson(2), nullptr);
    EXPECT_NE(seed.exam(1), nullptr);
    EXPECT_NE(seed.exam(2), nullptr);
    EXPECT_EQ(seed.exam(3), nullptr);
    EXPECT_EQ(seed.exam(4), nullptr);
    EXPECT_NE(seed.series(1), nullptr);
    EXPECT_EQ(seed.series(2), nullptr);
    EXPECT_EQ(seed.series(3), nullptr);
    EXPECT_EQ(seed.series(4), nullptr);
    // Questions are stored inside their quiz but can also be found by their own id.
    ASSERT_NE(seed.question(12), nullptr);
    EXPECT_EQ(seed.question(12)->quizId, 7);
    // Both experiments have the slug "x" and both stay reachable by id. Only the lookup by slug
    // has to choose between them.
    EXPECT_EQ(seed.experimentBySlug("x")->id, 2); // the later one wins
    EXPECT_EQ(seed.experimentById(1)->id, 1);
    // Answer keys are passed on without being matched to questions, so key 99 survives although no
    // question has that id. A question without a key gives null.
    ASSERT_NE(seed.answerKeyOf(99), nullptr);
    EXPECT_EQ(*seed.answerKeyOf(99), (Json{{"value", true}}));
    EXPECT_EQ(seed.answerKeyOf(12), nullptr);
    // 0xffff is 65535 seconds, which gives 2026-09-01 18:12:15 UTC.
    EXPECT_EQ(seed.contentDate(), kContentEpoch.addSecs(0xffff));
}

} // namespace
} // namespace orva::data::test
