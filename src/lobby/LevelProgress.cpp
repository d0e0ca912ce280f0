/*
 * Turns a level into its experience need, rewards and percentage, with need and rewards supplied
 * by Server. Both factories go through withReward, where rewards depend on the need alone.
 */
#include "lobby/LevelProgress.h"

#include <algorithm>

#include "net/Server.h"

namespace {

constexpr unsigned kSmallDigitsLevel = 100;
constexpr float kSmallDigitScale = 0.8f;

LevelProgress withReward(unsigned level, std::uint64_t need) {
    LevelProgress progress;
    progress.level = level;
    progress.need = need;
    progress.rewardCoins = Server::getUserUpgradeRewardCoin(need);
    progress.rewardStatusPoints = Server::getUserUpgradeRewardStatusPoints(need);
    return progress;
}

}  // namespace

LevelProgress LevelProgress::ofLevel(unsigned level, std::uint64_t exp) {
    LevelProgress progress = withReward(level, Server::getUserUpgradeExp(level));
    progress.percent = percentOf(exp, progress.need);
    // The values are unsigned, so a plain subtraction would wrap once exp passes the need: 120 of
    // 100 leaves 0.
    progress.missingExp = progress.need > exp ? progress.need - exp : 0;
    return progress;
}

LevelProgress LevelProgress::justReached(unsigned level) {
    // Reaching level 5 used the need of level 4; level 0 has no predecessor, and its guard stops
    // the subtraction wrapping.
    const std::uint64_t need = level == 0 ? 0 : Server::getUserUpgradeExp(level - 1);
    LevelProgress progress = withReward(level, need);
    progress.percent = 100.0f;
    return progress;
}

float LevelProgress::percentOf(std::uint64_t exp, std::uint64_t need) {
    // Avoids dividing by zero.
    if (need == 0) {
        return 0.0f;
    }
    const double percent = static_cast<double>(exp) / static_cast<double>(need) * 100.0;
    return static_cast<float>(std::min(percent, 100.0));
}

float LevelProgress::digitScale(unsigned level) {
    return level < kSmallDigitsLevel ? 1.0f : kSmallDigitScale;
}
