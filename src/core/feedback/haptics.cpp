/*
 * Turns feedback events into calls on the device platform, which is looked up each time. A null
 * settings pointer means that no settings were given.
 */
#include "core/feedback/haptics.h"

#include "core/device/device_platform.h"

namespace orva::core {

void Haptics::selectionWith(const FeedbackSwitches* settings) {
    if (!settings || settings->vibration)
        devicePlatform().selectionClick();
}

void Haptics::successWith(const FeedbackSwitches* settings) {
    if (!settings || settings->vibration)
        devicePlatform().impact(HapticImpact::medium);
    // The switches are independent: with vibration off and sound on, the click still plays.
    if (settings && settings->sound)
        devicePlatform().clickSound();
}

void Haptics::errorWith(const FeedbackSwitches& settings) {
    if (settings.vibration)
        devicePlatform().impact(HapticImpact::heavy);
}

void Haptics::medium() {
    devicePlatform().impact(HapticImpact::medium);
}

void Haptics::light() {
    devicePlatform().impact(HapticImpact::light);
}

} // namespace orva::core
