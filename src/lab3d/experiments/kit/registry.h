#pragma once
// The experiments this build can run, by slug: an explicit constant table, so that nothing
// depends on static initialisers that a static library's linker may drop.

#include "lab3d/experiments/kit/lab_experiment.h"

#include <QStringView>

#include <memory>
#include <span>

namespace orva::experiments {

struct ExperimentFactory {
    QStringView slug;
    std::unique_ptr<LabExperiment> (*create)();
};

template <class T> std::unique_ptr<LabExperiment> makeExperiment() {
    return std::make_unique<T>();
}

class ExperimentRegistry {
public:
    ExperimentRegistry() = delete;

    // A fresh instance (values at their defaults, a fresh run) owned by the caller, or null
    // when the slug is not in the table. Slugs compare exactly: no case folding, no trimming.
    static std::unique_ptr<LabExperiment> create(QStringView slug);
    static bool supports(QStringView slug);
    // The table, in its fixed order.
    static std::span<const ExperimentFactory> entries();

    // The entry of a slug in a table, or null.
    static const ExperimentFactory* find(std::span<const ExperimentFactory> table,
                                         QStringView slug);
};

} // namespace orva::experiments
