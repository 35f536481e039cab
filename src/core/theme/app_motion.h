#pragma once
// The pupil's reduce-motion preference as one process-wide flag, so that the motion helpers
// of the UI (which cannot read providers) see it. The reduce-motion notifier is its only
// writer.

namespace orva::core {

class AppMotion {
public:
    static bool userReduced();
    static void setUserReduced(bool reduced);
};

} // namespace orva::core
