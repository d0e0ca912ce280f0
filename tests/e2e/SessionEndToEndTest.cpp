#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>

#include <gtest/gtest.h>

#include "config/BuildConfig.h"
#include "engine/director/Director.h"
#include "engine/network/CurlHttpClient.h"
#include "engine/testing/Harness.h"
#include "net/Server.h"
#include "server/app/GameServer.h"
#include "server/base/Logger.h"
#include "server/base/ManualClock.h"
#include "tests/support/TemporaryPlayerStore.h"

namespace {

namespace fs = std::filesystem;

const std::string kDevice = "e2e-device-0001";

std::string makeTemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "slots-e2e-XXXXXX").string();
    const char* created = ::mkdtemp(pattern.data());
    return created != nullptr ? std::string(created) : std::string();
}

// The client's session against the reference server on loopback: a fresh SQLite file, the
// libcurl HTTP client, frames stepped by the harness until the answers are in.
class SessionEndToEndTest : public ::testing::Test {
protected:
    SessionEndToEndTest() {
        server::GameServerSettings settings;
        settings.database = "sqlite:" + (fs::path(folder_) / "players.db").string();
        settings.port = 0;
        settings.cipherPass = std::string(config::kCipherPass);
        settings.workerThreads = 4;
        settings.readConnections = 2;
        server_ = std::make_unique<server::GameServer>(settings, clock_, server::Logger::silent());
        std::string error;
        started_ = server_->start(error);
        EXPECT_TRUE(started_) << error;
        Server::setBaseUrl(server_->baseUrl());
        engine::HttpClient::setCurrent(curl_.get());
    }
    ~SessionEndToEndTest() override {
        engine::HttpClient::setCurrent(&harness_.http());
        Server::setBaseUrl(config::kServerUrl);
        Server::serverDisconnect();
        // Closing the client's keep-alive connections first lets the server stop at once.
        curl_.reset();
        server_->stop();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Runs frames until `done` holds, for at most ten seconds of wall time.
    bool stepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            harness_.stepFrames(1);
        }
        return true;
    }

    engine::testing::Harness harness_;
    TemporaryPlayerStore disk_{kDevice};
    std::string folder_ = makeTemporaryFolder();
    server::ManualClock clock_{harness_.unixTime()};
    std::unique_ptr<server::GameServer> server_;
    bool started_ = false;
    std::unique_ptr<engine::CurlHttpClient> curl_ =
        std::make_unique<engine::CurlHttpClient>(harness_.director().getMainThreadQueue());
};

TEST_F(SessionEndToEndTest, HandshakeGuestLoginAndRecordLoadAgainstTheReferenceServer) {
    ASSERT_TRUE(started_);
    harness_.events().start({"InfoLoad", "CoinChange"});

    Server::serverHandshake();
    ASSERT_TRUE(stepUntil([] { return Server::getServerTime() > 0; }));
    EXPECT_GE(Server::getServerTime(), clock_.now());

    std::vector<bool> outcomes;
    Server::changePassport(PassportType::Guest, kDevice, "", "",
                           [&outcomes](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(stepUntil([&outcomes] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    const std::string idCode = Server::getIDCode();
    EXPECT_EQ(idCode.size(), 13u);  // the client keeps and sends the longer codes as they are
    EXPECT_EQ(Server::getJoinTime(), clock_.now());
    EXPECT_GT(Server::getUserCoins(), 0.0);
    EXPECT_EQ(harness_.events().names(), (std::vector<std::string>{"CoinChange", "InfoLoad"}));

    // The same device signs in as the same guest, and its record loads again.
    outcomes.clear();
    Server::changePassport(PassportType::Guest, kDevice, "", "",
                           [&outcomes](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(stepUntil([&outcomes] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(Server::getIDCode(), idCode);
}

}  // namespace
