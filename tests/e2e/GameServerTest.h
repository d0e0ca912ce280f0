#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "config/BuildConfig.h"
#include "server/app/GameServer.h"
#include "server/base/Logger.h"
#include "tests/e2e/LoopbackClientTest.h"
#include "tests/server/http/ScriptedRandomSource.h"
#include "tests/support/files/TemporaryDirectory.h"

// Where the server's outcomes come from: the operating system's entropy, or the seeds the test
// queues on `outcomes_` (the spins and bonus boxes it chooses).
enum class Outcomes { Entropy, Scripted };

// The reference server on loopback on a fresh SQLite file, reading `Clock`: a clock the test
// moves itself starts at the harness's Unix time, one that follows the client needs no start.
template <typename Clock>
class GameServerTest : public LoopbackClientTest {
protected:
    GameServerTest(const std::string& device, const std::string& folder, bool forcedSpins = false,
                   Outcomes outcomes = Outcomes::Entropy)
        : LoopbackClientTest(device), folder_(folder) {
        server::GameServerSettings settings;
        settings.database = database_;
        settings.port = 0;
        settings.cipherPass = std::string(config::kCipherPass);
        settings.workerThreads = 4;
        settings.readConnections = 2;
        settings.forcedSpins = forcedSpins;
        server_ =
            outcomes == Outcomes::Scripted
                ? std::make_unique<server::GameServer>(settings, clock_, server::Logger::silent(),
                                                       outcomes_)
                : std::make_unique<server::GameServer>(settings, clock_, server::Logger::silent());
        std::string error;
        started_ = server_->start(error);
        EXPECT_TRUE(started_) << error;
        connectTo(server_->baseUrl());
    }
    ~GameServerTest() override {
        disconnect();
        server_->stop();
    }

    TemporaryDirectory folder_;
    const std::string database_ = "sqlite:" + folder_ / "players.db";
    Clock clock_ = startClock(harness_);
    server::testing::ScriptedRandomSource outcomes_;
    std::unique_ptr<server::GameServer> server_;
    bool started_ = false;

private:
    static Clock startClock([[maybe_unused]] engine::testing::Harness& harness) {
        if constexpr (std::is_default_constructible_v<Clock>) {
            return Clock{};
        } else {
            return Clock{harness.unixTime()};
        }
    }
};
