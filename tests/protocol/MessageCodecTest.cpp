/*
 * Checks the envelope around requests and answers: text is encrypted, written as Base64 and placed
 * in a form body with a time. Opening reverses this and gives no value as soon as one layer fails,
 * be it the Base64, the block length, the status or the parameter object. The tests go from fixed
 * vectors through each layer's refusals to random input for the readers.
 */
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "protocol/AnswerStatus.h"
#include "protocol/Base64.h"
#include "protocol/MessageCodec.h"
#include "protocol/ParameterCodec.h"
#include "tests/protocol/TestPass.h"

namespace protocol {
namespace {

using testing::kTestPass;

class MessageCodecTest : public ::testing::Test {
protected:
    const MessageCodec codec_{kTestPass};
};

TEST_F(MessageCodecTest, SealsAsBase64OfTheCipherText) {
    // The openssl vector of the 15-byte answer (see CipherTest).
    EXPECT_EQ(codec_.seal(R"({"status":"ok"})"), "2ECB4n8nNdn/dx06DBUKcg==");
    EXPECT_EQ(codec_.open("2ECB4n8nNdn/dx06DBUKcg=="), R"({"status":"ok"})");
    EXPECT_EQ(codec_.seal(""), "");
}

// The first loop holds text that fails as Base64 or is empty, including a lost "=", a trailing
// line break and a space in place of the slash. The second wraps lengths that are valid Base64 but
// not whole blocks.
TEST_F(MessageCodecTest, OpenRejectsBadBase64AndBadBlockLengths) {
    for (std::string_view text : {"", "not base64!", "2ECB4n8nNdn/dx06DBUKcg=",
                                  "2ECB4n8nNdn/dx06DBUKcg==\n", "2ECB4n8nNdn dx06DBUKcg=="}) {
        EXPECT_EQ(codec_.open(text), std::nullopt) << text;
    }
    for (std::size_t length : {15, 17, 31}) {
        EXPECT_EQ(codec_.open(Base64::encode(std::string(length, 'x'))), std::nullopt) << length;
    }
}

TEST_F(MessageCodecTest, AnswerWithOkStatusIsPassedOnUnchanged) {
    // The odd spacing and the 12.50 have to come back as written, which shows that the JSON is
    // checked but not written anew.
    for (std::string_view json :
         {R"({"status":"ok"})", R"( { "status" : "ok", "coins" : 12.50 } )"}) {
        EXPECT_EQ(codec_.openAnswer(codec_.seal(json)), json);
    }
    // These all decrypt properly, so it is the status check alone that refuses them.
    for (std::string_view json : {R"({"status":"fail"})", R"({"status":"OK"})", "[]", "ok"}) {
        EXPECT_EQ(codec_.openAnswer(codec_.seal(json)), std::nullopt) << json;
    }
    EXPECT_EQ(codec_.openAnswer("garbage"), std::nullopt);
}

TEST_F(MessageCodecTest, ParametersRoundTripThroughTheEnvelope) {
    const ParameterMap parameters = {{"lt", "1700000000"}, {"uid", "123"}, {"nick", "\"x\""}};
    const std::string sealed = codec_.sealParameters(parameters);
    EXPECT_EQ(codec_.open(sealed), ParameterCodec::encode(parameters));
    EXPECT_EQ(codec_.openParameters(sealed), parameters);
    EXPECT_EQ(codec_.open(codec_.sealParameters({})), "{}");
    // The envelope opens here, but the member is a number and parameters have to be strings.
    EXPECT_EQ(codec_.openParameters(codec_.seal(R"({"lt":1})")), std::nullopt);
    // Under another pass the blocks still decrypt to some bytes; they are refused because those
    // bytes are not a parameter object.
    EXPECT_EQ(MessageCodec("Another-Pass-19-Chr").openParameters(sealed), std::nullopt);
}

// Plus, slash and equals stay unescaped, so a reader that applies form decoding would turn the
// plus into a space.
TEST(MessageCodecBodyTest, BodyCarriesTheBase64Unchanged) {
    EXPECT_EQ(MessageCodec::requestBody("2ECB4n8nNdn/dx06DBUKcg==", 1700000000),
              "data=2ECB4n8nNdn/dx06DBUKcg==&t=1700000000");
    EXPECT_EQ(MessageCodec::requestBody("a+b/", 0), "data=a+b/&t=0");
}

TEST(MessageCodecBodyTest, ParsesTheRawBodyKeepingPlusSlashAndEquals) {
    const auto body = MessageCodec::parseRequestBody("data=a+b/cQ==&t=1700000000");
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(body->data, "a+b/cQ==");
    EXPECT_EQ(body->unixTime, 1700000000);

    // The order of the fields is free, and the unknown v=2 and the bare x are skipped.
    const auto reordered = MessageCodec::parseRequestBody("t=5&v=2&data=QQ==&x");
    ASSERT_TRUE(reordered.has_value());
    EXPECT_EQ(reordered->data, "QQ==");
    EXPECT_EQ(reordered->unixTime, 5);
}

TEST(MessageCodecBodyTest, RejectsBodiesWithoutExactlyOneDataAndOneTime) {
    // The time takes digits only, so signs and spaces are refused, and the last case has twenty
    // nines, more than 64 bits can hold.
    for (std::string_view body :
         {"", "&", "data", "data=QQ==", "t=1", "data=&t=1", "data=QQ==&t=", "data=QQ==&t",
          "data=QQ==&t=x", "data=QQ==&t=-1", "data=QQ==&t=+1", "data=QQ==&t= 1", "data=QQ==&t=1 ",
          "data=QQ==&t=1&t=2", "data=a&data=b&t=1", "data=QQ==&t=99999999999999999999"}) {
        EXPECT_EQ(MessageCodec::parseRequestBody(body), std::nullopt) << body;
    }
}

// Bytes from outside reach every reader; none may crash or read past its input (checked under
// the sanitizers), and random bytes are hardly ever a sealed JSON object.
TEST_F(MessageCodecTest, RandomInputNeverCrashesAnyReader) {
    std::mt19937 random(2024);
    const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
    for (int i = 0; i < 2000; ++i) {
        std::string bytes(random() % 80, '\0');
        for (char& c : bytes) {
            // Even rounds draw from the Base64 characters to get past the first layer more often;
            // odd rounds use raw bytes.
            c = i % 2 == 0 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
        }
        EXPECT_FALSE(codec_.openAnswer(bytes).has_value());
        codec_.openParameters(bytes);
        codec_.cipher().decrypt(bytes);
        ParameterCodec::decode(bytes);
        AnswerStatus::isOk(bytes);
        MessageCodec::parseRequestBody(bytes);
        const auto opened = codec_.open(Base64::encode(bytes));
        // Encoding makes the Base64 valid, so only the length decides: 48 bytes open, while 50 or
        // none do not.
        EXPECT_EQ(opened.has_value(), !bytes.empty() && bytes.size() % 16 == 0);
    }
}

}  // namespace
}  // namespace protocol
