/*
 * Tests the tournament award popup and the rank board inside running scenes. The award popup
 * raises a hold on a scene that is Holdable and must release it exactly once, whether it is closed
 * by its button or leaves with its scene; HeldScene makes that balance countable. The rank board
 * is opened through a scripted "loadRank" answer, and its tabs load further categories, which
 * replace the board when the answer fits. openBoard() uses up the first scripted call, so tab
 * answers start at call 2.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/LoadingScene.h"
#include "engine/director/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "net/ConnectionKeeper.h"
#include "tests/support/LayerFixture.h"
#include "tournament/RankLayer.h"
#include "tournament/TournamentAwardLayer.h"
#include "tournament/TournamentAwardText.h"
#include "ui/Holdable.h"

namespace {

// A scene that counts the overlays holding it, as the slot machine does.
class HeldScene : public engine::Scene, public Holdable {
public:
    static HeldScene* create() { return engine::createAutoreleased<HeldScene>(); }
    void raiseHold() override { ++holdCount; }
    void releaseHold() override { --holdCount; }
    // Raises minus releases: 0 means nothing holds the scene, and a negative value would reveal a
    // release without a raise.
    int holdCount = 0;
};

using TournamentAwardLayerTest = LayerFixture;

TEST_F(TournamentAwardLayerTest, ThePopupShowsPlaceAndPrizeAndSharesTwoDecimals) {
    TournamentAwardLayer* award = TournamentAwardLayer::create(1500.0L, 3);
    scene_->addChild(award);
    auto* prize = dynamic_cast<engine::Label*>(award->getWindow()->getChildByName("Prize"));
    auto* place = dynamic_cast<engine::Label*>(award->getWindow()->getChildByName("Place"));
    ASSERT_NE(prize, nullptr);
    ASSERT_NE(place, nullptr);
    // The window drops the decimals of a whole prize, while the share text below writes the same
    // amount as 1500.00.
    EXPECT_EQ(prize->getString(), "1500");
    EXPECT_EQ(place->getString(), "3");
    const float right = award->getWindow()->getChildByName("PlaceLabel")->getPositionX();
    EXPECT_FLOAT_EQ(award->getWindow()->getChildByName("PrizeLabel")->getPositionX(), right);
    EXPECT_NE(TournamentAwardText::shareMessage("3", TournamentAwardText::twoDecimals(1500.0L))
                  .find(": I finished #3 in a tournament and won 1500.00 coins!"),
              std::string::npos);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log_.missing().empty()) << log_.missing().front();
}

TEST_F(TournamentAwardLayerTest, OpenedDuringTheLoadingSceneItNeverLowersTheGamesHold) {
    HeldScene* game = HeldScene::create();
    game_.runScene(LoadingScene::create());
    TournamentAwardLayer* award = TournamentAwardLayer::create(10.0L, 1);
    engine::Director::getInstance()->getRunningScene()->addChild(award);
    // The loading scene gives the popup nothing to hold, so it must remember that it raised no
    // hold.
    EXPECT_FALSE(award->isHolding());
    game_.runScene(game);
    TournamentAwardLayer* second = TournamentAwardLayer::create(10.0L, 1);
    game->addChild(second);
    // Had the first popup lowered the game's hold on its way out, the count would have gone to -1
    // and this second popup would bring it to just 0.
    EXPECT_EQ(game->holdCount, 1);
    second->closeBtnTouchUpInside(nullptr, engine::Control::EventType::TouchUpInside);
    EXPECT_EQ(game->holdCount, 0);
}

TEST_F(TournamentAwardLayerTest, ThePopupClosedOverAnotherSceneReleasesTheGameItHeld) {
    HeldScene* game = HeldScene::create();
    game_.runScene(game);
    // This reference keeps the popup alive past the scene change, so the release has to come from
    // leaving the scene and not from the popup's destruction.
    const engine::RefPtr<TournamentAwardLayer> award = TournamentAwardLayer::create(10.0L, 1);
    game->addChild(award.get());
    EXPECT_EQ(game->holdCount, 1);
    // Keeps the game scene alive after it is replaced, so that its count can still be read.
    const engine::RefPtr<HeldScene> kept = game;
    game_.runScene(engine::Scene::create());
    EXPECT_EQ(kept->holdCount, 0);
}

TEST_F(TournamentAwardLayerTest, TheKeeperPresentsEachResultOnce) {
    // Installed before the keeper connects, so that a result in the first answer already has
    // someone to present it.
    TournamentAwardLayer::install();
    // Each "loadOtherInfo" request gets the same result with rid "9". Presenting it again during
    // the 12 seconds would raise the count below above 1.
    game_.answerEvery(
        "loadOtherInfo",
        ScriptedAnswer::json(
            R"({"status":"ok","tournament":{"rid":"9","prize":"12.5","place":"2"}})"));
    ConnectionKeeper::getInstance()->autoConnect();
    game_.advance(12.0);
    std::size_t shown = 0;
    for (const auto& child : scene_->getChildren()) {
        shown += dynamic_cast<TournamentAwardLayer*>(child.get()) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(shown, 1u);
}

using RankLayerTest = LayerFixture;

std::string rankList(int what, int count) {
    std::string json = R"({"status":"ok","what":")" + std::to_string(what) + R"(","list":[)";
    for (int i = 0; i < count; ++i) {
        // Numbers start at 10 and the second entry is the player, so the player's row reads "Guest
        // 11" because the names are empty.
        json += std::string(i == 0 ? "" : ",") + R"({"name":"","ucode":")" +
                std::to_string(i + 10) + R"(","self":")" + (i == 1 ? "1" : "0") +
                R"(","image":"","val":"7"})";
    }
    return json + "]}";
}

// Scripts call 1, so it has to be the first "loadRank" request of a test. The result is null when
// the board does not open within 2 seconds.
RankLayer* openBoard(GameHarness& game, int what, int count) {
    game.answerCall("loadRank", 1, ScriptedAnswer::json(rankList(what, count)));
    RankLayer::load(what, nullptr);
    game.runUntil([&game] { return game.find(RankLayer::kName) != nullptr; }, 2.0);
    game.stepFrames(3);
    return dynamic_cast<RankLayer*>(game.find(RankLayer::kName));
}

TEST_F(RankLayerTest, AnOddCountLeavesTheLastRowHalfAndThePlayersNameIsGold) {
    RankLayer* board = openBoard(game_, 2, 5);
    ASSERT_NE(board, nullptr);
    auto* table = dynamic_cast<engine::TableView*>(game_.find("RankLayer/TopLayer/table"));
    ASSERT_NE(table, nullptr);
    // Two entries share a row: five entries make rows of 2, 2 and 1, so the last cell has a single
    // child.
    EXPECT_EQ(board->numberOfCellsInTableView(table), 3u);
    engine::TableViewCell* last = table->cellAtIndex(2);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getChildrenCount(), 1u);
    // The player is the second entry, which is the right half of the first row, Entry1.
    auto* self = dynamic_cast<engine::Label*>(
        engine::testing::Harness::findNode(table->cellAtIndex(0), "Entry1/Name"));
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->getString(), "Guest 11");
    EXPECT_EQ(self->getTextColor(), (engine::Color4B{255, 215, 0, 255}));
    // The first entry's picture address is empty, yet its avatar node must exist.
    EXPECT_NE(engine::testing::Harness::findNode(table->cellAtIndex(0), "Entry0/Avatar"), nullptr);
    EXPECT_TRUE(log_.missing().empty()) << log_.missing().front();
}

TEST_F(RankLayerTest, PlacesOneToThreeHaveTheirOwnBadgesAndLaterPlacesShareTheFourth) {
    RankLayer* board = openBoard(game_, 0, 6);
    ASSERT_NE(board, nullptr);
    auto* table = dynamic_cast<engine::TableView*>(game_.find("RankLayer/TopLayer/table"));
    ASSERT_NE(table, nullptr);
    struct Case {
        std::size_t row;
        int side;
        const char* badge;
        const char* place;
    };
    // A place is row * 2 + side + 1, so row 2, side 1 is place 6. From place 4 on the badge stays
    // the fourth, while the number keeps counting.
    for (const Case& c :
         {Case{0, 0, "window-rank-label1.png", "1"}, Case{0, 1, "window-rank-label2.png", "2"},
          Case{1, 0, "window-rank-label3.png", "3"}, Case{1, 1, "window-rank-label4.png", "4"},
          Case{2, 1, "window-rank-label4.png", "6"}}) {
        const std::string entry = "Entry" + std::to_string(c.side) + "/";
        engine::TableViewCell* cell = table->cellAtIndex(c.row);
        ASSERT_NE(cell, nullptr) << "row " << c.row;
        auto* badge = dynamic_cast<engine::Sprite*>(
            engine::testing::Harness::findNode(cell, entry + RankLayer::kBadgeName));
        ASSERT_NE(badge, nullptr) << "place " << c.place;
        // Compares the frame object itself with the one in the cache, which identifies the picture
        // by its sheet name.
        EXPECT_EQ(badge->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.badge))
            << "place " << c.place;
        auto* place = dynamic_cast<engine::CharMapLabel*>(
            engine::testing::Harness::findNode(cell, entry + RankLayer::kPlaceName));
        ASSERT_NE(place, nullptr) << "place " << c.place;
        EXPECT_EQ(place->getString(), c.place);
    }
}

TEST_F(RankLayerTest, ATabReplacesTheBoardAndAnotherCategorysAnswerFails) {
    ASSERT_NE(openBoard(game_, 0, 3), nullptr);
    // Tab1 asks for category 1 but gets an answer for category 2, so the board must stay on
    // category 0 and one message must appear.
    game_.answerCall("loadRank", 2, ScriptedAnswer::json(rankList(2, 3)));
    ASSERT_TRUE(game_.tap("RankLayer/TopLayer/Tab1"));
    game_.stepFrames(5);
    EXPECT_EQ(dynamic_cast<RankLayer*>(game_.find(RankLayer::kName))->getCategory(), 0);
    EXPECT_EQ(game_.messageBoxes().texts().size(), 1u);
    game_.advance(1.5);
    game_.answerCall("loadRank", 3, ScriptedAnswer::json(rankList(3, 3)));
    ASSERT_TRUE(game_.tap("RankLayer/TopLayer/Tab3"));
    game_.stepFrames(5);
    EXPECT_EQ(dynamic_cast<RankLayer*>(game_.find(RankLayer::kName))->getCategory(), 3);
    // A single child shows that the old board was taken off the scene and not just covered by the
    // new one.
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

TEST_F(RankLayerTest, ATabAnsweredAfterTheBoardClosedOpensNothing) {
    ASSERT_NE(openBoard(game_, 0, 3), nullptr);
    // The answer fits the tab and would open a board, so the closed board is the one reason left
    // for nothing to appear.
    game_.answerCall("loadRank", 2, ScriptedAnswer::json(rankList(1, 3)).lateByFrames(10));
    ASSERT_TRUE(game_.tap("RankLayer/TopLayer/Tab1"));
    // The player closes the board while the answer is out.
    game_.find(RankLayer::kName)->removeFromParent();
    // Twenty frames run well past the answer's delay of ten.
    game_.stepFrames(20);
    EXPECT_EQ(game_.find(RankLayer::kName), nullptr);
}

}  // namespace
