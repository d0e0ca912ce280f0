/*
 * Checks that a tournament list answer turns into a map from id to seconds left, and that ticks
 * count such a map down until its entries end.
 */
#include <gtest/gtest.h>

#include "lobby/TournamentCountdowns.h"
#include "net/AnswerDocument.h"

namespace {

std::optional<TournamentCountdowns::Seconds> readText(const std::string& json) {
    const AnswerDocument document(json);
    return TournamentCountdowns::read(document.root());
}

TEST(TournamentCountdownsTest, ReadsDecimalIdsAndCountsAndSkipsWhatDoesNotParse) {
    const auto seconds = readText(
        R"({"status":"ok","list":[{"gid":"1","count":"600"},{"gid":"x2","count":"5"},)"
        R"({"gid":"3","count":"9e9x"},{"gid":4,"count":"7"},"junk",{"gid":"5","count":"20"},)"
        R"({"gid":"1","count":"300"}]})");
    ASSERT_TRUE(seconds);
    // Id 1 comes twice and the later count, 300, replaces 600. The entry with gid 4 is dropped
    // because its id is a JSON number rather than a string.
    EXPECT_EQ(*seconds, (TournamentCountdowns::Seconds{{1, 300}, {5, 20}}));
}

TEST(TournamentCountdownsTest, AFailedAnswerOrOneWithoutAListReadsAsNothing) {
    EXPECT_FALSE(TournamentCountdowns::read(std::nullopt));
    EXPECT_FALSE(readText(R"({"status":"ok","list":{}})"));
    EXPECT_FALSE(readText(R"({"status":"ok"})"));
    // An empty list is a valid answer with no countdowns, unlike a missing or mistyped list, which
    // gives no map.
    EXPECT_EQ(readText(R"({"status":"ok","list":[]})"), TournamentCountdowns::Seconds{});
}

TEST(TournamentCountdownsTest, EachTickCountsEveryThemeDownAndRemovesTheEndedOnes) {
    TournamentCountdowns countdowns;
    countdowns.replace({{2, 1}, {4, 3}});
    EXPECT_EQ(countdowns.tick(), std::vector<int>{2});
    EXPECT_EQ(countdowns.secondsLeft(4), 2);
    EXPECT_FALSE(countdowns.secondsLeft(2));
    EXPECT_TRUE(countdowns.tick().empty());
    EXPECT_EQ(countdowns.tick(), std::vector<int>{4});
    EXPECT_TRUE(countdowns.all().empty());
}

}  // namespace
