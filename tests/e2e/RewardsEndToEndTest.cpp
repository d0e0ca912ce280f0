#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"
#include "net/Server.h"
#include "rewards/BankLayer.h"
#include "rewards/InviteLayer.h"
#include "rewards/LotteryLayer.h"
#include "rewards/ShopLayer.h"
#include "rewards/VIPLayer.h"
#include "server/admin/AdminCommandLine.h"
#include "server/base/ManualClock.h"
#include "tests/e2e/GameServerTest.h"
#include "tests/support/GameSingletons.h"
#include "ui/CoinPackage.h"
#include "ui/ResourceNames.h"

namespace {

const std::string kDevice = "e2e-rewards-0001";
const std::string kFriendDevice = "e2e-rewards-0002";
const std::string kInvite = std::string(InviteLayer::kName) + "/Window/";
constexpr const char* kSheets[] = {ResourceNames::kMainSheet, ResourceNames::kMessageSheet};

// The reward popups against the reference server on loopback: a guest signed in on a fresh
// SQLite file, a running scene for the popups, and the operators' grants through the admin
// commands on the same database. The game's process-wide state is fresh before the server and
// the client are made, and again after they are gone.
class RewardsEndToEndTest : private GameSingletons, public GameServerTest<server::ManualClock> {
protected:
    RewardsEndToEndTest() : GameServerTest(kDevice, "slots-e2e-rewards") {
        loadContent(kSheets);
        scene_ = harness_.runScene(engine::Scene::create());
        signIn();
    }

    void signIn(const std::string& device = kDevice) {
        Server::serverHandshake();
        ASSERT_TRUE(stepUntil([] { return Server::getServerTime() > 0; }));
        std::optional<bool> signedIn;
        Server::changePassport(PassportType::Guest, device, "", "",
                               [&signedIn](bool ok) { signedIn = ok; });
        ASSERT_TRUE(stepUntil([&signedIn] { return signedIn.has_value(); }));
        ASSERT_TRUE(*signedIn);
        ASSERT_TRUE(reload());
    }
    bool reload() {
        std::optional<bool> loaded;
        Server::loadInfo([&loaded](bool ok) { loaded = ok; }, false);
        return stepUntil([&loaded] { return loaded.has_value(); }) && *loaded;
    }
    // One operator's command for the signed-in player; its exit status.
    int admin(std::vector<std::string> arguments, bool forPlayer = true) {
        arguments.insert(arguments.begin(), {"admin", "--db", database_});
        if (forPlayer) {
            arguments.insert(arguments.end(), {"--player", Server::getIDCode()});
        }
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        std::ostringstream out;
        std::ostringstream err;
        const int status = server::AdminCommandLine::run(static_cast<int>(argv.size()), argv.data(),
                                                         clock_, out, err);
        EXPECT_EQ(status, 0) << err.str();
        return status;
    }
    // Both clocks moved on by `seconds`.
    void advanceClocks(std::int64_t seconds) {
        clock_.advance(seconds);
        harness_.advanceUnixTime(static_cast<double>(seconds));
        Server::setServerTime(clock_.now());
    }
    // A claim sent directly, as a later press would send it (a second on, so that it is not
    // the replay of the press before); whether the server paid.
    bool claimDirectly(const std::string& endpoint, protocol::ParameterMap params) {
        advanceClocks(1);
        params.emplace("me", Server::getIDCode());
        params.emplace("lt", std::to_string(harness_.unixTime()));
        std::optional<bool> paid;
        Server::connect(
            endpoint, params, [&paid](bool ok, const std::string&) { paid = ok; }, false, true);
        return stepUntil([&paid] { return paid.has_value(); }) && *paid;
    }
    engine::Node* popup(const char* name) const { return scene_->getChildByName(name); }
    // Taps `path` below the scene and waits until the popup `name` was rebuilt.
    bool tapAndAwaitRebuilt(const std::string& path, const char* name) {
        engine::Node* button = harness_.findNode(path);
        if (button == nullptr) {
            ADD_FAILURE() << "no " << path;
            return false;
        }
        const engine::RefPtr<engine::Node> old = popup(name);
        harness_.tap(button);
        return stepUntil([&] { return popup(name) != nullptr && popup(name) != old.get(); });
    }
    // The invitation page of the signed-in player, opened and answered.
    InviteLayer* openInvitations() {
        InviteLayer::load();
        EXPECT_TRUE(stepUntil([this] { return popup(InviteLayer::kName) != nullptr; }));
        return dynamic_cast<InviteLayer*>(popup(InviteLayer::kName));
    }
    // Four time bonuses in one UTC day, each when due: from the start of the next day, the
    // clocks move on by the interval between them.
    void takeFourTimeBonuses() {
        constexpr std::int64_t day = 86400;
        advanceClocks(day - clock_.now() % day + 60);
        for (int bonus = 0; bonus < 4; ++bonus) {
            if (bonus > 0) {
                advanceClocks(7200);
            }
            EXPECT_TRUE(claimDirectly("timebonus", {})) << "time bonus " << bonus + 1;
        }
    }

