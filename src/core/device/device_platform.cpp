/*
 * Holds one pointer to the installed platform and falls back to a static that does nothing; the
 * choice is made anew at each devicePlatform() call.
 */
#include "core/device/device_platform.h"

namespace orva::core {

namespace {

DevicePlatform& desktop() {
    static DevicePlatform platform;
    return platform;
}

DevicePlatform*& installed() {
    static DevicePlatform* platform = nullptr;
    return platform;
}

} // namespace

DevicePlatform& devicePlatform() {
    return installed() ? *installed() : desktop();
}

void setDevicePlatform(DevicePlatform* platform) {
    installed() = platform;
}

} // namespace orva::core
