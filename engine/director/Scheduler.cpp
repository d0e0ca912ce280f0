/*
 * Calls scheduled callbacks as time advances, per-frame updates first and keyed timers after them.
 * Timers are grouped in one entry per target, found through a map by address. During an update,
 * cancelling only marks a timer and a new timer stays unarmed, so callbacks may change the
 * schedule while the loops walk it; removeFinished settles both at the end. Targets are retained
 * only while their callback runs, so they must be unscheduled before they die.
 */
#include "engine/director/Scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/TimeEpsilon.h"

namespace engine {

// One scheduled callback. A per-frame update has an empty key and leaves the interval, repeat and
// delay fields at their defaults.
struct Scheduler::Timer {
    std::string key;
    Callback callback;
    bool isUpdate = false;
    double interval = 0.0;
    // Runs after the first one: 0 fires once, 2 fires three times.
    unsigned repeat = kRepeatForever;
    double delay = 0.0;
    // Time gathered toward the delay while that is pending, then toward the next interval.
    double elapsed = 0.0;
    unsigned timesFired = 0;
    bool waitingForDelay = false;
    bool cancelled = false;
    // False until the frame after the one it was scheduled in.
    bool armed = false;
};

// The timers of one target. They are held by pointer, so a reference to a running timer survives
// the vector growing when its callback schedules another.
struct Scheduler::TargetEntry {
    Ref* target = nullptr;
    bool paused = false;
    std::vector<std::unique_ptr<Timer>> timers;

    bool hasLiveTimers() const {
        return std::any_of(timers.begin(), timers.end(),
                           [](const auto& timer) { return !timer->cancelled; });
    }
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    unscheduleAll();
}

void Scheduler::schedule(Callback callback, Ref* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    ENGINE_ASSERT(!key.empty());
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    // A negative interval counts as 0, which means once per frame.
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.0f, delay);
    timer->waitingForDelay = delay > 0.0f;
    addTimer(std::move(timer), target, paused);
}

void Scheduler::scheduleUpdate(Callback update, Ref* target, bool paused) {
    auto timer = std::make_unique<Timer>();
    timer->callback = std::move(update);
    timer->isUpdate = true;
    addTimer(std::move(timer), target, paused);
}

void Scheduler::addTimer(std::unique_ptr<Timer> timer, Ref* target, bool paused) {
    ENGINE_ASSERT(target != nullptr);
    // Scheduling an existing key, or a second update, replaces the old timer; its elapsed time and
    // run count are lost.
    if (Timer* old = findTimer(target, timer->key, timer->isUpdate)) {
        cancel(target, *old);
    }
    // A timer added from a callback must not run in the same pass, even though the index loops
    // will reach it. Settling is requested so that it gets armed at the end.
    timer->armed = !updating_;
    needsSettling_ = needsSettling_ || updating_;
    entryFor(target, paused).timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const Ref* target) {
    if (Timer* timer = findTimer(target, key, false)) {
        cancel(target, *timer);
    }
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return findTimer(target, key, false) != nullptr;
}

void Scheduler::unscheduleUpdate(const Ref* target) {
    if (Timer* timer = findTimer(target, {}, true)) {
        cancel(target, *timer);
    }
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry) {
        return;
    }
    for (auto& timer : entry->timers) {
        // Marked even when dropped right below, so that a running loop skips these timers and
        // lookups no longer find them.
        timer->cancelled = true;
    }
    needsSettling_ = true;
    if (!updating_) {
        const auto dropped = std::move(entry->timers);  // destroyed once the entry is consistent
        entry->timers.clear();
    }
}

void Scheduler::unscheduleAll() {
    // Outside an update this empties the entries but leaves them in the list, so the index stays
    // valid until removeFinished takes them out.
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        unscheduleAllForTarget(entries_[index]->target);
    }
    if (!updating_) {
        removeFinished();
    }
}

void Scheduler::pauseTarget(const Ref* target) {
    if (TargetEntry* entry = findEntry(target)) {
        entry->paused = true;
    }
}

void Scheduler::resumeTarget(const Ref* target) {
    if (TargetEntry* entry = findEntry(target)) {
        entry->paused = false;
    }
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    const TargetEntry* entry = findEntry(target);
    return entry && entry->paused;
}

void Scheduler::update(float dt) {
    updating_ = true;
    runUpdates(dt);
    runKeyedTimers(dt);
    updating_ = false;
    // The flag is cleared before settling, so a request made by a callback's destructor during the
    // cleanup is kept for the next update.
    if (std::exchange(needsSettling_, false)) {
        removeFinished();
    }
}

// The paused argument counts only for a new entry or one without live timers; otherwise the target
// keeps its current state, and a new timer on a paused target waits with the others.
Scheduler::TargetEntry& Scheduler::entryFor(Ref* target, bool paused) {
    if (TargetEntry* entry = findEntry(target)) {
        if (!entry->hasLiveTimers()) {
            entry->paused = paused;  // the address may belong to a new object by now
        }
        return *entry;
    }
    auto entry = std::make_unique<TargetEntry>();
    entry->target = target;
    entry->paused = paused;
    TargetEntry& added = *entry;
    entries_.push_back(std::move(entry));
    entryByTarget_[target] = &added;
    return added;
}

