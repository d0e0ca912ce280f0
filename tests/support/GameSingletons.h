#pragma once

// Puts every process-wide piece of game state back to how a fresh program starts: the
// registry and the connection keeper's presenters, the server clock and base URL, the audio
// engine, the string table and the device language override, the wait-mask and device hooks,
// the desktop device services, the record cache and the engine's settings store, file search
// paths and resource caches. The Director is not touched (the engine harness owns it). Made
// before and gone after everything else of a game test, it resets both when it is made and when
// it goes.
class GameSingletons {
public:
    GameSingletons() { reset(); }
    ~GameSingletons() { reset(); }
    GameSingletons(const GameSingletons&) = delete;
    GameSingletons& operator=(const GameSingletons&) = delete;

    static void reset();
};
