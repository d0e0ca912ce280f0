#pragma once

#include <functional>
#include <string>

#include "engine/base/Vec2.h"
#include "protocol/ParameterMap.h"
#include "ui/ScreenConnection.h"

// A claim that credits coins ("reward", "vipdaily", "bankcash"): sent with the wait mask; an
// answer that names the sender ("uid") starts the coin flight from the pressed button, then
// the player record is reloaded, and `reloaded` runs with the reload's outcome while the screen
// is still registered. Any other answer shows "LoadInfoFailed" for 1 s.
class RewardClaim {
public:
    RewardClaim() = delete;

    static void send(ScreenConnection& connection, const void* owner, const std::string& endpoint,
                     protocol::ParameterMap params, const engine::Vec2& from,
                     std::function<void(bool reloaded)> reloaded);
    // "LoadInfoFailed" in the message box for 1 s.
    static void showLoadFailed();
};
