#include "net/LevelFormulas.h"

#include <algorithm>
#include <limits>

namespace {

// `value` truncated toward zero, or the type's largest value when it does not fit: converting
// a double beyond the type's range is undefined.
template <typename Unsigned>
Unsigned truncatedWithinRange(double value) {
    // 2^digits, exactly representable, is the first value that does not fit.
    constexpr double kFirstOutOfRange =
        2.0 * static_cast<double>(Unsigned{1} << (std::numeric_limits<Unsigned>::digits - 1));
    if (!(value < kFirstOutOfRange)) {
        return std::numeric_limits<Unsigned>::max();
    }
    return value > 0.0 ? static_cast<Unsigned>(value) : Unsigned{0};
}

}  // namespace

std::uint64_t LevelFormulas::getUserUpgradeExp(unsigned level) {
    const double next = static_cast<double>(level) + 1.0;
    return truncatedWithinRange<std::uint64_t>(200.0 * next * next - 200.0 * next);
}

std::uint64_t LevelFormulas::getUserUpgradeRewardCoin(std::uint64_t exp) {
    return exp / 100;
}

std::uint32_t LevelFormulas::getUserUpgradeRewardStatusPoints(std::uint64_t exp) {
    return std::max<std::uint32_t>(
        5, truncatedWithinRange<std::uint32_t>(static_cast<double>(exp) * 0.0001));
}

std::uint32_t LevelFormulas::getUserStatusLevelPoints(unsigned statusLevel) {
    switch (statusLevel) {
        case 2:
            return 500;
        case 3:
            return 5'000;
        case 4:
            return 40'000;
        case 5:
            return 300'000;
        case 6:
            return 3'000'000;
        default:
            return 0;
    }
}
