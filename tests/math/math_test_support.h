// Shared helpers of the math engine tests: the installed font and quick layouts.
#pragma once

#include "ui/math/math_font.h"
#include "ui/math/math_layout_cache.h"

#include <gtest/gtest.h>

namespace orva::math::test {

// The installed math font (scripts/setup.sh installs one); tests fail, not skip, without it.
inline std::shared_ptr<const MathFont> installedFont() {
    auto font = MathFont::systemDefault();
    EXPECT_NE(font, nullptr) << "no OpenType math font is installed (run scripts/setup.sh)";
    return font;
}

inline MathBox laidOut(const MathFont& font, const QString& tex, MathStyle style = MathStyle::text,
                       qreal size = 20) {
    MathLayoutOptions options;
    options.style = style;
    options.fontSize = size;
    MathResult result = layoutMath(tex, options, font);
    if (const auto* error = std::get_if<MathError>(&result)) {
        ADD_FAILURE() << qPrintable(tex) << ": " << qPrintable(error->message);
        return {};
    }
    return std::get<MathBox>(result);
}

} // namespace orva::math::test
