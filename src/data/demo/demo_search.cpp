/*
 * Turns a loaded seed into one flat list of search entries and answers queries over that list.
 * entries() settles each item's subtitle and school year up front, so run() needs no seed. run()
 * splits the query into words, filters by type and by every word, ranks what is left and cuts it
 * at the cap. Query and titles go through the same Arabic normalisation, which is what makes them
 * comparable.
 */
#include "data/demo/demo_search.h"

#include "core/text/arabic_normalize.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_resources.h"
#include "data/demo/demo_seed.h"

#include <algorithm>

namespace orva::data {

using namespace demo_json;

namespace {

// The position in this list is a sort key in run(); a type not listed gets -1 and would sort ahead
// of units.
const QStringList& searchTypeOrder() {
    static const QStringList order{QStringLiteral("unit"),    QStringLiteral("lesson"),
                                   QStringLiteral("summary"), QStringLiteral("exercise"),
                                   QStringLiteral("exam"),    QStringLiteral("experiment")};
    return order;
}

// Counts a surrogate pair as one, where size() gives 2; a lone surrogate also counts as one. A
// query word made of one such pair therefore counts 1, and tokens() drops it.
qsizetype codePoints(const QString& text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

struct SearchContext {
    std::optional<QString> subtitle;
    std::optional<qint64> yearId;
};

// The line of an item placed by lesson or unit: the lesson's title when it names one, else
// its unit's title; the school year is the unit's.
SearchContext placeOf(const DemoSeed& seed, qint64 unitId, std::optional<qint64> lessonId) {
    const SeedUnit* unit = seed.unit(unitId);
    SearchContext place;
    if (unit)
        place.yearId = unit->schoolYearId;
    if (lessonId) {
        // A lesson id that does not resolve leaves the subtitle empty; the unit's title is not
        // used instead.
        if (const SeedLesson* lesson = seed.lesson(*lessonId))
            place.subtitle = lesson->title;
    } else if (unit) {
        place.subtitle = unit->title;
    }
    return place;
}

std::optional<QString> yearName(const DemoSeed& seed, qint64 yearId) {
    const SeedYear* year = seed.year(yearId);
    return year ? std::optional<QString>(year->name) : std::nullopt;
}

} // namespace

Json DemoSearchEntry::toJson() const {
    return Json{
        {"type", text(type)},
        {"id", id},
        {"slug", textOrNull(slug)},
        {"kind", textOrNull(kind)},
        {"title", text(title)},
        {"subtitle", textOrNull(subtitle)},
        {"school_year_id", intOrNull(schoolYearId)},
    };
}

QList<DemoSearchEntry> DemoSearch::entries(const DemoSeed& seed) {
    QList<DemoSearchEntry> list;
    // The braces fill the fields by position: type, id, title, subtitle, slug, kind, school year.
    // Subtitle, slug and kind share one type, so swapped values would still compile.
    for (const SeedUnit& unit : seed.units())
        list.append({QStringLiteral("unit"), unit.id, unit.title, yearName(seed, unit.schoolYearId),
                     std::nullopt, std::nullopt, unit.schoolYearId});
    for (const SeedLesson& lesson : seed.lessons()) {
        const SeedUnit* unit = seed.unit(lesson.unitId);
        list.append({QStringLiteral("lesson"), lesson.id, lesson.title,
                     unit ? std::optional<QString>(unit->title) : std::nullopt, std::nullopt,
                     std::nullopt,
                     unit ? std::optional<qint64>(unit->schoolYearId) : std::nullopt});
    }
    for (const SeedSummary& summary : seed.summaries()) {
        const SearchContext place = placeOf(seed, summary.unitId, summary.lessonId);
        list.append({QStringLiteral("summary"), summary.id, summary.title, place.subtitle,
                     std::nullopt, summary.kind, place.yearId});
    }
    for (const SeedExercise& exercise : seed.exercises()) {
        const SearchContext place = placeOf(seed, exercise.unitId, exercise.lessonId);
        list.append({QStringLiteral("exercise"), exercise.id, exercise.title, place.subtitle,
                     std::nullopt, std::nullopt, place.yearId});
    }
    for (const SeedExam& exam : seed.exams()) {
        std::optional<QString> subtitle;
        if (exam.examSeriesId) {
            // A series id that is not found gives no subtitle, not the year's name.
            if (const SeedExamSeries* series = seed.series(*exam.examSeriesId))
                subtitle = series->title;
        } else {
            subtitle = yearName(seed, exam.schoolYearId);
        }
        list.append({QStringLiteral("exam"), exam.id, exam.title, subtitle, std::nullopt,
                     std::nullopt, exam.schoolYearId});
    }
    for (const SeedExperiment& experiment : seed.experiments())
        list.append({QStringLiteral("experiment"), experiment.id, experiment.title,
                     DemoResources::categoryName(experiment.category), experiment.slug,
                     std::nullopt, experiment.schoolYearId});
    return list;
}

QStringList DemoSearch::tokens(const QString& query) {
    QStringList words;
    for (const QString& piece : core::normalizeArabic(query).split(QLatin1Char(' ')))
        if (codePoints(piece) >= 2)
            words.append(piece);
    return words;
}

QList<DemoSearchEntry> DemoSearch::run(const QList<DemoSearchEntry>& entries, const QString& query,
                                       const std::optional<QString>& type,
                                       std::optional<qint64> yearId) {
    const QStringList words = tokens(query);
    // Without this return, all_of over no words would be true and every entry would match.
    if (words.isEmpty())
        return {};
    // Still holds the short words that tokens() drops; it serves the ranking only, not the filter.
    const QString whole = core::normalizeArabic(query);
    struct Ranked {
        // Compared field by field, smaller first. With a year given, a title of that year that
        // lacks the whole query (0, 1, 1, ...) still beats one of another year that starts with it
        // (1, 0, 0, ...).
        std::tuple<int, int, int, qsizetype, qsizetype, qint64> key;
        const DemoSearchEntry* entry;
    };
    QList<Ranked> kept;
    for (const DemoSearchEntry& entry : entries) {
        if (type && entry.type != *type)
            continue;
        const QString haystack =
            core::normalizeArabic(entry.title + u' ' + entry.subtitle.value_or(QString()));
        // A substring match: the words may stand in any order, in title or subtitle, and inside
        // longer words.
        if (!std::all_of(words.begin(), words.end(),
                         [&haystack](const QString& word) { return haystack.contains(word); }))
            continue;
        const QString title = core::normalizeArabic(entry.title);
        kept.append({{yearId && entry.schoolYearId == yearId ? 0 : 1,
                      title.startsWith(whole) ? 0 : 1, title.contains(whole) ? 0 : 1,
                      codePoints(title), searchTypeOrder().indexOf(entry.type), entry.id},
                     &entry});
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Ranked& a, const Ranked& b) { return a.key < b.key; });
    QList<DemoSearchEntry> hits;
    // The cut comes after the sort, so the best ranked hits are the ones kept.
    for (qsizetype i = 0; i < kept.size() && i < cap; ++i)
        hits.append(*kept.at(i).entry);
    return hits;
}

} // namespace orva::data
