/*
 * Checks the fixed unlock level of each theme, the comparison with a player's level, and the
 * resource names built from a theme number.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/Theme.h"

namespace {

struct UnlockCase {
    int theme;
    int level;
};

TEST(ThemeTest, UnlockLevelsOfEveryThemeAndOfNumbersThatNameNone) {
    // Numbers outside 1 to 6 give 0, the same as theme 1, so a level of 0 does not prove that a
    // theme exists.
    const UnlockCase cases[] = {{1, 0},  {2, 5}, {3, 10}, {4, 18}, {5, 24},
                                {6, 30}, {0, 0}, {7, 0},  {-1, 0}};
    for (const UnlockCase& unlock : cases) {
        EXPECT_EQ(Theme::unlockLv(unlock.theme), unlock.level) << "theme " << unlock.theme;
    }
}

TEST(ThemeTest, AThemeOpensAtItsUnlockLevel) {
    // The unlock level itself is enough: theme 4 is closed at 17 and open at 18.
    EXPECT_FALSE(Theme::isOpened(4, 17));
    EXPECT_TRUE(Theme::isOpened(4, 18));
    EXPECT_TRUE(Theme::isOpened(1, 0));
    EXPECT_FALSE(Theme::isOpened(6, 29));
}

TEST(ThemeTest, ResourceNamesFollowTheThemeNumber) {
    EXPECT_EQ(Theme::getSpriteFileNameForGameBG(3), "theme-3-bg.jpg");
    EXPECT_EQ(Theme::getSpriteFileNameForBonusBG(5), "sgame-clown-5.jpg");
    EXPECT_EQ(Theme::getSpriteFrameNameForBonusItem(2, "4-l"), "sgame-2-4-l.png");
    EXPECT_EQ(Theme::getSpriteFrameNameForBonusBet(6, 3), "sgame-6-3-s.png");
    EXPECT_EQ(Theme::getBGMName(1), "theme_1");
}

}  // namespace
