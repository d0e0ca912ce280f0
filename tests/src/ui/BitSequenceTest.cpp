/*
 * Checks the conversion of a number into a list of bits, lowest first, and back again, including
 * zero, the empty list and numbers that fill all 32 bits.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ui/BitSequence.h"

namespace {

TEST(BitSequenceTest, BitsRunFromTheLeastSignificantUpToTheHighestSetOne) {
    EXPECT_TRUE(BitSequence::formatToBinary(0).empty());
    // 6 is 0 + 2 + 4, so the list starts with the unset bit for 1.
    EXPECT_EQ(BitSequence::formatToBinary(6), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(BitSequence::formatToBinary(1), std::vector<bool>{true});
    EXPECT_EQ(BitSequence::formatToBinary(0x8000'0000u).size(), 32u);
    EXPECT_EQ(BitSequence::formatToNum({}), 0);
    EXPECT_EQ(BitSequence::formatToNum({false, true, true}), 6);
    EXPECT_EQ(BitSequence::formatToNum({false, false, false}), 0);
}

TEST(BitSequenceTest, TheTwoAreInversesAndNeverOverflow) {
    for (std::uint32_t value : {1u, 2u, 5u, 255u, 65'536u, 123'456'789u, 2'147'483'647u}) {
        EXPECT_EQ(BitSequence::formatToNum(BitSequence::formatToBinary(value)),
                  static_cast<int>(value));
    }
    // With all 32 bits set the signed result is -1: the round trip keeps the bits, not the
    // unsigned value.
    EXPECT_EQ(BitSequence::formatToNum(BitSequence::formatToBinary(0xFFFF'FFFFu)), -1);
    std::vector<bool> longer(40, false);
    longer[0] = true;
    longer[35] = true;
    EXPECT_EQ(BitSequence::formatToNum(longer), 1) << "bits past 31 add multiples of 2^32";
}

}  // namespace
