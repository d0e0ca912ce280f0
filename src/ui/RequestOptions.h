#pragma once

// How a screen's request is sent (ScreenConnection::send).
struct RequestOptions {
    // Blocks touches with the network wait mask until the answer (visible after 1.5 s).
    bool waitMask = false;
    // On an HTTP worker of its own rather than the client's queue; every screen of the game
    // sends immediately.
    bool immediate = true;
    // Sent without the server-clock and login checks: the session and background requests.
    bool exemptFromChecks = false;
    // A later request of this screen to the same endpoint makes this answer stale: it is
    // dropped when it arrives after that request was sent (polls, refreshes).
    bool latestOnly = false;
};
