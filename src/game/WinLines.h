#pragma once

#include <vector>

#include "engine/base/Color3B.h"
#include "protocol/Paylines.h"

// The rules behind the drawn paylines: their colours, their rows, how far a line through an
// already crossed cell is moved aside, and which cells of a winning line animate. Pure
// functions; the game scene draws with them.
class WinLines {
public:
    using Rows = protocol::Paylines::Rows;

    // The grid the server fills: cell index = row * 5 + reel, row 0 at the top.
    static constexpr int kReels = 5;
    static constexpr int kRows = 3;
    static constexpr int kCells = kReels * kRows;
    // Lines through a cell that was crossed before are moved aside in steps of this many points.
    static constexpr float kSpreadStep = 10.0f;

    WinLines() = delete;

    // The base colour of a number: the table's colour for 1 to 49, purple for every other.
    static engine::Color3B blockColor(int n);
    // Lines 0 to 49 take their base colour; later lines blend the base colours of their rest
    // mod 50 and the next one, further toward the next the higher the line.
    static engine::Color3B getLineColor(int line);
    // The five rows of a line; the index is clamped to the table first.
    static Rows getLineIdxes(int line);
    // The offset of the `crossing`-th line (1 for the first) through one cell: 0, +10, -10, +20,
    // -20, ... up to +-80, then again from 0.
    static float spreadOffset(int crossing);
    // The cells (row * 5 + reel, in reel order) whose symbols animate on a winning line: the
    // cells of the winning ordinary symbol (wilds counted toward the most frequent one) and every
    // wild. `symbols` holds the 15 cells of the spin; `elementCount` is the theme's, whose last
    // three are the wild, the scatter and the bonus symbol.
    static std::vector<int> winningCells(const Rows& rows, const std::vector<int>& symbols,
                                         int elementCount);
};
