#pragma once

#include <cstdint>

// The server's Unix time as the client knows it: the last time the server told, advanced by
// the frame time since. Zero while it is not known. Main thread only.
class ServerClock {
public:
    // The application timer that advances the clock with the frame time while it is known.
    static constexpr const char* kTimerKey = "ServerTimeScheduler";

    static ServerClock& getInstance();
    // Takes `serverTime` as the server's time from now on and advances it every frame through
    // the application timer; 0 makes it unknown and stops the timer.
    void start(std::int64_t serverTime);

    // Sets the base and restarts the elapsed time; 0 makes the time unknown.
    void reset(std::int64_t serverTime);
    // Adds one frame's time; ignored unless a positive time is set.
    void advance(double seconds);
    // The base plus the whole seconds elapsed since it was set.
    std::int64_t now() const;

private:
    std::int64_t base_ = 0;
    double elapsed_ = 0.0;
};
