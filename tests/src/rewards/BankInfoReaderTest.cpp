/*
 * Runs BankInfoReader::read over a table of answers for player "K7" and compares the balances it
 * extracts by bank type. A nullopt result means the answer as a whole was refused, while an empty
 * BankBalances means it was accepted but named no usable bank.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "net/AnswerDocument.h"
#include "rewards/BankInfoReader.h"

namespace {

struct Case {
    const char* name;
    const char* json;
    std::optional<BankBalances> expected;
};

TEST(BankInfoReaderTest, ReadsTheBalancesOfTheActiveBanks) {
    // A bad type and a bad balance are treated differently: an entry with the numeric type 1 is
    // dropped, but type "2" with balance "lots" stays in the result as 0.
    const Case cases[] = {
        {"empty info: no bank active", R"({"uid":"K7","info":[]})", BankBalances{}},
        {"two banks",
         R"({"uid":"K7","info":[{"type":"1","balance":"1234.5"},{"type":"2","balance":"0"}]})",
         BankBalances{{1, 1234.5}, {2, 0.0}}},
        {"a repeated type overwrites",
         R"({"uid":"K7","info":[{"type":"1","balance":"5"},{"type":"1","balance":"7"}]})",
         BankBalances{{1, 7.0}}},
        {"elements that are not objects are skipped",
         R"({"uid":"K7","info":[3,"x",{"type":"2","balance":"9"}]})", BankBalances{{2, 9.0}}},
        {"a type that is a JSON number is skipped",
         R"({"uid":"K7","info":[{"type":1,"balance":"9"}]})", BankBalances{}},
        {"a missing or malformed balance counts as 0",
         R"({"uid":"K7","info":[{"type":"1"},{"type":"2","balance":"lots"}]})",
         BankBalances{{1, 0.0}, {2, 0.0}}},
        {"uid of another player", R"({"uid":"Z9","info":[]})", std::nullopt},
        {"uid missing", R"({"info":[]})", std::nullopt},
        {"uid a number", R"({"uid":7,"info":[]})", std::nullopt},
        {"info missing", R"({"uid":"K7"})", std::nullopt},
        {"info an object", R"({"uid":"K7","info":{"type":"1"}})", std::nullopt},
    };
    for (const Case& row : cases) {
        // A named local keeps the document alive for as long as its root is being read.
        const AnswerDocument document(row.json);
        EXPECT_EQ(BankInfoReader::read(document.root(), "K7"), row.expected) << row.name;
    }
    EXPECT_EQ(BankInfoReader::read(std::nullopt, "K7"), std::nullopt) << "a failed request";
}

}  // namespace
