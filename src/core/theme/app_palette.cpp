#include "core/theme/app_palette.h"

namespace orva::core {

namespace {

AppBrand g_brand = AppBrand::blue;

std::function<void()>& refreshHook() {
    static std::function<void()> hook;
    return hook;
}

} // namespace

AppBrand AppPalette::currentBrand() {
    return g_brand;
}

void AppPalette::setCurrentBrand(AppBrand brand) {
    g_brand = brand;
}

void AppPalette::refresh() {
    // A copy: the hook may replace itself while it runs.
    if (auto hook = refreshHook())
        hook();
}

void AppPalette::setRefreshHook(std::function<void()> hook) {
    refreshHook() = std::move(hook);
}

} // namespace orva::core
