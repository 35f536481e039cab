/*
 * Finds out what an experiment is by creating one from the registry, reading its category and
 * stage and letting it go. Both lookups share one cache by slug. A fixed table then gives a
 * category its named hue and role.
 */
#include "features/lab/widgets/lab_category_ui.h"

#include "lab3d/experiments/kit/registry.h"

#include <QHash>

namespace orva::features::lab {

namespace {

struct LabCategoryFacts {
    models::LabCategory category;
    bool darkStage;
};

// Facts of the registry's fixed table: the same for the whole run.
const std::optional<LabCategoryFacts>& labFactsOf(const QString& slug) {
    // Lives for the whole run and has no lock, so lookups belong on one thread. The reference
    // returned points into it and holds only until the next insertion; both callers copy from it
    // at once.
    static QHash<QString, std::optional<LabCategoryFacts>> cache;
    auto it = cache.find(slug);
    if (it == cache.end()) {
        // Stays empty for an unknown slug and is cached as well, so that slug is not tried again.
        std::optional<LabCategoryFacts> facts;
        if (const auto experiment = experiments::ExperimentRegistry::create(slug))
            facts = LabCategoryFacts{experiment->category(),
                                     experiment->stage() != lab3d::StageStyle::studio};
        it = cache.insert(slug, facts);
    }
    return *it;
}

ui::AppHue labNamedHue(const char* name, ui::HueRole role) {
    ui::AppHue hue = *ui::AppHues::byName(QString::fromLatin1(name));
    hue.role = role;
    return hue;
}

} // namespace

std::optional<models::LabCategory> labCategoryOf(const QString& slug) {
    const auto& facts = labFactsOf(slug);
    return facts ? std::optional(facts->category) : std::nullopt;
}

bool labDarkStageOf(const QString& slug) {
    const auto& facts = labFactsOf(slug);
    return facts && facts->darkStage;
}

ui::AppHue labCategoryHue(models::LabCategory category) {
    using models::LabCategory;
    switch (category) {
    case LabCategory::chemistry:
        return labNamedHue("sky", ui::HueRole::accent);
    case LabCategory::mechanics:
        return labNamedHue("green", ui::HueRole::accent);
    case LabCategory::electricity:
        return labNamedHue("red", ui::HueRole::brand);
    case LabCategory::optics:
        return labNamedHue("indigo", ui::HueRole::brand);
    case LabCategory::nuclear:
        return labNamedHue("violet", ui::HueRole::brand);
    case LabCategory::heat:
        return labNamedHue("orange", ui::HueRole::brand);
    }
    // Reached only by a value outside the cases above; without a default the compiler can warn of
    // a category left out.
    return labNamedHue("blue", ui::HueRole::brand);
}

} // namespace orva::features::lab
