/*
 * Drives CommonUtils through its public calls and checks what comes out at the far side: the text
 * a registered Java provider receives, the bytes in a caller's buffer, the effect the harness's
 * audio records, and the values the network layer reads through DeviceHooks. The fixture supplies
 * singletons, a simulated engine and a temporary player store, while the cipher test needs none of
 * them. The last test changes process-wide state, so it saves what it replaces and puts the state
 * back at its end.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/BuildConfig.h"
#include "device/AudioEngine.h"
#include "device/LocalLanguage.h"
#include "device/LumoUtilsMethods.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaBridge.h"
#include "engine/testing/Harness.h"
#include "net/DeviceHooks.h"
#include "net/NetworkMaskHooks.h"
#include "net/Server.h"
#include "protocol/Base64.h"
#include "tests/support/GameSingletons.h"
#include "tests/support/SharingProvider.h"
#include "tests/support/TemporaryPlayerStore.h"
#include "ui/CommonUtils.h"
#include "ui/DeviceServices.h"
#include "ui/DeviceSettings.h"

namespace {

class CommonUtilsTest : public ::testing::Test {
protected:
    // Members are built from top to bottom and destroyed in reverse, so the harness and the store
    // live within the lifetime of singletons_.
    GameSingletons singletons_;
    engine::testing::Harness harness_;
    TemporaryPlayerStore store_;
};

TEST_F(CommonUtilsTest, ShareHandsTheMessageASpaceAndTheShareLinkToTheCompanionClass) {
    auto provider = std::make_shared<SharingProvider>();
    // Registered under the companion's class name before the first share, since the provider's
    // list is the evidence the test reads.
    engine::JavaBridge::registerProvider(std::string(LumoUtilsMethods::kClassName), provider);
    const std::string link(config::kShareLink);

    CommonUtils::share({}, "Spin with me!", "extra", nullptr, false);
    // An empty message still gets its separating space, and neither the third argument nor the
    // last flag shows up in the shared text.
    CommonUtils::share({}, "", "", nullptr, true);
    EXPECT_EQ(provider->shared, (std::vector<std::string>{"Spin with me! " + link, " " + link}));
}

TEST(CommonUtilsCipherTest, TheBufferFormsAreTheTextCipherInPlaceOverWholeBlocks) {
    const std::string text = "0123456789abcdef0123456789ABCDEF";
    std::string buffer = text;
    // The cipher rewrites the string's own storage, so buffer holds ciphertext after encrypt and
    // plain text again after decrypt.
    auto* bytes = reinterpret_cast<unsigned char*>(buffer.data());
    ASSERT_TRUE(CommonUtils::encrypt(bytes, static_cast<int>(buffer.size())));
    // For 32 bytes, two whole blocks of 16, the text form is the Base64 of exactly these bytes,
    // with no further block added.
    EXPECT_EQ(protocol::Base64::encode(buffer), CommonUtils::encrypt(text));
    ASSERT_TRUE(CommonUtils::decrypt(bytes, static_cast<int>(buffer.size())));
    EXPECT_EQ(buffer, text);

    // 15 and 17 lie on either side of one block and 0 holds none. -16 divides evenly by 16, so a
    // remainder check alone would let it through.
    for (const int length : {0, 15, 17, -16}) {
        EXPECT_FALSE(CommonUtils::encrypt(bytes, length)) << length;
        EXPECT_FALSE(CommonUtils::decrypt(bytes, length)) << length;
    }
    // The refused calls must leave the buffer as it was.
    EXPECT_EQ(buffer, text);
}

TEST_F(CommonUtilsTest, TheClickIsTheClickEffectAtFullGain) {
    CommonUtils::playClickSound();
    const auto plays = harness_.audio().callsOf(engine::AudioCall::Operation::PlayEffect);
    // Fatal on purpose: plays[0] below must not be read from an empty list.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].file, "click.mp3");
    EXPECT_FLOAT_EQ(plays[0].gain, 1.0f);
}

TEST_F(CommonUtilsTest, NoShareOfferWhereSharingToAppsIsImpossible) {
    // The first call records the installation time. With the clock moved past the limit, the
    // second call reports true, so the refusal below cannot come from a young installation.
    CommonUtils::appInstalledRegist();
    harness_.advanceUnixTime(DeviceSettings::kEstablishedAfterSeconds + 1.0);
    ASSERT_TRUE(CommonUtils::appInstalledRegist());
    ASSERT_FALSE(Server::isShare(CommonUtils::getAppVersion()));
    EXPECT_FALSE(CommonUtils::needShare());
}

TEST_F(CommonUtilsTest, SystemFontsAreNamedByWeight) {
    const struct {
        SystemFontWeight weight;
        const char* family;
    } cases[] = {
        {SystemFontWeight::Ultralight, "PingFangSC-Ultralight"},
        {SystemFontWeight::Thin, "PingFangSC-Thin"},
        {SystemFontWeight::Light, "PingFangSC-Light"},
        {SystemFontWeight::Regular, "PingFangSC-Regular"},
        {SystemFontWeight::Medium, "PingFangSC-Medium"},
        {SystemFontWeight::Semibold, "PingFangSC-Semibold"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(CommonUtils::getSystemFont(false, testCase.weight), testCase.family);
        EXPECT_EQ(CommonUtils::getSystemFont(true, testCase.weight), testCase.family);
    }
}

TEST_F(CommonUtilsTest, DeviceServicesGiveTheRecordTheInstallationIdAndTheStringTable) {
    // Kept for the last line of the test, because the search paths belong to a shared instance.
    const std::vector<std::string> searchPaths = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->setSearchPaths(
        {SLOTS_SOURCE_DIR "/tests/src/device/fixtures"});
    engine::Device::setLanguageCodeOverride("zh");
    // An instance made earlier could still hold another language's table, so it goes after the
    // override and the paths are set and before the first lookup.
    LocalLanguage::destroyInstance();

    DeviceServices::install();
    const std::string deviceUID = DeviceHooks::deviceUID();
    EXPECT_EQ(deviceUID.size(), 32u);
    EXPECT_EQ(deviceUID, CommonUtils::getDeviceUID());
    EXPECT_EQ(DeviceHooks::localizedText("GuestName"), "游客");
    EXPECT_TRUE(DeviceHooks::isChinese());
    EXPECT_EQ(Server::getPassportAccount(), deviceUID) << "a guest is bound to the device";

    // Puts the shared state back for later tests in this process. The checks above are EXPECTs, so
    // this runs even when one of them fails.
    NetworkMaskHooks::install(nullptr, nullptr);
    LocalLanguage::destroyInstance();
    engine::Device::setLanguageCodeOverride("");
    engine::FileUtils::getInstance()->setSearchPaths(searchPaths);
}

}  // namespace
