/*
 * Puts the top bar into a lobby scene and checks that it follows the player record. Tests write to
 * the record through Server, whose setters reach a bar already on screen, then step time and read
 * pictures, labels and the sounds played. Values set before a bar is made appear at once, while
 * values set afterwards can start an animation, so the order of addBar and the setters decides
 * what is tested. The later tests tap the buttons and check which page, request or scene follows.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/SettingLayer.h"
#include "app/LoadingScene.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/PushButton.h"
#include "game/GameScene.h"
#include "lobby/AccountLevelLayer.h"
#include "lobby/AccountUpgradeLayer.h"
#include "lobby/CommonTopLayer.h"
#include "lobby/LabelFit.h"
#include "lobby/MenuScene.h"
#include "lobby/PressMask.h"
#include "lobby/StatusLayer.h"
#include "net/Server.h"
#include "rewards/ShopLayer.h"
#include "tests/src/lobby/LobbyFixture.h"
#include "ui/MessageBox.h"

namespace {

// One step of the coin count. Frames of exactly this length make each frame one step.
constexpr float kCoinStep = 1.0f / 24.0f;

class CommonTopLayerTest : public LobbyFixture {
protected:
    // The host takes the bar as a child, and without a host the scene does. The null check is an
    // EXPECT because a googletest ASSERT cannot be used in a function that returns a value.
    CommonTopLayer* addBar(CTLParent kind = CTLParentMenu, engine::Node* host = nullptr) {
        CommonTopLayer* bar = CommonTopLayer::create(kind, true);
        EXPECT_NE(bar, nullptr);
        (host != nullptr ? host : scene_)->addChild(bar);
        return bar;
    }
    // Gives null both for a missing child and for one that is no push button, so it also serves to
    // test that a button is absent.
    static engine::PushButton* button(const CommonTopLayer& bar, const char* name) {
        return dynamic_cast<engine::PushButton*>(bar.getBar()->getChildByName(name));
    }
    static std::string coins(const CommonTopLayer& bar) { return bar.getCoinLabel()->getString(); }
    void stepCoins(int steps) {
        for (int i = 0; i < steps; ++i) {
            harness_.stepFrame(kCoinStep);
        }
    }
    template <typename T>
    std::vector<T*> inScene() const {
        return childrenOf<T>(*scene_);
    }
    // Levels up from `level` to the next with the experience of the new level, as a record load
    // after a spin does.
    static void levelUp(unsigned level, std::uint64_t exp) {
        // The level is written before the experience, so it is already the new one when the
        // experience arrives with the level-up flag. Plain gains in these tests pass false for
        // that flag.
        Server::setUserLevel(level);
        Server::setUserExp(exp, true);
    }
};

TEST_F(CommonTopLayerTest, TheLeftMostItemAndItsPictureFollowTheHost) {
    const struct {
        CTLParent kind;
        bool network;
        const char* picture;
    } cases[] = {
        {CTLParentMenu, true, nullptr},
        {CTLParentGame, false, "home-top-home.png"},
        {CTLParentLayer, false, "home-top-back.png"},
    };
    for (const auto& row : cases) {
        CommonTopLayer* bar = addBar(row.kind);
        EXPECT_FLOAT_EQ(bar->getBarHeight(), 80.0f);
        // The bar hangs at the top of a 768 high screen, its centre half of its own 80 below the
        // edge.
        EXPECT_FLOAT_EQ(bar->getBar()->getPositionY(), 768.0f - 40.0f);
        EXPECT_EQ(bar->getBar()->getChildByName(CommonTopLayer::kNetworkName) != nullptr,
                  row.network);
        engine::PushButton* back = button(*bar, CommonTopLayer::kBackName);
        // The back button and the network picture exclude each other: a bar has exactly one of
        // them.
        ASSERT_EQ(back != nullptr, !row.network) << row.kind;
        if (back != nullptr) {
            EXPECT_TRUE(shows(childrenOf<engine::Sprite>(*back).at(0), row.picture));
        }
        for (const char* name :
             {CommonTopLayer::kMonthName, CommonTopLayer::kBankName, CommonTopLayer::kSettingName,
              CommonTopLayer::kStatusName, CommonTopLayer::kCoinName, CommonTopLayer::kLevelName}) {
            EXPECT_NE(button(*bar, name), nullptr) << name;
        }
        // The bar leaves before the next row, so each kind is tested with no other bar in the
        // scene.
        bar->removeFromParent();
    }
}

TEST_F(CommonTopLayerTest, TheStatusPictureIsClampedToOneToSix) {
    const std::pair<unsigned, const char*> cases[] = {
        {0, "home-top-rewards1.png"}, {3, "home-top-rewards3.png"}, {9, "home-top-rewards6.png"}};
    for (const auto& [level, picture] : cases) {
        // Set before the bar exists, so the picture is there from the start and no rise is
        // animated.
        Server::setUserStatusLevel(level);
        CommonTopLayer* bar = addBar();
        EXPECT_TRUE(shows(bar->getStatusPicture(), picture)) << level;
        bar->removeFromParent();
    }
}

TEST_F(CommonTopLayerTest, AStatusRiseCrossFadesFromThePreviousPictureWithItsSound) {
    Server::setUserStatusLevel(2);
    CommonTopLayer* bar = addBar();
    Server::setUserStatusLevel(3);
    EXPECT_TRUE(shows(bar->getStatusPicture(), "home-top-rewards3.png"));
    // The new picture is in place at once but fully transparent, and it fades in over the old one.
    EXPECT_EQ(bar->getStatusPicture()->getOpacity(), 0);
    EXPECT_EQ(effects(), (std::vector<std::string>{"statuslvup.mp3"}));
    runFor(0.5);
    EXPECT_EQ(bar->getStatusPicture()->getOpacity(), 255);
    // Only the picture and its light are left on the button.
    EXPECT_EQ(childrenOf<engine::Sprite>(*button(*bar, CommonTopLayer::kStatusName)).size(), 1u);
    // A fall changes the picture directly. The sound list still has its single entry from the
    // rise.
    Server::setUserStatusLevel(1);
    EXPECT_TRUE(shows(bar->getStatusPicture(), "home-top-rewards1.png"));
    EXPECT_EQ(effects().size(), 1u);
}

TEST_F(CommonTopLayerTest, ACoinGainCountsUpInTenEqualStepsAndEndsOnTheTotal) {
    CommonTopLayer* bar = addBar();
    EXPECT_EQ(coins(*bar), "0.00");
    Server::setUserCoins(1000.0);
    EXPECT_EQ(effects(), (std::vector<std::string>{"addcoins.mp3"}));
    // The icon is hidden while the amount counts and is back once the count and its effect have
    // ended.
    EXPECT_FALSE(bar->getCoinIcon()->isVisible());
    for (int step = 1; step <= 10; ++step) {
        stepCoins(1);
        EXPECT_EQ(coins(*bar), std::to_string(100 * step) + ".00") << step;
    }
    // The tenth step must also take the timer away, or later frames would go on adding to the
    // finished total.
    EXPECT_FALSE(bar->isScheduled(CommonTopLayer::kCoinAddKey));
    runFor(1.0);
    EXPECT_EQ(coins(*bar), "1000.00");
    EXPECT_TRUE(bar->getCoinIcon()->isVisible());
}

TEST_F(CommonTopLayerTest, ASecondGainRestartsFromTheShownValueAndALossShowsAtOnce) {
    CommonTopLayer* bar = addBar();
    Server::setUserCoins(1000.0);
    stepCoins(3);
    ASSERT_EQ(coins(*bar), "300.00");
    // The rest is split anew from the value shown: (2000 - 300) / 10 = 170, so the next step reads
    // 470. Counting on from the old target of 1000 would give 1100.
    Server::setUserCoins(2000.0);
    stepCoins(1);
    EXPECT_EQ(coins(*bar), "470.00");
    stepCoins(9);
    EXPECT_EQ(coins(*bar), "2000.00");

    Server::setUserCoins(1500.5);
    EXPECT_EQ(coins(*bar), "1500.50");
    // Stepping on after the loss shows that no count was started for it.
    stepCoins(3);
    EXPECT_EQ(coins(*bar), "1500.50");
    // A loss while counting stops the count.
    Server::setUserCoins(3000.0);
    stepCoins(2);
    Server::setUserCoins(10.0);
    // Ten steps are a whole count, so one that had survived the loss would have written over the
    // 10.00 by now.
    stepCoins(10);
    EXPECT_EQ(coins(*bar), "10.00");
}

TEST_F(CommonTopLayerTest, ALongBalanceShrinksTheLabelToFitButNotBelowTheSmallestSize) {
    Server::setUserCoins(123456789012345678.0);
    CommonTopLayer* wide = addBar();
    const engine::Label* label = wide->getCoinLabel();
    // Below 40 means the text was shrunk, and the next check keeps it from going under the floor.
    EXPECT_LT(label->getSystemFontSize(), 40.0f);
    EXPECT_GE(label->getSystemFontSize(), LabelFit::kMinimumFontSize);
    // The room for the text is the button's width less the part the icon takes on the left, which
    // is twice its x, and a margin of 8.
    const float room = button(*wide, CommonTopLayer::kCoinName)->getContentSize().width -
                       2.0f * wide->getCoinIcon()->getPositionX() - 8.0f;
    EXPECT_LE(label->getContentSize().width, room);
    wide->removeFromParent();

    // A window too narrow for any size: the refit ends at the floor.
    engine::Director::getInstance()->setFrameSize({400.0f, 768.0f});
    engine::Director::getInstance()->setDesignResolutionSize(1366.0f, 768.0f,
                                                             engine::ResolutionPolicy::FixedHeight);
    CommonTopLayer* narrow = addBar();
    EXPECT_FLOAT_EQ(narrow->getCoinLabel()->getSystemFontSize(), LabelFit::kMinimumFontSize);
    // At the floor size the label still takes new values.
    Server::setUserCoins(5.0);
    EXPECT_EQ(coins(*narrow), "5.00");
}

TEST_F(CommonTopLayerTest, TheLevelBarShowsTheRecordsShareOfTheNeed) {
    // Level 1 needs 400 experience, so 200 is half and 900 stops at 100 %. Level 0 stays at 0 %
    // even with 120 experience. At level 100 the number has three digits and is drawn at 0.8 of
    // its size.
    const struct {
        unsigned level;
        std::uint64_t exp;
        float percent;
        float scale;
    } cases[] = {
        {0, 0, 0.0f, 1.0f},     {0, 120, 0.0f, 1.0f}, {1, 200, 50.0f, 1.0f},
        {1, 900, 100.0f, 1.0f}, {99, 0, 0.0f, 1.0f},  {100, 1010000, 50.0f, 0.8f},
    };
    for (const auto& row : cases) {
        Server::setUserLevel(row.level);
        Server::setUserExp(row.exp, false);
        CommonTopLayer* bar = addBar();
        EXPECT_FALSE(std::isnan(bar->getExpBar()->getPercentage()));
        EXPECT_FLOAT_EQ(bar->getExpBar()->getPercentage(), row.percent) << row.level;
        EXPECT_EQ(bar->getLevelLabel()->getString(), std::to_string(row.level));
        EXPECT_FLOAT_EQ(bar->getLevelLabel()->getScale(), row.scale) << row.level;
        bar->removeFromParent();
    }
}

TEST_F(CommonTopLayerTest, GainedExperienceFillsTheBarInThirtyStepsThenTheFillGoes) {
    Server::setUserLevel(1);
    CommonTopLayer* bar = addBar();
    ASSERT_FLOAT_EQ(bar->getExpBar()->getPercentage(), 0.0f);
    // The moving fill is a sibling of the bar, so it is looked up on their common parent.
    engine::Node* background = bar->getExpBar()->getParent();
    Server::setUserExp(200, false);
    EXPECT_EQ(effects(), (std::vector<std::string>{"expadd.mp3"}));
    ASSERT_NE(background->getChildByName(CommonTopLayer::kFillName), nullptr);
    // The fill takes about a second, so halfway to 50 % the bar is near 25. The range of 20 to 30
    // leaves room for a frame more or less.
    runFor(0.5);
    EXPECT_GT(bar->getExpBar()->getPercentage(), 20.0f);
    EXPECT_LT(bar->getExpBar()->getPercentage(), 30.0f);
    runFor(0.6);
    EXPECT_FLOAT_EQ(bar->getExpBar()->getPercentage(), 50.0f);
    // The bar has its final value before the fill disappears, hence a further wait.
    runFor(0.6);
    EXPECT_EQ(background->getChildByName(CommonTopLayer::kFillName), nullptr);

    // More than the need fills to 100 %, not beyond.
    Server::setUserExp(5000, false);
    runFor(1.2);
    EXPECT_FLOAT_EQ(bar->getExpBar()->getPercentage(), 100.0f);
}

TEST_F(CommonTopLayerTest, ALevelUpFillsFlashesAndOpensThePopupWithTheRewardOfTheLevelCompleted) {
    Server::setUserLevel(1);
    Server::setUserExp(200, false);
    CommonTopLayer* bar = addBar();
    levelUp(2, 100);
    EXPECT_EQ(effects(), (std::vector<std::string>{"levelup.mp3"}));
    // Early in the fill the label must still show the old level and no popup may be open.
    runFor(0.3);
    EXPECT_EQ(bar->getLevelLabel()->getString(), "1");
    EXPECT_TRUE(inScene<AccountUpgradeLayer>().empty());
    runFor(1.5);
    EXPECT_EQ(bar->getLevelLabel()->getString(), "2");
    // The bar starts again with the new level's share: 100 of the 1200 that level 2 needs, or 8.33
    // %.
    EXPECT_NEAR(bar->getExpBar()->getPercentage(), 100.0f / 12.0f, 1e-3);
    const std::vector<AccountUpgradeLayer*> popups = inScene<AccountUpgradeLayer>();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->getBadge().digits->getString(), "2");
    // Level 1 was completed: 400 experience, 4 coins and 5 status points.
    EXPECT_EQ(popups[0]->getRewardRow().coins->getString(), "4");
    EXPECT_EQ(popups[0]->getRewardRow().statusPoints->getString(), "5");
    // The whole list is compared, so the order counts: the bar's sound first, then the popup's,
    // each once.
    EXPECT_EQ(effects(), (std::vector<std::string>{"levelup.mp3", "leveluplayer.mp3"}));
}

TEST_F(CommonTopLayerTest, ALevelUpOnAFullBarStillFlashesAndOpensThePopup) {
    Server::setUserLevel(1);
    // 400 is all that level 1 needs, so the bar starts at 100 % and has no distance left to fill.
    // The flash and the popup must not depend on a fill having run.
    Server::setUserExp(400, false);
    addBar();
    levelUp(2, 0);
    runFor(1.0);
    EXPECT_EQ(inScene<AccountUpgradeLayer>().size(), 1u);
}

TEST_F(CommonTopLayerTest, WithAPageOverTheSceneOnlyTheScenesBarOpensTheLevelUpPopup) {
    Server::setUserLevel(1);
    addBar(CTLParentMenu);
    // The page brings a top bar of its own, so two bars hear of the same level-up.
    StatusLayer* page = StatusLayer::create(StatusLayer::kStatusPage);
    scene_->addChild(page);
    levelUp(2, 0);
    runFor(2.0);
    EXPECT_EQ(inScene<AccountUpgradeLayer>().size(), 1u);
    EXPECT_TRUE(childrenOf<AccountUpgradeLayer>(*page).empty());
    const std::vector<std::string> played = effects();
    // A second popup would also be heard, so the sound is counted as well.
    EXPECT_EQ(std::count(played.begin(), played.end(), "leveluplayer.mp3"), 1);
}

TEST_F(CommonTopLayerTest, TheMonthCardAndPiggyRebuildOnlyWhenTheirValueChanged) {
    Server::setVIPInfo("0");
    Server::setBankActive(false);
    CommonTopLayer* bar = addBar();
    // A count of one, here and after the change, shows that the old content is replaced and not
    // covered by the new.
    ASSERT_EQ(bar->getMonthContent()->getChildrenCount(), 1u);
    EXPECT_TRUE(shows(dynamic_cast<engine::Sprite*>(bar->getMonthContent()->getChildren()[0].get()),
                      "home-top-month-en1.png"));
    EXPECT_TRUE(shows(dynamic_cast<engine::Sprite*>(bar->getPiggyContent()->getChildren()[0].get()),
                      "home-top-piggy1.png"));

    // The capture has to exist before the setters run, as it collects the pictures that the
    // rebuild asks for and cannot find.
    engine::testing::LogCapture log;
    Server::setVIPInfo("2");
    Server::setBankActive(true);
    ASSERT_EQ(bar->getMonthContent()->getChildrenCount(), 1u);
    ASSERT_EQ(bar->getPiggyContent()->getChildrenCount(), 1u);
    // The nodes are remembered by address, so the comparison below can tell a kept node from an
    // equal one built anew.
    engine::Node* card = bar->getMonthContent()->getChildren()[0].get();
    engine::Node* piggy = bar->getPiggyContent()->getChildren()[0].get();
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(piggy), nullptr);
    EXPECT_TRUE(log.missing().empty());

    // A spin makes the piggy jump; the record load after it must not cut the jump short.
    engine::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(
        GameScene::kSpinedEvent);
    runFor(0.2);
    // The same values are set again in the middle of the jump. A rebuild would bring in new nodes
    // without the running action.
    Server::setVIPInfo("2");
    Server::setBankActive(true);
    EXPECT_EQ(bar->getMonthContent()->getChildren()[0].get(), card);
    EXPECT_EQ(bar->getPiggyContent()->getChildren()[0].get(), piggy);
    EXPECT_GT(piggy->getNumberOfRunningActions(), 0u);

    // A real change must still replace the node, so skipping the rebuild depends on the value
    // being the same.
    Server::setBankActive(false);
    EXPECT_NE(bar->getPiggyContent()->getChildren()[0].get(), piggy);
}

TEST_F(CommonTopLayerTest, EveryButtonPlaysTheClickFirstThenOpensItsScreen) {
    CommonTopLayer* bar = addBar();
    Server::setIDCode("ABCDEFGH");
    Server::setServerTime(harness_.unixTime());
    // The VIP cards and the bank open with their load answer; the others open at once.
    const struct {
        const char* button;
        const char* loads;
    } cases[] = {
        {CommonTopLayer::kMonthName, "loadVIP"}, {CommonTopLayer::kBankName, "loadBank"},
        {CommonTopLayer::kSettingName, nullptr}, {CommonTopLayer::kCoinName, nullptr},
        {CommonTopLayer::kLevelName, nullptr},   {CommonTopLayer::kStatusName, nullptr},
    };
    for (const auto& row : cases) {
        harness_.audio().clear();
        // Taken before the tap in each row, so the checks compare with the state just before it.
        const std::size_t before = scene_->getChildrenCount();
        const std::size_t sent = harness_.http().requests().size();
        harness_.tap(button(*bar, row.button));
        ASSERT_FALSE(effects().empty()) << row.button;
        EXPECT_EQ(effects().front(), "click.mp3") << row.button;
        if (row.loads != nullptr) {
            ASSERT_EQ(harness_.http().requests().size(), sent + 1) << row.button;
            EXPECT_EQ(harness_.http().requests().back().endpoint, row.loads);
            // A failed load leaves no popup; its message box goes with the next row.
            harness_.http().fail(sent);
            harness_.advance(MessageBox::kRefusalSeconds + 0.5);
            continue;
        }
        ASSERT_EQ(scene_->getChildrenCount(), before + 1) << row.button;
        scene_->getChildren().back()->removeFromParent();
    }
    // The loop counted a new child without asking for its type. This second round checks which
    // page opens, the newest child being the last. The type is read before the page is removed,
    // since removal can free it.
    harness_.tap(button(*bar, CommonTopLayer::kCoinName));
    EXPECT_NE(dynamic_cast<ShopLayer*>(scene_->getChildren().back().get()), nullptr);
    scene_->getChildren().back()->removeFromParent();
    harness_.tap(button(*bar, CommonTopLayer::kSettingName));
    EXPECT_NE(dynamic_cast<SettingLayer*>(scene_->getChildren().back().get()), nullptr);
    scene_->getChildren().back()->removeFromParent();
    harness_.tap(button(*bar, CommonTopLayer::kLevelName));
    EXPECT_NE(dynamic_cast<AccountLevelLayer*>(scene_->getChildren().back().get()), nullptr);
    scene_->getChildren().back()->removeFromParent();
    harness_.tap(button(*bar, CommonTopLayer::kStatusName));
    auto* status = dynamic_cast<StatusLayer*>(scene_->getChildren().back().get());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->getPage(), StatusLayer::kStatusPage);
    // The network picture test begins by expecting the picture that a server time of 0 gives, and
    // it sets no time itself before that.
    Server::setServerTime(0);
}

TEST_F(CommonTopLayerTest, APressedButtonShowsItsMaskUntilTheTouchEnds) {
    CommonTopLayer* bar = addBar();
    engine::PushButton* coin = button(*bar, CommonTopLayer::kCoinName);
    harness_.press(coin);
    EXPECT_NE(coin->getChildByName(PressMask::kName), nullptr);
    // The finger leaves the button before it lifts, so the press is no tap. The mask must go all
    // the same, and the scene still holds just the bar.
    harness_.moveTouch({5.0f, 5.0f});
    harness_.release();
    EXPECT_EQ(coin->getChildByName(PressMask::kName), nullptr);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

TEST_F(CommonTopLayerTest, BackRemovesThePageAndTheStatusButtonOfTheStatusPageDoesNothing) {
    StatusLayer* page = StatusLayer::create(StatusLayer::kStatusPage);
    scene_->addChild(page);
    CommonTopLayer* pageBar = page->getTopBar();
    harness_.tap(button(*pageBar, CommonTopLayer::kStatusName));
    // A status page opened from itself would appear as a second child of the scene or of the page,
    // so both counts are checked.
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
    EXPECT_EQ(page->getChildrenCount(), 1u);
    // Back takes away the page together with this bar, so neither pointer is used after the tap.
    harness_.tap(button(*pageBar, CommonTopLayer::kBackName));
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(CommonTopLayerTest, HomeInTheGameGoesToTheLobbyThroughTheLoadingScene) {
    Server::setIDCode("ABCDEFGH");
    CommonTopLayer* bar = addBar(CTLParentGame);
    harness_.tap(button(*bar, CommonTopLayer::kBackName));
    EXPECT_EQ(effects().front(), "click.mp3");
    // One frame is enough to reach the loading scene, while the lobby needs the half second that
    // follows.
    harness_.stepFrames(1);
    EXPECT_NE(dynamic_cast<LoadingScene*>(harness_.director().getRunningScene()), nullptr);
    runFor(0.5);
    auto* lobby = dynamic_cast<MenuScene*>(harness_.director().getRunningScene());
    ASSERT_NE(lobby, nullptr);
    EXPECT_NE(lobby->getChildByName(CommonTopLayer::kName), nullptr);
}

TEST_F(CommonTopLayerTest, TheNetworkPictureFollowsTheServerClockWithinASecond) {
    CommonTopLayer* bar = addBar();
    auto* network =
        dynamic_cast<engine::Sprite*>(bar->getBar()->getChildByName(CommonTopLayer::kNetworkName));
    EXPECT_TRUE(shows(network, "home-top-network2.png"));
    // The sprite found at the start is kept for the whole test, so the bar has to swap its picture
    // in place. It may take up to a second to notice the clock, hence the waits.
    Server::setServerTime(harness_.unixTime());
    runFor(1.0);
    EXPECT_TRUE(shows(network, "home-top-network.png"));
    Server::setServerTime(0);
    runFor(1.0);
    EXPECT_TRUE(shows(network, "home-top-network2.png"));
}

TEST_F(CommonTopLayerTest, TheCoinsLandOnTheCoinIconAndTouchesStopAtTheBar) {
    engine::PushButton* behind = engine::PushButton::create();
    behind->setPreferredSize(engine::Director::getInstance()->getVisibleSize());
    behind->setPosition(behind->getContentSize().width / 2.0f,
                        behind->getContentSize().height / 2.0f);
    int taps = 0;
    behind->addTargetWithActionForControlEvents(
        nullptr, [&taps](engine::Control*, engine::Control::EventType) { ++taps; },
        engine::Control::EventType::TouchUpInside);
    // Added before the bar and as large as the screen, this button lies behind it and would
    // receive any touch let through.
    scene_->addChild(behind);
    CommonTopLayer* bar = addBar();
    const engine::Vec2 icon = engine::testing::Harness::worldCentre(bar->getCoinIcon());
    // CoinPackage holds the point where the coins land. It must match the icon's centre in world
    // coordinates, not its position inside the button.
    EXPECT_NEAR(CoinPackage::getInstance()->x, icon.x, 0.5f);
    EXPECT_NEAR(CoinPackage::getInstance()->y, icon.y, 0.5f);
    // The point is far from the bar's 80 high strip, so this checks that the bar's layer holds
    // touches back over the rest of the screen too.
    harness_.tap(engine::Vec2{683.0f, 300.0f});
    EXPECT_EQ(taps, 0);
}

}  // namespace
