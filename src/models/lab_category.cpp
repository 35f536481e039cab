/*
 * Maps each lab category to its wire name and icon name through one table. Lookups by category
 * always give a result, while parsing text can give none, which callers use to refuse or blank an
 * unknown category.
 */
#include "models/lab_category.h"

#include <array>

namespace orva::models {

namespace {

struct CategoryEntry {
    LabCategory category;
    const char* name;
    const char* glyph;
};

// One table, read both ways.
constexpr std::array<CategoryEntry, 6> categories{{
    {LabCategory::electricity, "electricity", "bolt"},
    {LabCategory::mechanics, "mechanics", "pendulum"},
    {LabCategory::optics, "optics", "prism"},
    {LabCategory::heat, "heat", "thermometer"},
    {LabCategory::chemistry, "chemistry", "flask"},
    {LabCategory::nuclear, "nuclear", "atom"},
}};

// Searches by value, so row order is free. A value without a row gets the first entry,
// electricity. The reference points into the static table and stays valid.
const CategoryEntry& entryOf(LabCategory category) {
    for (const CategoryEntry& entry : categories) {
        if (entry.category == category)
            return entry;
    }
    return categories.front();
}

} // namespace

QString labCategoryName(LabCategory category) {
    return QString::fromLatin1(entryOf(category).name);
}

// "optics" is found, "Optics" and " optics" are not.
std::optional<LabCategory> tryParseLabCategory(QStringView text) {
    for (const CategoryEntry& entry : categories) {
        if (text == QLatin1String(entry.name))
            return entry.category;
    }
    return std::nullopt;
}

QString labCategoryGlyph(LabCategory category) {
    return QString::fromLatin1(entryOf(category).glyph);
}

} // namespace orva::models
