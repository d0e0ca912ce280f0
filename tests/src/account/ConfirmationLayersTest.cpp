/*
 * Drives the confirm and cancel buttons of the logout, cache clearing and guest warning popups and
 * checks what each press leaves behind. A test opens a popup over the fixture's scene, taps a
 * button by its node path, and then compares the account state, the files on disk, the requests
 * sent, the messages shown and the scene that runs. Guest sign-ins also need the server time set
 * beforehand and, to reach the lobby, the login and record answers in that order.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/ClearCacheLayer.h"
#include "account/GuestWarningLayer.h"
#include "account/LoginScene.h"
#include "account/LogoutLayer.h"
#include "account/SettingLayer.h"
#include "app/LoadingScene.h"
#include "engine/director/Director.h"
#include "lobby/MenuScene.h"
#include "net/Server.h"
#include "tests/src/account/AccountFixture.h"
#include "ui/CommonUtils.h"

namespace {

class ConfirmationLayersTest : public AccountFixture {
protected:
    bool tapIn(const char* popup, const std::string& button) {
        return game_.tap(std::string(popup) + "/Window/" + button);
    }
    // The login scene the loading scene led to, once it has; null while none runs.
    static LoginScene* loginScene() {
        return dynamic_cast<LoginScene*>(engine::Director::getInstance()->getRunningScene());
    }
    // The outcome of runUntil is dropped because the lookup is repeated: if no login scene came
    // within the limit, the result is null and the caller's expectation fails.
    LoginScene* waitForLoginScene() {
        game_.runUntil([] { return loginScene() != nullptr; }, 2.0);
        return loginScene();
    }
    std::size_t requestsSent() { return game_.server().requests().size(); }
};

TEST_F(ConfirmationLayersTest, LogoutForgetsTheAccountWithoutARequestAndLeadsToTheSignedOutScene) {
    // A Facebook passport with a nickname is set first, so that the Guest type and the empty
    // nickname expected after the logout show a real change.
    Server::changePassport(PassportType::Facebook, "fb-1", "Ann", "https://pictures/ann", {});
    game_.signIn();
    Server::setUserCoins(1234.5);
    // Counted after the sign-in, so any difference at the end comes from the logout or the change
    // of scene.
    const std::size_t before = requestsSent();
    open(LogoutLayer::create());

    ASSERT_TRUE(tapIn(LogoutLayer::kName, "ConfirmButton"));
    EXPECT_EQ(Server::getIDCode(), "");
    EXPECT_EQ(Server::getPassportType(), PassportType::Guest);
    EXPECT_FALSE(Server::isPassportChose());
    EXPECT_EQ(Server::getPassportNickname(false), "");
    // The coins are expected to outlast the logout: it forgets who the player is, not the balance
    // held in memory.
    EXPECT_EQ(Server::getUserCoins(), 1234.5);

    EXPECT_NE(waitForLoginScene(), nullptr);
    EXPECT_EQ(requestsSent(), before);
    EXPECT_EQ(game_.waitMask().state(), WaitMaskRecorder::State::Absent);
}

TEST_F(ConfirmationLayersTest, ClearingTheCacheRemovesOnlyThePictureFolderAndReopensTheSettings) {
    const std::filesystem::path pictures = Server::getPlayerImageFolder();
    // The subfolder makes the folder non-empty in depth, so the removal has to be recursive to
    // pass.
    std::filesystem::create_directories(pictures / "nested");
    std::ofstream(pictures / "0123.png") << "picture";
    Server::setUserCoins(77.0);
    const std::filesystem::path record = game_.store().recordFilePath();
    // This file and the record are the controls: they belong to the store and must survive while
    // the picture folder goes.
    const std::filesystem::path other = game_.store().directory() + "other.txt";
    std::ofstream(other) << "kept";
    open(ClearCacheLayer::create());

    ASSERT_TRUE(tapIn(ClearCacheLayer::kName, "ConfirmButton"));
    game_.stepFrames(1);
    EXPECT_FALSE(std::filesystem::exists(pictures));
    EXPECT_TRUE(std::filesystem::exists(record));
    EXPECT_TRUE(std::filesystem::exists(other));
    // The store restarts before the id and the coins are read, so the two checks cover what
    // outlives a restart.
    game_.store().restart();
    EXPECT_EQ(Server::getIDCode(), GameHarness::kIdCode);
    EXPECT_EQ(Server::getUserCoins(), 77.0);
    EXPECT_EQ(game_.messageBoxes().texts(), std::vector<std::string>{text("ClearCacheOK")});
    EXPECT_EQ(childNames().front(), SettingLayer::kName);
}

TEST_F(ConfirmationLayersTest, ClearingACacheThatWasNeverMadeReportsSuccess) {
    // The missing folder is the point of the test, so a folder left by an earlier run stops it
    // here. Having nothing to remove must give the same message as a removal.
    ASSERT_FALSE(std::filesystem::exists(Server::getPlayerImageFolder()));
    open(ClearCacheLayer::create());

    ASSERT_TRUE(tapIn(ClearCacheLayer::kName, "ConfirmButton"));
    game_.stepFrames(1);
    EXPECT_EQ(game_.messageBoxes().texts(), std::vector<std::string>{text("ClearCacheOK")});
}

TEST_F(ConfirmationLayersTest, CancellingTheCacheClearingKeepsThePicturesAndReopensTheSettings) {
    const std::filesystem::path pictures = Server::getPlayerImageFolder();
    std::filesystem::create_directories(pictures);
    open(ClearCacheLayer::create());

    ASSERT_TRUE(tapIn(ClearCacheLayer::kName, "CancelButton"));
    EXPECT_TRUE(std::filesystem::exists(pictures));
    // The whole list is compared, which shows both that the settings opened and that the
    // confirmation closed without a further child such as a message.
    EXPECT_EQ(childNames(), std::vector<std::string>{SettingLayer::kName});
}

TEST_F(ConfirmationLayersTest, GuestConfirmBeforeTheServerClockSaysNeedServerAndStaysOpen) {
    // No server time is set after this sign-out, unlike in the two tests that follow, and that is
    // what turns the confirm into a message instead of a login request.
    game_.signOut();
    open(GuestWarningLayer::create());

    ASSERT_TRUE(tapIn(GuestWarningLayer::kName, "ConfirmButton"));
    game_.stepFrames(1);
    EXPECT_EQ(game_.messageBoxes().texts(), std::vector<std::string>{text("NeedServer")});
    EXPECT_EQ(childNames().front(), GuestWarningLayer::kName);
    EXPECT_EQ(game_.requestCount("login"), 0u);
}

TEST_F(ConfirmationLayersTest, GuestConfirmSignsInAsTheDeviceAndTheSignedInSceneFollows) {
    game_.signOut();
    Server::setServerTime(game_.engine().unixTime());
    open(GuestWarningLayer::create());

    ASSERT_TRUE(tapIn(GuestWarningLayer::kName, "ConfirmButton"));
    EXPECT_EQ(scene_->getChildByName(GuestWarningLayer::kName), nullptr);
    game_.stepFrames(1);
    const auto login = game_.server().lastRequest("login");
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(login->parameters.at("pa"), GameHarness::kDeviceUID);
    EXPECT_EQ(login->parameters.at("pt"), "0");
    answerLogin("NEWGUEST");
    // The record answer needs a pending "loadinfo" request, so a frame runs after the login answer
    // to let the sign-in move on.
    game_.stepFrames(1);
    answerRecordLoad("NEWGUEST", "5000.000000");

    EXPECT_TRUE(game_.runUntil(
        [] {
            return dynamic_cast<MenuScene*>(engine::Director::getInstance()->getRunningScene()) !=
                   nullptr;
        },
        2.0));
    EXPECT_EQ(Server::getIDCode(), "NEWGUEST");
    EXPECT_TRUE(game_.messageBoxes().texts().empty());
}

TEST_F(ConfirmationLayersTest, AFailedGuestLoginSaysLoginFailedAndStaysOnTheScene) {
    game_.signOut();
    Server::setServerTime(game_.engine().unixTime());
    // Registered before the tap, so that the login request meets the failure whenever it is sent.
    game_.answerEvery("login", ScriptedAnswer::statusFail());
    open(GuestWarningLayer::create());

    ASSERT_TRUE(tapIn(GuestWarningLayer::kName, "ConfirmButton"));
    game_.runUntil([this] { return !game_.messageBoxes().texts().empty(); }, 2.0);
    EXPECT_EQ(game_.messageBoxes().texts(), std::vector<std::string>{text("LoginFailed2")});
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene_);
    EXPECT_EQ(game_.waitMask().state(), WaitMaskRecorder::State::Absent);
    EXPECT_EQ(Server::getIDCode(), "");
}

TEST_F(ConfirmationLayersTest, GuestCancelOnlyClosesThePopup) {
    // The player stays signed in from the fixture, so the id code at the end shows that cancelling
    // leaves the account alone.
    open(GuestWarningLayer::create());

    ASSERT_TRUE(tapIn(GuestWarningLayer::kName, "CancelButton"));
    EXPECT_TRUE(childNames().empty());
    EXPECT_EQ(game_.requestCount("login"), 0u);
    EXPECT_EQ(Server::getIDCode(), GameHarness::kIdCode);
}

}  // namespace
