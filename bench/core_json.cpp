// Reading a large service answer: parse, unwrap the envelope, coerce every field.
#include "core/json/json_coercion.h"
#include "core/network/envelope.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace orva;
using namespace orva::core;

namespace {

// A unit with lessons and content blocks, about 1 MB of JSON.
std::string makeUnitPayload() {
    // The length test runs before each lesson is added, so the array stops at the first lesson
    // that brings it to 1,000,000 bytes or more. Each test serialises the whole array again, which
    // is slow, so callers build the payload before their timed loop.
    Json lessons = Json::array();
    for (int i = 0; lessons.dump().size() < 1'000'000; ++i) {
        Json blocks = Json::array();
        for (int b = 0; b < 8; ++b) {
            // Even b gives a formula and odd b a paragraph, so a lesson holds four of each.
            blocks.push_back(
                {{"type", b % 2 ? "paragraph" : "formula"},
                 {"text",
                  "الطاقة الحركية لجسم كتلته m وسرعته v تساوي نصف جداء الكتلة في مربع السرعة"},
                 {"latex", "E_c = \\frac{1}{2} m v^2"}});
        }
        // The order goes out as text while the id is a number, so asInt has both forms to read: i
        // = 4 gives id 5 and order "4".
        lessons.push_back({{"id", i + 1},
                           {"title", "الدرس " + std::to_string(i + 1)},
                           {"order", std::to_string(i)},
                           {"progress_percent", 42.5},
                           {"is_completed", i % 3 == 0},
                           {"updated_at", "2025-01-09T07:05:00Z"},
                           {"blocks", blocks}});
    }
    Json body = {{"data", {{"id", 12}, {"title", "التحولات النووية"}, {"lessons", lessons}}},
                 {"meta", {{"current_page", 1}, {"last_page", 1}}}};
    return body.dump();
}

void BM_ReadUnitPayload(benchmark::State& state) {
    const std::string text = makeUnitPayload();
    for (auto _ : state) {
        const Json body = Json::parse(text);
        const Json data = dataMap(body);
        qint64 sum = 0;
        for (const Json& lesson : asMapList(field(data, "lessons"))) {
            // A field that cannot be read counts as 0, so the sum carries on past it.
            sum +=
                asInt(field(lesson, "id")).value_or(0) + asInt(field(lesson, "order")).value_or(0);
            // The cast drops the fraction: 42.5 adds 42.
            sum += static_cast<qint64>(asDouble(field(lesson, "progress_percent")).value_or(0));
            sum += asBool(field(lesson, "is_completed"));
            sum += asString(field(lesson, "title")).value_or(QString()).size();
            sum += asDate(field(lesson, "updated_at")).has_value();
            for (const Json& block : asMapList(field(lesson, "blocks")))
                sum += asString(field(block, "text")).value_or(QString()).size();
        }
        // The sum depends on every coerced value, so handing it over here keeps the compiler from
        // dropping the reads.
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadUnitPayload)->Unit(benchmark::kMillisecond);

void BM_ParseOnly(benchmark::State& state) {
    const std::string text = makeUnitPayload();
    // Parses the same text as BM_ReadUnitPayload; the difference between the two times is the cost
    // of unwrapping and coercing.
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
