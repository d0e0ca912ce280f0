#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "net/AnswerObject.h"
#include "net/ServerConnecting.h"
#include "protocol/ParameterMap.h"
#include "ui/RequestOptions.h"

// A screen's line to the server, held as a member by every screen that sends requests. The
// screen calls `enter()` from onEnter and `leave()` from onExit; between the two, `send` runs the
// game's checks before a player request, posts it through Server::connect and hands the answer
// to the screen's handler, but only while the registration it was sent under is alive: an
// answer that comes after the screen left, or to a new screen at the same address, is dropped,
// and a repeated answer is handled once. Main thread only.
class ScreenConnection {
public:
    // The answer's root object, or nothing when the request failed (no connection, a broken
    // answer or a status other than "ok"). It looks into the answer's text, which lives only
    // while the handler runs: read it into plain values there.
    using Answer = std::optional<AnswerObject>;
    using Handler = std::function<void(const Answer& answer)>;

    enum class SendResult {
        Sent,
        // Refused with "NeedServer" in the message box: no handshake has told the server time.
        RefusedNeedServer,
        // Refused with "NeedLogin": no ID code is stored.
        RefusedNeedLogin,
        // Not sent: the screen is not registered (before enter() or after leave()).
        NotEntered,
    };

    // `owner` is the screen that holds this connection.
    explicit ScreenConnection(const void* owner) : owner_(owner) {}
    ScreenConnection(const ScreenConnection&) = delete;
    ScreenConnection& operator=(const ScreenConnection&) = delete;
    // Leaves, so that no answer reaches a freed screen.
    ~ScreenConnection() { leave(); }

    // Registers the owner with ServerConnecting (the first registration starts the keeper).
    void enter();
    // Unregisters the owner; answers still out are dropped when they come.
    void leave();
    bool isEntered() const { return ServerConnecting::alive(token_); }

    // Sends `params` (with "lt" added when absent) to `endpoint`. A refusal shows its message
    // for 1 s and runs no handler; otherwise `handler` runs once with the answer, unless the
    // screen has left by then.
    SendResult send(std::string_view endpoint, protocol::ParameterMap params,
                    const RequestOptions& options, Handler handler);

private:
    // The first refusal of the checks before a player request, if any.
    static std::optional<SendResult> refusal();
    static void showRefusal(SendResult refusal);
    void deliver(const std::string& endpoint, std::uint64_t sequence, bool latestOnly,
                 const Handler& handler, bool ok, const std::string& json) const;

    const void* owner_;
    ServerConnecting::Token token_;
    // The number of the last request sent per endpoint, for `latestOnly` answers.
    std::map<std::string, std::uint64_t, std::less<>> lastSent_;
    std::uint64_t sequence_ = 0;
};
