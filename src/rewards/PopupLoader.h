#pragma once

#include <functional>
#include <string>

#include "protocol/ParameterMap.h"
#include "ui/ScreenConnection.h"

// The request that a popup needing server data sends before it exists (the popups' static
// `load`). It is registered with ServerConnecting only while its request is out, shows the wait
// mask, and hands the answer on only when the scene that was running at the press still runs,
// so a popup is never added to a scene the player has left meanwhile. Main thread only.
class PopupLoader {
public:
    PopupLoader() = delete;

    // Sends `params` to `endpoint` after the game's checks (a refusal shows its message and
    // runs nothing); `handler` gets the answer, or nothing for a failed request.
    static void send(const std::string& endpoint, protocol::ParameterMap params,
                     std::function<void(const ScreenConnection::Answer& answer)> handler);
};
