/*
 * Feeds hand-written JSON to the reader of redeem answers and checks the outcome, the message key
 * and the amount that come back. The answers are judged against one sent request, kSent, so a
 * credit has to echo its uid and lt and be read close to its time. credit builds the well-formed
 * answer, which several cases then spoil in a single value, and readText parses and reads it in
 * one go.
 */
#include <string>

#include <gtest/gtest.h>

#include "account/RedeemAnswerReader.h"
#include "net/AnswerDocument.h"

namespace {

using Outcome = RedeemResult::Outcome;

constexpr std::int64_t kSentLt = 1'700'000'000;
const RedeemRequest kSent{"K7Q2M9XA", kSentLt};

// The parsed document ends with this call, while the result is looked at afterwards.
RedeemResult readText(const std::string& json, std::int64_t now = kSentLt) {
    const AnswerDocument document(json);
    return RedeemAnswerReader::read(document.root(), kSent, now);
}

// The defaults repeat kSent as text, so they must change together with it. Values go between the
// quotes unescaped.
std::string credit(const std::string& coins, const std::string& uid = "K7Q2M9XA",
                   const std::string& lt = "1700000000") {
    return R"({"status":"ok","result":"ok","uid":")" + uid + R"(","lt":")" + lt + R"(","coins":")" +
           coins + R"("})";
}

TEST(RedeemAnswerReaderTest, EachAnswerGivesItsOutcomeAndMessage) {
    struct Case {
        const char* label;
        std::string json;
        std::int64_t now;
        Outcome outcome;
        const char* key;
    };
    // The clock cases mark the edge: an answer read 60 s after kSentLt still credits, while 61 s
    // before or after it fails. An amount with a comma must fail as a whole, not be credited as
    // the 5 in front of it.
    const Case cases[] = {
        {"credit", credit("5000.500000"), kSentLt, Outcome::Credited, "RedeemSuccess"},
        {"credit 60 s later", credit("1"), kSentLt + 60, Outcome::Credited, "RedeemSuccess"},
        {"used", R"({"status":"ok","result":"used"})", kSentLt, Outcome::Used, "RedeemCodeUsed"},
        {"no such code", R"({"status":"ok","result":"no"})", kSentLt, Outcome::Unknown,
         "RedeemCodeNo"},
        {"other result", R"({"status":"ok","result":"later"})", kSentLt, Outcome::Failed,
         "RedeemFailed"},
        {"no result", R"({"status":"ok"})", kSentLt, Outcome::Failed, "RedeemFailed"},
        {"result not a string", R"({"status":"ok","result":1})", kSentLt, Outcome::Failed,
         "RedeemFailed"},
        {"coins that do not parse", credit("5,000"), kSentLt, Outcome::Failed, "RedeemFailed"},
        {"coins empty", credit(""), kSentLt, Outcome::Failed, "RedeemFailed"},
        {"coins not finite", credit("inf"), kSentLt, Outcome::Failed, "RedeemFailed"},
        {"coins negative", credit("-10"), kSentLt, Outcome::Failed, "RedeemFailed"},
        {"coins a JSON number",
         R"({"status":"ok","result":"ok","uid":"K7Q2M9XA","lt":"1700000000","coins":5})", kSentLt,
         Outcome::Failed, "RedeemFailed"},
        {"another player", credit("5", "ZZZZZZZZ"), kSentLt, Outcome::Failed, "RedeemFailed"},
        {"another lt", credit("5", "K7Q2M9XA", "1700000001"), kSentLt, Outcome::Failed,
         "RedeemFailed"},
        {"61 s late", credit("5"), kSentLt + 61, Outcome::Failed, "RedeemFailed"},
        {"61 s early", credit("5"), kSentLt - 61, Outcome::Failed, "RedeemFailed"},
        {"no uid", R"({"status":"ok","result":"ok","lt":"1700000000","coins":"5"})", kSentLt,
         Outcome::Failed, "RedeemFailed"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        const RedeemResult result = readText(testCase.json, testCase.now);
        EXPECT_EQ(result.outcome, testCase.outcome);
        EXPECT_STREQ(result.messageKey(), testCase.key);
    }
    // The table leaves the amount unchecked; the six decimals of the text come out as 5000.5.
    EXPECT_DOUBLE_EQ(readText(credit("5000.500000")).coins, 5000.5);
}

TEST(RedeemAnswerReaderTest, AFailedRequestIsAFailure) {
    // Read at kSentLt itself, so lateness cannot be what makes it fail.
    EXPECT_EQ(RedeemAnswerReader::read(std::nullopt, kSent, kSentLt).outcome, Outcome::Failed);
}

}  // namespace
