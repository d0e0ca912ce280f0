#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

// One slot theme as the server plays it: the game information the client opens it with, the
// level rules, the feature awards and its five reel strips. Symbols are numbered from 0 as on
// the wire; the last three are the wild, the scatter and the bonus symbol.
struct ThemeInfo {
    static constexpr int kReels = 5;
    // The paytable page shows at most ten ordinary symbols.
    static constexpr int kMaxElements = 13;
    // Feature awards are indexed by the number of symbols in the window; at most one scatter and
    // one bonus symbol fit in a reel's window, so at most five.
    static constexpr int kMaxFeatureSymbols = 5;
    static constexpr int kFeatureMinimum = 3;

    using Strip = std::vector<int>;
    using Awards = std::array<int, kMaxFeatureSymbols + 1>;

    int number = 0;
    std::string name;
    int unlockLevel = 0;
    int elementCount = 0;
    int maxLines = 0;
    std::vector<double> bets;
    // The player level that opens each bet, index for index with `bets`.
    std::vector<int> betUnlockLevels;
    Awards freeSpins{};
    Awards bonusChips{};
    std::array<Strip, kReels> reels;

    int wild() const { return elementCount - 3; }
    int scatter() const { return elementCount - 2; }
    int bonus() const { return elementCount - 1; }
    bool isOrdinary(int symbol) const { return symbol >= 0 && symbol < wild(); }

    bool isOpenedAt(int level) const { return level >= unlockLevel; }
    // The index of a bet per line given in millionths of a coin (the client sends it with six
    // decimals), or nullopt when it is not in the list.
    std::optional<int> betIndex(std::int64_t betMicros) const;
    std::int64_t betMicros(int index) const;
    bool isBetOpenedAt(int index, int level) const;
    // The bet list as the client reads it: decimal numbers separated by commas, ascending.
    std::string betItemsText() const;
};

}  // namespace server
