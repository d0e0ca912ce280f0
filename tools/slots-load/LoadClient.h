#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <httplib.h>

#include "protocol/MessageCodec.h"
#include "protocol/ParameterMap.h"
#include "server/math/ThemeInfo.h"
#include "tools/slots-load/LatencyReport.h"

namespace tools {

// One keep-alive connection and the players it spins for, in turn, one request at a time, as
// the game would: paid spins at varying lines and bets, and the free spins they win.
class LoadClient {
public:
    LoadClient(const std::string& host, int port, const protocol::MessageCodec& codec,
               const server::ThemeInfo& theme);

    // Signs in `count` guests on the devices "<devicePrefix>-0", "-1", ...; false when a login
    // fails.
    bool signIn(const std::string& devicePrefix, int count);
    // Spins until the shared budget of spins is spent or the deadline passes.
    void run(std::atomic<std::int64_t>& budget, std::chrono::steady_clock::time_point deadline);

    const LatencyReport& report() const { return report_; }

private:
    struct Player {
        std::string uid;
        int freeSpins = 0;
        // The "lt" of the player's latest spin, and how many spins carried it.
        std::int64_t second = 0;
        int spinsInSecond = 0;
    };

    // The decrypted answer, or nothing when the exchange failed.
    std::optional<std::string> post(const std::string& endpoint,
                                    const protocol::ParameterMap& parameters);
    // The next player who may still spin in this second; null when every one has spun its
    // limit.
    Player* nextPlayer(std::int64_t second);
    protocol::ParameterMap nextSpin(Player& player, std::int64_t second) const;
    // Counts the answer and follows the free spins it won; false for a refusal.
    bool readAnswer(Player& player, const std::string& json, bool freeSpin);

    httplib::Client client_;
    const protocol::MessageCodec& codec_;
    const server::ThemeInfo& theme_;
    // The bets a new player's level opens.
    std::vector<std::string> bets_;
    // A player spins at most this often per second, each time at other lines or another bet,
    // so that no request repeats an earlier one (which would be answered as its repeat).
    int spinsPerSecond_ = 0;
    std::vector<Player> players_;
    std::size_t turn_ = 0;
    LatencyReport report_;
};

}  // namespace tools
