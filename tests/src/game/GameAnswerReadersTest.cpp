/*
 * Checks how three answer readers turn server JSON into values and which answers they refuse.
 * `readFrom` parses a case's text and hands the root to a reader, or a default-constructed answer
 * when the text is null. Tables of labelled cases then compare the result. The JSON type matters
 * throughout: some members count only as text, others only as integers or as floating-point
 * numbers, and a member of the wrong type is treated as missing or makes the whole answer invalid.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameInfoReader.h"
#include "game/PendingSpinsReader.h"
#include "game/SpinAnswerReader.h"
#include "net/AnswerDocument.h"

namespace {

constexpr const char* kFailed = nullptr;

// The answer a handler gets for `json`; a null text stands for a failed request.
template <typename Read>
auto readFrom(const char* json, const Read& read) {
    if (json == nullptr) {
        return read(ScreenConnection::Answer());
    }
    // The document lives until `read` has returned, so a reader has to hand back values of its own
    // rather than anything pointing into the parsed tree.
    const AnswerDocument document(json);
    return read(document.root());
}

struct GameInfoCase {
    const char* label;
    const char* json;
    std::optional<GameInfo> expected;
};

TEST(GameInfoReaderTest, ReadsTheThemeAndRefusesWhatTheReelsAndLinesCannotShow) {
    const GameInfoCase cases[] = {
        {"whole", R"({"gid":3,"plv":"10","elemnum":"12","maxline":"243","betitems":"1,2,5"})",
         GameInfo{3, 12, 243, "1,2,5"}},
        {"four elements, one line",
         R"({"gid":3,"plv":"0","elemnum":"4","maxline":"1","betitems":"1,2"})",
         GameInfo{3, 4, 1, "1,2"}},
        {"failed request", kFailed, std::nullopt},
        {"another theme", R"({"gid":4,"plv":"0","elemnum":"12","maxline":"9","betitems":"1"})",
         std::nullopt},
        {"gid as text", R"({"gid":"3","plv":"0","elemnum":"12","maxline":"9","betitems":"1"})",
         std::nullopt},
        {"no plv", R"({"gid":3,"elemnum":"12","maxline":"9","betitems":"1"})", std::nullopt},
        {"no betitems", R"({"gid":3,"plv":"0","elemnum":"12","maxline":"9"})", std::nullopt},
        {"elemnum 0 would divide by zero",
         R"({"gid":3,"plv":"0","elemnum":"0","maxline":"9","betitems":"1"})", std::nullopt},
        {"elemnum 3 has no ordinary symbol",
         R"({"gid":3,"plv":"0","elemnum":"3","maxline":"9","betitems":"1"})", std::nullopt},
        {"maxline 0", R"({"gid":3,"plv":"0","elemnum":"12","maxline":"0","betitems":"1"})",
         std::nullopt},
        {"maxline beyond the table",
         R"({"gid":3,"plv":"0","elemnum":"12","maxline":"244","betitems":"1"})", std::nullopt},
        {"huge maxline",
         R"({"gid":3,"plv":"0","elemnum":"12","maxline":"2000000000","betitems":"1"})",
         std::nullopt},
        {"elemnum as a number", R"({"gid":3,"plv":"0","elemnum":12,"maxline":"9","betitems":"1"})",
         std::nullopt},
    };
    for (const GameInfoCase& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        const std::optional<GameInfo> info =
            readFrom(testCase.json,
                     [](const ScreenConnection::Answer& a) { return GameInfoReader::read(a, 3); });
        // Ends the test on a mismatch, because the checks below dereference `expected` as soon as
        // `info` has a value.
        ASSERT_EQ(info.has_value(), testCase.expected.has_value());
        if (info) {
            EXPECT_EQ(info->gid, testCase.expected->gid);
            EXPECT_EQ(info->elemnum, testCase.expected->elemnum);
            EXPECT_EQ(info->maxline, testCase.expected->maxline);
            EXPECT_EQ(info->betitems, testCase.expected->betitems);
        }
    }
}

// `ok` says that the answer can be used, not that the spin was played: the refusal `lesscoin` is
// expected with `ok` true. `symbols` counts the entries left after skipping, and `valid` is
// expected true when there are fifteen of them.
struct SpinCase {
    const char* label;
    const char* json;
    bool ok;
    std::string code;
    std::size_t symbols;
    bool valid;
    double prize;
    std::vector<int> lines;
};

// A spin sent by player "P1" at Unix time 1000 and read 30 s later.
SpinAnswer readSpin(const ScreenConnection::Answer& answer) {
    return SpinAnswerReader::read(answer, {"P1", 1000}, 1030);
}

TEST(SpinAnswerReaderTest, SkipsWhatIsNotAnIntegerAndReadsThePrizeOnlyInFloatingPoint) {
    const std::string fifteen = "[0,1,2,3,4,5,6,7,8,9,10,11,0,1,2]";
    // Sixteen entries with a text in the middle: skipping it leaves 15, so the symbols still count
    // as valid.
    const std::string withText = "[0,1,2,3,4,5,6,7,\"x\",8,9,10,11,0,1,2]";
    const std::string fourteen = "[0,1,2,3,4,5,6,7,8,9,10,11,0,1]";
    const std::string played = R"({"code":"ok","uid":"P1","lt":"1000","result":)";
    const std::string a = played + fifteen + R"(,"prize":12.5,"lines":[3,"x",7]})";
    const std::string b = played + withText + R"(,"prize":12.0})";
    // An integer prize is not taken: 12 reads as 0.0, whereas the 12.0 of `b` reads as 12.
    const std::string c = played + fourteen + R"(,"prize":12})";
    const std::string foreign =
        R"({"code":"ok","uid":"P2","lt":"1000","result":)" + fifteen + R"(,"prize":12.5})";
    // `lt` lies 61 below the 1000 that was sent, so the answer belongs to another request.
    const std::string stale =
        R"({"code":"ok","uid":"P1","lt":"939","result":)" + fifteen + R"(,"prize":12.5})";
    const std::string unstamped = R"({"code":"ok","result":)" + fifteen + R"(,"prize":12.5})";
    // The `c_str()` pointers stay valid because the strings above outlive the loop. An echo of
    // `uid` and `lt` is required of a played spin, while `lesscoin` passes without one.
    const SpinCase cases[] = {
        {"fifteen symbols", a.c_str(), true, "ok", 15, true, 12.5, {3, 7}},
        {"a string among sixteen", b.c_str(), true, "ok", 15, true, 12.0, {}},
        {"fourteen, integer prize", c.c_str(), true, "ok", 14, false, 0.0, {}},
        {"refused, without an echo", R"({"code":"lesscoin"})", true, "lesscoin", 0, false, 0.0, {}},
        {"played for another player", foreign.c_str(), false, "", 0, false, 0.0, {}},
        {"played with another request's lt", stale.c_str(), false, "", 0, false, 0.0, {}},
        {"played without an echo", unstamped.c_str(), false, "", 0, false, 0.0, {}},
        {"no code", R"({"result":[]})", false, "", 0, false, 0.0, {}},
        {"failed request", kFailed, false, "", 0, false, 0.0, {}},
    };
    for (const SpinCase& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        const SpinAnswer spin = readFrom(testCase.json, &readSpin);
        EXPECT_EQ(spin.verdict.ok, testCase.ok);
        EXPECT_EQ(spin.verdict.code, testCase.code);
        EXPECT_EQ(spin.symbols.size(), testCase.symbols);
        EXPECT_EQ(spin.verdict.symbolsValid, testCase.valid);
        EXPECT_DOUBLE_EQ(spin.prize, testCase.prize);
        EXPECT_EQ(spin.lines, testCase.lines);
    }
}

TEST(SpinAnswerReaderTest, ReadsTheWinsBesideThePrize) {
    const SpinAnswer won = readFrom(
        R"({"code":"ok","uid":"P1","lt":"1000","bigwin":"1","capital":"3","freespin":"10"})",
        &readSpin);
    EXPECT_TRUE(won.bigWin);
    EXPECT_EQ(won.capital, 3);
    EXPECT_EQ(won.freeSpins, 10);
    // The same members in the wrong form fall back to false and 0: `bigwin` and `capital` as
    // numbers, `freespin` as text that is no number.
    const SpinAnswer plain = readFrom(
        R"({"code":"ok","uid":"P1","lt":"1000","bigwin":1,"capital":3,"freespin":"x"})", &readSpin);
    EXPECT_FALSE(plain.bigWin);
    EXPECT_EQ(plain.capital, 0);
    EXPECT_EQ(plain.freeSpins, 0);
}

TEST(PendingSpinsReaderTest, ABonusGameNeedsChipsAndAFloatingPointBet) {
    struct Case {
        const char* label;
        const char* json;
        bool bonus;
    };
    const Case cases[] = {
        {"pending", R"({"bcapital":3,"bbet":0.5,"belems":"1,2","bfreenum":2,"bwin":40})", true},
        {"no chips", R"({"bcapital":0,"bbet":0.5})", false},
        {"integer bet", R"({"bcapital":3,"bbet":1})", false},
        {"chips as text", R"({"bcapital":"3","bbet":0.5})", false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        const std::optional<PendingSpins> pending =
            readFrom(testCase.json, &PendingSpinsReader::read);
        // The pending record itself is there in each case; a missing chip count or an unusable bet
        // takes away just its `bonus`.
        ASSERT_TRUE(pending.has_value());
        EXPECT_EQ(pending->bonus.has_value(), testCase.bonus);
    }
    const auto pending =
        readFrom(R"({"bcapital":3,"bbet":0.5,"belems":"1,2","bfreenum":2,"bwin":40})",
                 &PendingSpinsReader::read);
    EXPECT_EQ(pending->bonus->elements, "1,2");
    EXPECT_EQ(pending->bonus->freePlays, 2);
    EXPECT_EQ(pending->bonus->win, 40);
    EXPECT_FLOAT_EQ(pending->bonus->bet, 0.5f);
}

TEST(PendingSpinsReaderTest, FreeSpinsCountOnlyAsAnInteger) {
    const auto pending = readFrom(R"({"snum":4,"sline":20,"sbet":0.5})", &PendingSpinsReader::read);
    ASSERT_TRUE(pending && pending->freeSpins);
    EXPECT_EQ(*pending->freeSpins, 4);
    EXPECT_EQ(pending->lineCount, 20);
    EXPECT_EQ(pending->bet, 0.5);
    const auto zero = readFrom(R"({"snum":0})", &PendingSpinsReader::read);
    // An optional equals 0 only if it holds a value, so this also shows that a zero count is kept
    // apart from an absent one.
    EXPECT_EQ(zero->freeSpins, 0);
    const auto text = readFrom(R"({"snum":"4","sline":20})", &PendingSpinsReader::read);
    EXPECT_FALSE(text->freeSpins.has_value());
    // `sline` is a proper integer here, yet it is dropped too: it counts only beside a usable
    // `snum`.
    EXPECT_FALSE(text->lineCount.has_value());
    // A failed request gives no record at all, unlike an answer with unusable members.
    EXPECT_FALSE(readFrom(kFailed, &PendingSpinsReader::read).has_value());
}

}  // namespace
