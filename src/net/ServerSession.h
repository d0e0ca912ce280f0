#pragma once

#include <functional>
#include <string>

#include "net/PassportType.h"

// The player's session with the game server: the handshake that learns the server clock and
// keeps doing so, the login, the record load and the account change. None of them shows a
// message; their callers do. Main thread only.
class ServerSession {
public:
    // Runs once with the outcome of a session operation.
    using Done = std::function<void(bool ok)>;

    // The handshake keep-alive: the next handshake after a transport success or failure.
    static constexpr const char* kKeepHandshakeKey = "KeepHandshake";
    static constexpr float kHandshakeIntervalSeconds = 10.0f;
    static constexpr float kHandshakeRetrySeconds = 1.0f;
    // The platform code the login sends as "pf".
    static constexpr const char* kPlatformCode = "2";

    ServerSession() = delete;

    // Sends "handshake". Its answer first makes the server time unknown, then sets it when the
    // answer echoes this device and the request's "lt" within 60 s, and always restarts the
    // "KeepHandshake" keep-alive: every 10 s after a transport success, every 1 s after a failure.
    static void serverHandshake();
    // Exchanges the stored account for the player's ID code and join time, then loads the
    // record; `done` runs once: false when the login fails, else the outcome of the load.
    // A social account sends the identity provider's `accessToken` ("tk") for the server to
    // check; it is never stored.
    static void login(Done done, const std::string& accessToken = {});
    // Loads the player record into the store with one durable save; the setters' events fire,
    // then `done(true)`, then "InfoLoad". An answer for another ID code than the one sent (and
    // still stored) changes nothing and gives false; without an ID code `done(false)` comes at
    // once and nothing is sent.
    static void loadInfo(Done done, bool showMask);
    // Stores the account, clears the ID code and logs in with the account; an empty account
    // reports success without contacting the server. `accessToken` goes to the login only.
    static void changePassport(PassportType type, const std::string& account,
                               const std::string& nickname, const std::string& pictureUrl,
                               Done done, const std::string& accessToken = {});
    // On going to the background: stops the handshake keep-alive and forgets the server time.
    static void serverDisconnect();
};
