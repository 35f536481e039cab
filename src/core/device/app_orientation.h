#pragma once
// The window stays portrait, except while full-screen views that allow rotation are open;
// nested views keep rotation allowed until the last one closes.

#include "core/device/device_platform.h"

namespace orva::core {

class AppOrientation {
public:
    // nullptr: the installed device platform, read at each call.
    explicit AppOrientation(DevicePlatform* platform = nullptr)
        : m_platform(platform) {}
    // The one instance of the run.
    static AppOrientation& shared();

    void lockPortrait();
    void allowRotation();
    // Without a matching allowRotation it does nothing.
    void release();
    int openRotatingViews() const { return m_count; }

private:
    DevicePlatform& platform() const { return m_platform ? *m_platform : devicePlatform(); }

    DevicePlatform* m_platform;
    int m_count = 0;
};

} // namespace orva::core
