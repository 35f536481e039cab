/*
 * Checks that the experiment registry maps each slug to a factory and that each call builds a
 * separate object. The first two tests use the real entries, and the last one runs the same lookup
 * on a small local table.
 */
#include "lab3d/experiments/kit/registry.h"

#include "counting_experiment.h"

#include <gtest/gtest.h>

using namespace orva::experiments;
using orva::experiments::test::CountingExperiment;

namespace {

TEST(ExperimentRegistry, EveryEntryCreatesIndependentInstancesOfItsSlug) {
    QSet<QString> seen;
    for (const ExperimentFactory& entry : ExperimentRegistry::entries()) {
        const QString slug = entry.slug.toString();
        // A repeated slug would leave one of the two entries out of reach for a lookup by slug.
        EXPECT_FALSE(seen.contains(slug)) << qPrintable(slug);
        seen.insert(slug);
        EXPECT_TRUE(ExperimentRegistry::supports(entry.slug));
        const auto first = ExperimentRegistry::create(entry.slug);
        const auto second = ExperimentRegistry::create(entry.slug);
        // Both pointers are checked before they are dereferenced below.
        ASSERT_TRUE(first && second) << qPrintable(slug);
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(first->slug(), slug);
        // Each parameter needs a value from the moment of creation, before any input is applied.
        EXPECT_EQ(first->values().size(), first->params().size());
    }
}

TEST(ExperimentRegistry, SlugsCompareExactly) {
    // Case and surrounding spaces count, and "counting" belongs to the test experiment alone, so
    // it has to stay out of the real entries.
    for (const QString& slug : {QStringLiteral("Simple-Pendulum"), QString(),
                                QStringLiteral(" simple-pendulum"), QStringLiteral("counting")}) {
        EXPECT_FALSE(ExperimentRegistry::supports(slug)) << qPrintable(slug);
        EXPECT_EQ(ExperimentRegistry::create(slug), nullptr);
    }
}

TEST(ExperimentRegistry, LookupInATableCreatesFreshInstances) {
    const ExperimentFactory table[] = {{u"counting", &makeExperiment<CountingExperiment>}};
    const ExperimentFactory* entry = ExperimentRegistry::find(table, u"counting");
    ASSERT_NE(entry, nullptr);
    const auto a = entry->create();
    const auto b = entry->create();
    // Only one instance is stepped, so a time other than 0 in the other would reveal shared state.
    a->stepFor(0.5);
    EXPECT_EQ(b->simTime(), 0);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(ExperimentRegistry::find(table, u"Counting"), nullptr);
    EXPECT_EQ(ExperimentRegistry::find(table, u""), nullptr);
}

} // namespace
