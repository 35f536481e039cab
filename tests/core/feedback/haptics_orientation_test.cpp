/*
 * Checks which device effects are requested for feedback and screen rotation, without real
 * hardware. A recording platform is installed as the global device platform, or handed to
 * AppOrientation, and notes each request as a word. The tests then compare those words, including
 * their order and the cases where nothing may be requested.
 */
#include "core/device/app_orientation.h"
#include "core/device/device_platform.h"
#include "core/feedback/haptics.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace orva::core;

namespace {

class RecordingPlatform : public DevicePlatform {
public:
    void selectionClick() override { calls << QStringLiteral("selection"); }
    // Anything other than a medium impact is noted as heavy.
    void impact(HapticImpact i) override {
        calls << (i == HapticImpact::medium ? QStringLiteral("medium") : QStringLiteral("heavy"));
    }
    void clickSound() override { calls << QStringLiteral("click"); }
    void setPreferredOrientations(const QList<DeviceOrientation>& o) override {
        // An empty list means no restriction. Any other list is noted as portrait without looking
        // at it, so a test that cares about the contents reads last.
        calls << (o.isEmpty() ? QStringLiteral("any") : QStringLiteral("portrait"));
        last = o;
    }
    // Returns the words and empties the log, so each check sees just the calls made since the
    // previous one.
    QStringList take() { return std::exchange(calls, {}); }

    QStringList calls;
    QList<DeviceOrientation> last;
};

// A settings record of the shape the quiz settings have.
struct Settings {
    // The order matters for the short initialisers below: Settings{false, true} is no vibration
    // but sound.
    bool vibration = true;
    bool sound = true;
};

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override { setDevicePlatform(&platform); }
    // The global pointer must be reset before the fixture and its platform are destroyed, or it
    // would dangle.
    void TearDown() override { setDevicePlatform(nullptr); }
    RecordingPlatform platform;
};

} // namespace

TEST_F(HapticsTest, VibrationAndSoundRules) {
    Haptics::selection();
    EXPECT_EQ(platform.take(), QStringList{QStringLiteral("selection")});
    Haptics::selection(Settings{false, true});
    EXPECT_EQ(platform.take(), QStringList());
    // An empty optional counts as having no settings, which means vibration is on.
    Haptics::selection(std::optional<Settings>());
    EXPECT_EQ(platform.take(), QStringList{QStringLiteral("selection")});

    // Without settings: vibrate, no sound.
    Haptics::success();
    EXPECT_EQ(platform.take(), QStringList{QStringLiteral("medium")});
    Haptics::success(Settings{true, true});
    EXPECT_EQ(platform.take(), (QStringList{QStringLiteral("medium"), QStringLiteral("click")}));
    // The two switches are independent: turning vibration off leaves the click.
    Haptics::success(Settings{false, true});
    EXPECT_EQ(platform.take(), QStringList{QStringLiteral("click")});
    Haptics::success(std::optional(Settings{true, false}));
    EXPECT_EQ(platform.take(), QStringList{QStringLiteral("medium")});

    // An error makes no sound even when sound is on.
    Haptics::error(Settings{true, true});
    EXPECT_EQ(platform.take(), QStringList{QStringLiteral("heavy")});
    Haptics::error(Settings{false, true});
    EXPECT_EQ(platform.take(), QStringList());

    Haptics::medium();
    EXPECT_EQ(platform.take(), QStringList{QStringLiteral("medium")});
}

TEST(AppOrientation, NestedViewsKeepRotationUntilTheLastCloses) {
    RecordingPlatform platform;
    AppOrientation orientation(&platform);
    orientation.lockPortrait();
    EXPECT_EQ(platform.last,
              (QList{DeviceOrientation::portraitUp, DeviceOrientation::portraitDown}));
    platform.take();

    orientation.allowRotation(); // outer full-screen view
    orientation.allowRotation(); // inner one
    // Two calls give one request, because just the step from zero to one open view unlocks
    // rotation.
    EXPECT_EQ(platform.take(), QStringList{QStringLiteral("any")});
    orientation.release();
    EXPECT_EQ(platform.take(), QStringList());
    EXPECT_EQ(orientation.openRotatingViews(), 1);
    // The count goes from one to zero here, and that step restores portrait.
    orientation.release();
    EXPECT_EQ(platform.take(), QStringList{QStringLiteral("portrait")});
    // A release without an allow does nothing.
    orientation.release();
    EXPECT_EQ(platform.take(), QStringList());
    EXPECT_EQ(orientation.openRotatingViews(), 0);
    // Had the extra release taken the count to -1, this call would reach zero instead of one and
    // rotation would stay locked.
    orientation.allowRotation();
    EXPECT_EQ(platform.take(), QStringList{QStringLiteral("any")});
}

TEST(DevicePlatform, DesktopDefaultDoesNothingAndCanBeRestored) {
    RecordingPlatform platform;
    setDevicePlatform(&platform);
    EXPECT_EQ(&devicePlatform(), &platform);
    setDevicePlatform(nullptr);
    EXPECT_NE(&devicePlatform(), &platform);
    Haptics::medium(); // reaches the desktop default: no crash, no effect
    AppOrientation::shared().lockPortrait();
    // The removed platform must receive none of the calls made after the reset.
    EXPECT_TRUE(platform.calls.isEmpty());
}
