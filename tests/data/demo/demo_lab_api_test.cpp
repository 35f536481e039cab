/*
 * Checks how the demo backend lists lab experiments, builds their default parameters and stores a
 * pupil's runs. The setup writes its own units, experiments and parameter schema as seed files and
 * names them in the manifest before the first call loads them. Listing combines an experiment's
 * year, its units' streams and its category. Runs are saved through the API and then compared with
 * the stored JSON.
 */
#include "demo_backend_fixture.h"

#include <gtest/gtest.h>

namespace orva::data::test {
namespace {

using core::ApiErrorCode;

// Units: 1 (1as, sci), 2 (1as, let), 3 (1as, every stream); year 3as unit 4 ("3as" number 1).
// Experiments: 1 "snell" (1as, unit 1, optics), 2 "free" (general, mechanics),
// 3 "extra" (2as, extra unit of 1as unit 2, heat), 4 "odd" (1as, category "magic"),
// 5 "prism" (1as, unit 1, optics, sort 0).
const char* kLabUnit3as = R"({"school_year_slug": "3as", "unit": {"number": 1, "sort_order": 1}})";
// The order of the entries gives the ids used above, while sort_order differs from it so that
// sorting shows. The array under "list" is there to be left out of the default parameters.
const char* kLabExperiments = R"({"lab_experiments": [
  {"slug": "snell", "category": "optics", "school_year_slug": "1as", "unit_number": 1,
   "sort_order": 3, "default_params": {"angle": 30, "list": [1], "label": "x"}},
  {"slug": "free", "category": "mechanics", "sort_order": 4},
  {"slug": "extra", "category": "heat", "school_year_slug": "2as", "sort_order": 2,
   "extra_units": [{"school_year_slug": "1as", "unit_number": 2},
                   {"school_year_slug": "3as", "unit_number": 1}]},
  {"slug": "odd", "category": "magic", "school_year_slug": "1as"},
  {"slug": "prism", "category": "optics", "school_year_slug": "1as", "unit_number": 1,
   "sort_order": 0}]})";
// Holds awkward entries on purpose: an array as a default, an entry without a key, and "n" given
// twice with different values.
const char* kLabSchema = R"({"experiments": {"snell": [
  {"key": "angle", "default": 10}, {"key": "n", "default": 1.5}, {"key": "bad", "default": [1]},
  {"default": 3}, {"key": "n", "default": 1.33}]}})";

class DemoLabApiTest : public DemoBackendFixture {
protected:
    void SetUp() override {
        DemoBackendFixture::SetUp();
        writeFile("units/u3as.json", Json::parse(kLabUnit3as));
        writeFile("lab.json", Json::parse(kLabExperiments));
        writeFile("schema.json", Json::parse(kLabSchema));
        // Only the files listed here are part of the seed, so the added unit, schema and
        // experiments have to be named along with the years and units.
        writeManifest({{"school_years.json", "school_years"},
                       {"units/u1.json", "unit"},
                       {"units/u2.json", "unit"},
                       {"units/u3.json", "unit"},
                       {"units/u3as.json", "unit"},
                       {"schema.json", "lab_param_schema"},
                       {"lab.json", "lab_experiments"}});
    }
    // Keeps the order of the answer, so the expectations check the sorting as well as the
    // selection.
    QStringList slugs(std::optional<qint64> year, std::optional<QString> category,
                      std::optional<qint64> stream) {
        QStringList list;
        for (const ExperimentSummary& e : settle(api().experiments(year, category, stream)))
            list.append(e.slug);
        return list;
    }
    static LabRunUpload upload(qint64 seconds, Json results) {
        LabRunUpload run;
        run.durationSeconds = seconds;
        run.results = std::move(results);
        return run;
    }
};

TEST_F(DemoLabApiTest, ListLinksStreamsAndCategories) {
    signIn();
    // Unknown categories are dropped; the general one is everywhere.
    EXPECT_EQ(slugs(1, std::nullopt, std::nullopt),
              (QStringList{"prism", "extra", "snell", "free"}));
    // Unit 2 is open only to stream 2 and unit 1 only to stream 1, so "extra" goes here while
    // "prism" and "snell" go below. "free" has no unit and stays in both.
    EXPECT_EQ(slugs(1, std::nullopt, 1), (QStringList{"prism", "snell", "free"}));
    EXPECT_EQ(slugs(1, std::nullopt, 2), (QStringList{"extra", "free"}));
    EXPECT_EQ(slugs(3, std::nullopt, std::nullopt), (QStringList{"extra", "free"}));
    // The category filter is applied.
    EXPECT_EQ(slugs(1, QStringLiteral("optics"), std::nullopt), (QStringList{"prism", "snell"}));
    // The filters combine: the only heat experiment reaches year 1 through a unit that stream 1
    // does not have.
    EXPECT_EQ(slugs(1, QStringLiteral("heat"), 1), QStringList{});
    const core::ApiException wrongYear = failure(api().experiments(1, std::nullopt, 3));
    EXPECT_EQ(wrongYear.fieldError(u"stream_id"), "الشعبة لا تنتمي إلى السنة المختارة.");

    // On year 3 the extra experiment shows its 3as unit only; its page shows both units.
    const QList<ExperimentSummary> third = settle(api().experiments(3, std::nullopt, std::nullopt));
    ASSERT_EQ(third.first().units.size(), 1);
    EXPECT_EQ(settle(api().experiment(QStringLiteral("extra"))).units.size(), 2);
    EXPECT_EQ(failure(api().experiment(QStringLiteral("odd"))).code(), ApiErrorCode::notFound);
}

TEST_F(DemoLabApiTest, DefaultParametersAndRuns) {
    const qint64 user = signIn();
    const ExperimentDetail snell = settle(api().experiment(QStringLiteral("snell")));
    // The experiment's own angle 30 wins over the schema's 10, and the later "n" wins, giving
    // 1.33. "label" is kept although the schema lacks it; the array values and the entry without a
    // key are dropped.
    EXPECT_EQ(snell.defaultParams, Json::parse(R"({"angle": 30, "n": 1.33, "label": "x"})"));

    const QString key = DemoStore::userKey(QStringLiteral("lab_runs"), user);
    EXPECT_EQ(failure(api().saveLabRun(QStringLiteral("nope"), upload(1, {}))).code(),
              ApiErrorCode::notFound);
    EXPECT_TRUE(stored(key).is_null());
    // A negative duration is stored as 0, and the text "true" does not count as finished: only a
    // real boolean does.
    EXPECT_TRUE(
        settle(api().saveLabRun(QStringLiteral("snell"), upload(-5, Json{{"finished", "true"}}))));
    const Json first = stored(key)[0];
    EXPECT_EQ(first["duration_seconds"], 0);
    EXPECT_EQ(first["finished"], false);
    // With the run above this makes 51 saves, of which 50 are kept. The newest comes first, so
    // index 0 has the duration 49.
    for (int i = 0; i < 50; ++i)
        settle(api().saveLabRun(QStringLiteral("snell"), upload(i, Json{{"finished", true}})));
    const Json runs = stored(key);
    ASSERT_EQ(runs.size(), 50u);
    EXPECT_EQ(runs[0]["duration_seconds"], 49);
    EXPECT_EQ(runs[0]["finished"], true);
    EXPECT_EQ(settle(api().experiment(QStringLiteral("snell"))).runsCount, 50);
}

} // namespace
} // namespace orva::data::test
