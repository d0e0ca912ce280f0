#pragma once

#include <cstdint>
#include <optional>

// The countdown to the next daily claim, stepped once a second: it counts whole seconds of the
// time that passed and tells what to show, or nothing once the claim is due. Pure.
class ClaimCountdown {
public:
    explicit ClaimCountdown(std::int64_t remaining) : remaining_(remaining) {}

    // Advances by `seconds` since the previous step; the seconds still to wait, or nothing when
    // the countdown has run out.
    std::optional<std::int64_t> step(double seconds);

private:
    std::int64_t remaining_;
    std::int64_t elapsed_ = 0;
};
