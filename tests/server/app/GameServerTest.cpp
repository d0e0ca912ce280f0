/*
 * Starts real servers on loopback and checks their life cycle and the reasons they give for not
 * starting. The fixture supplies settings that work, and each failing case copies them and spoils
 * one part.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "../TestDatabase.h"
#include "server/app/GameServer.h"
#include "server/base/Logger.h"
#include "server/base/ManualClock.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace server {
namespace {

class GameServerTest : public ::testing::Test {
protected:
    GameServerTest() {
        settings_.database = database_.location();
        // Port 0 lets the system choose a free port, so parallel test runs do not collide; the
        // server's port() gives the real one.
        settings_.port = 0;
        settings_.cipherPass = "Test-Pass-For-Codec";
        settings_.workerThreads = 2;
    }

    TemporaryDirectory folder_{"slots-gs"};
    testing::TestDatabase database_;
    GameServerSettings settings_;
    ManualClock clock_{1'800'000'000};
};

TEST_F(GameServerTest, StartsOnAFreeLoopbackPortAndStopsTwiceSafely) {
    GameServer server(settings_, clock_, Logger::silent());
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    EXPECT_GT(server.port(), 0);
    EXPECT_EQ(server.baseUrl(), "http://127.0.0.1:" + std::to_string(server.port()));
    ASSERT_NE(server.store(), nullptr);
    // A running server refuses a second start.
    EXPECT_FALSE(server.start(error));
    server.stop();
    server.stop();
    // The store exists only between start and stop, so a pointer to it must not be kept past stop.
    EXPECT_EQ(server.store(), nullptr);
}

TEST_F(GameServerTest, ReportsWhyItCannotStart) {
    GameServer first(settings_, clock_, Logger::silent());
    std::string error;
    ASSERT_TRUE(first.start(error)) << error;

    // The first server keeps running to hold its port. The second gets a database of its own, so
    // that the port is the only conflict.
    GameServerSettings taken = settings_;
    taken.port = first.port();
    taken.database = "sqlite:" + folder_ / "other.db";
    GameServer second(taken, clock_, Logger::silent());
    EXPECT_FALSE(second.start(error));
    EXPECT_NE(error.find("listen"), std::string::npos) << error;

    GameServerSettings noDatabase = settings_;
    // SQLite creates a missing file but not a missing folder.
    noDatabase.database = "sqlite:" + (folder_.path() / "missing" / "players.db").string();
    GameServer third(noDatabase, clock_, Logger::silent());
    EXPECT_FALSE(third.start(error));

    GameServerSettings unknownBackend = settings_;
    unknownBackend.database = "mysql://localhost";
    GameServer fourth(unknownBackend, clock_, Logger::silent());
    EXPECT_FALSE(fourth.start(error));
    EXPECT_NE(error.find("unsupported"), std::string::npos) << error;
}

}  // namespace
}  // namespace server
