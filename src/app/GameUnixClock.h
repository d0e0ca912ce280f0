#pragma once

#include "server/base/Clock.h"

// The time of the server embedded in the game: whatever engine::UnixClock the game runs on
// (the system's, or the headless tour's virtual one), so that the server and its client never
// disagree about "now".
class GameUnixClock final : public server::Clock {
public:
    std::int64_t now() const override;
};
