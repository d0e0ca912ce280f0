/*
 * Plays the bonus game through its buttons against a scripted server and checks what is sent,
 * shown and counted. A layer test opens a layer from a `BonusInfo`, which gives theme, chips left,
 * bet, stake text, free plays and chips won so far, in that order. It then scripts the `bonus`
 * answer, taps bars and Go, and lets time run until the light rests. Two plain tests cover the box
 * positions and the play stamps without a layer. The stamp is kept between calls and so carries
 * over from one layer to the next.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "game/BonusLayer.h"
#include "game/BonusPlayStamp.h"
#include "game/BonusResultLayer.h"
#include "game/BonusRing.h"
#include "game/Theme.h"
#include "net/InfoUtils.h"
#include "tests/support/LayerFixture.h"

namespace {

class BonusLayerTest : public LayerFixture {
protected:
    BonusLayerTest() {
        InfoUtils::getInstance()->setStringForKey(std::string(InfoUtils::kPlayerGroup),
                                                  BonusLayer::kFirstVisitKey, "1");
        game_.answerEvery("loadinfo", ScriptedAnswer::statusFail());
    }

    // Steps one frame after adding the layer, which is enough for a game with free plays to send
    // its `bonus` request: the resume tests read that request without a tap. The scene holds the
    // layer, and the returned pointer is of no use once the layer has been closed.
    BonusLayer* open(BonusInfo info) {
        BonusLayer* layer = BonusLayer::create(std::move(info));
        scene_->addChild(layer);
        game_.stepFrames(1);
        return layer;
    }

    std::string lastParameter(const std::string& endpoint, const std::string& key) {
        const auto request = game_.server().lastRequest(endpoint);
        if (!request) {
            return "<none>";
        }
        const auto found = request->parameters.find(key);
        return found == request->parameters.end() ? "<absent>" : found->second;
    }

    // Needs both conditions: the light is also idle before a play, and it may pass the box while
    // still running. False after 10 seconds.
    bool settledOn(BonusLayer& layer, int box) {
        return game_.runUntil(
            [&] {
                return layer.getGame().lightState() == BonusGame::kIdle &&
                       layer.getGame().lightBox() == box;
            },
            10.0);
    }
};

TEST(BonusRingTest, TheBoxesRunClockwiseFromTheFifthCellOfTheTopRow) {
    struct Case {
        int box;
        int column;
        int row;
    };
    // Four sides of six steps make the 24 boxes of a 7 by 7 ring. Box 2 is the top right corner,
    // and each further corner is six boxes on: 8, 14, 20. Box 23 at column 3 closes the ring
    // beside box 0 at column 4.
    const Case cases[] = {{0, 4, 0}, {2, 6, 0}, {8, 6, 6}, {14, 0, 6}, {20, 0, 0}, {23, 3, 0}};
    for (const Case& c : cases) {
        const std::array<int, 2> cell = BonusRing::cellOf(c.box);
        EXPECT_EQ(cell[0], c.column) << c.box;
        EXPECT_EQ(cell[1], c.row) << c.box;
    }
}

// A box's frame, item and badge come from the theme's sheet, so that the ring draws as one
// batch instead of alternating with the bonus sheet box by box.
TEST_F(BonusLayerTest, EveryBoxOfTheRingDrawsFromItsThemesSheet) {
    for (const int theme : {1, 4, 6}) {
        open({theme, 10, 0.5f, "", 0, 0});
        const engine::SpriteFrame* item =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                Theme::getSpriteFrameNameForBonusItem(theme, "1-l"));
        ASSERT_NE(item, nullptr) << theme;
        std::size_t pictures = 0;
        for (int box = 0; box < BonusRing::kBoxes; ++box) {
            auto* frame =
                dynamic_cast<engine::Sprite*>(game_.find("BonusLayer/Box" + std::to_string(box)));
            ASSERT_NE(frame, nullptr) << theme << " " << box;
            std::vector<const engine::Node*> pending{frame};
            while (!pending.empty()) {
                const engine::Node* node = pending.back();
                pending.pop_back();
                const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
                ASSERT_NE(sprite, nullptr) << theme << " " << box;
                EXPECT_EQ(sprite->getTexture(), item->getTexture()) << theme << " " << box;
                ++pictures;
                for (const auto& child : node->getChildren()) {
                    pending.push_back(child.get());
                }
            }
        }
        // 24 frames and items, the badges of the eight "-s" boxes.
        EXPECT_EQ(pictures, 56u) << theme;
        // The streamed text is evaluated only when the check fails, so `front()` is not called on
        // an empty list.
        EXPECT_TRUE(log_.missing().empty()) << log_.missing().front();
        ASSERT_TRUE(game_.tap("BonusLayer/Close"));
    }
}

TEST_F(BonusLayerTest, APaidPlaySendsTheStakeAndTheLightStopsOnTheServersBox) {
    BonusLayer* layer = open({1, 10, 0.5f, "", 0, 0});
    ASSERT_TRUE(game_.tap("BonusLayer/Bar0"));
    ASSERT_TRUE(game_.tap("BonusLayer/Bar0"));
    ASSERT_TRUE(game_.tap("BonusLayer/Bar5"));
    EXPECT_EQ(layer->getGame().capital(), 7);
    game_.answerEvery(
        "bonus",
        ScriptedAnswer::json(
            R"({"status":"ok","code":"ok","uid":"{{uid}}","lt":"{{lt}}","result":9,"prize":12})"));
    ASSERT_TRUE(game_.tap("BonusLayer/Go"));
    // Eight counts run from bar 7 down to bar 0, each followed by a comma: bar 5 is the third
    // entry with 1 chip, bar 0 the last with 2.
    EXPECT_EQ(lastParameter("bonus", "elems"), "0,0,1,0,0,0,0,2,");
    EXPECT_EQ(lastParameter("bonus", "fs"), "0");
    ASSERT_TRUE(settledOn(*layer, 9));
    EXPECT_EQ(layer->getGame().totalWin(), 12);
    // 10 chips less the 3 tapped left 7; by the time the light rests another 3 are gone, the size
    // of the same stake, which leaves 4.
    EXPECT_EQ(layer->getGame().capital(), 4);
    auto* win = dynamic_cast<engine::Label*>(game_.find("BonusLayer/WinLabel"));
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getString(), "12");
    EXPECT_NE(game_.find("BonusLayer/Go"), nullptr);
}

TEST_F(BonusLayerTest, GoWithoutChipsSendsNothing) {
    open({1, 10, 0.5f, "", 0, 0});
    ASSERT_TRUE(game_.tap("BonusLayer/Go"));
    EXPECT_EQ(game_.requestCount("bonus"), 0u);
    EXPECT_EQ(game_.messageBoxes().texts().back(), "Place at least one chip first.");
}

TEST_F(BonusLayerTest, AnAnswerAfterItsPlayTimedOutIsDroppedAndTheStateIsReloaded) {
    BonusLayer* layer = open({1, 10, 0.5f, "", 0, 0});
    ASSERT_TRUE(game_.tap("BonusLayer/Bar7"));
    ASSERT_TRUE(game_.tap("BonusLayer/Go"));
    game_.advance(BonusLayer::kTimeOutSeconds + 1.0);
    EXPECT_EQ(layer->getGame().lightState(), BonusGame::kIdle);
    // The server played the timed-out stake: 9 chips left, 5 won.
    game_.answerEvery("loadscatterandbonus",
                      ScriptedAnswer::json(R"({"status":"ok","bcapital":9,"bbet":0.5,)"
                                           R"("belems":"","bfreenum":0,"bwin":5})"));
    ASSERT_TRUE(game_.tap("BonusLayer/Go"));
    EXPECT_EQ(game_.requestCount("loadscatterandbonus"), 1u);
    ASSERT_TRUE(game_.runUntil([&] { return game_.requestCount("bonus") == 2u; }, 1.0));
    // The reload's 9 chips less the one staked on bar 7 for the second play.
    EXPECT_EQ(layer->getGame().capital(), 8);
    // The first play's answer comes late: it must not settle the second play.
    ASSERT_TRUE(game_.answerPending(
        "bonus",
        ScriptedAnswer::json(
            R"({"status":"ok","code":"ok","uid":"{{uid}}","lt":"{{lt}}","result":6,"prize":50})")));
    game_.advance(3.0);
    EXPECT_NE(layer->getGame().lightState(), BonusGame::kIdle);
    ASSERT_TRUE(game_.answerPending(
        "bonus",
        ScriptedAnswer::json(
            R"({"status":"ok","code":"ok","uid":"{{uid}}","lt":"{{lt}}","result":3,"prize":1})")));
    ASSERT_TRUE(settledOn(*layer, 3));
    // 5 from the reload plus the second play's prize of 1; the late 50 is left out.
    EXPECT_EQ(layer->getGame().totalWin(), 6);
}

TEST_F(BonusLayerTest, AGameLeftDuringFreePlaysResumesWithItsStake) {
    BonusLayer* layer = open({1, 0, 2.0f, "0,0,2,0,0,0,0,5,", 1, 4});
    EXPECT_EQ(lastParameter("bonus", "elems"), "0,0,2,0,0,0,0,5,");
    EXPECT_EQ(lastParameter("bonus", "fs"), "1");
    // Entry i of the text belongs to bar 7 - i, so the 2 at entry 2 lands on bar 5 and the 5 at
    // entry 7 on bar 0.
    EXPECT_EQ(layer->getGame().bars().chipsOn(5), 2);
    EXPECT_EQ(layer->getGame().bars().chipsOn(0), 5);
    EXPECT_EQ(layer->getMarkerCount(), 1u);
}

TEST_F(BonusLayerTest, AGameLeftAndResumedInOneSecondSendsItsFreePlayWithALaterStamp) {
    // The same free play of the same stake, sent again within the second: only a later "lt"
    // keeps the server from answering it with the first play's stored answer.
    const BonusInfo info{1, 3, 2.0f, "0,0,2,0,0,0,0,5,", 2, 4};
    open(info);
    const std::string first = lastParameter("bonus", "lt");
    ASSERT_TRUE(game_.tap("BonusLayer/Close"));
    open(info);
    ASSERT_EQ(game_.requestCount("bonus"), 2u);
    EXPECT_EQ(lastParameter("bonus", "elems"), "0,0,2,0,0,0,0,5,");
    EXPECT_EQ(std::stoll(lastParameter("bonus", "lt")), std::stoll(first) + 1);
}

TEST(BonusPlayStampTest, EachPlayIsStampedLaterThanThePlayBefore) {
    struct Case {
        std::int64_t now;
        std::int64_t stamp;
    };
    // From a first play at 1000: the same second, a second earlier (the stamp ran ahead), a
    // later second, and a clock set back beyond the lead.
    const Case cases[] = {{1000, 1000}, {1000, 1001}, {1000, 1002},
                          {1010, 1010}, {1009, 1011}, {900, 900}};
    // The order of the cases matters, as `next` remembers the last stamp: 1009 gives 1011 because
    // 1010 was handed out just before. 900 lies too far behind 1011 and is taken as it is.
    for (const Case& c : cases) {
        EXPECT_EQ(BonusPlayStamp::next(c.now), c.stamp) << c.now;
    }
}

TEST_F(BonusLayerTest, AMalformedStakeToResumeStartsNoPlay) {
    // Seven counts where eight bars need one each: the free play is not sent on opening, as it is
    // for a whole stake.
    open({1, 0, 2.0f, "0,0,2,0,0,0,5,", 1, 4});
    EXPECT_EQ(game_.requestCount("bonus"), 0u);
}

TEST_F(BonusLayerTest, TheFinalPlayShowsTheResultAndItsButtonClosesTheGame) {
    game_.answerEvery("loadinfo", ScriptedAnswer::transportFailure());
    BonusLayer* layer = open({1, 1, 2.5f, "", 0, 8});
    ASSERT_TRUE(game_.tap("BonusLayer/Bar3"));
    game_.answerEvery(
        "bonus",
        ScriptedAnswer::json(
            R"({"status":"ok","code":"ok","uid":"{{uid}}","lt":"{{lt}}","result":0,"prize":4,"final":"1"})"));
    ASSERT_TRUE(game_.tap("BonusLayer/Go"));
    ASSERT_TRUE(
        game_.runUntil([&] { return game_.find("BonusLayer/BonusResultLayer") != nullptr; }, 12.0));
    EXPECT_EQ(layer->getGame().totalWin(), 12);
    auto* result = dynamic_cast<BonusResultLayer*>(game_.find("BonusLayer/BonusResultLayer"));
    ASSERT_NE(result, nullptr);
    auto* coins = dynamic_cast<engine::Label*>(
        result->getWindow()->getChildByName(BonusResultLayer::kCoinsName));
    ASSERT_NE(coins, nullptr);
    // The window shows coins, not chips: 8 won before plus the prize of 4 makes 12, and 12 at a
    // bet of 2.5 makes 30.00.
    EXPECT_EQ(coins->getString(), "30.00");
    ASSERT_TRUE(game_.tap("BonusLayer/BonusResultLayer/Window/BackToGame"));
    // The button takes the whole layer out of the scene, the result with it, so `layer` and
    // `result` must not be used after the tap.
    EXPECT_EQ(game_.find("BonusLayer"), nullptr);
}

}  // namespace
