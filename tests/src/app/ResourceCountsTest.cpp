/*
 * Checks that a sample of the process's memory follows real use and that within() applies its
 * growth limit to the right counts. One test samples before and after filling a large block; the
 * other compares fixed counts with a baseline.
 */
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "app/ResourceCounts.h"

namespace {

constexpr std::size_t kTouchedKilobytes = 64 * 1024;

TEST(ResourceCountsTest, TheResidentSetAndItsAnonymousPartGrowByTheMemoryTouched) {
    const ResourceCounts before = ResourceCounts::sample();
    ASSERT_GT(before.residentKilobytes, 0u);
    ASSERT_GT(before.anonymousKilobytes, 0u);
    EXPECT_LT(before.anonymousKilobytes, before.residentKilobytes);

    // Writing a 1 to every byte touches each page, so the whole 64 MiB becomes resident and
    // anonymous.
    std::vector<unsigned char> touched(kTouchedKilobytes * 1024, 1);
    const ResourceCounts after = ResourceCounts::sample();
    // The volatile read after the second sample keeps the block in use until then.
    volatile unsigned char last = touched.back();
    EXPECT_EQ(last, 1);

    // One tenth of slack allows for pages released meanwhile: at least 58982 of the 65536 kB must
    // show up.
    EXPECT_GE(after.anonymousKilobytes, before.anonymousKilobytes + kTouchedKilobytes * 9 / 10);
    EXPECT_GE(after.residentKilobytes, before.residentKilobytes + kTouchedKilobytes * 9 / 10);
    EXPECT_LE(after.anonymousKilobytes, after.residentKilobytes);
}

TEST(ResourceCountsTest, WithinHoldsWhileNoCountGrewMoreThanTheFractionOverTheFirst) {
    const ResourceCounts first{10, 100, 4, 1000, 600};
    // With a fraction of 0.05, 100 may grow to 105 but not 106, and 10 may not reach 11. The
    // fourth count, resident memory, may reach 1050 and is compared only when withMemory is set.
    // Shrinking always passes.
    const struct {
        ResourceCounts later;
        bool withMemory;
        bool within;
    } cases[] = {
        {{10, 100, 4, 1000, 600}, true, true},
        {{10, 105, 4, 1050, 900}, true, true},  // the anonymous part has no bound of its own
        {{11, 100, 4, 1000, 600}, true, false},
        {{10, 106, 4, 1000, 600}, false, false},
        {{10, 100, 5, 1000, 600}, false, false},
        {{10, 100, 4, 1051, 600}, true, false},
        {{10, 100, 4, 1051, 600}, false, true},
        {{0, 0, 0, 0, 0}, true, true},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(testCase.later.within(first, 0.05, testCase.withMemory), testCase.within)
            << testCase.later.toJson() << (testCase.withMemory ? " with memory" : "");
    }
}

}  // namespace
