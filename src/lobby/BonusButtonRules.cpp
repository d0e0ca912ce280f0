/*
 * Decides what the bonus button offers and how full its bar is. readRecord gathers the facts from
 * the server record and the video ads, and decide is a pure function of them whose checks run in
 * order of priority. percentage works on the interval and remaining time that decide returns.
 */
#include "lobby/BonusButtonRules.h"

#include "device/VideoAds.h"
#include "net/Server.h"

namespace {

constexpr float kPercentPerBonus = 25.0f;

}  // namespace

std::int64_t BonusButtonRules::intervalFor(const std::string& vipType) {
    if (vipType == "2") {
        return 1'800;
    }
    if (vipType == "1") {
        return 5'400;
    }
    return 7'200;
}

BonusButtonDecision BonusButtonRules::decide(const BonusButtonFacts& facts) {
    // The default decision is Waiting with countingDown false, which tells an unknown clock apart
    // from a running countdown.
    if (facts.serverTime <= 0) {
        return {};
    }
    if (!facts.dailyTaken) {
        return {.state = BonusButtonState::Daily};
    }
    // A video that is not ready does not block the button; the later offers get their turn.
    if (!facts.videoTaken && facts.videoReady) {
        return {.state = BonusButtonState::Video};
    }
    if (facts.freeCoinCount >= kTimeBonusesPerDay) {
        return {.state = BonusButtonState::Spin};
    }
    const std::int64_t interval = intervalFor(facts.vipType);
    // With a last bonus at 10000, an interval of 7200 and a server time of 12000, 5200 seconds
    // remain.
    const std::int64_t remaining = facts.freeCoinDate + interval - facts.serverTime;
    if (remaining <= 0) {
        return {.state = BonusButtonState::TimeBonus, .interval = interval};
    }
    return {.state = BonusButtonState::Waiting,
            .countingDown = true,
            .remaining = remaining,
            .interval = interval};
}

float BonusButtonRules::percentage(int freeCoinCount, std::int64_t interval,
                                   std::int64_t remaining) {
    // A zero interval counts as nothing elapsed, which avoids dividing by zero.
    const double elapsed =
        interval > 0 ? static_cast<double>(interval - remaining) / static_cast<double>(interval)
                     : 0.0;
    return static_cast<float>((freeCoinCount + elapsed) * kPercentPerBonus);
}

BonusButtonFacts BonusButtonRules::readRecord() {
    return {.serverTime = Server::getServerTime(),
            .dailyTaken = Server::isDailyReward(),
            .videoTaken = Server::isVideoReward(),
            .videoReady = VideoAds::isReady(),
            .freeCoinCount = Server::getFreeCoinCount(),
            .freeCoinDate = Server::getFreeCoinDate(),
            .vipType = Server::getVIPType()};
}
