/*
 * Checks, without a scene, which shop offers get a place, in which form and at which x, for each
 * combination in a table.
 */
#include <vector>

#include <gtest/gtest.h>

#include "rewards/ShopLayout.h"

namespace {

using Place = ShopLayout::Place;

TEST(ShopLayoutTest, PlacesTheOffersShown) {
    struct Case {
        const char* name;
        ShopLayout::Offers offers;
        std::vector<Place> expected;
    };
    constexpr float rateWidth = 100.0f;
    constexpr float shareWidth = 80.0f;
    // A Place holds the offer's number, whether it is compact, and its x. Two full rows at 275 and
    // 685 lie evenly around 480. Compact buttons fill from the right: rate, 100 wide at 878, ends
    // at 928, and share, 80 wide at 778, ends at 818, 10 before rate begins.
    const Case cases[] = {
        {"no offer", {}, {}},
        {"only the daily row: centred", {.daily = true}, {{1, false, 480.0f}}},
        {"daily and video",
         {.daily = true, .video = true},
         {{1, false, 275.0f}, {2, false, 685.0f}}},
        {"only video", {.video = true}, {{2, false, 480.0f}}},
        {"daily with compact rate and share",
         {.daily = true, .rate = true, .share = true},
         {{1, false, 194.0f}, {3, true, 878.0f}, {4, true, 778.0f}}},
        {"video and compact share",
         {.video = true, .share = true},
         {{2, false, 194.0f}, {4, true, 888.0f}}},
        {"rate and share as full rows",
         {.rate = true, .share = true},
         {{3, false, 685.0f}, {4, false, 275.0f}}},
        {"only share, full row", {.share = true}, {{4, false, 480.0f}}},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(ShopLayout::place(row.offers, rateWidth, shareWidth), row.expected) << row.name;
    }
}

}  // namespace
