/*
 * Draws many times from each stage of the wheel and compares the counts with the sector weights,
 * then checks the prizes of the two stages against each other.
 */
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "server/math/Random.h"
#include "server/services/economy/LotteryWheel.h"

namespace server::testing {
namespace {

TEST(LotteryWheelTest, DrawsEverySectorAtItsWeight) {
    for (int stage = 0; stage < LotteryWheel::kStages; ++stage) {
        const auto& sectors = LotteryWheel::sectors(stage);
        int totalWeight = 0;
        for (const auto& sector : sectors) {
            // Positive weights also keep totalWeight above zero for the division below.
            ASSERT_GT(sector.weight, 0) << "every sector can be won";
            ASSERT_GT(sector.coins, 0);
            totalWeight += sector.weight;
        }
        // A fixed seed for each stage makes the counts the same on every run.
        Random random(7 + static_cast<std::uint64_t>(stage));
        constexpr int kDraws = 140'000;
        std::array<int, LotteryWheel::kSectors> counts{};
        for (int draw = 0; draw < kDraws; ++draw) {
            const int sector = LotteryWheel::draw(stage, random);
            ASSERT_GE(sector, 0);
            ASSERT_LT(sector, LotteryWheel::kSectors);
            ++counts[static_cast<std::size_t>(sector)];
        }
        for (std::size_t index = 0; index < sectors.size(); ++index) {
            // A sector with a tenth of the weight expects 14,000 draws and may miss that by about
            // 593.
            const double expected = double{kDraws} * sectors[index].weight / totalWeight;
            // Five standard deviations of the binomial count.
            EXPECT_NEAR(counts[index], expected, 5 * std::sqrt(expected) + 1)
                << "stage " << stage << " sector " << index;
        }
    }
}

TEST(LotteryWheelTest, TheSecondStagePaysTenTimesTheFirst) {
    for (int sector = 0; sector < LotteryWheel::kSectors; ++sector) {
        EXPECT_EQ(LotteryWheel::prizeOf(1, sector), 10 * LotteryWheel::prizeOf(0, sector));
    }
    // The tenfold ratio would hold at any scale; this amount fixes the scale.
    EXPECT_EQ(LotteryWheel::prizeOf(0, 5), 50'000'000'000);
}

}  // namespace
}  // namespace server::testing
