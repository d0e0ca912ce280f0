/*
 * Checks that a seeded source gives its outcomes in one fixed order, whichever thread asks, and
 * that another seed gives others.
 */
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/services/SeededRandomSource.h"

namespace server {
namespace {

// The first value of each of the first `count` outcomes, every draw on the calling thread.
std::vector<std::uint64_t> firstValues(SeededRandomSource& source, int count) {
    std::vector<std::uint64_t> values;
    for (int outcome = 0; outcome < count; ++outcome) {
        // The outer call takes the first value from the generator that the source hands out for
        // this outcome.
        values.push_back(source.next().next());
    }
    return values;
}

TEST(SeededRandomSourceTest, TheNthOutcomeIsTheSameWhicheverThreadDrawsIt) {
    SeededRandomSource onOneThread(42);
    const std::vector<std::uint64_t> expected = firstValues(onOneThread, 3);

    SeededRandomSource acrossThreads(42);
    std::vector<std::uint64_t> got;
    got.push_back(acrossThreads.next().next());
    // Joining at once ends the thread before the third draw, which fixes the order and keeps the
    // two threads from touching the vector together.
    std::thread([&] { got.push_back(acrossThreads.next().next()); }).join();
    got.push_back(acrossThreads.next().next());

    EXPECT_EQ(got, expected);
    EXPECT_NE(expected[0], expected[1]);
    // The first outcome uses the seed itself.
    EXPECT_EQ(expected[0], Random(42).next());
}

TEST(SeededRandomSourceTest, AnotherSeedGivesOtherOutcomes) {
    SeededRandomSource first(1);
    SeededRandomSource second(2);
    EXPECT_NE(firstValues(first, 2), firstValues(second, 2));
}

}  // namespace
}  // namespace server
