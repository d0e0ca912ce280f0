/*
 * Checks that window text turns into symbols and back unchanged, and that malformed text gives no
 * window.
 */
#include <gtest/gtest.h>

#include "server/math/WindowText.h"

namespace server {
namespace {

TEST(WindowTextTest, ReadsExactlyFifteenSymbolsOfTheTheme) {
    const auto window = WindowText::parse("0,1,2,3,4,5,6,7,8,9,10,11,0,1,2", 12);
    ASSERT_TRUE(window.has_value());
    // Row 2 on reel 4 is the last of the 15 cells, so it holds the last number.
    EXPECT_EQ(window->at(2, 4), 2);
    EXPECT_EQ(WindowText::format(*window), "0,1,2,3,4,5,6,7,8,9,10,11,0,1,2");
    for (const char* text :
         {"", "0,1,2,3,4,5,6,7,8,9,10,11,0,1", "0,1,2,3,4,5,6,7,8,9,10,11,0,1,2,3",
          "0,1,2,3,4,5,6,7,8,9,10,12,0,1,2", "0,1,2,3,4,5,6,7,8,9,10,11,0,1,",
          "0,1,2,3,4,5,6,7,8,9,10,-1,0,1,2", "0,1,2,3,4,5,6,7,8,9,10,x,0,1,2"}) {
        // With 12 elements the symbols run from 0 to 11, so 12 is already outside.
        EXPECT_FALSE(WindowText::parse(text, 12).has_value()) << text;
    }
}

}  // namespace
}  // namespace server
