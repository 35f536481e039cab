#pragma once
// The start-up step that tidies offline data once per run.

#include "state/future_provider.h"

namespace orva::providers {

// Watched by the root application from its first build. Removes generated lesson pages and
// the PDF viewer's files; without a stored session it also empties the response cache and
// deletes every saved document, else it waits until the saved files are loaded. A failing
// step ends it with that error (nothing shows it) and the later steps do not run.
extern const state::FutureProvider<void> offlineStartupProvider;

} // namespace orva::providers
