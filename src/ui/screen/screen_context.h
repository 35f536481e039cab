#pragma once
// What every screen is built with: the provider graph it watches and the frame clock that
// "after this frame" work waits on. The root application owns both and outlives every screen.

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
};

} // namespace orva::ui
