#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/social/BrowserProcess.h"

namespace engine {

// The one-shot HTTP listener on 127.0.0.1 that receives the sign-in page's redirect: a random
// port, a random state that must come back unchanged, a time limit. It waits on a worker thread
// of its own and answers the browser with a short page.
class LoopbackRedirect {
public:
    struct Outcome {
        bool signedIn = false;
        std::string userId;
        std::string accessToken;
        // Why no account came back; empty when signed in.
        std::string failure;
    };
    // Runs once, on the worker thread, unless the listener is destroyed first.
    using Completion = std::function<void(Outcome)>;

    static constexpr std::string_view kCallbackPath = "/callback";

    // Listens on a free loopback port; null when no socket could be opened.
    static std::unique_ptr<LoopbackRedirect> open();

    LoopbackRedirect(const LoopbackRedirect&) = delete;
    LoopbackRedirect& operator=(const LoopbackRedirect&) = delete;
    // Stops waiting (the completion does not run) and closes the socket.
    ~LoopbackRedirect();

    // "http://127.0.0.1:PORT/callback"
    std::string redirectUri() const;
    // 64 hex digits from the operating system's entropy.
    const std::string& state() const { return state_; }

    // Waits for the redirect until `timeLimit` passes. The browser's exit ends the wait when
    // `browserExitEnds` (the command is the browser itself) or its status says it failed.
    void start(BrowserProcess browser, bool browserExitEnds, std::chrono::milliseconds timeLimit,
               Completion completion);

private:
    struct Connection;

    LoopbackRedirect(int listener, int port, std::string state, int cancelRead, int cancelWrite);

    // Nothing when cancelled.
    std::optional<Outcome> waitForRedirect(BrowserProcess& browser, bool browserExitEnds,
                                           std::chrono::milliseconds timeLimit);
    // The outcome of one complete request head, or nothing when it was not the callback.
    std::optional<Outcome> answer(int connection, const std::string& head) const;

    int listener_ = -1;
    int port_ = 0;
    std::string state_;
    int cancelRead_ = -1;
    int cancelWrite_ = -1;
    std::thread worker_;
};

}  // namespace engine
