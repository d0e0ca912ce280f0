/*
 * Keeps the state of a spin and tells the view what to do next, touching no nodes itself. A sector
 * that arrives during acceleration is stored, and accelerated() then returns Land; one that
 * arrives while waiting returns Land directly. Each abort returns to idle and spends the token.
 */
#include "rewards/LotteryWheel.h"

#include <cmath>

std::optional<std::uint64_t> LotteryWheel::start() {
    if (state_ != State::Idle) {
        return std::nullopt;
    }
    state_ = State::Accelerating;
    sector_.reset();
    return ++token_;
}

LotteryWheel::Effect LotteryWheel::accelerated() {
    if (state_ != State::Accelerating) {
        return Effect::None;
    }
    if (sector_) {
        state_ = State::Landing;
        return Effect::Land;
    }
    state_ = State::Waiting;
    return Effect::None;
}

LotteryWheel::Effect LotteryWheel::answered(std::uint64_t token, std::optional<int> sector) {
    // A sector already held also closes the request, so neither a repeated answer nor the time-out
    // can change the result.
    if (!awaits(token) || sector_) {
        return Effect::None;
    }
    if (!sector || *sector < 0 || *sector >= kSectorCount) {
        return abort();
    }
    sector_ = sector;
    if (state_ == State::Waiting) {
        state_ = State::Landing;
        return Effect::Land;
    }
    return Effect::None;
}

LotteryWheel::Effect LotteryWheel::timedOut(std::uint64_t token) {
    if (!awaits(token) || sector_) {
        return Effect::None;
    }
    return abort();
}

void LotteryWheel::landed() {
    if (state_ == State::Landing) {
        state_ = State::Won;
    }
}

bool LotteryWheel::awaits(std::uint64_t token) const {
    return token == token_ && (state_ == State::Accelerating || state_ == State::Waiting);
}

LotteryWheel::Effect LotteryWheel::abort() {
    state_ = State::Idle;
    // A new token on the next start; the old one no longer matches anything.
    ++token_;
    sector_.reset();
    return Effect::Abort;
}

LotteryWheel::Turn LotteryWheel::landing(float rotation, int sector) {
    const float target = restingRotation(sector);
    const float current = rotation - 360.0f * std::floor(rotation / 360.0f);
    // The distance is always forward and above 0, up to 360. From rotation 1530 (90) to sector 3
    // at 255 it is 165, so the wheel turns 1605 degrees in about 2.23 s, which averages 720
    // degrees per second.
    const float delta = target > current ? target - current : target + 360.0f - current;
    return {delta + kAccelerationDegrees, delta / 720.0f + 2.0f};
}

float LotteryWheel::restingRotation(int sector) {
    return (static_cast<float>(kSectorCount - 1 - sector) + 0.5f) * kSectorDegrees;
}
