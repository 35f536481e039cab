#pragma once
// A light and a dark theme over the source tree's fonts, for the math text views.

#include "../app_fonts_fixture.h"
#include "../brand_guard.h"

#include "models/font_settings.h"
#include "ui/theme/app_theme.h"

namespace orva::ui {

class MathTextFixture : public BrandGuard {
protected:
    void SetUp() override {
        BrandGuard::SetUp();
        test::ensureAppFonts();
        light = AppTheme::build(Brightness::light, models::FontSettings{});
        dark = AppTheme::build(Brightness::dark, models::FontSettings{});
    }

    AppTheme light, dark;
};

} // namespace orva::ui
