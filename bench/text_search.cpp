// Searching 10,000 Arabic titles the way the demo backend does: normalise, tokenise, and look
// for the query's tokens as a contiguous run, exactly and with one typo allowed.
#include "core/text/arabic_normalize.h"
#include "core/util/seeded_random.h"

#include <benchmark/benchmark.h>

#include <QStringList>

using namespace orva::core;

namespace {

// Words with the diacritics, letter variants and digits that real titles carry.
const char16_t* const kWords[] = {
    u"الطَّاقَةُ",    u"الحركية",  u"الكامنة",    u"المرونية", u"إلكترون",  u"النواة",     u"التحولات",
    u"النووية",   u"الدارة",   u"الكهربائية", u"المكثفة",  u"الوشيعة",  u"الاهتزازات", u"الحرة",
    u"المتخامدة", u"قانون",    u"نيوتن",      u"الثاني",   u"حركة",     u"قذيفة",      u"في",
    u"مجال",      u"الجاذبية", u"الأرضية",    u"المعايرة", u"حمض",      u"أساس",       u"تفاعل",
    u"كيميائي",   u"سرعة",     u"التفاعل",    u"درجة",     u"الحرارة",  u"المسعر",     u"الانكسار",
    u"الضوء",     u"موشور",    u"تشتت",       u"النشاط",   u"الإشعاعي", u"عمر",        u"النصف",
    u"ـ",         u"الدرس",    u"١٢",         u"٣٫٥",      u"تمرين",    u"مدرسة",
};

// The fixed seed gives the same titles in each run, so timings and the hit count can be compared
// between runs.
QStringList makeTitles(int count) {
    XorShift32 random(20250109);
    const int wordCount = int(std::size(kWords));
    QStringList titles;
    titles.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The remainder is 0 to 5, so a title has 3 to 8 words: a draw of 17 leaves 5 and gives 8
        // words.
        const int words = 3 + int(random.next() % 6);
        QString title;
        for (int w = 0; w < words; ++w) {
            if (w)
                title += QLatin1Char(' ');
            title += QString::fromUtf16(kWords[random.next() % wordCount]);
        }
        // Titles 0, 7, 14 and so on are wrapped in quotation marks, so the text functions also
        // meet punctuation that touches a word.
        if (i % 7 == 0)
            title = QStringLiteral("«") + title + QStringLiteral("»");
        titles.append(title);
    }
    return titles;
}

const QStringList& titles() {
    // Built on the first call and kept for the process. The benchmarks call this before their
    // timed loops, so generating the titles is not measured.
    static const QStringList t = makeTitles(10'000);
    return t;
}

void BM_NormalizeTitles(benchmark::State& state) {
    const QStringList& all = titles();
    for (auto _ : state) {
        for (const QString& t : all)
            benchmark::DoNotOptimize(normalizeArabic(t));
    }
    // One iteration covers the whole list, so the reported rate is titles per second, not passes
    // per second.
    state.SetItemsProcessed(state.iterations() * all.size());
}
BENCHMARK(BM_NormalizeTitles)->Unit(benchmark::kMillisecond);

void BM_TokenizeTitles(benchmark::State& state) {
    const QStringList& all = titles();
    for (auto _ : state) {
        for (const QString& t : all)
            benchmark::DoNotOptimize(arabicTokens(t));
    }
    state.SetItemsProcessed(state.iterations() * all.size());
}
BENCHMARK(BM_TokenizeTitles)->Unit(benchmark::kMillisecond);

// One query over every title: tokenise the title, then match; arg 0 exact, 1 one typo.
void BM_SearchTitles(benchmark::State& state) {
    const QStringList& all = titles();
    const int typos = int(state.range(0));
    // The query goes through the same tokeniser as the titles, because the two token lists are
    // compared with each other. It is done once, outside the timing.
    const QStringList needle = arabicTokens(u"طاقة حركيه");
    // Declared outside the loop so that the counter below can read it, and reset in each pass so
    // that it holds the hits of one pass, not a sum that grows with the iterations.
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const QString& t : all)
            hits += containsTokenSeq(arabicTokens(t), needle, true, typos) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.SetItemsProcessed(state.iterations() * all.size());
}
BENCHMARK(BM_SearchTitles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Matching alone, over titles tokenised once beforehand.
void BM_MatchPretokenized(benchmark::State& state) {
    // The tokens are prepared before the loop. The gap between this benchmark and BM_SearchTitles
    // at the same argument is therefore roughly the cost of tokenising.
    QList<QStringList> tokenized;
    for (const QString& t : titles())
        tokenized.append(arabicTokens(t));
    const int typos = int(state.range(0));
    const QStringList needle = arabicTokens(u"طاقة حركيه");
    for (auto _ : state) {
        int hits = 0;
        for (const QStringList& tokens : tokenized)
            hits += containsTokenSeq(tokens, needle, true, typos) ? 1 : 0;
        // Handing the count to the library keeps the compiler from dropping the matching as unused
        // work.
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * tokenized.size());
}
BENCHMARK(BM_MatchPretokenized)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
