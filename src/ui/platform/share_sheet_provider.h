#pragma once
// The system share sheet as the screens reach it; tests put a recording one in its place.

#include "platform/share/share_sheet.h"
#include "state/provider.h"

#include <memory>

namespace orva::ui {

inline const state::Provider<std::shared_ptr<platform::ShareSheet>>
    shareSheetProvider([](state::Ref&) { return platform::makeSystemShareSheet(); });

} // namespace orva::ui
