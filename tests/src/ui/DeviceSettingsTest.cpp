/*
 * Checks the sound and music switches and the record of the first start, which DeviceSettings
 * keeps as strings under "Player". Values are read back both through DeviceSettings and directly
 * through InfoUtils, so the stored form is fixed as well as the answer. The harness supplies the
 * clock, and store_.restart() separates a write from a later read as a new start of the app would.
 */
#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "net/InfoUtils.h"
#include "tests/support/TemporaryPlayerStore.h"
#include "ui/DeviceSettings.h"

namespace {

class DeviceSettingsTest : public ::testing::Test {
protected:
    engine::testing::Harness harness_;
    TemporaryPlayerStore store_;
};

TEST_F(DeviceSettingsTest, SwitchesAreOnUntilSwitchedOffAndSurviveARestart) {
    // Nothing has been stored yet, so these reads show the default, which is on.
    EXPECT_TRUE(DeviceSettings::getSoundAvailable());
    EXPECT_TRUE(DeviceSettings::getMusicAvailable());

    ASSERT_TRUE(DeviceSettings::setSoundAvailable(false));
    EXPECT_FALSE(DeviceSettings::getSoundAvailable());
    EXPECT_TRUE(DeviceSettings::getMusicAvailable()) << "the switches are separate";
    ASSERT_TRUE(DeviceSettings::setMusicAvailable(false));
    // Both switches are off by now, the opposite of the default, so a value lost in the restart
    // would show up as true.
    store_.restart();
    EXPECT_FALSE(DeviceSettings::getSoundAvailable());
    EXPECT_FALSE(DeviceSettings::getMusicAvailable());

    ASSERT_TRUE(DeviceSettings::setSoundAvailable(true));
    EXPECT_TRUE(DeviceSettings::getSoundAvailable());
    // Switching back on writes "1" and does not remove the key; off is "0".
    EXPECT_EQ(InfoUtils::getInstance()->stringForKey("Player", DeviceSettings::kSoundKey), "1");
    EXPECT_EQ(InfoUtils::getInstance()->stringForKey("Player", DeviceSettings::kMusicKey), "0");
}

TEST_F(DeviceSettingsTest, TheInstallationCountsAsEstablishedOnlyAfterEightHours) {
    // Read before the first call, because that call stores the current time as the start of the
    // installation.
    const std::int64_t firstStart = harness_.unixTime();
    EXPECT_FALSE(DeviceSettings::appInstalledRegist());
    EXPECT_EQ(InfoUtils::getInstance()->stringForKey("Player", DeviceSettings::kInstallTimeKey),
              std::to_string(firstStart));

    // The limit itself is still too early: 28,800 seconds after the start give false, 28,801 give
    // true.
    harness_.setUnixTime(firstStart + DeviceSettings::kEstablishedAfterSeconds);
    store_.restart();
    EXPECT_FALSE(DeviceSettings::appInstalledRegist()) << "exactly eight hours is not more";
    harness_.setUnixTime(firstStart + DeviceSettings::kEstablishedAfterSeconds + 1);
    EXPECT_TRUE(DeviceSettings::appInstalledRegist());
    // Later calls must not move the recorded time, or the eight hours would start over with every
    // launch.
    EXPECT_EQ(InfoUtils::getInstance()->stringForKey("Player", DeviceSettings::kInstallTimeKey),
              std::to_string(firstStart))
        << "the first start stays recorded";
}

TEST_F(DeviceSettingsTest, AnUnreadableInstallationTimeIsRecordedAfresh) {
    // Text that is no number cannot be compared with the clock, so the call treats the
    // installation as new: it answers false and overwrites the text with the current time.
    ASSERT_TRUE(InfoUtils::getInstance()->setStringForKey("Player", DeviceSettings::kInstallTimeKey,
                                                          "yesterday"));
    EXPECT_FALSE(DeviceSettings::appInstalledRegist());
    EXPECT_EQ(InfoUtils::getInstance()->stringForKey("Player", DeviceSettings::kInstallTimeKey),
              std::to_string(harness_.unixTime()));
}

}  // namespace
