#pragma once
// What every screen is built with: the provider graph it watches, the frame clock that "after
// this frame" work waits on, the feature screens behind the routes, the views features lend
// each other, and a lifetime for work that outlives its page. The root application owns it
// and it outlives every screen.

#include "core/async/lifetime.h"
#include "ui/navigation/feature_bridge.h"
#include "ui/navigation/route_screens.h"

namespace orva::state {
class ProviderContainer;
}
namespace orva::core {
class PostFrameScheduler;
}

namespace orva::ui {

struct ScreenContext {
    state::ProviderContainer& container;
    core::PostFrameScheduler& frames;
    RouteScreens routes{};
    FeatureBridge bridge{};
    // Ends first, with the app: an answer that comes after its page went.
    core::Lifetime appLifetime{};
};

} // namespace orva::ui
