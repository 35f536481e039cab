#pragma once
// The brand whose colours every palette getter of the UI uses, one value for the process.
// The brand provider is its only writer; the UI layer reads it and installs the refresh.

#include "core/theme/app_brand.h"

#include <functional>

namespace orva::core {

class AppPalette {
public:
    static AppBrand currentBrand();
    static void setCurrentBrand(AppBrand brand);

    // Rebuilds and repaints the whole screen in the current brand's colours. Does nothing
    // until the UI layer has installed its hook (there is no screen before that).
    static void refresh();
    // An empty hook uninstalls.
    static void setRefreshHook(std::function<void()> hook);
};

} // namespace orva::core
