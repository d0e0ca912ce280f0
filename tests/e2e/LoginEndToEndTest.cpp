#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "account/GuestWarningLayer.h"
#include "account/LoginScene.h"
#include "account/LogoutLayer.h"
#include "config/BuildConfig.h"
#include "engine/director/Director.h"
#include "engine/network/CurlHttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/social/NamedSocialLogin.h"
#include "engine/testing/Harness.h"
#include "lobby/MenuScene.h"
#include "net/Server.h"
#include "server/app/GameServer.h"
#include "server/base/Logger.h"
#include "server/base/ManualClock.h"
#include "tests/server/StoreQueries.h"
#include "tests/support/FrameWait.h"
#include "tests/support/TemporaryPlayerStore.h"
#include "tests/support/files/TemporaryDirectory.h"
#include "ui/CommonUtils.h"
#include "ui/DeviceServices.h"

namespace {

using server::testing::StoreQueries;

const std::string kContent = SLOTS_BINARY_DIR "/content";

// The login scene against the reference server on loopback: the social account signs in through
// the development identity provider by name, logs out, and the device's guest signs in.
class LoginEndToEndTest : public ::testing::Test {
protected:
    LoginEndToEndTest() {
        server::GameServerSettings settings;
        settings.database = "sqlite:" + folder_ / "players.db";
        settings.port = 0;
        settings.cipherPass = std::string(config::kCipherPass);
        settings.workerThreads = 4;
        settings.readConnections = 2;
        server_ = std::make_unique<server::GameServer>(settings, clock_, server::Logger::silent());
        std::string error;
        started_ = server_->start(error);
        EXPECT_TRUE(started_) << error;
        Server::setBaseUrl(server_->baseUrl());
        engine::HttpClient::setCurrent(curl_.get());
        DeviceServices::install();
        social_.init(server_->baseUrl() + "/dev-identity");
        engine::SocialLogin::setCurrent(&social_);
        engine::Texture2D::setTextureDecryptionKey(config::kTextureKey);
        files().setSearchPaths({kContent + "/sound", kContent + "/data", kContent + "/hd"});
        files().purgeCachedEntries();
        for (const char* sheet : {"texture.plist", "texturetourgirl.plist"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
    }
    ~LoginEndToEndTest() override {
        engine::SocialLogin::setCurrent(nullptr);
        engine::HttpClient::setCurrent(&harness_.http());
        Server::setBaseUrl(config::kServerUrl);
        Server::serverDisconnect();
        curl_.reset();
        server_->stop();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        files().setSearchPaths(savedSearchPaths_);
        files().purgeCachedEntries();
    }
    static engine::FileUtils& files() { return *engine::FileUtils::getInstance(); }
    bool stepUntil(const std::function<bool()>& done) {
        return FrameWait::stepUntilArrived(harness_, done);
    }
    // Answers from the loopback server and the loading scene's delay on the virtual clock.
    template <typename SceneType>
    bool reaches() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (dynamic_cast<SceneType*>(harness_.director().getRunningScene()) == nullptr) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            harness_.stepFrames(1);
        }
        return true;
    }
    bool tap(const std::string& path) {
        engine::Node* node = harness_.findNode(path);
        EXPECT_NE(node, nullptr) << path;
        if (node == nullptr) {
            return false;
        }
        harness_.tap(node);
        return true;
    }
    std::int64_t onServer(const std::string& column) {
        return StoreQueries::integer(*server_->store(),
                                     "SELECT " + column + " FROM players WHERE id_code = ?",
                                     {Server::getIDCode()});
    }
    // The record, read again from the disk and the settings store, is the server's player.
    void expectTheRecordAgreesWithTheServer(PassportType type) {
        disk_.restart();
        ASSERT_EQ(Server::getIDCode().size(), 13u);
        EXPECT_EQ(Server::getPassportType(), type);
        EXPECT_EQ(onServer("passport_type"), static_cast<int>(type));
        EXPECT_EQ(onServer("coins"), std::llround(Server::getUserCoins() * 1e6));
        EXPECT_EQ(onServer("level"), static_cast<std::int64_t>(Server::getUserLevel()));
    }

    engine::testing::Harness harness_;
    TemporaryPlayerStore disk_;
    TemporaryDirectory folder_{"slots-login-e2e"};
    server::ManualClock clock_{harness_.unixTime()};
    std::unique_ptr<server::GameServer> server_;
    bool started_ = false;
    std::unique_ptr<engine::CurlHttpClient> curl_ =
        std::make_unique<engine::CurlHttpClient>(harness_.director().getMainThreadQueue());
    engine::NamedSocialLogin social_{harness_.director().getMainThreadQueue(), "Ann Lee"};
    std::vector<std::string> savedSearchPaths_ = files().getSearchPaths();
};

TEST_F(LoginEndToEndTest, ASocialNameSignsInLogsOutAndTheDevicesGuestSignsIn) {
    ASSERT_TRUE(started_);
    Server::serverHandshake();
    ASSERT_TRUE(stepUntil([] { return Server::getServerTime() > 0; }));
    harness_.runScene(LoginScene::create());
    harness_.stepFrames(1);

    ASSERT_TRUE(tap(LoginScene::kFacebookButtonName));
    ASSERT_TRUE(reaches<MenuScene>());
    expectTheRecordAgreesWithTheServer(PassportType::Facebook);
    EXPECT_EQ(Server::getPassportNickname(false), "Ann Lee");
    EXPECT_EQ(Server::getPassportAccount(), social_.getUserId());
    const std::string socialIdCode = Server::getIDCode();

    // Past the "LoginSucceed" message, which takes the next tap.
    harness_.advance(1.1);
    harness_.director().getRunningScene()->addChild(LogoutLayer::create());
    harness_.stepFrames(1);
    ASSERT_TRUE(tap(std::string(LogoutLayer::kName) + "/Window/ConfirmButton"));
    ASSERT_TRUE(reaches<LoginScene>());
    disk_.restart();
    EXPECT_EQ(Server::getIDCode(), "");

    harness_.advance(1.1);
    ASSERT_TRUE(tap(LoginScene::kGuestButtonName));
    ASSERT_TRUE(tap(std::string(GuestWarningLayer::kName) + "/Window/ConfirmButton"));
    ASSERT_TRUE(reaches<MenuScene>());
    expectTheRecordAgreesWithTheServer(PassportType::Guest);
    EXPECT_EQ(Server::getPassportAccount(), CommonUtils::getDeviceUID());
    EXPECT_NE(Server::getIDCode(), socialIdCode);
    EXPECT_EQ(StoreQueries::integer(*server_->store(), "SELECT COUNT(*) FROM players"), 2);
}

}  // namespace
