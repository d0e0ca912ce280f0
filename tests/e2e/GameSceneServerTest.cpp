/*
 * Drives the client's game scene against the loopback server from the test's own thread.
 * Everything waits through play(), which steps frames until a condition holds and copies the
 * harness time to the server's clock after each one. signIn() must come before openTheme() or
 * serverCoins(), because the latter finds the player by the id code that signing in gives the
 * client.
 */
#include "tests/e2e/GameSceneServerTest.h"

#include <chrono>
#include <thread>

#include "engine/director/Director.h"
#include "game/GameScene.h"
#include "net/Server.h"
#include "server/base/Coins.h"
#include "server/store/economy/Ledger.h"
#include "ui/ResourceNames.h"

namespace {

constexpr std::int64_t kCredit = server::Coins::fromWhole(5'000'000);
constexpr double kWallSeconds = 120.0;
constexpr const char* kSheets[] = {ResourceNames::kMainSheet, ResourceNames::kMessageSheet};

GameScene* runningGame() {
    return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
}

}  // namespace

GameSceneServerTest::GameSceneServerTest(const std::string& device, const std::string& folder,
                                         Outcomes outcomes)
    : GameServerTest(device, folder, true, outcomes), device_(device) {
    loadContent(kSheets);
    // Requests go through the counter from here on, so that waits can ask how many are still out.
    engine::HttpClient::setCurrent(&counting_);
}

// Disconnects here although the base destructor does so too: by then counting_, a member of this
// class, is already destroyed.
GameSceneServerTest::~GameSceneServerTest() {
    harness_.runScene(engine::Scene::create());
    harness_.stepFrames(2);
    disconnect();
}

// The limit is wall time, since virtual time advances only with the frames. A condition that
// already holds returns true without stepping any.
bool GameSceneServerTest::play(const std::function<bool()>& done) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kWallSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        if (counting_.inFlight() > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        harness_.stepFrames(1);
        // The server's clock follows the game's, which "lt" must stay within 60 s of.
        clock_.set(harness_.unixTime());
    }
    return true;
}

void GameSceneServerTest::signIn(unsigned level) {
    Server::serverHandshake();
    ASSERT_TRUE(play([] { return Server::getServerTime() > 0; }));
    bool signedIn = false;
    Server::changePassport(PassportType::Guest, device_, "", "",
                           [&signedIn](bool ok) { signedIn = ok; });
    ASSERT_TRUE(play([&signedIn] { return signedIn; }));
    const std::string idCode = Server::getIDCode();
    // Level and coins are written straight to the store, so the client's record is behind until
    // loadInfo below fetches them.
    ASSERT_TRUE(server_->store()->write([&](server::Transaction& transaction) {
        const auto id = transaction.queryOne("SELECT id FROM players WHERE id_code = ?", {idCode});
        transaction.execute("UPDATE players SET level = ? WHERE id = ?",
                            {static_cast<std::int64_t>(level), id->integer(0)});
        return server::Ledger::changeCoins(transaction, id->integer(0), kCredit, "admin_credit",
                                           "e2e", clock_.now())
            .has_value();
    }));
    bool loaded = false;
    Server::loadInfo([&loaded](bool ok) { loaded = ok; }, false);
    ASSERT_TRUE(play([&loaded] { return loaded; }));
}

GameScene* GameSceneServerTest::openTheme(int gid) {
    GameScene::load(gid);
    // Comparing gid keeps a game scene of another theme from ending the wait; one of the same
    // theme still running would end it.
    EXPECT_TRUE(play([gid] {
        GameScene* game = runningGame();
        return game != nullptr && game->getInfo().gid == gid;
    }));
    GameScene* scene = runningGame();
    // The entry's query of pending spins.
    EXPECT_TRUE(play([this] { return counting_.inFlight() == 0; }));
    return scene;
}

std::int64_t GameSceneServerTest::serverCoins() {
    return integer("SELECT coins FROM players WHERE id_code = ?", {Server::getIDCode()});
}

// The query must yield a row, as its first column is read unchecked; COUNT(*) gives one even for
// an empty table.
std::int64_t GameSceneServerTest::integer(const std::string& sql,
                                          std::initializer_list<server::SqlValue> values) {
    std::int64_t value = -1;
    server_->store()->read([&](server::Transaction& transaction) {
        value = transaction.queryOne(sql, values)->integer(0);
        return true;
    });
    return value;
}
