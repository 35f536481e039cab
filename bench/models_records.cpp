// Building records from a large unit answer, against parsing the same JSON alone.
#include "core/json/json.h"
#include "models/curriculum.h"
#include "models/lesson.h"
#include "models/model_json.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace orva;
using namespace orva::models;

namespace {

// Returns ten blocks, each of a different type, so that one section takes the record builder
// through ten kinds of content. `lesson` only changes the picture's address; `section` changes the
// heading and the number of the answer block.
Json sectionBlocks(int lesson, int section) {
    const std::string arabic =
        "الطاقة الحركية لجسم كتلته m وسرعته v تساوي نصف جداء الكتلة في مربع السرعة";
    Json blocks = Json::array();
    blocks.push_back({{"type", "heading"}, {"text", "الفقرة " + std::to_string(section + 1)}});
    blocks.push_back({{"type", "paragraph"}, {"text", arabic}});
    blocks.push_back(
        {{"type", "formula"}, {"latex", "E_c = \\frac{1}{2} m v^2"}, {"caption", "الطاقة"}});
    blocks.push_back({{"type", "definition"}, {"term", "العمل"}, {"text", arabic}});
    // The last item is a bare number among strings, so the list is not uniform and the reader of
    // the items has to cope with both.
    blocks.push_back({{"type", "bullets"}, {"items", {arabic, "v = d/t", 3}}});
    blocks.push_back({{"type", "note"}, {"variant", "tip"}, {"title", "انتبه"}, {"text", arabic}});
    blocks.push_back({{"type", "image"},
                      {"url", "https://cdn.example/l/" + std::to_string(lesson) + ".png"},
                      {"aspect", 1.5}});
    Json rows = Json::array();
    // Each row mixes two numbers and a string: r = 2 gives [1.0, 2.0, "ms"].
    for (int r = 0; r < 5; ++r)
        rows.push_back({r * 0.5, r * 1.0, "ms"});
    blocks.push_back({{"type", "table"}, {"headers", {"t (s)", "x (m)", "unit"}}, {"rows", rows}});
    Json points = Json::array();
    // A pair that starts with a number becomes a two-element array, not an object with a key: p =
    // 10 gives [1.0, 1.0]. Twenty such points make the chart one of the larger blocks.
    for (int p = 0; p < 20; ++p)
        points.push_back({p * 0.1, p * p * 0.01});
    blocks.push_back({{"type", "chart"},
                      {"x", {{"label", "t"}, {"unit", "s"}}},
                      {"y", {{"label", "x"}, {"unit", "m"}, {"step", 0.5}}},
                      {"series", {{{"color", "blue"}, {"points", points}}}}});
    // The two inner blocks sit inside the answer, so they are not in the section's own block
    // count. The inner formula uses the key "tex" where the one above uses "latex".
    blocks.push_back({{"type", "answer"},
                      {"n", section + 1},
                      {"blocks",
                       {{{"type", "paragraph"}, {"text", arabic}},
                        {{"type", "formula"}, {"tex", "v = \\sqrt{2 g h}"}}}}});
    return blocks;
}

// A unit page with 200 lesson pages of four sections each, about 4 MB of JSON.
std::string makeUnitWithLessons() {
    // 200 lessons of 4 sections with 10 blocks each put 8,000 top-level blocks in the text.
    Json lessons = Json::array();
    for (int i = 0; i < 200; ++i) {
        Json sections = Json::array();
        for (int s = 0; s < 4; ++s)
            sections.push_back(
                {{"title", "القسم " + std::to_string(s + 1)}, {"blocks", sectionBlocks(i, s)}});
        // Ids run from 1000 to 1199 and `next` is always one higher, so the last lesson points to
        // 1200, which is not in the list. The unit id 12 matches the unit that encloses the
        // lessons.
        lessons.push_back({
            {"id", 1000 + i},
            {"unit_id", 12},
            {"number", i + 1},
            {"title", "الدرس " + std::to_string(i + 1)},
            {"description", "وصف الدرس"},
            {"video",
             {{"provider", "youtube"},
              {"youtube_id", "abc" + std::to_string(i)},
              {"duration_seconds", 610}}},
            {"progress",
             {{"watched_seconds", 120},
              {"progress_percent", 40},
              {"last_opened_at", "2025-01-09T07:05:00Z"}}},
            {"unit", {{"id", 12}, {"title", "التحولات النووية"}}},
            {"sections", sections},
            {"has_summary", true},
            {"summary_id", 7},
            {"exercises_count", 3},
            {"quizzes",
             {{{"id", 4},
               {"title", "اختبار"},
               {"reveal_policy", "immediate"},
               {"progress", {{"attempts_count", 2}}}}}},
            {"experiments", {{{"id", 1}, {"slug", "radioactive-decay"}, {"category", "nuclear"}}}},
            {"next", {{"id", 1001 + i}, {"title", "التالي"}}},
            {"html_url", "https://cdn.example/l.html"},
            {"documents",
             {{{"id", 5},
               {"kind", "laws"},
               {"title", "قوانين"},
               {"updated_at", "2025-01-01T00:00:00Z"}}}},
        });
    }
    // The lesson count is written by hand and has to follow the loop above. `buildRecords` starts
    // its sum from the parsed value.
    Json data = {{"id", 12},
                 {"school_year_id", 3},
                 {"number", 4},
                 {"title", "التحولات النووية"},
                 {"progress_percent", 40},
                 {"counts", {{"lessons", 200}, {"summaries", 4}}},
                 {"lessons", lessons}};
    return data.dump();
}

// The text is made on the first call and kept until the program ends, so the returned reference
// stays valid. The benchmarks call this before their timed loops, which keeps the making of the
// text out of the figures.
const std::string& payload() {
    static const std::string text = makeUnitWithLessons();
    return text;
}

// Reads the tree twice, once for the unit and once for the `lessons` array as full lesson records.
// The sum walks down to the blocks of each section and is returned, so the built records are used.
// With every block kept, it comes to 200 + 8,000 = 8,200.
qint64 buildRecords(const Json& data) {
    const UnitDetail unit = UnitDetail::fromJson(data);
    const QList<LessonDetail> lessons = parseList(field(data, "lessons"), &LessonDetail::fromJson);
    qint64 sum = unit.counts.lessons;
    for (const LessonDetail& l : lessons)
        for (const LessonSection& s : l.sections)
            sum += s.blocks.size();
    return sum;
}

// The baseline for the other two benchmarks. The parsed tree is a temporary, so the time to free
// it is part of each iteration as well.
void BM_ParseOnly(benchmark::State& state) {
    const std::string& text = payload();
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(text));
    state.counters["json_kB"] = static_cast<double>(text.size()) / 1000.0;
    // The library expects the total over the whole run, hence the size of one text times the
    // number of iterations.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

// Parses once before the loop, so only the building and freeing of records is timed. The tree is
// const and serves every iteration unchanged.
void BM_BuildRecords(benchmark::State& state) {
    const Json data = Json::parse(payload());
    for (auto _ : state)
        benchmark::DoNotOptimize(buildRecords(data));
}
BENCHMARK(BM_BuildRecords)->Unit(benchmark::kMillisecond);

// The tree lives until `buildRecords` returns, so parsing, building and freeing both are all
// timed. The byte rate has the same basis as in `BM_ParseOnly`, so the two can be compared
// directly.
void BM_ParseAndBuild(benchmark::State& state) {
    const std::string& text = payload();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildRecords(Json::parse(text)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseAndBuild)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
