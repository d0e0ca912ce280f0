/*
 * Checks the countdown arithmetic and the award text on plain values, with no scene or server. A
 * TournamentCountdown takes its list at construction, each tick lowers the stored counts and
 * reports whether a tournament ended, and the list is read back afterwards. The share of time left
 * and the low-time flag are worked out from a single Tournament.
 */
#include <vector>

#include <gtest/gtest.h>

#include "tournament/TournamentAwardText.h"
#include "tournament/TournamentCountdown.h"

namespace {

Tournament tournament(int gid, long count, long total) {
    return Tournament{gid, "100", count, total, "1"};
}

std::vector<long> counts(const TournamentCountdown& countdown) {
    std::vector<long> seconds;
    for (const Tournament& t : countdown.tournaments()) {
        seconds.push_back(t.count);
    }
    return seconds;
}

TEST(TournamentCountdownTest, EveryTickCountsTheStoredSecondsDown) {
    TournamentCountdown countdown({tournament(1, 5, 100), tournament(2, 60, 100)});
    EXPECT_FALSE(countdown.tick());
    EXPECT_FALSE(countdown.tick());
    EXPECT_EQ(counts(countdown), (std::vector<long>{3, 58}));
}

TEST(TournamentCountdownTest, TournamentsAtTheirLastSecondEndTogetherAtTheNextTick) {
    TournamentCountdown countdown(
        {tournament(1, 1, 100), tournament(2, 9, 100), tournament(3, 1, 100)});
    // Rows 1 and 3 go from 1 to 0 and leave the list in this tick, while row 2 still loses its
    // second, from 9 to 8.
    EXPECT_TRUE(countdown.tick());
    ASSERT_EQ(countdown.tournaments().size(), 1u);
    EXPECT_EQ(countdown.tournaments().front().gid, 2);
    EXPECT_EQ(countdown.tournaments().front().count, 8);
}

TEST(TournamentCountdownTest, ProgressIsTheShareOfTimeLeftAndZeroForNoLength) {
    struct Case {
        long count;
        long total;
        float percent;
        bool low;
    };
    // Low time includes 10 percent itself: 11 of 100 is not low, 10 of 100 is. A total of zero or
    // less gives 0 percent, which counts as low.
    for (const Case& c :
         {Case{50, 100, 50.0f, false}, Case{11, 100, 11.0f, false}, Case{10, 100, 10.0f, true},
          Case{1, 100, 1.0f, true}, Case{30, 0, 0.0f, true}, Case{30, -5, 0.0f, true}}) {
        const Tournament t = tournament(1, c.count, c.total);
        EXPECT_FLOAT_EQ(TournamentCountdown::percent(t), c.percent) << c.count << "/" << c.total;
        EXPECT_EQ(TournamentCountdown::isLowTime(t), c.low) << c.count << "/" << c.total;
    }
}

TEST(TournamentAwardTextTest, AWholePrizeHasNoDecimalsAndAnyOtherTwo) {
    struct Case {
        long double prize;
        const char* shown;
        const char* shared;
    };
    for (const Case& c : {Case{5000.0L, "5000", "5000.00"}, Case{12.5L, "12.50", "12.50"},
                          Case{0.25L, "0.25", "0.25"}, Case{0.0L, "0", "0.00"}}) {
        EXPECT_EQ(TournamentAwardText::prizeText(c.prize), c.shown);
        EXPECT_EQ(TournamentAwardText::twoDecimals(c.prize), c.shared);
    }
}

TEST(TournamentAwardTextTest, TheWiderRowIsCentredInTheWindow) {
    const float window = 960.0f;
    const float label = 200.0f;
    const float value = 100.0f;
    const float right = TournamentAwardText::labelRight(window, label, value);
    // The row is label, two picture gaps, then value. With gap g the label must end at 530 - g, so
    // the row runs from 330 - g to 630 + g and its middle is 480, half of 960.
    const float left = right - label;
    const float end = right + 2.0f * TournamentAwardText::kPictureGap + value;
    EXPECT_FLOAT_EQ((left + end) / 2.0f, window / 2.0f);
}

}  // namespace
