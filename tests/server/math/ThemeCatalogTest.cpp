/*
 * Pins the built-in theme catalog to fixed expectations: the unlock levels and bets of the themes,
 * the paytable and the bonus ring. The tests of these values read the shared catalog through
 * catalog() and change nothing. The test of inconsistent files takes the built-in text instead,
 * breaks a rule in a JSON copy and hands the rewritten text to ThemeCatalog::parse, which must
 * give no catalog and name the problem in its error string.
 */
#include <functional>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <gtest/gtest.h>

#include "server/math/ThemeCatalog.h"

namespace server {
namespace {

const ThemeCatalog& catalog() {
    return ThemeCatalog::builtIn();
}

// The bet the client starts with: ten times the first bet when that is above 1, else 1.
int clientDefaultBetIndex(const ThemeInfo& theme) {
    const double tenTimesFirst = theme.bets.front() * 10;
    const double wanted = tenTimesFirst > 1 ? tenTimesFirst : 1;
    // Stays 0 when no bet equals the wanted one. Theme 1 starts at 0.1, so the wanted bet is 1,
    // and the loop finds it at index 3.
    int index = 0;
    for (std::size_t item = 0; item < theme.bets.size(); ++item) {
        if (theme.bets[item] == wanted) {
            index = static_cast<int>(item);
        }
    }
    return index;
}

TEST(ThemeCatalogTest, BuiltInFileHoldsTheSixThemesWithTheirUnlockLevels) {
    const int kUnlockLevels[] = {0, 5, 10, 18, 24, 30};
    ASSERT_EQ(catalog().themes().size(), 6u);
    for (int number = 1; number <= 6; ++number) {
        const ThemeInfo* theme = catalog().find(number);
        ASSERT_NE(theme, nullptr);
        EXPECT_EQ(theme->unlockLevel, kUnlockLevels[number - 1]);
        // The level just below must still be closed, so the boundary itself is tested; theme 1,
        // with unlock level 0, is asked about level -1.
        EXPECT_FALSE(theme->isOpenedAt(theme->unlockLevel - 1));
        EXPECT_TRUE(theme->isOpenedAt(theme->unlockLevel));
        EXPECT_GE(theme->elementCount, 12);
        EXPECT_LE(theme->elementCount, 13);
        EXPECT_GE(theme->maxLines, 1);
        EXPECT_LE(theme->maxLines, 243);
    }
    EXPECT_EQ(catalog().find(0), nullptr);
    EXPECT_EQ(catalog().find(7), nullptr);
}

TEST(ThemeCatalogTest, EveryThemeOpensWithTheBetTheClientPicksFirst) {
    for (const ThemeInfo& theme : catalog().themes()) {
        const int index = clientDefaultBetIndex(theme);
        EXPECT_TRUE(theme.isBetOpenedAt(index, theme.unlockLevel)) << theme.name;
        EXPECT_FALSE(
            theme.isBetOpenedAt(static_cast<int>(theme.bets.size()) - 1, theme.unlockLevel))
            << theme.name << ": the highest bet waits for a higher level";
    }
}

TEST(ThemeCatalogTest, BetListReadsAsTheClientExpects) {
    const ThemeInfo& first = *catalog().find(1);
    EXPECT_EQ(first.betItemsText(), "0.1,0.2,0.5,1,2,5");
    EXPECT_EQ(first.betIndex(500000), 2);
    EXPECT_EQ(first.betIndex(100000), 0);
    EXPECT_EQ(first.betMicros(5), 5000000);
    // 0.3 lies between the listed 0.2 and 0.5: an amount has to match a bet exactly, and the
    // nearest one is not taken.
    EXPECT_EQ(first.betIndex(300000), std::nullopt);
    // Bet index 3 is 1 coin, or 1,000,000 millionths, and 50 lines make that a total of
    // 50,000,000.
    EXPECT_EQ(catalog().chipValueMicros(first.betMicros(3) * first.maxLines), 50000000)
        << "a chip is worth the total bet";
    // Six bets take the indices 0 to 5, so index 6 stays closed even at a high level.
    EXPECT_FALSE(first.isBetOpenedAt(6, 100));
}

TEST(ThemeCatalogTest, PaytableIsThePrintedOne) {
    // Columns run from five of a kind down to two, hence the index 5 - count below: symbol 6 with
    // a count of 2 reads column 3 and pays 1.
    const int kPrinted[10][4] = {{50, 10, 3, 0},    {75, 15, 4, 0},   {100, 20, 5, 0},
                                 {125, 25, 6, 0},   {150, 30, 8, 0},  {200, 40, 10, 0},
                                 {300, 60, 16, 1},  {400, 80, 24, 2}, {500, 100, 32, 3},
                                 {1000, 200, 40, 4}};
    const Paytable& paytable = catalog().paytable();
    for (int symbol = 0; symbol < 10; ++symbol) {
        for (int count = 5; count >= 2; --count) {
            EXPECT_EQ(paytable.pay(symbol, count), kPrinted[symbol][5 - count])
                << "element " << symbol + 1 << ", " << count << " of a kind";
        }
    }
    // Symbol 12 lies past the ten printed rows and pays the same as the last of them.
    EXPECT_EQ(paytable.pay(12, 5), 1000);
    EXPECT_EQ(paytable.pay(0, 1), 0);
}

TEST(ThemeCatalogTest, BonusRingMatchesTheClientsLayout) {
    const char* kContents[24] = {"1-l", "1-s",    "3-l", "5-l", "5-s", "lucky1", "1-l", "2-s",
                                 "2-l", "4-l",    "7-s", "7-l", "1-l", "3-s",    "3-l", "6-s",
                                 "6-l", "lucky2", "1-l", "4-s", "2-l", "4-l",    "8-s", "8-l"};
    // Indexed by item, 1 to 8; the 0 in front only fills the slot of item 0, which the lucky boxes
    // have.
    const int kBarMultipliers[9] = {0, 5, 10, 15, 20, 20, 30, 40, 120};
    const BonusRing& ring = catalog().bonusRing();
    for (int box = 0; box < BonusRing::kBoxes; ++box) {
        const BonusBox& entry = ring.box(box);
        EXPECT_EQ(entry.content, kContents[box]);
        // A backward search from position 0 can match only at the start, so this is a prefix test.
        const bool lucky = entry.content.rfind("lucky", 0) == 0;
        EXPECT_EQ(entry.item == 0, lucky) << "box " << box;
        EXPECT_EQ(entry.freePlays > 0, lucky) << "box " << box;
        if (!lucky) {
            EXPECT_EQ(entry.item, entry.content[0] - '0') << "box " << box;
        }
        // Only boxes ending in l are held to the table: "5-l" has item 5 and so needs the
        // multiplier 20.
        if (entry.content.size() == 3 && entry.content[2] == 'l') {
            EXPECT_EQ(entry.multiplier, kBarMultipliers[entry.item]) << "box " << box;
        }
    }
}

// A copy of the built-in file changed by `edit`, then read back.
std::string readEdited(const std::function<void(rapidjson::Document&)>& edit) {
    rapidjson::Document document;
    const std::string_view text = ThemeCatalog::builtInText();
    // A string_view need not end in a null character, so the length is passed along.
    document.Parse(text.data(), text.size());
    edit(document);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    std::string error;
    // An edit that the parser accepts fails the test here, before the caller compares the error
    // text.
    EXPECT_FALSE(ThemeCatalog::parse(buffer.GetString(), error).has_value());
    return error;
}

// Gives a reference into the document, so a change made through it is part of what readEdited
// writes out.
rapidjson::Value& firstTheme(rapidjson::Document& document) {
    return document["themes"][0];
}

TEST(ThemeCatalogTest, RejectsInconsistentThemeFiles) {
    struct Case {
        const char* expected;
        std::function<void(rapidjson::Document&)> edit;
    };
    // Every case edits a fresh copy, so none depends on another. The expected text is only a part
    // of the error message.
    const Case cases[] = {
        {"missing \"maxLines\"",
         [](rapidjson::Document& d) { firstTheme(d).RemoveMember("maxLines"); }},
        {"elementCount: not an integer",
         [](rapidjson::Document& d) { firstTheme(d)["elementCount"].SetInt(14); }},
        {"not ascending", [](rapidjson::Document& d) { firstTheme(d)["bets"][1].SetDouble(0.05); }},
        {"closer than three cells",
         [](rapidjson::Document& d) {
             rapidjson::Value& strip = firstTheme(d)["reels"][0];
             // The file numbers elements from 1 and the scatter is the last but one, so it is 11
             // in a theme of 12. Placed in cells 0 and 2, it would appear twice in one window of
             // three cells.
             const int scatter = firstTheme(d)["elementCount"].GetInt() - 1;
             strip[0].SetInt(scatter);
             strip[2].SetInt(scatter);
         }},
        {"an element number outside the theme",
         [](rapidjson::Document& d) { firstTheme(d)["reels"][4][0].SetInt(0); }},
        {"2 of a kind pays only from element 7 on",
         [](rapidjson::Document& d) {
             // Index 5 is the sixth paytable entry, one short of the first element that may pay
             // for a pair.
             d["paytable"][5]["pays"].AddMember("2", 1, d.GetAllocator());
         }},
        {"returns another amount than item 1",
         [](rapidjson::Document& d) { d["bonusGame"]["boxes"][23]["weight"].SetInt(6); }},
        {"a theme number used twice",
         [](rapidjson::Document& d) { d["themes"][1]["theme"].SetInt(1); }},
    };
    for (const Case& item : cases) {
        EXPECT_NE(readEdited(item.edit).find(item.expected), std::string::npos) << item.expected;
    }
}

TEST(ThemeCatalogTest, RejectsTextThatIsNotJson) {
    std::string error;
    EXPECT_FALSE(ThemeCatalog::parse("{\"themes\": [", error).has_value());
    EXPECT_NE(error.find("not JSON"), std::string::npos);
}

}  // namespace
}  // namespace server
