#pragma once

#include <cstdint>

#include "server/math/BaseGameStatistics.h"
#include "server/math/SlotMachine.h"

namespace server {

// Goes through every combination of reel stops of a machine and adds up what each window pays.
// Lines are split into their rows on reels 0-2 and on reels 3-4: for each stop of the first
// three reels the pay of every line is summed per pair of symbols on the last two, which leaves
// a few table reads per window.
class BaseGameEnumerator {
public:
    // Exact statistics at `lineCount` lines, the stops of the first reel shared by `threads`
    // threads (0: one per processor).
    static BaseGameStatistics enumerate(const SlotMachine& machine, int lineCount, int threads);

    // The summed pay of one line over every stop combination, from the strips' symbol counts
    // alone: each strip shows each of its cells on each row once, so every line sees the same
    // independent symbol mix. The enumeration's total pay is this times the line count.
    static std::uint64_t linePayOverAllStops(const SlotMachine& machine);
};

}  // namespace server
