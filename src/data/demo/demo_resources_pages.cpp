// The unit page and the lesson page, with the exercise and experiment rows a lesson page
// gathers.
#include "data/demo/demo_context.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_resources.h"
#include "data/demo/demo_seed.h"

#include <algorithm>

namespace orva::data {

using namespace demo_json;

namespace {

// Assembles the JSON for a unit page and a lesson page from seed records, starting from the
// summary row and adding the details to it. The records are found by scanning the seed lists for a
// matching id, then sorted by sort order with a fixed tie-break. Experiment rows also draw on the
// context's lab runs and favourites, so their output changes with the pupil's activity while the
// seed stays the same. The lists gathered on the way hold pointers into the seed and own nothing.
const QString kPrep = QStringLiteral("prep");
const QString kExerciseSeries = QStringLiteral("exercise_series");

// Sorts in place by sort order and then id, so items that share a sort order still come out in the
// same sequence each time.
template <class T> void byOrder(QList<const T*>& items) {
    std::stable_sort(items.begin(), items.end(), [](const T* a, const T* b) {
        return std::tie(a->sortOrder, a->id) < std::tie(b->sortOrder, b->id);
    });
}

Json neighbour(const SeedLesson& lesson) {
    return Json{{"id", lesson.id}, {"number", lesson.number}, {"title", text(lesson.title)}};
}

// A section stored without blocks is served with an empty array, so "blocks" is not null in the
// output.
Json blocksOf(const Json& blocks) {
    return blocks.is_null() ? Json::array() : blocks;
}

} // namespace

Json DemoResources::unitJson(const SeedUnit& unit) const {
    const DemoSeed& seed = m_context->seed;
    Json json = unitSummaryJson(unit);
    json["school_year"] = yearRefOf(unit.schoolYearId);
    Json streams = Json::array();
    // A stream id that the seed does not know is skipped, so the list can be shorter than
    // streamIds.
    for (const qint64 id : unit.streamIds)
        if (const SeedStream* stream = seed.stream(id))
            streams.push_back(streamRef(*stream));
    json["streams"] = std::move(streams);

    qint64 summaries = 0, mindmaps = 0, exercises = 0, exams = 0, prep = 0, series = 0;
    // The conditional picks which counter to increment: "mindmap" goes to one, and any other kind
    // counts as a summary.
    for (const SeedSummary* summary : summariesOfUnit(unit.id))
        ++(summary->kind == u"mindmap" ? mindmaps : summaries);
    for (const SeedExercise& exercise : seed.exercises())
        if (exercise.unitId == unit.id)
            ++exercises;
    for (const SeedExam& exam : seed.exams()) {
        if (exam.unitId != unit.id)
            continue;
        // Each exam lands in exactly one counter. One exam of type "prep", one of
        // "exercise_series" and one of another type give prep 1, series 1 and exams 1, not exams
        // 3.
        ++(exam.type == kPrep ? prep : exam.type == kExerciseSeries ? series : exams);
    }
    json["counts"] = Json{
        {"lessons", lessonsOfUnit(unit.id).size()},
        {"summaries", summaries},
        {"mindmaps", mindmaps},
        {"exercises", exercises},
        {"exams", exams},
        {"quizzes", quizzesOfUnit(unit.id).size()},
        {"prep", prep},
        {"exercise_series", series},
    };
    return json;
}

Json DemoResources::lessonJson(const SeedLesson& lesson) const {
    const DemoSeed& seed = m_context->seed;
    const auto siblings = lessonsOfUnit(lesson.unitId);
    // Stays -1 when the lesson is not among its unit's lessons, which later leaves both neighbours
    // null.
    qsizetype position = -1;
    for (qsizetype i = 0; i < siblings.size(); ++i)
        if (siblings.at(i)->id == lesson.id)
            position = i;

    // Returns the first summary of the given kind by sort order and id, or null when the lesson
    // has none. Further summaries of that kind are not served here.
    const auto firstSummary = [&](const QString& kind) -> Json {
        QList<const SeedSummary*> matching;
        for (const SeedSummary& summary : seed.summaries())
            if (summary.lessonId == lesson.id && summary.kind == kind)
                matching.append(&summary);
        byOrder(matching);
        return matching.isEmpty() ? Json(nullptr) : summaryRef(*matching.first());
    };

    Json json = lessonSummaryJson(lesson);
    json["unit"] = unitRefOf(lesson.unitId);
    if (!lesson.hasVideo()) {
        json["video"] = nullptr;
    } else {
        // Unlike the row, a present thumbnail counts even when empty, whatever the provider.
        Json thumbnail = nullptr;
        // The stored thumbnail takes precedence, then one derived from the YouTube id. With
        // neither, the field stays null although the video object is present.
        if (lesson.thumbnailUrl)
            thumbnail = text(*lesson.thumbnailUrl);
        else if (lesson.youtubeId)
            thumbnail = text(videoThumbnail(*lesson.youtubeId));
        json["video"] = Json{
            {"provider", text(lesson.videoProvider)},
            {"url", textOrNull(lesson.videoUrl)},
            {"youtube_id", textOrNull(lesson.youtubeId)},
            {"duration_seconds", intOrNull(lesson.durationSeconds)},
            {"thumbnail_url", std::move(thumbnail)},
        };
    }
    // The lesson is const, so pointers to its sections are sorted instead of the sections
    // themselves.
    QList<const SeedSection*> sections;
    for (const SeedSection& section : lesson.sections)
        sections.append(&section);
    byOrder(sections);
    Json sectionsJson = Json::array();
    for (const SeedSection* section : sections)
        sectionsJson.push_back(Json{{"id", section->id},
                                    {"title", text(section->title)},
                                    {"sort_order", section->sortOrder},
                                    {"blocks", blocksOf(section->blocks)}});
    json["sections"] = std::move(sectionsJson);
    json["summary"] = firstSummary(QStringLiteral("summary"));
    json["mindmap"] = firstSummary(QStringLiteral("mindmap"));
    // Only the number of exercises is sent; the rows come from exercisesOfLesson, so the count
    // follows the same match on lesson id.
    json["exercises_count"] = exercisesOfLesson(lesson.id).size();

    QList<const SeedQuiz*> quizzes;
    for (const SeedQuiz& quiz : seed.quizzes())
        if (quiz.lessonId == lesson.id)
            quizzes.append(&quiz);
    byOrder(quizzes);
    Json quizzesJson = Json::array();
    for (const SeedQuiz* quiz : quizzes)
        quizzesJson.push_back(quizSummaryJson(*quiz));
    json["quizzes"] = std::move(quizzesJson);

    QList<const SeedExperiment*> experiments;
    for (const SeedExperiment& experiment : seed.experiments())
        if (experiment.lessonId == lesson.id)
            experiments.append(&experiment);
    byOrder(experiments);
    Json experimentsJson = Json::array();
    for (const SeedExperiment* experiment : experiments)
        experimentsJson.push_back(experimentSummaryJson(*experiment));
    json["experiments"] = std::move(experimentsJson);

    // With three siblings, position 0 gives no prev and sibling 1 as next, and position 2 gives
    // sibling 1 as prev and no next.
    json["prev"] = position > 0 ? neighbour(*siblings.at(position - 1)) : Json(nullptr);
    // The test for position >= 0 matters: with -1, position + 1 would be 0 and the first sibling
    // would be served as the next lesson.
    json["next"] = position >= 0 && position + 1 < siblings.size()
                       ? neighbour(*siblings.at(position + 1))
                       : Json(nullptr);
    return json;
}

QList<const SeedExercise*> DemoResources::exercisesOfLesson(qint64 lessonId) const {
    QList<const SeedExercise*> exercises;
    for (const SeedExercise& exercise : m_context->seed.exercises())
        if (exercise.lessonId == lessonId)
            exercises.append(&exercise);
    // Unlike byOrder, the exercise number decides between equal sort orders before the id does.
    std::stable_sort(exercises.begin(), exercises.end(),
                     [](const SeedExercise* a, const SeedExercise* b) {
                         return std::tie(a->sortOrder, a->number, a->id) <
                                std::tie(b->sortOrder, b->number, b->id);
                     });
    return exercises;
}

// Collects the experiment's own unit and its extra units, drops those outside the requested year
// or stream, and sorts the rest in curriculum order. The result is empty when no unit passes.
QList<const SeedUnit*> DemoResources::experimentUnits(const SeedExperiment& experiment,
                                                      std::optional<qint64> streamId,
                                                      std::optional<qint64> yearId) const {
    const DemoSeed& seed = m_context->seed;
    QList<qint64> ids;
    if (experiment.unitId)
        ids.append(*experiment.unitId);
    // The main unit may be repeated among the extra ids, and so may an extra id; the contains
    // check keeps each unit to one entry.
    for (const qint64 id : experiment.extraUnitIds)
        if (!ids.contains(id))
            ids.append(id);
    QList<const SeedUnit*> units;
    for (const qint64 id : std::as_const(ids)) {
        const SeedUnit* unit = seed.unit(id);
        // Ids unknown to the seed are dropped here, before the sort dereferences the pointers.
        // Without a yearId the year test is skipped, so units of different years can appear
        // together.
        if (!unit || (yearId && unit->schoolYearId != *yearId) || !unitInStream(*unit, streamId))
            continue;
        units.append(unit);
    }
    // A unit whose year is not in the seed sorts as if its year had sort order 0.
    const auto yearOrder = [&seed](const SeedUnit* unit) {
        const SeedYear* year = seed.year(unit->schoolYearId);
        return year ? year->sortOrder : 0;
    };
    // The year comes first, so a unit with sort order 5 in year 1 precedes one with sort order 1
    // in year 2. std::tuple is used instead of std::tie because yearOrder returns a temporary,
    // which std::tie cannot bind.
    std::stable_sort(units.begin(), units.end(), [&](const SeedUnit* a, const SeedUnit* b) {
        return std::tuple(yearOrder(a), a->sortOrder, a->number, a->id) <
               std::tuple(yearOrder(b), b->sortOrder, b->number, b->id);
    });
    return units;
}

Json DemoResources::experimentSummaryJson(const SeedExperiment& experiment,
                                          std::optional<qint64> streamId,
                                          std::optional<qint64> yearId) const {
    qint64 runs = 0;
    std::optional<QString> lastRunAt;
    for (const Json& run : m_context->labRuns()) {
        // A run without a readable experiment id compares unequal as well and is skipped.
        if (core::asInt(core::field(run, "experiment_id")) != experiment.id)
            continue;
        ++runs;
        const QString at = core::asString(core::field(run, "created_at")).value_or(QString());
        // Times are compared as text, which matches time order only while created_at keeps one
        // uniform format. A run without a time still counts, but its empty text cannot replace a
        // later one.
        if (!lastRunAt || *lastRunAt < at)
            lastRunAt = at;
    }
    Json units = Json::array();
    // The stream and year filters narrow only this unit list; the run count and last run time
    // cover the whole experiment.
    for (const SeedUnit* unit : experimentUnits(experiment, streamId, yearId)) {
        units.push_back(Json{{"id", unit->id},
                             {"school_year_id", unit->schoolYearId},
                             {"number", unit->number},
                             {"title", text(unit->title)},
                             {"sort_order", unit->sortOrder}});
    }
    return Json{
        {"id", experiment.id},
        {"slug", text(experiment.slug)},
        {"category", text(experiment.category)},
        {"title", text(experiment.title)},
        {"subtitle", textOrNull(experiment.subtitle)},
        {"thumbnail_url", textOrNull(experiment.thumbnailUrl)},
        {"school_year_id", intOrNull(experiment.schoolYearId)},
        {"unit_id", intOrNull(experiment.unitId)},
        {"lesson_id", intOrNull(experiment.lessonId)},
        {"difficulty", text(experiment.difficulty)},
        {"estimated_minutes", intOrNull(experiment.estimatedMinutes)},
        {"is_favorite", m_context->isFavorite(QStringLiteral("experiment"), experiment.id)},
        {"runs_count", runs},
        {"last_run_at", textOrNull(lastRunAt)},
        {"sort_order", experiment.sortOrder},
        {"units", std::move(units)},
    };
}

} // namespace orva::data
