#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Ref;

// Keyed callbacks per target, run once per frame by the Director. Per-frame updates run first,
// then the keyed callbacks, each group in the order it was scheduled. Callbacks scheduled
// during a frame first run in the next one; unscheduling during a frame, even a callback
// unscheduling itself, is safe. The target is retained while one of its callbacks runs.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `callback` every `interval` seconds (every frame when 0), `repeat` more times after
    // the first (or until unscheduled), the first time `delay` seconds from now (one interval
    // when the delay is 0). Replaces the target's callback of the same key. `paused` is the
    // target's state if it has nothing scheduled yet.
    void schedule(Callback callback, Ref* target, const std::string& key, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0.0f, bool paused = false);
    void unschedule(const std::string& key, const Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;

    // The target's per-frame update, called with the frame time before any keyed callback.
    void scheduleUpdate(Callback update, Ref* target, bool paused = false);
    void unscheduleUpdate(const Ref* target);

    void unscheduleAllForTarget(const Ref* target);
    void unscheduleAll();

    // A paused target's callbacks neither run nor count time.
    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    bool isTargetPaused(const Ref* target) const;

    void update(float dt);

private:
    struct Timer;
    struct TargetEntry;

    TargetEntry& entryFor(Ref* target, bool paused);
    TargetEntry* findEntry(const Ref* target) const;
    Timer* findTimer(const Ref* target, const std::string& key, bool isUpdate) const;
    void addTimer(std::unique_ptr<Timer> timer, Ref* target, bool paused);
    void cancel(const Ref* target, Timer& timer);
    void runUpdates(float dt);
    void runKeyedTimers(float dt);
    void advance(Timer& timer, Ref* target, float dt);
    void fire(Timer& timer, Ref* target, float dt);
    void removeFinished();

    std::vector<std::unique_ptr<TargetEntry>> entries_;
    std::unordered_map<const Ref*, TargetEntry*> entryByTarget_;
    bool updating_ = false;
    // Set when callbacks were cancelled, or scheduled during an update; the end of an update
    // then drops the cancelled ones and emptied entries and arms the new ones.
    bool needsSettling_ = false;
};

}  // namespace engine
