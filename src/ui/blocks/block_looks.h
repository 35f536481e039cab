#pragma once
// Looks shared by the block views: body text per context, the boxed-block frame, note hues
// and icons, and the hue cycles of factors and mind-map depths.

#include "ui/blocks/block_plan.h"
#include "ui/text/text_style.h"
#include "ui/theme/app_hues.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/decoration.h"

#include <optional>

namespace orva::models {
enum class NoteVariant;
}

namespace orva::ui {

struct AppTheme;

TextStyle blockBodyStyle(const AppTheme& theme, BlockStyle style);
// Radius 16, surface fill and hairline border unless given.
BoxDecoration blockBoxDecoration(const AppTheme& theme, std::optional<QColor> color = std::nullopt,
                                 std::optional<QColor> border = std::nullopt);

struct NoteLook {
    static QColor groundOf(const AppTheme& theme, const AppHue& hue);
    static MaterialIcon visualOf(models::NoteVariant variant);
    static QString hueNameOf(models::NoteVariant variant);
};

// blue, sky, indigo, … teal, repeating.
QString factorHueName(int index);
// blue, violet, green, orange, pink, repeating.
QString mindMapHueName(int depth);
AppHue namedHue(const QString& name);

} // namespace orva::ui
