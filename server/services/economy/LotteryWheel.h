#pragma once

#include <array>
#include <cstdint>

namespace server {

class Random;

// The prize wheel's 12 sectors, numbered clockwise from the top as the client lands on them,
// for each stage: the coins of a sector and its weight in the draw.
class LotteryWheel {
public:
    static constexpr int kSectors = 12;
    static constexpr int kStages = 2;

    struct Sector {
        std::int64_t coins = 0;
        int weight = 0;
    };

    static const std::array<Sector, kSectors>& sectors(int stage);
    // Millionths of a coin won on a sector.
    static std::int64_t prizeOf(int stage, int sector);
    // A sector drawn by weight.
    static int draw(int stage, Random& random);
};

}  // namespace server
