// The experiment page, its default parameters, run rows and category names.
#include "data/demo/demo_context.h"
#include "data/demo/demo_json.h"
#include "data/demo/demo_resources.h"
#include "data/demo/demo_seed.h"

#include <algorithm>

namespace orva::data {

using namespace demo_json;
using namespace core::read;

namespace {

// Builds the experiment page, its starting parameters, the rows of past runs and the category
// names. The page extends the experiment's summary row with seed texts, one linked quiz and the
// completed parameters. Parameters are limited to numbers, booleans and strings, and this check is
// applied both to the schema's defaults and to the experiment's own values.
bool isScalarParam(const Json& value) {
    return value.is_number() || value.is_boolean() || value.is_string();
}

} // namespace

Json DemoResources::experimentJson(const SeedExperiment& experiment) const {
    const SeedQuiz* quiz = nullptr;
    // Several quizzes may point to one experiment, but the page shows one. A single pass keeps the
    // lowest by sort order, then id: among (2, 5), (1, 9) and (1, 7) it ends with (1, 7).
    for (const SeedQuiz& candidate : m_context->seed.quizzes()) {
        if (candidate.labExperimentId != experiment.id)
            continue;
        if (!quiz ||
            std::tie(candidate.sortOrder, candidate.id) < std::tie(quiz->sortOrder, quiz->id))
            quiz = &candidate;
    }
    Json json = experimentSummaryJson(experiment);
    json["description"] = textOrNull(experiment.description);
    json["objective"] = textOrNull(experiment.objective);
    Json steps = Json::array();
    for (const QString& step : experiment.steps)
        steps.push_back(text(step));
    json["steps"] = std::move(steps);
    // A missing theory becomes an empty array, whereas a missing description or objective becomes
    // null.
    json["theory"] = experiment.theory ? *experiment.theory : Json::array();
    json["default_params"] = completedParams(experiment);
    json["quiz"] = quiz ? quizRef(*quiz) : Json(nullptr);
    return json;
}

// Works in two layers, and the order matters: the schema's defaults go in first, then the
// experiment's own values overwrite them. With a = 1 and b = 2 in the schema and b = 5 in the
// experiment, the result is a = 1 and b = 5.
Json DemoResources::completedParams(const SeedExperiment& experiment) const {
    Json params = Json::object();
    const auto& schema = m_context->seed.labParamSchema();
    if (schema) {
        const Json& rows = field(field(*schema, "experiments"), experiment.slug);
        if (rows.is_array()) {
            for (const Json& row : rows) {
                if (!row.is_object())
                    continue;
                const std::optional<QString> key = asString(field(row, "key"));
                const Json& value = field(row, "default");
                // A row without a key or with a default that isn't a scalar is skipped, leaving
                // the parameter out unless the experiment sets it.
                if (key && isScalarParam(value))
                    params[key->toStdString()] = value;
            }
        }
    }
    // The scalar check also protects the first layer: a null here doesn't wipe out a default from
    // the schema. Keys that the schema doesn't list are added as well.
    for (const auto& [key, value] : asMapRef(experiment.defaultParams).items())
        if (isScalarParam(value))
            params[key] = value;
    return params;
}

// The category comes from the seed when the experiment is still found there, and otherwise from
// the run record. Slug and title always come from the run, so a row can be shown even when the
// lookup fails.
Json DemoResources::labRunSummaryJson(const Json& run) const {
    const qint64 experimentId = integer(run, "experiment_id");
    const SeedExperiment* experiment = m_context->seed.experimentById(experimentId);
    return Json{
        {"id", integer(run, "id")},
        {"experiment_id", experimentId},
        {"slug", field(run, "slug")},
        {"title", field(run, "title")},
        {"category", experiment ? text(experiment->category) : field(run, "category")},
        {"duration_seconds", integer(run, "duration_seconds")},
        {"finished", field(run, "finished") == Json(true)},
        {"created_at", field(run, "created_at")},
    };
}

QString DemoResources::categoryName(const QString& category) {
    // Built once, on the first call, and shared by later ones.
    static const QHash<QString, QString> names{
        {QStringLiteral("electricity"), QStringLiteral("كهرباء")},
        {QStringLiteral("mechanics"), QStringLiteral("ميكانيك")},
        {QStringLiteral("optics"), QStringLiteral("ضوء")},
        {QStringLiteral("heat"), QStringLiteral("حرارة")},
        {QStringLiteral("chemistry"), QStringLiteral("كيمياء")},
        {QStringLiteral("nuclear"), QStringLiteral("نووي")},
    };
    // A category without an entry is returned unchanged, so the caller gets the raw key rather
    // than an empty name.
    return names.value(category, category);
}

} // namespace orva::data
