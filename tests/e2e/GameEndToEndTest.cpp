#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameScene.h"
#include "game/LineLayer.h"
#include "game/ResultPresenter.h"
#include "net/Server.h"
#include "server/math/GameMath.h"
#include "server/math/WindowText.h"
#include "tests/e2e/GameSceneServerTest.h"

namespace {

const std::string kDevice = "e2e-device-game";
// Theme 1: three scatters (10) on the top row; every cell an 8 (the top ordinary symbol).
constexpr const char* kThreeScatters = "10,10,10,1,2,3,4,5,6,7,0,1,2,3,4";
constexpr const char* kAllEights = "8,8,8,8,8,8,8,8,8,8,8,8,8,8,8";

class GameEndToEndTest : public GameSceneServerTest {
protected:
    // Scripted outcomes: the same spins on every run, so that no free spin wins more free spins
    // on one run and not on the next.
    GameEndToEndTest() : GameSceneServerTest(kDevice, "slots-e2e-game", Outcomes::Scripted) {}

    std::int64_t spinCount() { return integer("SELECT COUNT(*) FROM spins", {}); }
    struct LastSpin {
        std::string symbols;
        int lineCount = 0;
        bool free = false;
    };
    LastSpin lastSpin() {
        LastSpin spin;
        server_->store()->read([&](server::Transaction& transaction) {
            const auto row = transaction.queryOne(
                "SELECT symbols, line_count, is_free FROM spins ORDER BY id DESC LIMIT 1", {});
            spin = {row->text(0), static_cast<int>(row->integer(1)), row->integer(2) == 1};
            return true;
        });
        return spin;
    }

    // A won bonus game or a level-up opens an overlay, which holds the machine: the player
    // closes it (a bonus game's chips stay on the server) and the machine goes on.
    static void closeOverlays(GameScene& scene) {
        for (const auto& child : scene.getChildren()) {
            if (child->getName() != GameScene::kLayerName) {
                child->removeFromParent();
                return;
            }
        }
    }

    // One spin from the button to rest (free spins it won played out too); then the lines
    // shown and the cells are the server's, and the balance is the record's and the server's.
    void spinAndCompare(GameScene& scene, int gid) {
        const std::int64_t before = spinCount();
        scene.spinBtnTouch();
        std::vector<int> shownLines;
        ASSERT_TRUE(play([&] {
            closeOverlays(scene);
            if (scene.getLineLayer()->getLines().size() > 0 &&
                scene.getMachine().state() == SpinStateMachine::State::Presenting) {
                shownLines = scene.getLineLayer()->getLines();
            }
            return spinCount() > before &&
                   scene.getMachine().state() == SpinStateMachine::State::Rest &&
                   scene.getMachine().freeSpinCount() == 0 && counting_.inFlight() == 0;
        })) << "spin "
            << before << " state " << static_cast<int>(scene.getMachine().state()) << " free "
            << scene.getMachine().freeSpinCount() << " in flight " << counting_.inFlight()
            << " children " << scene.getChildrenCount();
        const LastSpin spin = lastSpin();
        const server::SlotMachine& machine = *server::GameMath::builtIn().machine(gid);
        const auto window = server::WindowText::parse(spin.symbols, machine.theme().elementCount);
        ASSERT_TRUE(window.has_value());
        std::vector<int> serverLines;
        for (const auto& win : machine.evaluate(*window, spin.lineCount).wins) {
            serverLines.push_back(win.line);
        }
        if (spinCount() == before + 1) {
            EXPECT_EQ(scene.getLineLayer()->getLines().empty() ? shownLines
                                                               : scene.getLineLayer()->getLines(),
                      serverLines)
                << spin.symbols;
            for (int cell = 0; cell < 15; ++cell) {
                EXPECT_EQ(scene.getReels().cell(cell)->getElementId(),
                          window->cells[static_cast<std::size_t>(cell)] + 1);
            }
        }
        EXPECT_EQ(std::llround(Server::getUserCoins() * 1e6), serverCoins()) << spin.symbols;
    }
};

TEST_F(GameEndToEndTest, TwoHundredSpinsOfTheme1AndFiftyOfTheme6KeepTheBalanceOfTheServer) {
    ASSERT_TRUE(started_);
    signIn(30);
    struct Run {
        int gid;
        int spins;
    };
    for (const Run run : {Run{1, 200}, Run{6, 50}}) {
        SCOPED_TRACE("theme " + std::to_string(run.gid));
        GameScene* scene = openTheme(run.gid);
        ASSERT_NE(scene, nullptr);
        const std::int64_t first = spinCount();
        while (spinCount() - first < run.spins) {
            spinAndCompare(*scene, run.gid);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

TEST_F(GameEndToEndTest, ForcedFreeSpinsAndAForcedBigWinPlayOut) {
    ASSERT_TRUE(started_);
    signIn(1);
    GameScene* scene = openTheme(1);
    ASSERT_NE(scene, nullptr);
    std::string error;
    ASSERT_TRUE(server_->forceSpins(Server::getIDCode(), 1, kThreeScatters, 1, error)) << error;
    const std::int64_t before = spinCount();
    spinAndCompare(*scene, 1);
    // The scatters won 10 free spins, played one after another without a tap.
    EXPECT_EQ(spinCount() - before, 11);
    EXPECT_EQ(integer("SELECT COUNT(*) FROM spins WHERE is_free = 1", {}), 10);
    EXPECT_EQ(integer("SELECT COUNT(*) FROM free_spins", {}), 0);

    ASSERT_TRUE(server_->forceSpins(Server::getIDCode(), 1, kAllEights, 1, error)) << error;
    bool bigWinShown = false;
    scene->spinBtnTouch();
    ASSERT_TRUE(play([&] {
        bigWinShown = bigWinShown || scene->getChildByName(ResultPresenter::kAnimationName);
        return scene->getMachine().state() == SpinStateMachine::State::Rest &&
               counting_.inFlight() == 0 && spinCount() == before + 12;
    }));
    EXPECT_TRUE(bigWinShown);
    EXPECT_EQ(integer("SELECT big_win FROM spins ORDER BY id DESC LIMIT 1", {}), 1);
    EXPECT_EQ(std::llround(Server::getUserCoins() * 1e6), serverCoins());
}

}  // namespace
