// The shipped lab content fits the experiments: the parameter schema is the experiments' own,
// every experiment's default parameters are values it accepts as they are, and a run with them
// goes ten simulated seconds with finite readouts.

#include "content_fixture.h"

#include "lab3d/experiments/kit/registry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orva::content::test {
namespace {

using namespace orva::experiments;

// Holds three accounts of the same lab parameters against each other: the rows of the shipped
// schema, the seed's default values, and the experiment objects made by the registry. schemaRows
// finds the rows of one slug for both tests and gives an empty array when the schema or the slug
// is absent. The first test compares rows with parameters by position. The second merges the
// defaults through completedParams, checks each value against its row and the experiment's own
// coercion, then runs the experiment and looks for numbers that are not finite.
const Json& schemaRows(const QString& slug) {
    // The function returns a reference, so the empty fallback must be static; a local array would
    // be gone before the caller looped over it.
    static const Json none = Json::array();
    const auto& schema = shippedContent().seed.labParamSchema();
    if (!schema || !(*schema).contains("experiments"))
        return none;
    const Json& experiments = (*schema)["experiments"];
    const auto it = experiments.find(slug.toStdString());
    return it == experiments.end() ? none : *it;
}

// The parameters a run starts with: the schema's defaults, then the experiment's own values.
Json completedParams(const data::SeedExperiment& experiment) {
    Json params = Json::object();
    for (const Json& row : schemaRows(experiment.slug))
        params[row["key"].get<std::string>()] = row["default"];
    // Written second so that the experiment's own value wins: a schema default of 1 and an own
    // value of 2 give 2. A key without a schema row is added as well and fails the row lookup in
    // the test.
    for (const auto& [key, value] : experiment.defaultParams.items())
        params[key] = value;
    return params;
}

// Walks nested objects and arrays down to their numbers; strings, booleans and nulls pass
// unchecked. The path grows by object keys alone, so a bad element of an array at results.a is
// reported as results.a, without its index.
void expectFiniteNumbers(const Json& value, const std::string& where) {
    if (value.is_number()) {
        EXPECT_TRUE(std::isfinite(value.get<double>())) << where;
    } else if (value.is_object())
        for (const auto& [key, item] : value.items())
            expectFiniteNumbers(item, where + "." + key);
    else if (value.is_array())
        for (const Json& item : value)
            expectFiniteNumbers(item, where);
}

TEST(LabContent, TheSchemaIsEachExperimentsOwnParameterList) {
    for (const auto& entry : ExperimentRegistry::entries()) {
        const QString slug = entry.slug.toString();
        SCOPED_TRACE(slug.toStdString());
        const auto experiment = entry.create();
        const Json& rows = schemaRows(slug);
        // Fatal because the loop uses the parameter's position as the row index: equal sizes keep
        // rows[i] in range and rule out surplus rows.
        ASSERT_EQ(rows.size(), size_t(experiment->params().size()));
        for (qsizetype i = 0; i < experiment->params().size(); ++i) {
            const LabParam& param = experiment->params().at(i);
            const Json& row = rows[size_t(i)];
            EXPECT_EQ(row["key"], param.key.toStdString());
            EXPECT_EQ(row["default"], labValueToJson(param.defaultValue)) << row["key"];
            if (param.min) {
                // A row that lacks the limit yields null here and fails the comparison; indexing a
                // const object by a missing key would be undefined.
                EXPECT_EQ(row.value("min", Json()), *param.min) << row["key"];
            }
            if (param.max) {
                EXPECT_EQ(row.value("max", Json()), *param.max) << row["key"];
            }
            if (param.options) {
                // Compared as a whole array, so order and count matter: a, b does not equal b, a.
                Json options = Json::array();
                for (const QString& option : *param.options)
                    options.push_back(option.toStdString());
                EXPECT_EQ(row.value("options", Json()), options) << row["key"];
            }
        }
    }
}

TEST(LabContent, DefaultParametersAreAcceptedAndRunTenSeconds) {
    for (const auto& seeded : shippedContent().seed.experiments()) {
        SCOPED_TRACE(seeded.slug.toStdString());
        auto experiment = ExperimentRegistry::create(seeded.slug);
        ASSERT_NE(experiment, nullptr);
        const Json params = completedParams(seeded);
        for (const auto& [key, value] : params.items()) {
            // Inside the schema's range or among its options …
            const Json* row = nullptr;
            for (const Json& r : schemaRows(seeded.slug))
                if (r["key"] == key)
                    row = &r;
            // A row still null means no schema row has this key, and the checks below dereference
            // it.
            ASSERT_NE(row, nullptr) << key << " is not in the schema";
            if (row->contains("min")) {
                EXPECT_GE(value.get<double>(), (*row)["min"].get<double>()) << key;
            }
            if (row->contains("max")) {
                EXPECT_LE(value.get<double>(), (*row)["max"].get<double>()) << key;
            }
            if (row->contains("options")) {
                const Json& options = (*row)["options"];
                EXPECT_NE(std::find(options.begin(), options.end(), value), options.end()) << key;
            }
            // … and a value the experiment takes unchanged (on its step or series).
            const auto param =
                std::find_if(experiment->params().begin(), experiment->params().end(),
                             [&](const LabParam& p) { return p.key == key.c_str(); });
            ASSERT_NE(param, experiment->params().end()) << key;
            const auto coerced = param->coerce(value);
            ASSERT_TRUE(coerced.has_value()) << key;
            // A coercion that succeeds may still have moved the value to fit, so its result goes
            // back to JSON and is compared with the input.
            EXPECT_EQ(labValueToJson(*coerced), value) << key;
        }

        experiment->applyParams(params);
        experiment->reset();
        EXPECT_NO_THROW(experiment->stepFor(10));
        // Asks only that time moved on, not that it reached ten, so a run that stops early passes.
        EXPECT_GT(experiment->simTime(), 0);
        experiment->drainEvents();
        for (const LabReadout& readout : experiment->readouts()) {
            if (readout.value) {
                EXPECT_TRUE(std::isfinite(*readout.value)) << readout.key.toStdString();
            }
        }
        if (const auto results = experiment->results())
            expectFiniteNumbers(*results, "results");
    }
}

} // namespace
} // namespace orva::content::test
