/*
 * Checks the English and Chinese string tables against each other and against the keys listed
 * here. Two constants and a generator of numbered keys make up the wanted set, and kFormats also
 * states which printf conversions a text must contain. Each test loads the plist files afresh
 * through the fixture's loader. A key added to a screen belongs in kFormats if its text takes
 * arguments, otherwise in kPlainKeys or a numbered family.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "tests/content/ContentFixture.h"
#include "tools/contentgen/FormatConversions.h"

namespace {

// Every key the screens look up, and for the printf formats the conversions of the arguments
// their callers pass, in order.
const std::map<std::string, std::vector<std::string>> kFormats = {
    {"ThemeLocked", {"d"}},
    {"ToNextLevel", {"llu"}},
    {"LevelUpgradeShare", {"s", "s", "s"}},
    {"TournamentHistoryShare", {"s", "s", "s"}},
    {"CoinVal", {"d"}},
    {"NewVersionShare", {"s"}},
    {"InviteInfo", {"d"}},
    {"GetRewardNum", {"d"}},
    {"AcceptInvitationOk", {"s"}},
    {"AcceptInvitationDid", {"s"}},
    {"InviteFriendContent", {"s", "s"}},
    {"GameShareWord", {"s"}},
    {"RedeemSuccess", {"f"}},
};

// Keys whose texts take no arguments. Some keys are themselves pieces of English sentences, and
// their leading and trailing spaces are part of the key: "You can get " without the last space
// would be a different key.
const char* const kPlainKeys[] = {
    "NeedServer",
    "NeedLogin",
    "LoadInfoFailed",
    "GuestName",
    "AppName",
    "LoginFailed2",
    "Won",
    "Lines",
    "Bets",
    "Total",
    "Win",
    "PayTable",
    "MaxBet",
    "Spin",
    "SpinHoldTips",
    "GetBank",
    "Stop",
    "UntilBonus",
    "SpinTimeOut",
    "LessCoin",
    "LessLV",
    "SpinFailed",
    "SpinDataError",
    "LessCoinBet",
    "Scoring",
    "Special",
    "Rule",
    "BonusIntro",
    "ScatterInfo",
    "WildInfo",
    "BonusChips",
    "BonusWin",
    "BonusIntro_0",
    "BonusIntro_1",
    "BonusIntro_2",
    "BonusIntro_3",
    "BonusCapitalLess",
    "BonusBetEmpty",
    "YouWin",
    "BonusCountIntro",
    "BackToGame",
    "TournamentComing",
    "PrizePool",
    "Players",
    "Prizes",
    "Rank",
    "Score",
    "Place",
    "Prize",
    "Back",
    "GetCoins",
    "Retry",
    "GoLobby",
    "TimeBonusIn",
    "DailyBonus",
    "VideoBonus",
    "SpinBonus",
    "TimeBonus",
    "LocalNotificationTimeBonus",
    "GetTimeSpeedUp",
    "TimeSpeedUp",
    "LevelUpgradeReward",
    "LevelUpgradeRewarded",
    "Share",
    "MaxStatus",
    "CurrentStatusPoints",
    "YourStatus",
    "NextStatus",
    "ToNextStatusPoints",
    "Status",
    "Benefits",
    "FAQ",
    "Tournaments",
    "History",
    "Introduction",
    "HistoryEmpty",
    "TournamentEmpty",
    "TournamentAwardTitle",
    "TournamentAwardRank",
    "TournamentAwardPrize",
    "Level",
    "Riches",
    "Points",
    "TopWin",
    "RateBonus",
    "ShareBonus",
    "VIPName_1",
    "VIPName_2",
    "Get",
    "Got",
    "You can get ",
    "coins every day",
    "Time bonus is short-",
    "ened by ",
    "VIPIntro2",
    "VIPIntro3",
    "Coin",
    "BankName_1",
    "BankName_2",
    "DefaultStore",
    "StoreNow",
    "BankIntro_1_1",
    "BankIntro_1_2",
    "BankIntro_1_3",
    "BankIntro_2_1",
    "BankIntro_2_2",
    "Each bet of more than",
    " coins will automati-",
    "cally store ",
    " of the bet",
    "amount.",
    "Each bet will automati-",
    "Cash",
    "BankLess",
    "SpinIt",
    "InviteInputIntro",
    "InviteInputPlaceHolder",
    "GetReward",
    "InviteInputLimit",
    "InviteCodeIntro",
    "Copy",
    "InviteFriend",
    "InviteLimit",
    "InviteInputPlease",
    "AcceptInvitationSelf",
    "OtherPlayer",
    "AcceptInvitationNo",
    "AcceptInvitationFailed",
    "InviteCodeCopyToPasteboard",
    "GetRewardEmpty",
    "GetRewardFailed",
    "Facebook",
    "Wechat",
    "QQ",
    "Guest",
    "LoginSucceed",
    "LoginCancelled",
    "LoginedQQ",
    "LoginedWC",
    "LoginedFB",
    "LoginedGuest",
    "LoginOut",
    "Redeem",
    "ConfirmLogout",
    "ConfirmClearCache",
    "ClearCacheIntro",
    "GuestSigninIntro",
    "Confirm",
    "Cancel",
    "ClearCacheFailed",
    "ClearCacheOK",
    "RedeemPlaceHolder",
    "ConfirmRedeem",
    "RedeemFailed",
    "RedeemCodeUsed",
    "RedeemCodeNo",
    "LocalNotificationAlertBody_1",
    "LocalNotificationAlertBody_2",
};

// Builds the keys that differ by a number, 50 in all. The bounds must follow the number of entries
// in the screens' lists.
std::set<std::string> numberedKeys() {
    std::set<std::string> keys;
    // Both bounds are included and the suffix follows the number: ("StatusFAQ_", 0, 5, "_0")
    // inserts StatusFAQ_0_0 to StatusFAQ_5_0, six keys.
    const auto family = [&keys](const std::string& prefix, int first, int last,
                                const std::string& suffix = "") {
        for (int n = first; n <= last; ++n) {
            keys.insert(prefix + std::to_string(n) + suffix);
        }
    };
    family("Status_", 1, 6);
    family("StatusBenefits_", 0, 6);
    family("StatusFAQ_", 0, 5, "_0");
    family("StatusFAQ_", 0, 5, "_1");
    family("TournamentFAQ_", 0, 4, "_0");
    family("TournamentFAQ_", 0, 4, "_1");
    family("TournamentColumn_", 0, 3);
    family("HistoryColumn_", 0, 4);
    family("SettingItem_", 0, 5);
    return keys;
}

class StringTablesTest : public ContentFixture {
protected:
    // A file that fails to load is recorded as a failure and replaced by an empty table, so
    // callers can go on. It has to be EXPECT_TRUE, since the fatal assertions of GoogleTest work
    // only in functions that return void.
    static engine::ValueMap table(const std::string& language) {
        const std::optional<engine::ValueMap> loaded =
            engine::FileUtils::getInstance()->getValueMapFromFile(
                contentRoot() + "/data/localized/" + language + "/string.plist");
        EXPECT_TRUE(loaded.has_value()) << language;
        return loaded.value_or(engine::ValueMap{});
    }
};

TEST_F(StringTablesTest, BothLanguagesHoldTheSameKeys) {
    const engine::ValueMap english = table("en");
    const engine::ValueMap chinese = table("zh");
    // Two empty tables would compare equal below. One check is enough, because an empty Chinese
    // table then differs from the English one.
    ASSERT_FALSE(english.empty());
    // Keys are gathered into sorted sets so that values, which differ by language, stay out of the
    // comparison and a failure prints the keys in order.
    std::set<std::string> englishKeys;
    std::set<std::string> chineseKeys;
    for (const auto& [key, value] : english) {
        englishKeys.insert(key);
        EXPECT_FALSE(value.asString().empty()) << key;
    }
    for (const auto& [key, value] : chinese) {
        chineseKeys.insert(key);
        EXPECT_FALSE(value.asString().empty()) << key;
    }
    EXPECT_EQ(englishKeys, chineseKeys);
}

TEST_F(StringTablesTest, EveryKeyTheScreensLookUpIsThere) {
    std::set<std::string> wanted = numberedKeys();
    // Merging into a set makes a key that appears in more than one list harmless: it is checked
    // once per language.
    wanted.insert(std::begin(kPlainKeys), std::end(kPlainKeys));
    for (const auto& [key, conversions] : kFormats) {
        wanted.insert(key);
    }
    for (const char* language : {"en", "zh"}) {
        const engine::ValueMap loaded = table(language);
        for (const std::string& key : wanted) {
            // Names the language with the key, as each table is searched on its own and a key may
            // be missing in one of them.
            EXPECT_TRUE(loaded.contains(key)) << language << ": " << key;
        }
    }
}

// A format takes exactly the arguments its caller passes; every other text has no conversion,
// so printing it as a format could not read a missing argument either.
TEST_F(StringTablesTest, FormatsTakeTheArgumentsTheirCallersPass) {
    for (const char* language : {"en", "zh"}) {
        // Walks the whole table and not just the wanted keys, so a stray conversion in a text that
        // is in neither list is found as well.
        for (const auto& [key, value] : table(language)) {
            const auto conversions = contentgen::FormatConversions::of(value.asString());
            // The list is dereferenced next, so a text without a readable result ends the test at
            // that point; the remaining keys are not looked at in that run.
            ASSERT_TRUE(conversions.has_value()) << language << ": " << key;
            const auto expected = kFormats.find(key);
            // Order and spelling both count. "ToNextLevel" must yield exactly {"llu"}, so a text
            // with a plain "d" conversion fails, while "Won", absent from kFormats, must yield an
            // empty list.
            EXPECT_EQ(*conversions,
                      expected == kFormats.end() ? std::vector<std::string>{} : expected->second)
                << language << ": " << key << " = " << value.asString();
        }
    }
}

// The paytable's texts use the [color=#RRGGBB]...[/color] mark-up, balanced.
TEST_F(StringTablesTest, MarkedUpTextsAreBalanced) {
    for (const char* language : {"en", "zh"}) {
        const engine::ValueMap loaded = table(language);
        for (const char* key : {"BonusIntro", "ScatterInfo", "WildInfo"}) {
            const std::string text = loaded.at(key).asString();
            // Number of colour tags open at the current position; it may only be 0 or 1, since
            // nesting is not allowed.
            int depth = 0;
            // Visits each '[' in turn, so a bracket used as ordinary text counts as an unknown
            // tag. In "a[color=#FF0000]b[/color]" it stops at 1, where the depth becomes 1, and at
            // 17, where it returns to 0.
            for (std::size_t at = text.find('['); at != std::string::npos;
                 at = text.find('[', at + 1)) {
                // "[color=#" has 8 characters and the colour 6, so the closing bracket sits at
                // offset 14. The size test comes first to keep that index inside the text, and it
                // also asks for at least one character after the tag, which a balanced text has
                // anyway.
                if (text.compare(at, 8, "[color=#") == 0 && text.size() > at + 15 &&
                    text[at + 14] == ']') {
                    ++depth;
                } else if (text.compare(at, 8, "[/color]") == 0) {
                    --depth;
                } else {
                    ADD_FAILURE() << language << ": " << key << " has an unknown tag at " << at;
                }
                // Checked after each tag, because a closing tag ahead of its opening one could
                // still add up to 0 at the end.
                EXPECT_GE(depth, 0) << key;
                EXPECT_LE(depth, 1) << key;
            }
            // Catches a colour left open at the end of the text.
            EXPECT_EQ(depth, 0) << language << ": " << key;
        }
    }
}

}  // namespace
