// Local grading as the demo backend does it: 10,000 answers of every question type, graded
// through the dispatcher, and with the reveal key and feedback built for each.
#include "grading/quiz_grader.h"
#include "grading/unit_table.h"
#include "grading/unit_table_loader.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <random>
#include <vector>

using namespace orva;
using namespace orva::grading;

namespace {

// Builds a repeatable mix of 10,000 quiz answers over twelve question types and times how long
// they take to grade, alone and then with the reveal key and item feedback; a third benchmark
// times loading the unit table. makeCase turns a type number and one random draw into a Case,
// while cases() and units() each build their data on the first call and keep it for the rest of
// the process. Both grading benchmarks fetch that data before their timed loop, so its cost stays
// out of the figures.
struct Case {
    QString type;
    Json payload;
    Json key;
    Json answer;
};

// Keys count up from 0 after the prefix: items("option", 4, "o") gives o0 to o3. keys() forms its
// names the same way, so a case must use one prefix for both.
Json items(const char* role, int n, const char* prefix) {
    Json list = Json::array();
    for (int i = 0; i < n; ++i)
        list.push_back(
            {{"key", std::string(prefix) + std::to_string(i)}, {"role", role}, {"text", "نص"}});
    return list;
}

// Keeps the indices in the order given, which the ordering case relies on: keys("i", {1, 0}) gives
// i1, then i0.
Json keys(const char* prefix, std::initializer_list<int> indices) {
    Json list = Json::array();
    for (int i : indices)
        list.push_back(std::string(prefix) + std::to_string(i));
    return list;
}

// One case of the type numbered `t`, with answers that vary by `r`.
Case makeCase(int t, std::mt19937& r) {
    // Always 0 to 3: the remainder is taken on the unsigned draw, before the cast. Every case uses
    // up exactly one draw, whatever its type.
    const int pick = int(r() % 4);
    switch (t) {
    // Only pick 1 matches the key. Picks 0 and 2 are wrong options with a feedback text, pick 3 a
    // wrong one without.
    case 0:
        return {"single_choice",
                {{"items", items("option", 4, "o")}},
                {{"correct", keys("o", {1})}, {"feedback", {{"o0", "لا"}, {"o2", "لا"}}}},
                {{"selected", keys("o", {pick})}}};
    // Pick 0 selects o0 and o2, exactly the key; pick 1 gives o1 and o3, both wrong; picks 2 and 3
    // mix one right option with one wrong.
    case 1:
        return {"multiple_choice",
                {{"items", items("option", 5, "o")}},
                {{"correct", keys("o", {0, 2})}},
                {{"selected", keys("o", {pick, (pick + 2) % 5})}}};
    case 2:
        return {"true_false",
                Json::object(),
                {{"value", true}, {"feedback", {{"false", "خطأ"}}}},
                {{"value", pick % 2 == 0}}};
    // Three draws in four give a near miss: other final letters than the accepted text, and 9,8
    // with a decimal comma against 9.81. Pick 0 is wrong in both gaps.
    case 3:
        return {
            "fill_blank",
            {{"gaps", {{{"id", "g1"}, {"input", "text"}}, {{"id", "g2"}, {"input", "number"}}}}},
            {{"gaps",
              {{"g1",
                {{"accept", {"الطاقة الحركية", "طاقة حركية"}}, {"typo", 1}, {"ignore_al", true}}},
               {"g2", {{"value", 9.81}}}}}},
            {{"gaps", {{"g1", pick ? "الطاقه الحركيه" : "الكتلة"}, {"g2", pick ? "9,8" : "10"}}}}};
    // The answer is 36 km/h in every draw, and 36 × 0.2777777778 is the expected 10 m/s. What
    // varies is the spelling: a plain decimal or a power of ten, and an Arabic or a spaced Latin
    // unit.
    case 4:
        return {"numeric",
                {{"unit_mode", "free"}},
                {{"value", 10},
                 {"accept_units", {{"m/s", 1}, {"km/h", 0.2777777778}}},
                 {"sig_figs", {{"mode", "at_least"}, {"n", 2}}}},
                {{"value", pick ? "36.0" : "3,6×10¹"}, {"unit", pick % 2 ? "كم/سا" : "km / h"}}};
    // Two pairs are right when pick is not 0, since L2 and L3 are swapped. Pick 0 leaves one right
    // and uses R0 twice.
    case 5:
        return {
            "matching",
            {{"items",
              [] {
                  // Both sides share one list and are told apart by role, hence the joining here.
                  Json all = items("left", 4, "L");
                  for (const Json& right : items("right", 4, "R"))
                      all.push_back(right);
                  return all;
              }()}},
            {{"pairs", {{"L0", "R0"}, {"L1", "R1"}, {"L2", "R2"}, {"L3", "R3"}}}},
            {{"pairs", {{"L0", "R0"}, {"L1", pick ? "R1" : "R0"}, {"L2", "R3"}, {"L3", "R2"}}}}};
    // The wrong order is the right one rotated by one: no item is at its own place, yet three of
    // the four neighbouring pairs still follow each other.
    case 6:
        return {"ordering",
                {{"items", items("item", 5, "i")}},
                {{"order", keys("i", {0, 1, 2, 3, 4})}},
                {{"order", pick ? keys("i", {1, 2, 3, 4, 0}) : keys("i", {0, 1, 2, 3, 4})}}};
    case 7:
        return {"short_answer",
                Json::object(),
                {{"mode", "keywords"},
                 {"keywords",
                  {{{"any", {"الطاقة الحركية", "Ec"}}, {"weight", 2}},
                   {{"any", {"السرعة"}}},
                   {{"any", {"الكتلة"}}}}},
                 {"typo", 1}},
                {{"text", pick ? "تتعلق الطاقة الحركية بالسرعة و الكتلة للجسم المتحرك"
                               : "لا أعرف الجواب"}}};
    // i3 and i5 are left unplaced and i4 is in the wrong category, so three of six are right, or
    // two when pick is 0.
    case 8:
        return {"classification",
                {{"items",
                  [] {
                      Json all = items("item", 6, "i");
                      for (const Json& c : items("category", 2, "c"))
                          all.push_back(c);
                      return all;
                  }()}},
                {{"map",
                  {{"i0", "c0"},
                   {"i1", "c1"},
                   {"i2", "c0"},
                   {"i3", "c1"},
                   {"i4", "c0"},
                   {"i5", "c1"}}}},
                {{"map", {{"i0", "c0"}, {"i1", pick ? "c1" : "c0"}, {"i2", "c0"}, {"i4", "c1"}}}}};
    // One option is selected while the key has two, so the answer is at best half complete (picks
    // 0 and 3).
    case 9:
        return {"image_choice",
                {{"multiple", true}, {"items", items("option", 4, "o")}},
                {{"correct", keys("o", {0, 3})}},
                {{"selected", keys("o", {pick})}}};
    // The first point lies inside circle a. The second moves along y = 0.75 in steps of 0.25 and
    // is inside triangle b only for pick 3, at x = 0.75.
    case 10:
        return {"hotspot",
                {{"max_points", 2}},
                {{"regions",
                  {{{"id", "a"}, {"shape", "circle"}, {"cx", 0.3}, {"cy", 0.3}, {"r", 0.1}},
                   {{"id", "b"},
                    {"shape", "polygon"},
                    {"points", {{0.6, 0.6}, {0.9, 0.6}, {0.75, 0.9}}}},
                   {{"id", "d"}, {"shape", "rect"}, {"x", 0}, {"y", 0.8}, {"w", 0.2}, {"h", 0.2}}}},
                 {"correct", {"a", "b"}},
                 {"frame", {{"width", 4}, {"height", 3}}},
                 {"margin", 0.01},
                 {"feedback", {{"d", "ليس هنا"}}}},
                {{"points", {{{"x", 0.31}, {"y", 0.29}}, {{"x", pick * 0.25}, {"y", 0.75}}}}}};
    // Type 11, the last that cases() asks for. Values are 8.0, 8.7, 9.4 and 10.1, at most 1.5 from
    // the target and so inside the partial band of 2.
    default:
        return {"slider",
                {{"min", 0}, {"max", 20}, {"step", 0.5}, {"unit", "N"}},
                {{"target", 9.5}, {"scoring", "partial"}, {"partial_band", 2}},
                {{"value", 8.0 + pick * 0.7}}};
    }
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = [] {
        // The fixed seed makes each run grade the same answers, so timings of two runs can be
        // compared.
        std::mt19937 random(14);
        std::vector<Case> out;
        out.reserve(10'000);
        // Types take turns, so neighbouring cases differ in type. 10,000 is not a multiple of 12:
        // types 0 to 3 get 834 cases, the others 833.
        for (int i = 0; i < 10'000; ++i)
            out.push_back(makeCase(i % 12, random));
        return out;
    }();
    return all;
}

// The folder comes from the ORVA_SOURCE_DIR macro, which must be a string literal for
// QStringLiteral to accept it.
const UnitTable& units() {
    static const UnitTable table =
        loadUnitTable(folderAssetReader(QStringLiteral(ORVA_SOURCE_DIR)));
    return table;
}

void BM_Grade10kMixed(benchmark::State& state) {
    const auto& all = cases();
    const UnitTable& table = units();
    for (auto _ : state) {
        double total = 0;
        for (const Case& c : all)
            total +=
                QuizGrader::grade(QStringView(c.type), c.payload, c.key, c.answer, table).score;
        // Summing the scores and handing over the total keeps the compiler from dropping the
        // grading as unused.
        benchmark::DoNotOptimize(total);
    }
    // One iteration grades the whole list, so the rate is per answer. The product is 64-bit
    // because long runs could pass the int range.
    state.SetItemsProcessed(state.iterations() * int64_t(all.size()));
}
// The time shown is for the full list: 20 ms would mean 2 µs per answer.
BENCHMARK(BM_Grade10kMixed)->Unit(benchmark::kMillisecond);

// What the demo backend does when the key may be shown: grade, reveal and feedback.
void BM_GradeRevealFeedback10kMixed(benchmark::State& state) {
    const auto& all = cases();
    const UnitTable& table = units();
    for (auto _ : state) {
        size_t size = 0;
        for (const Case& c : all) {
            const QStringView type(c.type);
            const GradeResult result = QuizGrader::grade(type, c.payload, c.key, c.answer, table);
            const Json reveal = QuizGrader::revealKey(type, c.payload, c.key);
            const Json feedback = QuizGrader::itemFeedback(type, c.payload, c.key, c.answer);
            // Takes something from all three results, so that none of them is unused work.
            size += reveal.size() + feedback.size() + (result.marks ? 1 : 0);
        }
        benchmark::DoNotOptimize(size);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(all.size()));
}
BENCHMARK(BM_GradeRevealFeedback10kMixed)->Unit(benchmark::kMillisecond);

void BM_LoadUnitTable(benchmark::State& state) {
    // Made once, outside the loop. The loop calls loadUnitTable directly, as units() would load
    // only the first time.
    const AssetReader read = folderAssetReader(QStringLiteral(ORVA_SOURCE_DIR));
    for (auto _ : state)
        benchmark::DoNotOptimize(loadUnitTable(read).units().size());
}
BENCHMARK(BM_LoadUnitTable)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
