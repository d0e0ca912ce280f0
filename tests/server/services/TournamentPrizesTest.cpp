/*
 * Checks that the prize bands follow each other without gaps, pay out the pool in full, and are
 * written as ranges of places.
 */
#include <gtest/gtest.h>

#include "server/base/Coins.h"
#include "server/services/social/TournamentPrizes.h"

namespace server {
namespace {

TEST(TournamentPrizesTest, TheBandsShareOutTheWholePoolToPlaceTwenty) {
    const std::int64_t pool = Coins::fromWhole(10'001);
    std::int64_t paid = 0;
    int expectedFirst = 1;
    for (const TournamentPrizes::Band& band : TournamentPrizes::bands()) {
        // A band has to start right after the one before it, so no place is skipped or paid twice.
        EXPECT_EQ(band.firstPlace, expectedFirst);
        expectedFirst = band.lastPlace + 1;
        for (int place = band.firstPlace; place <= band.lastPlace; ++place) {
            paid += TournamentPrizes::prizeOf(place, pool);
        }
    }
    EXPECT_EQ(paid, pool);
    EXPECT_EQ(TournamentPrizes::lastPaidPlace(), 20);
    EXPECT_EQ(TournamentPrizes::prizeOf(21, pool), 0);
    // First place gets 30 percent: 3,000.3 of 10,001 coins, so the fraction of a coin is paid too.
    EXPECT_EQ(TournamentPrizes::prizeOf(1, pool), Coins::fromWhole(3'000) + 300'000);
}

TEST(TournamentPrizesTest, RangesAreWrittenAsTheClientListsThem) {
    const auto bands = TournamentPrizes::bands();
    EXPECT_EQ(TournamentPrizes::rankingText(bands.front()), "1");
    // A band of several places is written with a dash, a band of one as a single number.
    EXPECT_EQ(TournamentPrizes::rankingText(bands[3]), "4-5");
    EXPECT_EQ(TournamentPrizes::rankingText(bands.back()), "11-20");
}

}  // namespace
}  // namespace server