    engine::Scene* scene_ = nullptr;
};

TEST_F(RewardsEndToEndTest, TheDailyRewardIsPaidOnceAndTheShopDropsItsOffer) {
    scene_->addChild(ShopLayer::create());
    harness_.stepFrames(1);
    const double before = Server::getUserCoins();
    ASSERT_TRUE(
        tapAndAwaitRebuilt(std::string(ShopLayer::kName) + "/Window/Offer1", ShopLayer::kName));
    EXPECT_DOUBLE_EQ(Server::getUserCoins(), before + 1000.0);
    EXPECT_EQ(harness_.findNode(std::string(ShopLayer::kName) + "/Window/Offer1"), nullptr);
    EXPECT_FALSE(claimDirectly("reward", {{"what", "1"}, {"version", "1.0.0"}}))
        << "the second claim of the day is refused";
    EXPECT_EQ(admin({"audit"}, false), 0);
}

TEST_F(RewardsEndToEndTest, VIPDailyCoinsAfterAnOperatorsGrant) {
    admin({"grant-vip", "--type", "1", "--days", "30"});
    VIPLayer::load();
    ASSERT_TRUE(stepUntil([this] { return popup(VIPLayer::kName) != nullptr; }));
    const double before = Server::getUserCoins();
    ASSERT_TRUE(tapAndAwaitRebuilt(std::string(VIPLayer::kName) + "/Window/Card0/GetButton",
                                   VIPLayer::kName));
    EXPECT_DOUBLE_EQ(Server::getUserCoins(), before + 500.0);
    EXPECT_NE(harness_.findNode(std::string(VIPLayer::kName) + "/Window/Card0/Countdown"), nullptr);
    EXPECT_FALSE(claimDirectly("vipdaily", {{"type", "1"}}));
    EXPECT_EQ(admin({"audit"}, false), 0);
}

TEST_F(RewardsEndToEndTest, AnActivatedBankIsWithdrawnWhole) {
    admin({"activate-bank", "--type", "1"});
    BankLayer::load();
    ASSERT_TRUE(stepUntil([this] { return popup(BankLayer::kName) != nullptr; }));
    const double before = Server::getUserCoins();
    ASSERT_TRUE(tapAndAwaitRebuilt(std::string(BankLayer::kName) + "/Window/Card0/CashButton",
                                   BankLayer::kName));
    EXPECT_DOUBLE_EQ(Server::getUserCoins(), before + 5000.0);
    EXPECT_FALSE(claimDirectly("bankcash", {{"type", "1"}})) << "an empty bank pays nothing";
    EXPECT_EQ(admin({"audit"}, false), 0);
}

TEST_F(RewardsEndToEndTest, StageOneAfterFourTimeBonusesAndStageTwoAfterAnEntitlement) {
    takeFourTimeBonuses();
    auto* stageOne = LotteryLayer::create(0);
    scene_->addChild(stageOne);
    harness_.stepFrames(1);
    const double before = Server::getUserCoins();
    harness_.tap(harness_.findNode(std::string(LotteryLayer::kName) + "/Frame/SpinButton"));
    ASSERT_TRUE(stepUntil([&] { return popup(LotteryLayer::kName) != stageOne; }));
    EXPECT_GT(Server::getUserCoins(), before);

    admin({"grant-lottery"});
    ASSERT_TRUE(reload());
    auto* stageTwo = dynamic_cast<LotteryLayer*>(popup(LotteryLayer::kName));
    ASSERT_NE(stageTwo, nullptr);
    EXPECT_EQ(stageTwo->getType(), 1);
    const double beforeTwo = Server::getUserCoins();
    ASSERT_TRUE(stepUntil([&] { return popup(LotteryLayer::kName) != stageTwo; }))
        << "the entitlement set by the reload spins stage 2 by itself";
    EXPECT_GT(Server::getUserCoins(), beforeTwo);
    EXPECT_FALSE(Server::getLotteryPurchased()) << "the turn used the entitlement up";
    EXPECT_EQ(admin({"audit"}, false), 0);
}

// The player who joined first shares the invitation code the page shows; a friend who joined
// later types it into their page and gets the welcome coins; the inviter then claims the
// friend's reward on the same page.
TEST_F(RewardsEndToEndTest, AFriendAcceptsTheShownInvitationCodeAndTheInviterClaimsTheReward) {
    const std::string inviterId = Server::getIDCode();
    InviteLayer* inviterPage = openInvitations();
    ASSERT_NE(inviterPage, nullptr);
    const std::string code = inviterPage->info().code;
    EXPECT_EQ(code.size(), 10u);
    EXPECT_NE(code, inviterId);
    auto* shown =
        dynamic_cast<engine::Label*>(harness_.findNode(kInvite + "Code/CodeFrame/CodeText"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getString(), code);
    inviterPage->removeFromParent();

    ASSERT_NO_FATAL_FAILURE(signIn(kFriendDevice));
    ASSERT_NE(Server::getIDCode(), inviterId);
    ASSERT_NE(openInvitations(), nullptr);
    auto* input =
        dynamic_cast<engine::EditBox*>(harness_.findNode(kInvite + "Accept/InputFrame/CodeInput"));
    ASSERT_NE(input, nullptr);
    input->setText(" " + code + " ");
    const double before = Server::getUserCoins();
    ASSERT_TRUE(tapAndAwaitRebuilt(kInvite + "Accept/AcceptButton", InviteLayer::kName));
    EXPECT_DOUBLE_EQ(Server::getUserCoins(), before + 5000.0);
    auto* friendPage = dynamic_cast<InviteLayer*>(popup(InviteLayer::kName));
    ASSERT_NE(friendPage, nullptr);
    EXPECT_TRUE(friendPage->info().accepted);
    friendPage->removeFromParent();

    ASSERT_NO_FATAL_FAILURE(signIn(kDevice));
    ASSERT_EQ(Server::getIDCode(), inviterId);
    InviteLayer* again = openInvitations();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->info().code, code) << "the code is the player's for good";
    EXPECT_EQ(again->info().count, 1);
    const double inviterBefore = Server::getUserCoins();
    ASSERT_TRUE(tapAndAwaitRebuilt(kInvite + "GetButton", InviteLayer::kName));
    EXPECT_DOUBLE_EQ(Server::getUserCoins(), inviterBefore + 5000.0);
    EXPECT_EQ(admin({"audit"}, false), 0);
}

}  // namespace
