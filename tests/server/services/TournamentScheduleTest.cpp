/*
 * Checks the tournament timetable and the prize pools from times and amounts passed in by hand,
 * with no store or clock involved. Slots are asked for by theme and second, first at the edges of
 * a round and then across two hours for all six themes together. The pool tests take their seeds
 * from the built-in theme catalog and add a share of the bets.
 */
#include <gtest/gtest.h>

#include "server/base/Coins.h"
#include "server/math/ThemeCatalog.h"
#include "server/services/social/TournamentSchedule.h"

namespace server {
namespace {

// An hour boundary: theme 1's period starts here.
constexpr std::int64_t kHour = 1'800'000'000;

TEST(TournamentScheduleTest, EachThemeRunsFiftyMinutesOfItsOwnHour) {
    struct Case {
        int gid;
        std::int64_t now;
        bool running;
        std::int64_t startsAt;
    };
    const Case cases[] = {
        {1, kHour, true, kHour},
        {1, kHour + 2999, true, kHour},
        {1, kHour + 3000, false, 0},
        {1, kHour + 3599, false, 0},
        {1, kHour + 3600, true, kHour + 3600},
        // Theme 2's hour starts ten minutes later, so it pauses while theme 1 begins.
        {2, kHour - 1, true, kHour - 3000},
        {2, kHour, false, 0},
        {2, kHour + 599, false, 0},
        {2, kHour + 600, true, kHour + 600},
        {6, kHour, true, kHour - 600},
        {6, kHour + 2399, true, kHour - 600},
        {6, kHour + 2400, false, 0},
    };
    for (const Case& item : cases) {
        const auto slot = TournamentSchedule::slotAt(item.gid, item.now);
        // The first second belongs to a round and its end does not: theme 6 starts at -600 and
        // runs 3000 seconds, so it still runs at 2399 and pauses at 2400.
        ASSERT_EQ(slot.has_value(), item.running) << item.gid << " at " << item.now - kHour;
        if (slot) {
            EXPECT_EQ(slot->startsAt, item.startsAt);
            EXPECT_EQ(slot->endsAt, item.startsAt + TournamentSchedule::kRoundSeconds);
        }
    }
    // Rounds of one theme are numbered without gaps, though a pause lies between them.
    EXPECT_EQ(TournamentSchedule::slotAt(1, kHour)->number + 1,
              TournamentSchedule::slotAt(1, kHour + 3600)->number);
}

TEST(TournamentScheduleTest, ExactlyOneThemePausesAtAnyTime) {
    // A pause lasts 600 seconds, so steps of 300 meet each theme's pause twice an hour.
    for (std::int64_t now = kHour; now < kHour + 2 * 3600; now += 300) {
        int running = 0;
        for (int gid = 1; gid <= 6; ++gid) {
            running += TournamentSchedule::slotAt(gid, now) ? 1 : 0;
        }
        EXPECT_EQ(running, 5) << now - kHour;
    }
}

TEST(TournamentScheduleTest, PoolsGrowWithTheThemeAndTwoPercentOfTheBets) {
    const ThemeCatalog& catalog = ThemeCatalog::builtIn();
    // A thousand spins at full lines and the lowest bet: 50 x 0.1 and 243 x 5.
    EXPECT_EQ(TournamentSchedule::seedPool(*catalog.find(1)), Coins::fromWhole(5'000));
    EXPECT_EQ(TournamentSchedule::seedPool(*catalog.find(6)), Coins::fromWhole(1'215'000));
    EXPECT_EQ(TournamentSchedule::pool(Coins::fromWhole(5'000), Coins::fromWhole(1'000)),
              Coins::fromWhole(5'020));
    // Rounded down to whole coins.
    EXPECT_EQ(TournamentSchedule::pool(Coins::fromWhole(5'000), Coins::fromWhole(99)),
              Coins::fromWhole(5'001));
    // Two percent of the smallest unit is less than a whole coin, so the empty pool stays empty.
    EXPECT_EQ(TournamentSchedule::pool(0, 1), 0);
}

}  // namespace
}  // namespace server
