#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/director/Scheduler.h"

// The owner of the timers that belong to the whole application rather than to a screen
// ("KeepHandshake", "ServerTimeScheduler"). It is never part of a scene, so scene changes leave
// its timers running; the Director's end drops them. Main thread only.
class ApplicationTimers final : public engine::Ref {
public:
    // Runs `callback` every `interval` seconds (every frame for 0) until unscheduled; replaces
    // the timer of the same key.
    static void schedule(engine::Scheduler::Callback callback, const std::string& key,
                         float interval);
    static void unschedule(const std::string& key);
    static bool isScheduled(const std::string& key);

private:
    ApplicationTimers() = default;

    // Lives as long as the process.
    static ApplicationTimers& owner();
};
