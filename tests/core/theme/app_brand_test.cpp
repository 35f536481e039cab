/*
 * Fixes the order and the names of the brands: each value equals its index and each name leads
 * back to its brand. Unknown, differently cased or padded names fall back to blue.
 */
#include "core/theme/app_brand.h"

#include <gtest/gtest.h>

using namespace orva::core;

TEST(AppBrand, NamesReadBackExactly) {
    const char* names[] = {"blue", "green", "violet", "physics", "amber", "teal"};
    for (std::size_t i = 0; i < appBrands.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(appBrands[i]), i);
        EXPECT_EQ(memberName(appBrands[i]), QString::fromLatin1(names[i]));
        EXPECT_EQ(appBrandByName(memberName(appBrands[i])), appBrands[i]);
    }
    for (const char* other : {"", "Teal", " teal", "red"})
        EXPECT_EQ(appBrandByName(QString::fromLatin1(other)), AppBrand::blue) << other;
}
