#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "app/CountingHttpClient.h"
#include "server/base/ManualClock.h"
#include "server/store/Store.h"
#include "tests/e2e/GameServerTest.h"

class GameScene;

// The game scene against the reference server on loopback, played frame by frame: the virtual
// clock runs the reels and the show, and while a request is out the frames wait for it. The
// server's clock follows the game's.
class GameSceneServerTest : public GameServerTest<server::ManualClock> {
protected:
    GameSceneServerTest(const std::string& device, const std::string& folder,
                        Outcomes outcomes = Outcomes::Entropy);
    ~GameSceneServerTest() override;

    // Frames until `done`; while a request is out each frame waits a little for its answer, so
    // that the virtual clock does not run past a play's time-out meanwhile.
    bool play(const std::function<bool()>& done);
    // A guest of the device at `level`, with plenty of coins on the server and in the record.
    void signIn(unsigned level);
    // Theme `gid` through the loading scene, once the entry's query of pending spins answered.
    GameScene* openTheme(int gid);

    std::int64_t serverCoins();
    std::int64_t integer(const std::string& sql, std::initializer_list<server::SqlValue> values);

    CountingHttpClient counting_{*curl_};

private:
    std::string device_;
};
