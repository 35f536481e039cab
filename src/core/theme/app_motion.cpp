/*
 * Holds one process-wide flag, false until set, behind a getter and setter.
 */
#include "core/theme/app_motion.h"

namespace orva::core {

namespace {
bool g_userReduced = false;
}

bool AppMotion::userReduced() {
    return g_userReduced;
}

void AppMotion::setUserReduced(bool reduced) {
    g_userReduced = reduced;
}

} // namespace orva::core
