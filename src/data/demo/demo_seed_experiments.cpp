// The "lab_experiments" content file, and the link from quizzes to the experiments they name.
// Experiments place themselves in the curriculum by year slug and unit/lesson numbers.

#include "core/network/json_coercion.h"
#include "data/demo/demo_seed_builder.h"
#include "data/demo/demo_seed_fields.h"
#include "models/model_json.h"

namespace orva::data {

namespace {

using namespace seed_fields;
using core::asInt;
using core::asMapList;
using core::asString;
using core::field;

// A value as the warnings show it: texts bare, objects "{key: value, ...}", lists "[a, b]".
QString valueText(const Json& value) {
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
    return asString(value).value_or(QStringLiteral("null"));
}

} // namespace

void DemoSeedBuilder::readLabExperiments(const Json& content) {
    for (const Json& item : asMapList(field(content, "lab_experiments"))) {
        SeedExperiment experiment;
        experiment.id = next(QStringLiteral("lab_experiments"));
        experiment.slug = textOr(item, "slug");
        if (!published(item))
            continue;

        const SeedYear* year = nullptr;
        if (const auto slug = textOrNone(item, "school_year_slug")) {
            const auto it = yearsBySlug.constFind(*slug);
            year = it == yearsBySlug.cend() ? nullptr : &*it;
        }
        const auto unitNumber = asInt(field(item, "unit_number"));
        if (year && unitNumber) {
            const auto it = unitIdsByNumber.constFind(numberKey(year->id, *unitNumber));
            if (it != unitIdsByNumber.cend())
                experiment.unitId = *it;
        }
        const auto lessonNumber = asInt(field(item, "lesson_number"));
        if (experiment.unitId && lessonNumber) {
            const auto it =
                lessonIdsByNumber.constFind(numberKey(*experiment.unitId, *lessonNumber));
            if (it != lessonIdsByNumber.cend())
                experiment.lessonId = *it;
        }

        for (const Json& extra : asMapList(field(item, "extra_units"))) {
            const auto yearIt = yearsBySlug.constFind(textOr(extra, "school_year_slug"));
            const auto number = asInt(field(extra, "unit_number"));
            const auto unitIt = yearIt != yearsBySlug.cend() && number
                                    ? unitIdsByNumber.constFind(numberKey(yearIt->id, *number))
                                    : unitIdsByNumber.cend();
            if (unitIt == unitIdsByNumber.cend()) {
                warn(QStringLiteral("lab_experiments.json: ") + experiment.slug +
                     QStringLiteral(" links an unknown unit ") + valueText(extra));
                continue;
            }
            if (*unitIt != experiment.unitId && !experiment.extraUnitIds.contains(*unitIt))
                experiment.extraUnitIds.append(*unitIt);
        }

        experiment.schoolYearId = year ? std::optional<qint64>(year->id) : std::nullopt;
        experiment.category = textOr(item, "category");
        experiment.title = textOr(item, "title");
        experiment.subtitle = textOrNone(item, "subtitle");
        experiment.description = textOrNone(item, "description");
        experiment.objective = textOrNone(item, "objective");
        experiment.thumbnailUrl = image(textOrNone(item, "thumbnail_url"));
        experiment.steps = textItems(field(item, "steps"));
        const Json& theory = field(item, "theory");
        if (!theory.is_null())
            experiment.theory = rewrittenBlocks(theory);
        const Json& params = field(item, "default_params");
        experiment.defaultParams = params.is_object() ? models::jsonCopy(params) : Json::object();
        experiment.difficulty = difficultyOf(item);
        experiment.estimatedMinutes = asInt(field(item, "estimated_minutes"));
        experiment.sortOrder = asInt(field(item, "sort_order")).value_or(experiment.id);
        experiments.append(std::move(experiment));
    }
}

void DemoSeedBuilder::linkLabQuizzes() {
    QHash<QString, qint64> idsBySlug;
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
