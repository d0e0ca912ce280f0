/*
 * Holds the payline rules as functions of their arguments and constant tables. getLineColor mixes
 * two entries of the colour table for lines past 49, and getLineIdxes looks up a line's rows.
 * winningCells takes such rows, reads the symbols under them, lets winningSymbols decide which
 * symbols win and then walks the reels again to collect their cells.
 */
#include "game/WinLines.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

namespace {

constexpr engine::Color3B kDefaultColor{118, 86, 195};

// Base colours of 1 to 49; entry 0 is unused.
constexpr std::array<engine::Color3B, 50> kBlockColors = {{
    kDefaultColor,   {255, 255, 0},   {119, 255, 175}, {202, 67, 202},  {255, 0, 0},
    {187, 251, 0},   {255, 119, 119}, {202, 255, 0},   {0, 147, 0},     {192, 255, 180},
    {0, 255, 145},   {0, 202, 0},     {255, 159, 255}, {255, 180, 180}, {255, 67, 0},
    {140, 255, 124}, {255, 182, 0},   {0, 202, 167},   {0, 255, 246},   {255, 67, 202},
    {255, 119, 202}, {232, 255, 134}, {0, 169, 169},   {119, 206, 255}, {0, 159, 255},
    {255, 119, 0},   {159, 255, 0},   {149, 242, 242}, {84, 147, 174},  {255, 67, 119},
    {128, 73, 255},  {255, 165, 102}, {193, 0, 113},   {0, 119, 178},   {179, 100, 255},
    {0, 81, 208},    {112, 176, 0},   {186, 208, 226}, {255, 208, 0},   {1, 113, 99},
    {0, 7, 175},     {160, 150, 37},  {180, 98, 98},   {128, 172, 160}, {215, 218, 140},
    {0, 130, 203},   {255, 137, 161}, {149, 34, 0},    {165, 172, 165}, {0, 119, 52},
}};

// Ordinary symbols this high win with two on a line.
constexpr int kHighSymbolAbove = 5;
// Offsets run from 0 to 8 steps before they start again.
constexpr int kSpreadCycle = 9;

// A share of 0 gives `from` and 1 gives `to`; fractions are cut off, not rounded.
std::uint8_t blend(std::uint8_t from, std::uint8_t to, float share) {
    return static_cast<std::uint8_t>(static_cast<float>(from) +
                                     (static_cast<float>(to) - static_cast<float>(from)) * share);
}

// Three of any ordinary symbol win; two are enough only for values from 6 up.
bool countWins(int symbol, int count) {
    return count >= 3 || (count == 2 && symbol > kHighSymbolAbove);
}

// The ordinary symbols that win on the line. The wilds count toward the most frequent symbol
// (on a tie the highest); every other symbol counts alone.
std::set<int> winningSymbols(std::map<int, int> counts, int wilds) {
    // With no ordinary symbol on the line there is nothing for the wilds to join, and the result
    // is empty. Otherwise one symbol gets them all: two 3s, one 7 and one wild make three 3s, so 3
    // wins and the single 7 does not.
    if (wilds > 0 && !counts.empty()) {
        auto best = counts.begin();
        for (auto entry = counts.begin(); entry != counts.end(); ++entry) {
            // Ascending values: on a tie the later, higher value is taken.
            if (entry->second >= best->second) {
                best = entry;
            }
        }
        best->second += wilds;
    }
    std::set<int> winners;
    for (const auto& [symbol, count] : counts) {
        if (countWins(symbol, count)) {
            winners.insert(symbol);
        }
    }
    return winners;
}

}  // namespace

engine::Color3B WinLines::blockColor(int n) {
    if (n >= 1 && n < static_cast<int>(kBlockColors.size())) {
        return kBlockColors[static_cast<std::size_t>(n)];
    }
    return kDefaultColor;
}

engine::Color3B WinLines::getLineColor(int line) {
    if (line <= 49) {
        return blockColor(line);
    }
    const int rest = line % 50;
    const float share = static_cast<float>(line / 50) / 5.0f;
    const engine::Color3B from = blockColor(rest);
    const engine::Color3B to = blockColor(rest + 1);
    return {blend(from.r, to.r, share), blend(from.g, to.g, share), blend(from.b, to.b, share)};
}

WinLines::Rows WinLines::getLineIdxes(int line) {
    return protocol::Paylines::rows(std::clamp(line, 0, protocol::Paylines::kCount - 1));
}

float WinLines::spreadOffset(int crossing) {
    // Integer division pairs the crossings 2 and 3, 4 and 5 and so on at one distance, and the
    // parity picks the side. Crossing 17 gives -80 and 18 is back at 0.
    const float side = crossing % 2 == 1 ? -1.0f : 1.0f;
    return side * static_cast<float>((crossing / 2) % kSpreadCycle) * kSpreadStep;
}

std::vector<int> WinLines::winningCells(const Rows& rows, const std::vector<int>& symbols,
                                        int elementCount) {
    const int wild = elementCount - 3;
    std::map<int, int> counts;
    int wilds = 0;
    std::array<int, kReels> lineSymbols{};
    for (int reel = 0; reel < kReels; ++reel) {
        const auto cell =
            static_cast<std::size_t>(rows[static_cast<std::size_t>(reel)] * kReels + reel);
        // A cell beyond the end of `symbols` reads as -1, which is neither counted nor able to
        // win.
        const int symbol = cell < symbols.size() ? symbols[cell] : -1;
        lineSymbols[static_cast<std::size_t>(reel)] = symbol;
        if (symbol == wild) {
            ++wilds;
        } else if (symbol >= 0 && symbol < wild) {
            // Only the number of symbols matters, not their reels. With a wild of 10, the middle
            // row 4, 10, 4, 7, 11 counts two 4s, one 7 and one wild; 4 wins and the cells are 5, 6
            // and 7.
            ++counts[symbol];
        }
    }
    const std::set<int> winners = winningSymbols(std::move(counts), wilds);
    std::vector<int> cells;
    for (int reel = 0; reel < kReels; ++reel) {
        const int symbol = lineSymbols[static_cast<std::size_t>(reel)];
        // Wilds are taken without asking whether any symbol won, so the caller should pass only
        // lines that do win.
        if (symbol == wild || winners.count(symbol) > 0) {
            cells.push_back(rows[static_cast<std::size_t>(reel)] * kReels + reel);
        }
    }
    return cells;
}
