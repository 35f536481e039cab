/*
 * allowRotation and release share a count and call the platform only when it leaves or returns to
 * zero, so nested views cause one unlock and one lock.
 */
#include "core/device/app_orientation.h"

namespace orva::core {

namespace {
const QList<DeviceOrientation> kPortrait{DeviceOrientation::portraitUp,
                                         DeviceOrientation::portraitDown};
} // namespace

AppOrientation& AppOrientation::shared() {
    static AppOrientation orientation;
    return orientation;
}

void AppOrientation::lockPortrait() {
    platform().setPreferredOrientations(kPortrait);
}

void AppOrientation::allowRotation() {
    if (m_count++ == 0)
        platform().setPreferredOrientations({});
}

void AppOrientation::release() {
    // A count below zero would make the next allowRotation miss its test for zero and leave the
    // window locked.
    if (m_count == 0)
        return;
    if (--m_count == 0)
        platform().setPreferredOrientations(kPortrait);
}

} // namespace orva::core
