#pragma once

#include <cstdint>
#include <string>

namespace server {

// The stored player record, the source of every member of the record load.
struct PlayerRecord {
    std::int64_t id = 0;
    std::string idCode;
    std::int64_t joinTime = 0;
    int level = 1;
    std::int64_t exp = 0;
    // Millionths of a coin.
    std::int64_t coins = 0;
    int statusLevel = 1;
    std::int64_t statusPoints = 0;
    std::int64_t dailyRewardTime = 0;
    std::int64_t videoRewardTime = 0;
    std::int64_t freeCoinDate = 0;
    int freeCoinCount = 0;
    bool lotteryEntitled = false;
    std::int64_t shareTime = 0;
    std::string rateVersion;
    std::string shareVersion;
};

}  // namespace server
