// The "lab_experiments" content file, and the link from quizzes to the experiments they name.
// Experiments place themselves in the curriculum by year slug and unit/lesson numbers.

#include "core/json/json_coercion.h"
#include "data/demo/demo_seed_builder.h"
#include "data/demo/demo_seed_fields.h"
#include "models/model_json.h"

namespace orva::data {

namespace {

using namespace seed_fields;

// A value as the warnings show it: texts bare, objects "{key: value, ...}", lists "[a, b]".
QString valueText(const Json& value) {
    // Calls itself for nested values, so an object inside a list prints in full. An object with
    // school_year_slug "y1" and unit_number 9 comes out as {school_year_slug: y1, unit_number: 9},
    // provided asString renders the number as "9".
    if (value.is_object()) {
        QStringList pairs;
        for (auto it = value.begin(); it != value.end(); ++it)
            pairs.append(core::toQString(it.key()) + QStringLiteral(": ") + valueText(it.value()));
        return u'{' + pairs.join(QStringLiteral(", ")) + u'}';
    }
    if (value.is_array()) {
        QStringList items;
        for (const Json& item : value)
            items.append(valueText(item));
        return u'[' + items.join(QStringLiteral(", ")) + u']';
    }
    // A value that asString cannot turn into text shows as "null", so a warning still has
    // something to print.
    return asString(value).value_or(QStringLiteral("null"));
}

} // namespace

// Needs yearsBySlug, unitIdsByNumber and lessonIdsByNumber filled beforehand, because places are
// looked up here and not revisited. An own place that does not resolve leaves the field empty
// without a warning; the experiment is still kept.
void DemoSeedBuilder::readLabExperiments(const Json& content) {
    for (const Json& item : asMapList(field(content, "lab_experiments"))) {
        SeedExperiment experiment;
        // The id is taken before the published check, so an unpublished experiment uses one up and
        // publishing it later does not shift the ids after it.
        experiment.id = next(QStringLiteral("lab_experiments"));
        experiment.slug = text(item, "slug");
        if (!published(item))
            continue;

        // Points into yearsBySlug, so that hash must not be modified while the pointer is in use.
        const SeedYear* year = nullptr;
        if (const auto slug = optText(item, "school_year_slug")) {
            const auto it = yearsBySlug.constFind(*slug);
            year = it == yearsBySlug.cend() ? nullptr : &*it;
        }
        const auto unitNumber = optInteger(item, "unit_number");
        // Each level hangs on the one above: for year id 3 and unit 2 the key is "3/2", and
        // without a year the unit number means nothing.
        if (year && unitNumber) {
            const auto it = unitIdsByNumber.constFind(numberKey(year->id, *unitNumber));
            if (it != unitIdsByNumber.cend())
                experiment.unitId = *it;
        }
        const auto lessonNumber = optInteger(item, "lesson_number");
        // Lesson numbers count inside a unit, so the key starts with the unit id found above, such
        // as "14/5" for lesson 5 of unit 14.
        if (experiment.unitId && lessonNumber) {
            const auto it =
                lessonIdsByNumber.constFind(numberKey(*experiment.unitId, *lessonNumber));
            if (it != lessonIdsByNumber.cend())
                experiment.lessonId = *it;
        }

        for (const Json& extra : asMapList(field(item, "extra_units"))) {
            const auto yearIt = yearsBySlug.constFind(text(extra, "school_year_slug"));
            const auto number = optInteger(extra, "unit_number");
            // A missing year or number yields the same end iterator as a failed lookup, so one
            // test below covers the three failures.
            const auto unitIt = yearIt != yearsBySlug.cend() && number
                                    ? unitIdsByNumber.constFind(numberKey(yearIt->id, *number))
                                    : unitIdsByNumber.cend();
            if (unitIt == unitIdsByNumber.cend()) {
                warn(QStringLiteral("lab_experiments.json: ") + experiment.slug +
                     QStringLiteral(" links an unknown unit ") + valueText(extra));
                continue;
            }
            // An empty unitId differs from any id, so an experiment without its own unit still
            // collects extras. With own unit 14, extras 14, 15, 15 leave just 15.
            if (*unitIt != experiment.unitId && !experiment.extraUnitIds.contains(*unitIt))
                experiment.extraUnitIds.append(*unitIt);
        }

        experiment.schoolYearId = year ? std::optional<qint64>(year->id) : std::nullopt;
        experiment.category = text(item, "category");
        experiment.title = text(item, "title");
        experiment.subtitle = optText(item, "subtitle");
        experiment.description = optText(item, "description");
        experiment.objective = optText(item, "objective");
        experiment.thumbnailUrl = image(optText(item, "thumbnail_url"));
        experiment.steps = stringList(field(item, "steps"));
        const Json& theory = field(item, "theory");
        if (!theory.is_null())
            experiment.theory = rewrittenBlocks(theory);
        const Json& params = field(item, "default_params");
        experiment.defaultParams = params.is_object() ? models::jsonCopy(params) : Json::object();
        experiment.difficulty = difficultyOf(item);
        experiment.estimatedMinutes = optInteger(item, "estimated_minutes");
        experiment.sortOrder = integer(item, "sort_order", experiment.id);
        experiments.append(std::move(experiment));
    }
}

// Run this after the quizzes and experiments are read. Unpublished experiments are not in the
// list, so a quiz naming one gets the unknown-slug warning and keeps an empty labExperimentId.
void DemoSeedBuilder::linkLabQuizzes() {
    QHash<QString, qint64> idsBySlug;
    // If two experiments share a slug, insert replaces the earlier id and the later one wins.
    for (const SeedExperiment& experiment : std::as_const(experiments))
        idsBySlug.insert(experiment.slug, experiment.id);
    for (SeedQuiz& quiz : quizzes) {
        if (!quiz.labExperimentSlug)
            continue;
        const auto it = idsBySlug.constFind(*quiz.labExperimentSlug);
        if (it != idsBySlug.cend()) {
            quiz.labExperimentId = *it;
        } else {
            warn(QStringLiteral("quiz \"") + quiz.title +
                 QStringLiteral("\": unknown lab_experiment_slug \"") + *quiz.labExperimentSlug +
                 u'"');
        }
    }
}

} // namespace orva::data
