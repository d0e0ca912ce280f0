#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "server/math/BonusRing.h"
#include "server/math/SlotMachine.h"
#include "server/services/RandomSource.h"

namespace server::testing {

// Outcomes a test chooses: every draw of the server seeds its generator with the next queued
// seed, or with a running counter when none is queued. The static helpers find the seed that
// gives a wanted spin or bonus box.
class ScriptedRandomSource final : public RandomSource {
public:
    Random& next() override;

    void queue(std::uint64_t seed);

    // The first seed whose spin of `lineCount` lines on `machine` satisfies `wanted`.
    static std::uint64_t seedForSpin(const SlotMachine& machine, int lineCount,
                                     const std::function<bool(const SpinOutcome&)>& wanted);
    // The first seed on which the light stops on `box`.
    static std::uint64_t seedForBox(const BonusRing& ring, int box);
    // A spin outcome that pays its lines and nothing else.
    static bool isPlainSpin(const SpinOutcome& outcome) {
        return outcome.freeSpins == 0 && outcome.bonusChips == 0 && !outcome.bigWin;
    }

private:
    std::mutex mutex_;
    std::deque<std::uint64_t> seeds_;
    std::uint64_t counter_ = 1;
};

}  // namespace server::testing
