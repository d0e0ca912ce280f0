#pragma once

#include <cstdint>
#include <optional>

// The lottery wheel's decisions, without nodes. A spin starts only from idle and is identified
// by a token; the answer and the time-out name that token, so an answer that comes after the
// time-out (or after any return to idle) is dropped instead of landing a later spin on a stale
// sector. The landing starts only once the 2-second acceleration has ended, whichever comes
// first. Pure.
class LotteryWheel {
public:
    enum class State { Idle, Accelerating, Waiting, Landing, Won };
    // What the view does after an event.
    enum class Effect {
        None,
        // Start the landing turn to `sector()`.
        Land,
        // Back to idle: the wheel to rotation 0, the button enabled.
        Abort,
    };
    // The last turn of a landing.
    struct Turn {
        float degrees;
        float seconds;
    };

    static constexpr int kSectorCount = 12;
    static constexpr float kSectorDegrees = 30.0f;
    static constexpr float kAccelerationDegrees = 1440.0f;
    static constexpr float kAccelerationSeconds = 2.0f;
    // Turns at constant speed per second while waiting for the answer.
    static constexpr float kWaitingDegreesPerSecond = 1440.0f;
    static constexpr float kTimeOutSeconds = 60.0f;

    // Starts a spin when the wheel is idle; the token of its request, or nothing.
    std::optional<std::uint64_t> start();
    // The acceleration has ended.
    Effect accelerated();
    // The answer of request `token`: the sector won, or nothing for a failed or invalid answer.
    Effect answered(std::uint64_t token, std::optional<int> sector);
    // The time-out of request `token` has passed without an answer.
    Effect timedOut(std::uint64_t token);
    // The landing turn has ended: the prize is shown.
    void landed();

    State state() const { return state_; }
    bool isIdle() const { return state_ == State::Idle; }
    // Whether the answer to `token` would still count.
    bool awaits(std::uint64_t token) const;
    // The sector the wheel lands on, once answered.
    std::optional<int> sector() const { return sector_; }

    // The landing turn from `rotation` (degrees, any turn count) onto the middle of `sector`,
    // counted clockwise from the top of the wheel picture.
    static Turn landing(float rotation, int sector);
    // The rotation modulo 360 at which `sector` rests under the pointer.
    static float restingRotation(int sector);

private:
    Effect abort();

    State state_ = State::Idle;
    std::uint64_t token_ = 0;
    std::optional<int> sector_;
};
