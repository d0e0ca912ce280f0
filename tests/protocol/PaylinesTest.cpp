/*
 * Checks the payline table both as a set, complete and free of repeats, and as an ordered list.
 */
#include <set>

#include <gtest/gtest.h>

#include "protocol/Paylines.h"

namespace protocol {
namespace {

// Five reels with three rows each allow 3^5 = 243 choices, so 243 distinct lines within range must
// cover them all.
TEST(PaylinesTest, HoldsEveryChoiceOfRowsExactlyOnce) {
    std::set<Paylines::Rows> seen;
    for (int line = 0; line < Paylines::kCount; ++line) {
        const Paylines::Rows& rows = Paylines::rows(line);
        for (const int row : rows) {
            ASSERT_GE(row, 0);
            ASSERT_LE(row, 2);
        }
        EXPECT_TRUE(seen.insert(rows).second) << "line " << line << " repeats";
    }
    EXPECT_EQ(seen.size(), 243u);
}

// The set check would accept the lines in another order; these twelve samples tie indexes to their
// rows.
TEST(PaylinesTest, KeepsTheOrderTheClientDraws) {
    const std::pair<int, Paylines::Rows> kLines[] = {
        {0, {1, 1, 1, 1, 1}},   {1, {0, 0, 0, 0, 0}},   {2, {2, 2, 2, 2, 2}},
        {3, {0, 1, 2, 1, 0}},   {4, {2, 1, 0, 1, 2}},   {9, {0, 0, 1, 2, 2}},
        {50, {2, 0, 2, 0, 2}},  {99, {1, 0, 0, 1, 0}},  {135, {2, 0, 1, 2, 0}},
        {200, {2, 0, 1, 0, 2}}, {239, {0, 1, 1, 1, 1}}, {242, {1, 1, 1, 1, 2}},
    };
    for (const auto& [index, rows] : kLines) {
        EXPECT_EQ(Paylines::rows(index), rows) << "line " << index;
    }
}

}  // namespace
}  // namespace protocol
