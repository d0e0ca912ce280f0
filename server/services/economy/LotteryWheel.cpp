/*
 * Holds the odds and prizes of both wheels and picks a sector in proportion to its weight. The
 * second wheel is computed from the first at compile time, so a changed sector changes both.
 * Drawing and pricing look up the same table by stage, so a drawn index must be priced with the
 * stage it was drawn for.
 */
#include "server/services/economy/LotteryWheel.h"

#include "server/base/Coins.h"
#include "server/math/Random.h"

namespace server {
namespace {

// Stage 1 pays about 2,350 coins on average; stage 2, which needs the entitlement, ten times
// as much on the same odds.
constexpr std::array<LotteryWheel::Sector, LotteryWheel::kSectors> kStageOne{{
    {1'000, 18},
    {5'000, 6},
    {1'500, 16},
    {10'000, 3},
    {2'000, 14},
    {50'000, 1},
    {1'200, 17},
    {3'000, 10},
    {800, 20},
    {20'000, 2},
    {2'500, 12},
    {600, 21},
}};

constexpr std::array<LotteryWheel::Sector, LotteryWheel::kSectors> scaled(
    const std::array<LotteryWheel::Sector, LotteryWheel::kSectors>& sectors, int factor) {
    // Only the coins are multiplied; copying the weights keeps the odds equal.
    std::array<LotteryWheel::Sector, LotteryWheel::kSectors> result{};
    for (std::size_t index = 0; index < sectors.size(); ++index) {
        result[index] = {sectors[index].coins * factor, sectors[index].weight};
    }
    return result;
}

constexpr auto kStageTwo = scaled(kStageOne, 10);

}  // namespace

const std::array<LotteryWheel::Sector, LotteryWheel::kSectors>& LotteryWheel::sectors(int stage) {
    return stage == 1 ? kStageTwo : kStageOne;
}

// The sector must lie in 0 to 11, as draw returns it, because the index is not checked.
std::int64_t LotteryWheel::prizeOf(int stage, int sector) {
    return Coins::fromWhole(sectors(stage)[static_cast<std::size_t>(sector)].coins);
}

int LotteryWheel::draw(int stage, Random& random) {
    const auto& wheel = sectors(stage);
    std::uint64_t total = 0;
    for (const Sector& sector : wheel) {
        total += static_cast<std::uint64_t>(sector.weight);
    }
    std::uint64_t pick = random.below(total);
    // Walks the sectors, taking each weight off the pick until it fits. The weights add up to 140;
    // a pick of 20 passes the first sector (20 - 18 = 2) and stops at index 1, since 2 is below 6.
    for (int index = 0; index < kSectors; ++index) {
        const auto weight =
            static_cast<std::uint64_t>(wheel[static_cast<std::size_t>(index)].weight);
        if (pick < weight) {
            return index;
        }
        pick -= weight;
    }
    return kSectors - 1;
}

}  // namespace server
