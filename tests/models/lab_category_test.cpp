/*
 * Checks that category names survive a round trip through the parser and that the glyph names for
 * mechanics and nuclear stay fixed.
 */
#include "models/lab_category.h"

#include <gtest/gtest.h>

using namespace orva::models;

namespace {

TEST(LabCategory, NamesReadBackAndOnlyExactNamesParse) {
    for (const LabCategory c :
         {LabCategory::electricity, LabCategory::mechanics, LabCategory::optics, LabCategory::heat,
          LabCategory::chemistry, LabCategory::nuclear})
        EXPECT_EQ(tryParseLabCategory(labCategoryName(c)), c);
    EXPECT_EQ(labCategoryName(LabCategory::heat), "heat");
    EXPECT_EQ(labCategoryGlyph(LabCategory::mechanics), "pendulum");
    EXPECT_EQ(labCategoryGlyph(LabCategory::nuclear), "atom");
    // Input is neither case-folded nor trimmed, so a near miss gives nullopt instead of a best
    // guess.
    EXPECT_EQ(tryParseLabCategory(u"Optics"), std::nullopt);
    EXPECT_EQ(tryParseLabCategory(u" optics"), std::nullopt);
    EXPECT_EQ(tryParseLabCategory(u""), std::nullopt);
}

} // namespace
