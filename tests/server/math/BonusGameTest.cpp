/*
 * Covers the bonus game from the stake text to the coins won. A stake holds chip counts for eight
 * items, a ring draws one of its boxes by weight, and a game carries chips, free plays and
 * winnings from one play to the next. Most game tests use a ring with a single possible box, so
 * prizes can be worked out by hand; the last two tests check the built-in ring's weights and
 * returns.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "server/math/BonusGame.h"
#include "server/math/ThemeCatalog.h"

namespace server {
namespace {

// The comma after the eighth count may be left out, but seven or nine counts are refused. So are
// 100 (99 is accepted), a negative count, an empty field and a stray space.
TEST(BonusStakeTest, ReadsTheEightCountsTheClientSends) {
    struct Case {
        const char* text;
        std::optional<std::array<int, 8>> chips;
    };
    const Case cases[] = {
        {"0,0,2,0,0,0,0,5,", std::array<int, 8>{0, 0, 2, 0, 0, 0, 0, 5}},
        {"1,2,3,4,5,6,7,99", std::array<int, 8>{1, 2, 3, 4, 5, 6, 7, 99}},
        {"0,0,2,0,0,0,0,", std::nullopt},
        {"0,0,2,0,0,0,0,5,1,", std::nullopt},
        {"0,0,100,0,0,0,0,5,", std::nullopt},
        {"0,0,-1,0,0,0,0,5,", std::nullopt},
        {"0,0,,0,0,0,0,5,", std::nullopt},
        {"0,0,2 ,0,0,0,0,5,", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& item : cases) {
        const std::optional<BonusStake> stake = BonusStake::parse(item.text);
        // An assertion that ends the test is needed here, because the comparison below
        // dereferences item.chips, which is empty for the refused texts.
        ASSERT_EQ(stake.has_value(), item.chips.has_value()) << item.text;
        if (stake) {
            EXPECT_EQ(*stake, BonusStake(*item.chips)) << item.text;
        }
    }
}

// Items are numbered from 1, so chipsOn(3) reads the third count. The written form ends with a
// comma.
TEST(BonusStakeTest, WritesWhatItReads) {
    const BonusStake stake({0, 0, 2, 0, 0, 0, 0, 5});
    EXPECT_EQ(stake.format(), "0,0,2,0,0,0,0,5,");
    EXPECT_EQ(stake.chipsOn(3), 2);
    EXPECT_EQ(stake.chipsOn(8), 5);
    EXPECT_EQ(stake.total(), 7);
}

// With 3 chips, items 8, 7 and 6 get one each. Chips beyond eight are left unplaced, so 20 chips
// still give a stake of 8.
TEST(BonusStakeTest, OnePerItemFillsFromItemEightDown) {
    EXPECT_EQ(BonusStake::onePerItem(3), BonusStake({0, 0, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(BonusStake::onePerItem(20), BonusStake({1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(BonusStake::onePerItem(0).isEmpty());
}

// A ring whose light always stops on `box`, so a play's outcome is known.
BonusRing ringStoppingOn(int box) {
    std::array<BonusBox, BonusRing::kBoxes> boxes{};
    for (int index = 0; index < BonusRing::kBoxes; ++index) {
        // Copying the built-in box keeps its item and pay; just the weight changes. With weight 1
        // on one box and 0 on the others, the draw has a single possible result whatever the
        // random seed.
        boxes[static_cast<std::size_t>(index)] = ThemeCatalog::builtIn().bonusRing().box(index);
        boxes[static_cast<std::size_t>(index)].weight = index == box ? 1 : 0;
    }
    return BonusRing(boxes);
}

TEST(BonusGameTest, PaidPlayStakesChipsAndPaysTheBoxItem) {
    BonusGame game = BonusGame::start(10, 2500000);
    Random random(1);
    // Box 23 is item 8's large box: 120 per chip.
    const BonusPlay play =
        game.play(BonusStake({0, 0, 0, 0, 0, 0, 0, 2}), false, ringStoppingOn(23), random);
    EXPECT_EQ(play.status, BonusPlayStatus::Played);
    EXPECT_EQ(play.box, 23);
    EXPECT_EQ(play.prize, 240);
    EXPECT_EQ(play.freePlays, 0);
    EXPECT_FALSE(play.final);
    EXPECT_EQ(game.state().chips, 8);
    EXPECT_EQ(game.state().totalWin, 240);
}

// The two plays stake 7 and 3 chips, using up exactly the 10 the game starts with. Box 22 pays 60
// per chip on item 8, so 3 chips win 180.
TEST(BonusGameTest, SmallBoxPaysItsBadge) {
    BonusGame game = BonusGame::start(10, 1);
    Random random(1);
    const BonusStake stake({4, 0, 0, 0, 0, 0, 0, 3});
    EXPECT_EQ(game.play(stake, false, ringStoppingOn(1), random).prize, 12);
    EXPECT_EQ(
        game.play(BonusStake({0, 0, 0, 0, 0, 0, 0, 3}), false, ringStoppingOn(22), random).prize,
        180);
}

TEST(BonusGameTest, LuckyBoxGivesFreePlaysOfTheSameStake) {
    BonusGame game = BonusGame::start(4, 1);
    Random random(1);
    const BonusStake stake({0, 4, 0, 0, 0, 0, 0, 0});
    const BonusPlay lucky = game.play(stake, false, ringStoppingOn(5), random);
    EXPECT_EQ(lucky.prize, 0);
    EXPECT_EQ(lucky.freePlays, 3);
    EXPECT_FALSE(lucky.final) << "no chips left, but free plays are due";
    EXPECT_EQ(game.state().chips, 0);
    EXPECT_EQ(game.state().stake, stake);

    const BonusRing itemTwo = ringStoppingOn(8);
    // While free plays are due, a play must be free and must repeat the stake that won them.
    // Neither refusal uses up a free play: all three are still played below.
    EXPECT_EQ(game.play(BonusStake({0, 3, 0, 0, 0, 0, 0, 0}), true, itemTwo, random).status,
              BonusPlayStatus::FreePlayStakeChanged);
    EXPECT_EQ(game.play(stake, false, itemTwo, random).status, BonusPlayStatus::WrongPlayKind);
    // Each free play pays 4 chips x 10 = 40 and takes no chips. The third one leaves neither chips
    // nor free plays, which ends the game with 3 x 40 = 120 won.
    for (int play = 0; play < 2; ++play) {
        const BonusPlay free = game.play(stake, true, itemTwo, random);
        EXPECT_EQ(free.prize, 40);
        EXPECT_FALSE(free.final);
    }
    const BonusPlay last = game.play(stake, true, itemTwo, random);
    EXPECT_TRUE(last.final);
    EXPECT_TRUE(game.isOver());
    EXPECT_EQ(game.state().totalWin, 120);
    EXPECT_EQ(game.play(stake, true, itemTwo, random).status, BonusPlayStatus::WrongPlayKind);
}

TEST(BonusGameTest, RefusesStakesItCannotPlay) {
    BonusGame game = BonusGame::start(5, 1);
    Random random(1);
    const BonusRing& ring = ThemeCatalog::builtIn().bonusRing();
    EXPECT_EQ(game.play(BonusStake(), false, ring, random).status, BonusPlayStatus::EmptyStake);
    // Six chips are staked with five in hand.
    EXPECT_EQ(game.play(BonusStake({1, 1, 1, 1, 1, 1, 0, 0}), false, ring, random).status,
              BonusPlayStatus::StakeAboveChips);
    EXPECT_EQ(game.play(BonusStake({1, 0, 0, 0, 0, 0, 0, 0}), true, ring, random).status,
              BonusPlayStatus::WrongPlayKind);
    EXPECT_EQ(game.state().chips, 5) << "a refused play changes nothing";
}

// Three chips at 5 each win 15, and 15 x 100000 gives 1500000. The chip value passed to start
// affects the coins won, not the prize.
TEST(BonusGameTest, EndsWithTheLastChipAndPaysChipsTimesValue) {
    BonusGame game = BonusGame::start(3, 100000);
    Random random(1);
    const BonusPlay play =
        game.play(BonusStake({3, 0, 0, 0, 0, 0, 0, 0}), false, ringStoppingOn(0), random);
    EXPECT_TRUE(play.final);
    EXPECT_EQ(play.prize, 15);
    EXPECT_EQ(game.coinsWonMicros(), 1500000);
}

// Added chips are converted to the value of those already held: 5 x 4000000 is worth 10 chips of
// 2000000, making 20. The single chip of 3000000 is then worth 1.5.
TEST(BonusGameTest, AddedChipsKeepTheirCoinValue) {
    BonusGame game = BonusGame::start(10, 2000000);
    game.addChips(5, 4000000);
    EXPECT_EQ(game.state().chips, 20);
    game.addChips(1, 3000000);
    EXPECT_EQ(game.state().chips, 22) << "1.5 chips round up";
}

// Equal returns mean that no choice of item is better than another. Free plays can win more free
// plays, so the return per play is divided by 1 - 60/904, the sum of that geometric series; the
// result is 840/844, about 0.995.
TEST(BonusRingTest, EveryItemReturnsTheSamePerChip) {
    const BonusRing& ring = ThemeCatalog::builtIn().bonusRing();
    for (int item = 2; item <= BonusStake::kItems; ++item) {
        EXPECT_EQ(ring.weightedReturn(item), ring.weightedReturn(1)) << "item " << item;
    }
    // 840 / 904 per play, and a play earns 3 x 20 / 904 free plays.
    EXPECT_NEAR(ring.returnPerChip(), 840.0 / 904.0 / (1.0 - 60.0 / 904.0), 1e-12);
}

TEST(BonusRingTest, DrawsBoxesByWeight) {
    const BonusRing& ring = ThemeCatalog::builtIn().bonusRing();
    std::array<int, BonusRing::kBoxes> hits{};
    Random random(3);
    // The weights add up to 904, so 200 draws per unit of weight make each box's expected count
    // its weight x 200.
    constexpr int kDraws = 904 * 200;
    for (int draw = 0; draw < kDraws; ++draw) {
        ++hits[static_cast<std::size_t>(ring.drawBox(random))];
    }
    for (int box = 0; box < BonusRing::kBoxes; ++box) {
        const double expected = ring.box(box).weight * 200.0;
        // The margin is about five standard deviations: an expected count of 4000 allows roughly
        // 316 either way. The fixed seed makes the result repeatable.
        EXPECT_NEAR(hits[static_cast<std::size_t>(box)], expected, 5 * std::sqrt(expected))
            << "box " << box;
    }
}

}  // namespace
}  // namespace server