Scheduler::TargetEntry* Scheduler::findEntry(const Ref* target) const {
    const auto found = entryByTarget_.find(target);
    return found == entryByTarget_.end() ? nullptr : found->second;
}

Scheduler::Timer* Scheduler::findTimer(const Ref* target, const std::string& key,
                                       bool isUpdate) const {
    const TargetEntry* entry = findEntry(target);
    if (!entry) {
        return nullptr;
    }
    // Skipping cancelled timers lets a key be scheduled again while its old timer still awaits
    // removal.
    for (const auto& timer : entry->timers) {
        if (!timer->cancelled && timer->isUpdate == isUpdate && timer->key == key) {
            return timer.get();
        }
    }
    return nullptr;
}

// Needs a timer still held by the target's entry, as findTimer returns it.
void Scheduler::cancel(const Ref* target, Timer& timer) {
    timer.cancelled = true;
    needsSettling_ = true;  // an emptied entry goes at the end of the next update
    if (updating_) {
        return;  // the running frame may be inside this very callback; removed at frame end
    }
    auto& timers = findEntry(target)->timers;
    const auto found = std::find_if(timers.begin(), timers.end(),
                                    [&](const auto& held) { return held.get() == &timer; });
    // Destroyed after the erase: a callback's captures may reach back into the scheduler.
    const std::unique_ptr<Timer> dropped = std::move(*found);
    timers.erase(found);
}

void Scheduler::runUpdates(float dt) {
    // Walks by index and rereads the size because callbacks may append entries and timers, which
    // would invalidate iterators. Nothing is erased from these lists until the update ends.
    for (std::size_t entryIndex = 0; entryIndex < entries_.size(); ++entryIndex) {
        TargetEntry& entry = *entries_[entryIndex];
        for (std::size_t timerIndex = 0; timerIndex < entry.timers.size(); ++timerIndex) {
            Timer& timer = *entry.timers[timerIndex];
            if (timer.isUpdate && timer.armed && !timer.cancelled && !entry.paused) {
                fire(timer, entry.target, dt);
            }
        }
    }
}

void Scheduler::runKeyedTimers(float dt) {
    for (std::size_t entryIndex = 0; entryIndex < entries_.size(); ++entryIndex) {
        TargetEntry& entry = *entries_[entryIndex];
        for (std::size_t timerIndex = 0; timerIndex < entry.timers.size(); ++timerIndex) {
            Timer& timer = *entry.timers[timerIndex];
            if (!timer.isUpdate && timer.armed && !timer.cancelled && !entry.paused) {
                advance(timer, entry.target, dt);
            }
        }
    }
}

// Adds the frame time and fires as often as it covers. With a delay of 1 s, an interval of 0.5 s
// and frames of 0.6 s, the first frame only waits, the second reaches 1.2 s and fires for the
// delay with 0.2 s left over, and the third reaches 0.8 s, fires once and carries 0.3 s on.
void Scheduler::advance(Timer& timer, Ref* target, float dt) {
    timer.elapsed += dt;
    if (timer.waitingForDelay) {
        if (timer.elapsed + kTimeEpsilon < timer.delay) {
            return;
        }
        timer.waitingForDelay = false;
        timer.elapsed -= timer.delay;
        fire(timer, target, static_cast<float>(timer.delay));
        if (timer.interval <= 0.0) {
            return;  // a per-frame callback fires once per frame, the delay's frame included
        }
    }
    if (timer.interval <= 0.0) {
        timer.elapsed = 0.0;
        fire(timer, target, dt);
        return;
    }
    // Catches up after a long frame: 1.6 s at an interval of 0.5 s fires three times. The
    // cancelled check stops it once the callback unschedules itself or the repeats run out.
    while (!timer.cancelled && timer.elapsed + kTimeEpsilon >= timer.interval) {
        timer.elapsed -= timer.interval;
        fire(timer, target, static_cast<float>(timer.interval));
    }
}

void Scheduler::fire(Timer& timer, Ref* target, float dt) {
    // The callback may release the last other reference to its target; this one keeps the object
    // alive until the call returns.
    const RefPtr<Ref> keepAlive = target;
    ++timer.timesFired;
    // Marked before the last run, so that the callback may schedule its own key anew.
    if (!timer.isUpdate && timer.repeat != kRepeatForever && timer.timesFired > timer.repeat) {
        timer.cancelled = true;
        needsSettling_ = true;
    }
    timer.callback(dt);
}

void Scheduler::removeFinished() {
    // Collects what is removed so that callbacks and their captures are destroyed only on return,
    // when the lists and the map are consistent again and may be used by their destructors.
    std::vector<std::unique_ptr<Timer>> dropped;
    std::vector<std::unique_ptr<TargetEntry>> emptied;
    for (auto& entry : entries_) {
        for (auto& timer : entry->timers) {
            // Lets timers scheduled during the update take part from the next one on.
            timer->armed = true;
            if (timer->cancelled) {
                dropped.push_back(std::move(timer));
            }
        }
        // Moving a timer out left a null pointer in its place, which this removes; the entries are
        // handled the same way below.
        std::erase(entry->timers, nullptr);
        if (entry->timers.empty()) {
            entryByTarget_.erase(entry->target);
            emptied.push_back(std::move(entry));
        }
    }
    std::erase(entries_, nullptr);
}

}  // namespace engine
