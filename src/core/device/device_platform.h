#pragma once
// The final calls into the device for vibration, the click sound and the preferred screen
// orientations. This desktop has none of them: the default implementation does nothing, and
// a platform layer (or a test) installs its own.

#include <QList>

namespace orva::core {

enum class DeviceOrientation { portraitUp, portraitDown, landscapeLeft, landscapeRight };
enum class HapticImpact { medium, heavy, light };

class DevicePlatform {
public:
    virtual ~DevicePlatform() = default;
    virtual void selectionClick() {}
    virtual void impact(HapticImpact) {}
    virtual void clickSound() {}
    // An empty list: no preference, any orientation.
    virtual void setPreferredOrientations(const QList<DeviceOrientation>&) {}
};

// The installed platform; this desktop's (doing nothing) until one is installed.
DevicePlatform& devicePlatform();
// Not owned; nullptr restores the default.
void setDevicePlatform(DevicePlatform* platform);

} // namespace orva::core
