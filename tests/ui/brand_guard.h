#pragma once
// Restores the process-wide brand and motion flags that a test changes.

#include "core/theme/app_motion.h"
#include "core/theme/app_palette.h"
#include "ui/theme/app_motion.h"

#include <gtest/gtest.h>

namespace orva::ui {

class BrandGuard : public ::testing::Test {
protected:
    void SetUp() override { core::AppPalette::setCurrentBrand(core::AppBrand::blue); }
    void TearDown() override {
        core::AppPalette::setCurrentBrand(core::AppBrand::blue);
        core::AppMotion::setUserReduced(false);
        AppMotion::setPlatformReduced(false);
    }
};

} // namespace orva::ui
