#pragma once

#include <array>
#include <cstddef>

namespace protocol {

// The payline table that client and server share: every choice of one row (0 top, 1 middle,
// 2 bottom) on each of the five reels, once, in the fixed order that gives each line its index.
// A spin with n lines plays lines 0 to n - 1 and names its winning lines by these indexes.
class Paylines {
public:
    static constexpr int kCount = 243;
    static constexpr int kReels = 5;

    using Rows = std::array<int, kReels>;

    // The rows of line `index` (0 to 242), reel by reel from the left.
    static const Rows& rows(int index);
};

}  // namespace protocol
