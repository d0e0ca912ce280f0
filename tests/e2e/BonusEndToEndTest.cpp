#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/text/Label.h"
#include "game/BonusLayer.h"
#include "game/BonusResultLayer.h"
#include "game/GameScene.h"
#include "net/Server.h"
#include "server/math/GameMath.h"
#include "tests/e2e/GameSceneServerTest.h"

namespace {

const std::string kDevice = "e2e-device-bonus";
constexpr int kTheme = 1;
// Theme 1 (12 symbols): three bonus symbols (11) on the top row win a game of 10 chips.
constexpr const char* kThreeBonusSymbols = "11,11,11,1,2,3,4,5,6,7,0,1,2,3,4";
constexpr int kChipsWon = 10;
const std::string kLayer = std::string(BonusLayer::kName) + "/";
// Boxes of the ring and what they pay per chip on their item.
constexpr int kLargeEight = 23;  // item 8, 120
constexpr int kLargeSeven = 11;  // item 7, 40
constexpr int kLargeOne = 0;     // item 1, 5
constexpr int kLuckyOne = 5;     // 3 free plays
constexpr int kLargeFive = 3;    // item 5, 20

// A bonus game won by a forced spin of theme 1 and played through BonusLayer against the
// reference server, whose boxes the test chooses; the layer must show what the server decided.
class BonusEndToEndTest : public GameSceneServerTest {
protected:
    BonusEndToEndTest() : GameSceneServerTest(kDevice, "slots-e2e-bonus", Outcomes::Scripted) {}

    // What the server holds of the player's unfinished game.
    struct ServerGame {
        int chips = -1;
        int freePlays = -1;
        int totalWin = -1;
    };
    ServerGame serverGame() {
        if (integer("SELECT COUNT(*) FROM bonus_games", {}) == 0) {
            return {};
        }
        return {static_cast<int>(integer("SELECT chips FROM bonus_games", {})),
                static_cast<int>(integer("SELECT free_plays FROM bonus_games", {})),
                static_cast<int>(integer("SELECT total_win FROM bonus_games", {}))};
    }
    std::int64_t playCount() { return integer("SELECT COUNT(*) FROM bonus_plays", {}); }
    std::int64_t lastBox() {
        return integer("SELECT stop_box FROM bonus_plays ORDER BY id DESC LIMIT 1", {});
    }

    void queueBox(int box) {
        outcomes_.queue(server::testing::ScriptedRandomSource::seedForBox(
            server::GameMath::builtIn().catalog().bonusRing(), box));
    }

    BonusLayer* layer() {
        return scene_ != nullptr
                   ? dynamic_cast<BonusLayer*>(scene_->getChildByName(BonusLayer::kName))
                   : nullptr;
    }

    // Signs in, opens theme 1 and spins the forced bonus symbols until the bonus game shows.
    BonusLayer* winBonusGame() {
        signIn(1);
        scene_ = openTheme(kTheme);
        if (scene_ == nullptr) {
            return nullptr;
        }
        std::string error;
        EXPECT_TRUE(server_->forceSpins(Server::getIDCode(), kTheme, kThreeBonusSymbols, 1, error))
            << error;
        scene_->spinBtnTouch();
        EXPECT_TRUE(play([this] { return layer() != nullptr && counting_.inFlight() == 0; }));
        // The first visit opens the help; a touch anywhere on it closes it.
        if (BonusLayer* shown = layer()) {
            if (engine::Node* help = shown->getChildByName(BonusLayer::kHelpOverlayName)) {
                harness_.tap(help);
            }
        }
        return layer();
    }

    // A tap on the named node of the bonus layer; false when it is not there.
    bool tap(const std::string& name) {
        engine::Node* node = harness_.findNode(kLayer + name);
        EXPECT_NE(node, nullptr) << name;
        if (node == nullptr) {
            return false;
        }
        harness_.tap(node);
        return true;
    }

    // Frames until the server recorded `plays` plays and the layer came to rest after the last.
    bool settleAfter(std::int64_t plays) {
        return play([this, plays] {
            BonusLayer* shown = layer();
            return playCount() == plays && shown != nullptr &&
                   shown->getGame().lightState() == BonusGame::kIdle && counting_.inFlight() == 0;
        });
    }

    // After a settled play the chips on the bars and in hand are the server's chips (the
    // layer has placed the stake again), and the won chips and free plays are the server's.
    void expectFollowsTheServer(const BonusLayer& shown) {
        const ServerGame held = serverGame();
        const BonusGame& game = shown.getGame();
        EXPECT_EQ(game.capital() + game.bars().total(), held.chips);
        EXPECT_EQ(game.freeNum(), held.freePlays);
        EXPECT_EQ(game.totalWin(), held.totalWin);
        EXPECT_EQ(game.lightBox(), lastBox());
        auto* winLabel =
            dynamic_cast<engine::Label*>(shown.getChildByName(BonusLayer::kWinLabelName));
        ASSERT_NE(winLabel, nullptr);
        EXPECT_EQ(winLabel->getString(), std::to_string(held.totalWin));
    }

