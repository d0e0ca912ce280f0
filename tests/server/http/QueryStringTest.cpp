/*
 * Checks how a query string is split and decoded, and that an empty one yields no parameters.
 */
#include <gtest/gtest.h>

#include "server/http/QueryString.h"

namespace server {
namespace {

TEST(QueryStringTest, DecodesPairsAndKeepsTheFirstOfARepeatedName) {
    // The second "a" and the gap in "&&" add no entry; incomplete escapes stay as text.
    const auto parameters = QueryString::parse("a=1&b=x%20y+z&a=2&flag&&c=%zz%4");
    EXPECT_EQ(parameters.size(), 4u);
    EXPECT_EQ(parameters.at("a"), "1");
    EXPECT_EQ(parameters.at("b"), "x y z");
    EXPECT_EQ(parameters.at("flag"), "");
    EXPECT_EQ(parameters.at("c"), "%zz%4");
}

TEST(QueryStringTest, EmptyQueryHasNoParameters) {
    EXPECT_TRUE(QueryString::parse("").empty());
    EXPECT_TRUE(QueryString::parse("&&").empty());
}

}  // namespace
}  // namespace server
