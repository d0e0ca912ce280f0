/*
 * Feeds JSON answers to the readers of InviteAnswers and compares what comes back. The accept and
 * reward readers also take the ID and time of the request and the time of reading, so an answer
 * has to echo its own request before its result counts. The last two tests cover string helpers
 * for invitation codes and need no document.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "net/AnswerDocument.h"
#include "rewards/InviteAnswers.h"
#include "ui/CommonUtils.h"

namespace {

TEST(InviteAnswersTest, TheInviteeStateCapsTheCountAtTen) {
    struct Case {
        const char* json;
        InviteeInfo expected;
    };
    // Numbers count only as quoted text: an unquoted 7 reads as 0, just like "many" or a negative
    // "-4". A count of 25 is cut to 10, and reaching 10 does not by itself mark the player as an
    // invitee.
    const Case cases[] = {
        {R"({"num":"3","invitee":"0","icode":"PUB123"})", {3, false, "PUB123"}},
        {R"({"num":"25","invitee":"1"})", {10, true, ""}},
        {R"({"num":"10"})", {10, false, ""}},
        {R"({})", {0, false, ""}},
        {R"({"num":7,"invitee":1})", {0, false, ""}},
        {R"({"num":"many","invitee":"yes"})", {0, false, ""}},
        {R"({"num":"-4"})", {0, false, ""}},
    };
    for (const Case& row : cases) {
        const AnswerDocument document(row.json);
        EXPECT_EQ(InviteAnswers::invitee(document.root()), row.expected) << row.json;
    }
    EXPECT_EQ(InviteAnswers::invitee(std::nullopt), std::nullopt);
}

// Requests sent by "K7" at 50, read 10 s later.
const AnswerEcho::Sent kSent{"K7", 50};
constexpr std::int64_t kReadAt = 60;

TEST(InviteAnswersTest, EachAcceptResult) {
    using Outcome = AcceptResult::Outcome;
    const std::string ann = CommonUtils::base64Encrypt("Ann");
    struct Case {
        std::string json;
        AcceptResult expected;
    };
    // An unknown result such as "later" is Other, but a missing or unquoted one is Failed. A wrong
    // "me", a missing "lt", or an "lt" of -11, 61 s before the sending time, turns even "ok" into
    // Failed.
    const Case cases[] = {
        {R"({"me":"K7","lt":"50","result":"ok","inviter":")" + ann + "\"}", {Outcome::Ok, "Ann"}},
        {R"({"me":"K7","lt":"50","result":"did","inviter":")" + ann + "\"}", {Outcome::Did, "Ann"}},
        {R"({"me":"K7","lt":"50","result":"ok","inviter":""})", {Outcome::Ok, ""}},
        {R"({"me":"K7","lt":"50","result":"no"})", {Outcome::No, ""}},
        {R"({"me":"K7","lt":"50","result":"self"})", {Outcome::Self, ""}},
        {R"({"me":"K7","lt":"50","result":"later"})", {Outcome::Other, ""}},
        {R"({"me":"Z9","lt":"50","result":"ok"})", {Outcome::Failed, ""}},
        {R"({"me":"K7","lt":"-11","result":"ok"})", {Outcome::Failed, ""}},
        {R"({"me":"K7","result":"ok"})", {Outcome::Failed, ""}},
        {R"({"result":"ok"})", {Outcome::Failed, ""}},
        {R"({"me":"K7","lt":"50"})", {Outcome::Failed, ""}},
        {R"({"me":"K7","lt":"50","result":1})", {Outcome::Failed, ""}},
    };
    for (const Case& row : cases) {
        const AnswerDocument document(row.json);
        EXPECT_EQ(InviteAnswers::accept(document.root(), kSent, kReadAt), row.expected) << row.json;
    }
}

TEST(InviteAnswersTest, TheFriendsRewarded) {
    // Zero is a valid reply meaning nothing is due, so failures must stay apart from it as
    // nullopt. An "lt" of 49 is refused although it is one second off the 50 sent.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {R"({"me":"K7","lt":"50","num":"3"})", 3},
        {R"({"me":"K7","lt":"50","num":"0"})", 0},
        {R"({"me":"K7","lt":"50","num":"3000000"})", 3000000},
        {R"({"me":"K7","lt":"50","num":3})", std::nullopt},
        {R"({"me":"K7","lt":"50","num":"x"})", std::nullopt},
        {R"({"me":"K7","lt":"49","num":"3"})", std::nullopt},
        {R"({"me":"K7","num":"3"})", std::nullopt},
        {R"({"me":"Z9","lt":"50","num":"3"})", std::nullopt},
        {R"({"num":"3"})", std::nullopt},
    };
    for (const auto& [json, expected] : cases) {
        const AnswerDocument document(json);
        EXPECT_EQ(InviteAnswers::rewarded(document.root(), kSent, kReadAt), expected) << json;
    }
    // At 5000 coins a friend the product passes the 32-bit maximum of 2,147,483,647, so the
    // constant itself must be 64 bits wide or the multiplication overflows.
    EXPECT_EQ(3000000 * InviteAnswers::kCoinsPerFriend, 15'000'000'000) << "64 bits";
}

TEST(InviteAnswersTest, CodesAreCutToSixtyFourBytesBetweenCharacters) {
    EXPECT_EQ(InviteAnswers::fitCode("ABC"), "ABC");
    EXPECT_EQ(InviteAnswers::fitCode(std::string(70, 'A')), std::string(64, 'A'));
    // 21 three-byte characters are 63 bytes; the 22nd does not fit whole.
    std::string chinese;
    for (int i = 0; i < 22; ++i) {
        chinese += "\xE5\xA5\xBD";
    }
    // Cutting at exactly 64 bytes would leave the first byte of a character alone, which is
    // invalid UTF-8.
    EXPECT_EQ(InviteAnswers::fitCode(chinese), chinese.substr(0, 63));
}

// Letter case is ignored but the whole code must match: one missing final character, or an empty
// input, is not the own code.
TEST(InviteAnswersTest, TheOwnCodeInAnyLetterCase) {
    EXPECT_TRUE(InviteAnswers::isOwnCode("k7q2m9xa", "K7Q2M9XA"));
    EXPECT_TRUE(InviteAnswers::isOwnCode("K7Q2M9XA", "K7Q2M9XA"));
    EXPECT_FALSE(InviteAnswers::isOwnCode("K7Q2M9X", "K7Q2M9XA"));
    EXPECT_FALSE(InviteAnswers::isOwnCode("", "K7Q2M9XA"));
}

}  // namespace