    // Plays the game to its end, every paid play stopping on `box`, until the result shows.
    bool playToTheEnd(int box) {
        while (layer() != nullptr && layer()->getChildByName(BonusResultLayer::kName) == nullptr) {
            const std::int64_t plays = playCount();
            queueBox(box);
            if (!tap(BonusLayer::kGoName)) {
                return false;
            }
            const bool settled = play([this, plays] {
                BonusLayer* shown = layer();
                // After the final play a guard covers the layer until the result shows.
                const bool ended = shown != nullptr &&
                                   shown->getChildByName(BonusLayer::kFinalGuardName) != nullptr;
                return shown != nullptr && playCount() > plays &&
                       (ended ? shown->getChildByName(BonusResultLayer::kName) != nullptr
                              : shown->getGame().lightState() == BonusGame::kIdle) &&
                       counting_.inFlight() == 0;
            });
            if (!settled) {
                return false;
            }
        }
        return layer() != nullptr;
    }

    // The coins the game paid: the server's ledger, the record and the result popup agree.
    void expectPaid(std::int64_t coinsBefore, int chipsWon, std::int64_t chipValue) {
        EXPECT_EQ(integer("SELECT COUNT(*) FROM bonus_games", {}), 0);
        EXPECT_EQ(serverCoins() - coinsBefore, chipsWon * chipValue);
        EXPECT_EQ(std::llround(Server::getUserCoins() * 1e6), serverCoins());
        EXPECT_EQ(layer()->getGame().totalWin(), chipsWon);
    }

    GameScene* scene_ = nullptr;
};

TEST_F(BonusEndToEndTest, AForcedBonusGameIsPlayedOutAndTheRecordHoldsTheServersCoins) {
    ASSERT_TRUE(started_);
    BonusLayer* shown = winBonusGame();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getGame().capital(), kChipsWon);
    const std::int64_t chipValue = integer("SELECT chip_value FROM bonus_games", {});

    // One chip on every bar; the light stops on the large 8 (120 per chip).
    ASSERT_TRUE(tap(BonusLayer::kAllPlusName));
    EXPECT_EQ(shown->getGame().capital(), kChipsWon - 8);
    queueBox(kLargeEight);
    ASSERT_TRUE(tap(BonusLayer::kGoName));
    ASSERT_TRUE(settleAfter(1));
    expectFollowsTheServer(*shown);
    EXPECT_EQ(shown->getGame().totalWin(), 120);
    // The two chips left are placed again on the first two bars (items 8 and 7).
    EXPECT_EQ(shown->getGame().bars().elems(), "0,0,0,0,0,0,1,1,");

    // The last play, on the large 7 (40 per chip), ends the game and pays its chips.
    const std::int64_t coinsBefore = serverCoins();
    ASSERT_TRUE(playToTheEnd(kLargeSeven));
    EXPECT_EQ(playCount(), 2);
    expectPaid(coinsBefore, 160, chipValue);

    ASSERT_TRUE(tap(std::string(BonusResultLayer::kName) + "/" + BonusResultLayer::kWindowName +
                    "/" + BonusResultLayer::kBackName));
    ASSERT_TRUE(play([this] {
        return layer() == nullptr && scene_->getMachine().state() == SpinStateMachine::State::Rest;
    }));
}

TEST_F(BonusEndToEndTest, AGameLeftDuringFreePlaysResumesWithItsStakeWhenTheThemeOpensAgain) {
    ASSERT_TRUE(started_);
    BonusLayer* shown = winBonusGame();
    ASSERT_NE(shown, nullptr);
    const std::int64_t chipValue = integer("SELECT chip_value FROM bonus_games", {});

    // Two chips on item 8 and one on item 1; the light stops on a lucky box: 3 free plays.
    ASSERT_TRUE(tap("Bar0"));
    ASSERT_TRUE(tap("Bar0"));
    ASSERT_TRUE(tap("Bar7"));
    queueBox(kLuckyOne);
    queueBox(kLargeOne);
    ASSERT_TRUE(tap(BonusLayer::kGoName));
    // The first free play starts by itself; the player leaves while its light runs.
    ASSERT_TRUE(play([this] { return playCount() == 2; }));
    EXPECT_NE(shown->getGame().lightState(), BonusGame::kIdle);
    ASSERT_TRUE(tap(BonusLayer::kCloseName));
    EXPECT_EQ(layer(), nullptr);
    const ServerGame left = serverGame();
    EXPECT_EQ(left.chips, kChipsWon - 3);
    EXPECT_EQ(left.freePlays, 2);
    EXPECT_EQ(left.totalWin, 5);

    // Coming back to the theme, the game resumes with the stake of its free plays ("belems",
    // which ends with a comma) and plays the two that are due at once.
    harness_.runScene(engine::Scene::create());
    harness_.stepFrames(2);
    queueBox(kLargeFive);
    queueBox(kLargeEight);
    scene_ = openTheme(kTheme);
    ASSERT_NE(scene_, nullptr);
    shown = layer();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getGame().bars().chipsOn(0), 2);
    EXPECT_EQ(shown->getGame().bars().chipsOn(7), 1);
    EXPECT_EQ(shown->getMarkerCount(), 1u);
    ASSERT_TRUE(settleAfter(4));
    EXPECT_EQ(integer("SELECT COUNT(*) FROM bonus_plays WHERE is_free = 1", {}), 3);
    expectFollowsTheServer(*shown);
    EXPECT_EQ(shown->getGame().totalWin(), 5 + 240);

    // The paid plays that follow place the same stake while the chips last: 3 of the 7 chips,
    // 3 of the 4 left, then only the chip on item 1; each pays 5 on item 1.
    const std::int64_t coinsBefore = serverCoins();
    ASSERT_TRUE(playToTheEnd(kLargeOne));
    EXPECT_EQ(playCount(), 7);
    expectPaid(coinsBefore, 5 + 240 + 3 * 5, chipValue);
}

}  // namespace
