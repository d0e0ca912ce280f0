/*
 * Checks how initials are taken from a name and how they, with the player or identity number, form
 * the address of a drawn picture.
 */
#include <gtest/gtest.h>

#include "server/services/avatars/AvatarLinks.h"

namespace server {
namespace {

TEST(AvatarLinksTest, InitialsAreTheFirstLettersOfTheFirstTwoWords) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Big Winner", "BW"},
        {"alice", "A"},
        {"  jean   paul  sartre", "JP"},
        {"(Bob) 7even", "B7"},
        {"\xE5\xBC\xA0\xE4\xB8\x89", ""},  // 张三
        {"\xE5\xBC\xA0 Li", "L"},
        {"", ""},
    };
    // Extra spaces make no word, the bracket before Bob is skipped, a digit counts as an initial,
    // and a word in Chinese characters adds nothing.
    for (const auto& [name, initials] : cases) {
        EXPECT_EQ(AvatarLinks::initialsOf(name), initials) << name;
    }
}

TEST(AvatarLinksTest, PlayersKeepTheirOwnPictureElseGetADrawnOne) {
    const AvatarLinks links("http://127.0.0.1:8480");
    EXPECT_EQ(links.forPlayer(42, "Big Winner", "https://pictures.example/me.jpg"),
              "https://pictures.example/me.jpg");
    EXPECT_EQ(links.forPlayer(42, "Big Winner", ""), "http://127.0.0.1:8480/avatars/p42-BW.png");
    // Without initials the dash is dropped too, leaving only the number.
    EXPECT_EQ(links.forPlayer(7, "", ""), "http://127.0.0.1:8480/avatars/p7.png");
    EXPECT_EQ(links.forIdentity("1000000000000123", "ann"),
              "http://127.0.0.1:8480/avatars/d1000000000000123-A.png");
}

}  // namespace
}  // namespace server
