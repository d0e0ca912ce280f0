#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "account/GuestWarningLayer.h"
#include "account/LoginScene.h"
#include "account/LogoutLayer.h"
#include "app/GameUnixClock.h"
#include "engine/director/Director.h"
#include "engine/social/NamedSocialLogin.h"
#include "lobby/MenuScene.h"
#include "net/Server.h"
#include "tests/e2e/GameServerTest.h"
#include "tests/server/StoreQueries.h"
#include "ui/CommonUtils.h"
#include "ui/DeviceServices.h"
#include "ui/MessageBox.h"
#include "ui/NetworkMask.h"
#include "ui/ResourceNames.h"

namespace {

using server::testing::StoreQueries;

const std::string kDevice = "e2e-login-0001";
constexpr const char* kSheets[] = {ResourceNames::kMainSheet, ResourceNames::kMessageSheet};

// The login scene against the reference server on loopback: the social account signs in through
// the development identity provider by name, logs out, and the device's guest signs in.
class LoginEndToEndTest : public GameServerTest<GameUnixClock> {
protected:
    // The server reads the client's virtual clock, so the two never drift apart however many
    // frames a wait runs.
    LoginEndToEndTest() : GameServerTest(kDevice, "slots-login-e2e") {
        DeviceServices::install();
        social_.init(server_->baseUrl() + "/dev-identity");
        engine::SocialLogin::setCurrent(&social_);
        loadContent(kSheets);
    }
    ~LoginEndToEndTest() override { engine::SocialLogin::setCurrent(nullptr); }
    // Answers from the loopback server and the loading scene's delay on the virtual clock.
    template <typename SceneType>
    bool reaches() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (dynamic_cast<SceneType*>(harness_.director().getRunningScene()) == nullptr) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            harness_.stepFrames(1);
        }
        return true;
    }
    // Neither the message box of the last step nor the wait mask of a request still out is on
    // the screen: each takes the next tap while it is there.
    bool screenTakesTaps() {
        return stepUntil([this] {
            engine::Scene* scene = harness_.director().getRunningScene();
            return scene->getChildByName(MessageBox::kNodeName) == nullptr &&
                   scene->getChildByName(NetworkMask::kNodeName) == nullptr;
        });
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

    engine::NamedSocialLogin social_{harness_.director().getMainThreadQueue(), "Ann Lee"};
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

    ASSERT_TRUE(screenTakesTaps());
    harness_.director().getRunningScene()->addChild(LogoutLayer::create());
    harness_.stepFrames(1);
    ASSERT_TRUE(tap(std::string(LogoutLayer::kName) + "/Window/ConfirmButton"));
    ASSERT_TRUE(reaches<LoginScene>());
    disk_.restart();
    EXPECT_EQ(Server::getIDCode(), "");

    ASSERT_TRUE(screenTakesTaps());
    ASSERT_TRUE(tap(LoginScene::kGuestButtonName));
    ASSERT_TRUE(tap(std::string(GuestWarningLayer::kName) + "/Window/ConfirmButton"));
    ASSERT_TRUE(reaches<MenuScene>());
    expectTheRecordAgreesWithTheServer(PassportType::Guest);
    EXPECT_EQ(Server::getPassportAccount(), CommonUtils::getDeviceUID());
    EXPECT_NE(Server::getIDCode(), socialIdCode);
    EXPECT_EQ(StoreQueries::integer(*server_->store(), "SELECT COUNT(*) FROM players"), 2);
}

}  // namespace
