#include <string>

#include <gtest/gtest.h>

#include "protocol/ParameterCodec.h"

namespace protocol {
namespace {

using namespace std::string_literals;

TEST(ParameterCodecTest, EmptyMapIsAnEmptyObject) {
    EXPECT_EQ(ParameterCodec::encode({}), "{}");
    EXPECT_EQ(ParameterCodec::decode("{}"), ParameterMap{});
}

TEST(ParameterCodecTest, WritesCompactStringMembersWithStandardEscaping) {
    const ParameterMap parameters = {
        {"lt", "1700000000"},
        {"nick", "a\"b\\c/d"},
        {"ctl", "\n\t\r\b\f\x01\x1f"s + '\0'},
        {"utf8", "\xe7\x8e\x8b \xf0\x9f\x8e\xb0"},
    };
    EXPECT_EQ(ParameterCodec::encode(parameters),
              R"({"ctl":"\n\t\r\b\f\u0001\u001F\u0000","lt":"1700000000",)"
              R"("nick":"a\"b\\c/d","utf8":"王 🎰"})");
    EXPECT_EQ(ParameterCodec::decode(ParameterCodec::encode(parameters)), parameters);
}

TEST(ParameterCodecTest, ReadsEscapesAndWhitespaceOfOtherWriters) {
    EXPECT_EQ(ParameterCodec::decode(" { \"a\" : \"\\u00e9\\ud83c\\udfb0\\/\" } "),
              (ParameterMap{{"a", "\xc3\xa9\xf0\x9f\x8e\xb0/"}}));
}

// The server's reading of a request: anything but an object of distinct string members.
constexpr std::string_view kRejectedRequests[] = {
    // not an object
    "",
    " ",
    "[]",
    R"(["a"])",
    R"("a")",
    "null",
    "1",
    // not JSON, or more than one value
    "{",
    R"({"a":"b")",
    R"({a:"b"})",
    R"({"a":'b'})",
    R"({"a":"\x"})",
    R"({"a":"b"} x)",
    R"({"a":"b"}{})",
    // a member that is not a string
    R"({"a":1})",
    R"({"a":null})",
    R"({"a":true})",
    R"({"a":["b"]})",
    R"({"a":{"b":"c"}})",
    // the same name twice
    R"({"a":"b","a":"c"})",
    // not UTF-8, raw or through escapes (lone and reversed surrogates)
    "{\"a\":\"\xff\"}",
    "{\"a\":\"\xc3\"}",
    "{\"\xff\":\"a\"}",
    R"({"a":"\udfb0"})",
    R"({"a":"\ud83c"})",
    R"({"a":"\udfb0\ud83c"})",
    R"({"\udc00":"a"})",
};

TEST(ParameterCodecTest, ServerRejectsAnythingButAnObjectOfDistinctStringMembers) {
    for (std::string_view json : kRejectedRequests) {
        EXPECT_EQ(ParameterCodec::decode(json), std::nullopt) << json;
    }
}

TEST(ParameterCodecTest, DeepNestingIsRejectedWithoutExhaustingTheStack) {
    EXPECT_EQ(ParameterCodec::decode(std::string(1'000'000, '[')), std::nullopt);
    EXPECT_EQ(ParameterCodec::decode("{\"a\":" + std::string(1'000'000, '{')), std::nullopt);
}

}  // namespace
}  // namespace protocol
