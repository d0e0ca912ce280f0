/*
 * Drives the level popup, the level-up popup and the shop layer on the lobby fixture and checks
 * what they show, play, share and hold. A test writes level and experience into the static Server
 * record, opens a popup over a running scene and reads its badge, bar and reward row back through
 * getters. The expected numbers fit a need of 200 * level * (level + 1) experience and a coin
 * reward of a hundredth of that need. The last two tests run a scene that counts holds, which must
 * be the running scene before a popup is created over it.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/BuildConfig.h"
#include "device/LumoUtilsMethods.h"
#include "engine/director/Director.h"
#include "engine/platform/JavaBridge.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "lobby/AccountLevelLayer.h"
#include "lobby/AccountUpgradeLayer.h"
#include "net/Server.h"
#include "rewards/ShopLayer.h"
#include "tests/src/lobby/LobbyFixture.h"
#include "tests/support/SharingProvider.h"
#include "ui/Holdable.h"

namespace {

// The slot machine's side of the hold: a count that overlays raise and release.
class HoldableScene : public engine::Scene, public Holdable {
public:
    static HoldableScene* create() { return engine::createAutoreleased<HoldableScene>(); }
    void raiseHold() override { ++holdCount; }
    void releaseHold() override { --holdCount; }
    // Signed, so a release too many would show as a negative number instead of wrapping around.
    int holdCount = 0;
};

class LevelPopupsTest : public LobbyFixture {
protected:
    // The provider is registered through a static call and would outlive the test that did it.
    // Removing it here covers a test that stops early on a failed ASSERT, and this body runs
    // before the teardown of LobbyFixture.
    ~LevelPopupsTest() override {
        engine::JavaBridge::unregisterProvider(LumoUtilsMethods::kClassName);
    }

    // Opens the popup on the record as it stands, so a test that checks the first display must
    // write the Server values before the call. The returned pointer owns nothing; the scene keeps
    // the popup until it is removed.
    AccountLevelLayer* openLevel() {
        AccountLevelLayer* popup = AccountLevelLayer::create();
        scene_->addChild(popup);
        return popup;
    }
};

// Traced for level 2: the need is 200 * 2 * 3 = 1200, so 300 experience fills 25 percent, 900 are
// missing and the reward is 1200 / 100 = 12 coins. Level 100 needs 2020000, which gives 20200
// coins and 202 status points, and its three digits are drawn at 0.8.
TEST_F(LevelPopupsTest, TheLevelPopupShowsTheBarTheMissingExperienceAndTheRewardOfThisLevel) {
    const struct {
        unsigned level;
        std::uint64_t exp;
        float percent;
        const char* missing;
        const char* coins;
        const char* points;
        float scale;
    } cases[] = {
        // The empty record: level 0 needs nothing.
        {0, 0, 0.0f, "0 experience to the next level", "0", "5", 1.0f},
        {2, 300, 25.0f, "900 experience to the next level", "12", "5", 1.0f},
        // More than the need: a full bar and nothing missing, not a wrapped-around number.
        {1, 500, 100.0f, "0 experience to the next level", "4", "5", 1.0f},
        {100, 0, 0.0f, "2020000 experience to the next level", "20200", "202", 0.8f},
    };
    for (const auto& row : cases) {
        Server::setUserLevel(row.level);
        Server::setUserExp(row.exp, false);
        AccountLevelLayer* popup = openLevel();
        EXPECT_EQ(popup->getBadge().digits->getString(), std::to_string(row.level));
        EXPECT_FLOAT_EQ(popup->getBadge().digits->getScale(), row.scale);
        EXPECT_FLOAT_EQ(popup->getExpBar()->getPercentage(), row.percent) << row.level;
        EXPECT_EQ(popup->getMissingExpLabel()->getString(), row.missing);
        EXPECT_EQ(popup->getRewardRow().coins->getString(), row.coins) << row.level;
        EXPECT_EQ(popup->getRewardRow().statusPoints->getString(), row.points) << row.level;
        // Closed before the next row, so the popups do not pile up on the shared scene.
        popup->removeFromParent();
    }
}

TEST_F(LevelPopupsTest, TheLevelPopupFollowsTheRecordWhileOpen) {
    Server::setUserLevel(1);
    AccountLevelLayer* popup = openLevel();
    // Level 1 needs 400, so 100 experience is a quarter of the bar. The popup is already open and
    // must pick the change up without being created again.
    Server::setUserExp(100, false);
    EXPECT_FLOAT_EQ(popup->getExpBar()->getPercentage(), 25.0f);
    Server::setUserLevel(3);
    Server::setUserExp(100, true);
    EXPECT_EQ(popup->getBadge().digits->getString(), "3");
    // Level 3 needs 200 * 3 * 4 = 2400 experience, hence 24 coins.
    EXPECT_EQ(popup->getRewardRow().coins->getString(), "24");
    // The points picture stands 15 points left of its digits again.
    const LevelRewardRow& row = popup->getRewardRow();
    // The expected place is computed from the present width of the digits, because a new number
    // can change that width and the picture has to move with it.
    EXPECT_FLOAT_EQ(
        row.statusPicture->getPositionX(),
        row.statusPoints->getPositionX() - row.statusPoints->getContentSize().width - 15.0f);
}

TEST_F(LevelPopupsTest, TheLevelUpPopupShowsTheRewardOfTheLevelJustCompletedAndShares) {
    // Shared with the bridge, so the test can still read what was passed to the provider after the
    // tap.
    auto provider = std::make_shared<SharingProvider>();
    engine::JavaBridge::registerProvider(std::string(LumoUtilsMethods::kClassName), provider);
    const struct {
        unsigned level;
        const char* coins;
        const char* points;
    } cases[] = {{0, "0", "5"}, {1, "0", "5"}, {2, "4", "5"}, {25, "1200", "12"}};
    for (const auto& row : cases) {
        Server::setUserLevel(row.level);
        // Cleared before the popup is created, since the comparison below takes the whole list and
        // accepts no sound besides the popup's own.
        harness_.audio().clear();
        AccountUpgradeLayer* popup = AccountUpgradeLayer::create();
        scene_->addChild(popup);
        EXPECT_EQ(effects(), (std::vector<std::string>{"leveluplayer.mp3"}));
        EXPECT_EQ(popup->getBadge().digits->getString(), std::to_string(row.level));
        EXPECT_EQ(popup->getRewardRow().coins->getString(), row.coins) << row.level;
        EXPECT_EQ(popup->getRewardRow().statusPoints->getString(), row.points) << row.level;
        popup->removeFromParent();
    }
    Server::setUserLevel(2);
    AccountUpgradeLayer* popup = AccountUpgradeLayer::create();
    scene_->addChild(popup);
    // Drops the level-up sound, so that the click is the first effect in the list.
    harness_.audio().clear();
    harness_.tap(popup->getShareButton());
    EXPECT_EQ(effects().front(), "click.mp3");
    ASSERT_EQ(provider->shared.size(), 1u);
    // The text names the new level 2 together with the 4 coins earned by finishing level 1.
    EXPECT_EQ(provider->shared[0], "Lucky Cat Slots: I just reached level 2 and won 4 coins! " +
                                       std::string(config::kShareLink));
}

TEST_F(LevelPopupsTest, PopupsOverTheSlotMachineHoldItsSpinsUntilTheyClose) {
    HoldableScene* game = HoldableScene::create();
    // The counting scene replaces the fixture's plain one before the first popup exists, because a
    // popup raises the hold on the scene that is running.
    harness_.runScene(game);
    AccountUpgradeLayer* levelUp = AccountUpgradeLayer::create();
    game->addChild(levelUp);
    AccountLevelLayer* level = AccountLevelLayer::create();
    game->addChild(level);
    ShopLayer* shop = ShopLayer::create();
    game->addChild(shop);
    EXPECT_EQ(game->holdCount, 3);
    // The topmost popup takes every touch: close from the top down.
    for (PopupLayer* popup : std::initializer_list<PopupLayer*>{shop, level, levelUp}) {
        harness_.tap(popup->getCloseButton());
    }
    EXPECT_EQ(game->holdCount, 0);
    // Each popup must also have taken itself off the scene when its close button was tapped.
    EXPECT_TRUE(game->getChildren().empty());
}

TEST_F(LevelPopupsTest, APopupThatOutlivesItsSceneReleasesThatSceneOnlyAndNeverBelowZero) {
    // Kept by a counted reference, because the test reads the counter after another scene has
    // replaced this one.
    const engine::RefPtr<HoldableScene> first(HoldableScene::create());
    harness_.runScene(first.get());
    first->addChild(AccountUpgradeLayer::create());
    EXPECT_EQ(first->holdCount, 1);
    HoldableScene* second = HoldableScene::create();
    harness_.runScene(second);
    // The old scene's popup left with its scene; the new scene was never raised by it.
    EXPECT_EQ(first->holdCount, 0);
    EXPECT_EQ(second->holdCount, 0);
}

}  // namespace
