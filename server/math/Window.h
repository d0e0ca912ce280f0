#pragma once

#include <array>

namespace server {

// The 15 visible cells of a spin, cell = row * 5 + reel, row 0 at the top, reel 0 at the left:
// the order of the spin answer's "result".
struct Window {
    static constexpr int kRows = 3;
    static constexpr int kReels = 5;
    static constexpr int kCells = kRows * kReels;

    std::array<int, kCells> cells{};

    int at(int row, int reel) const { return cells[static_cast<std::size_t>(row * kReels + reel)]; }
    void set(int row, int reel, int symbol) {
        cells[static_cast<std::size_t>(row * kReels + reel)] = symbol;
    }
    int count(int symbol) const;

    bool operator==(const Window&) const = default;
};

}  // namespace server
