/*
 * Lets a test fix what the server draws: a search tries seeds from 1 until one gives the wanted
 * spin or box, the test queues that seed, and a later draw starts from it. Queue and counter share
 * one mutex, as server threads draw while the test queues.
 */
#include "ScriptedRandomSource.h"

#include <gtest/gtest.h>

namespace server::testing {
namespace {

constexpr std::uint64_t kSearchLimit = 1'000'000;
// Seeds the counter hands out lie far from those the searches find.
constexpr std::uint64_t kCounterStart = std::uint64_t{1} << 40;

}  // namespace

Random& ScriptedRandomSource::next() {
    // One generator per thread, so the returned reference stays usable after the lock is released,
    // until that thread's next call reseeds it.
    thread_local Random random(0);
    std::lock_guard lock(mutex_);
    // The counter moves on even when a queued seed takes its place.
    std::uint64_t seed = kCounterStart + counter_++;
    if (!seeds_.empty()) {
        seed = seeds_.front();
        seeds_.pop_front();
    }
    random = Random(seed);
    return random;
}

void ScriptedRandomSource::queue(std::uint64_t seed) {
    std::lock_guard lock(mutex_);
    seeds_.push_back(seed);
}

std::uint64_t ScriptedRandomSource::seedForSpin(
    const SlotMachine& machine, int lineCount,
    const std::function<bool(const SpinOutcome&)>& wanted) {
    for (std::uint64_t seed = 1; seed < kSearchLimit; ++seed) {
        Random random(seed);
        if (wanted(machine.spin(lineCount, random))) {
            return seed;
        }
    }
    ADD_FAILURE() << "no seed gives the wanted spin";
    return 0;
}

std::uint64_t ScriptedRandomSource::seedForBox(const BonusRing& ring, int box) {
    for (std::uint64_t seed = 1; seed < kSearchLimit; ++seed) {
        Random random(seed);
        if (ring.drawBox(random) == box) {
            return seed;
        }
    }
    ADD_FAILURE() << "no seed stops the light on box " << box;
    return 0;
}

}  // namespace server::testing
