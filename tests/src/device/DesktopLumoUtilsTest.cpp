/*
 * Exercises the device operations of DeviceUtils twice: answered by the desktop provider, and
 * falling back when no provider is registered. The fixture makes a view current, then installs the
 * provider, and the tests call DeviceUtils and look for the effect in the view's clipboard, in
 * openedUrls_ or in the returned value. Both the provider registration and the current view are
 * shared by the whole process, so a test has to put them back for the next one.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/BuildConfig.h"
#include "device/DesktopLumoUtils.h"
#include "device/DeviceUtils.h"
#include "device/LumoUtilsMethods.h"
#include "engine/app/HeadlessView.h"
#include "engine/app/View.h"
#include "engine/network/UrlEncoding.h"
#include "engine/platform/Device.h"
#include "engine/platform/JavaBridge.h"
#include "engine/testing/Harness.h"
#include "tests/support/TemporaryPlayerStore.h"

namespace {

// The desktop provider on a headless view (whose clipboard is its own) with a URL opener that
// records what it was asked to open.
class DesktopLumoUtilsTest : public ::testing::Test {
protected:
    DesktopLumoUtilsTest() {
        view_ = engine::HeadlessView::create({1366.0f, 768.0f});
        engine::View::setCurrent(view_);
        DesktopLumoUtils::install([this](const std::string& url) {
            openedUrls_.push_back(url);
            return true;
        });
    }
    // The body runs before the members are destroyed, so the provider, whose opener captures
    // `this`, is unregistered while openedUrls_ still exists.
    ~DesktopLumoUtilsTest() override {
        engine::JavaBridge::unregisterProvider(LumoUtilsMethods::kClassName);
        engine::View::setCurrent(nullptr);
    }

    // Members are built in this order and destroyed in reverse, so the harness is up before the
    // store and outlives it.
    engine::testing::Harness harness_;
    TemporaryPlayerStore store_;
    engine::HeadlessView* view_ = nullptr;
    std::vector<std::string> openedUrls_;
};

// Wants exactly 32 lower-case hex digits: "A" passes isxdigit but is turned down by isupper. The
// casts are needed because the cctype functions are undefined for a negative char.
bool isHexIdentifier(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char letter) {
               return std::isxdigit(static_cast<unsigned char>(letter)) &&
                      !std::isupper(static_cast<unsigned char>(letter));
           });
}

TEST_F(DesktopLumoUtilsTest, TheDeviceIdentifierStaysTheSameAcrossRestartsOfOneInstallation) {
    const std::string identifier = DeviceUtils::getDeviceUID();
    EXPECT_TRUE(isHexIdentifier(identifier)) << identifier;
    EXPECT_EQ(DeviceUtils::getDeviceUID(), identifier);
    store_.restart();
    EXPECT_EQ(DeviceUtils::getDeviceUID(), identifier) << "kept in the settings file";

    // The same restart kept the identifier above, so removing the file first is what has to bring
    // about a new one.
    std::filesystem::remove(store_.settingsFilePath());
    store_.restart();
    const std::string reinstalled = DeviceUtils::getDeviceUID();
    EXPECT_TRUE(isHexIdentifier(reinstalled));
    EXPECT_NE(reinstalled, identifier) << "a new installation gets an identifier of its own";
}

TEST_F(DesktopLumoUtilsTest, AnswersTheVersionOfTheBuildAndTheDeviceDate) {
    EXPECT_EQ(DeviceUtils::getAppVersion(), config::kAppVersion);
    EXPECT_FALSE(DeviceUtils::getAppVersion().empty());
    constexpr std::int64_t kMoment = 1'709'640'000;
    EXPECT_EQ(DeviceUtils::toSystemDate(kMoment), engine::Device::formatLocalDate(kMoment));
}

TEST_F(DesktopLumoUtilsTest, CopiesToTheClipboardOfTheView) {
    DeviceUtils::copyToPasteboard("Invite code 12345");
    EXPECT_EQ(view_->getClipboardText(), "Invite code 12345");
}

TEST_F(DesktopLumoUtilsTest, SharingOpensTheShareLinkWithTheMessageAndNeverReportsBack) {
    bool done = false;
    DeviceUtils::share(
        {10.0f, 20.0f}, "Play with me", "ignored", [&done] { done = true; }, true);
    ASSERT_EQ(openedUrls_.size(), 1u);
    const std::string& url = openedUrls_[0];
    const std::string link(config::kShareLink);
    // Follows the configured link: one that already has a query is continued with '&', any other
    // starts its query with '?'.
    const char separator = link.find('?') == std::string::npos ? '?' : '&';
    // The link is percent-encoded inside the text, so a '?' or '&' of its own cannot end the
    // parameter early. The "%20" before it is the space between message and link.
    EXPECT_EQ(url, link + separator + "text=Play%20with%20me%20" +
                       engine::UrlEncoding::percentEncoded(link));
    EXPECT_FALSE(done) << "the desktop cannot tell whether the player shared";
}

TEST_F(DesktopLumoUtilsTest, RatingOpensTheStorePage) {
    EXPECT_TRUE(DeviceUtils::rateUs());
    EXPECT_EQ(openedUrls_, std::vector<std::string>{std::string(config::kStorePageUrl)});
}

TEST_F(DesktopLumoUtilsTest, WithoutAViewNothingIsCopiedOrOpened) {
    // The provider stays installed and just the view goes away, so what needs no view, such as the
    // identifier, must still be answered.
    engine::View::setCurrent(nullptr);
    DeviceUtils::copyToPasteboard("text");
    EXPECT_FALSE(DesktopLumoUtils::openInBrowser("https://slots.example.com/"));
    EXPECT_FALSE(DeviceUtils::getDeviceUID().empty());
}

TEST(DeviceUtilsFallbackTest, WithoutTheCompanionClassTheOperationsFallBack) {
    // This test has no fixture, so it first drops a provider that may still be registered.
    engine::JavaBridge::unregisterProvider(LumoUtilsMethods::kClassName);
    EXPECT_EQ(DeviceUtils::getDeviceUID(), "");
    EXPECT_EQ(DeviceUtils::getAppVersion(), "1.0");
    EXPECT_EQ(DeviceUtils::toSystemDate(1'709'640'000), "");
    DeviceUtils::copyToPasteboard("text");
    EXPECT_TRUE(DeviceUtils::rateUs());
}

}  // namespace
