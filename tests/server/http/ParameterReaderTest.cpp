/*
 * Checks how ParameterReader turns string parameters into integers, id codes, theme numbers,
 * tokens and decoded texts, and how it reports what it refuses. A reader remembers failure:
 * failed() stays false over good reads, and reason() keeps the first problem. Accepted values can
 * therefore share one reader, while the loops over refused keys build a new one each time so that
 * every refusal is judged alone.
 */
#include <gtest/gtest.h>

#include "protocol/Base64.h"
#include "server/http/ParameterReader.h"

namespace server {
namespace {

TEST(ParameterReaderTest, IntegersAreStrictDecimalWithinTheirRange) {
    const protocol::ParameterMap parameters{{"ok", "42"},
                                            {"negative", "-7"},
                                            {"plus", "+5"},
                                            {"space", " 5"},
                                            {"hex", "0x10"},
                                            {"big", "99"},
                                            {"huge", "9999999999999999999"},
                                            {"empty", ""}};
    ParameterReader reader(parameters);
    EXPECT_EQ(reader.integer("ok", 0, 100), 42);
    EXPECT_EQ(reader.integer("negative", -10, 0), -7);
    EXPECT_FALSE(reader.failed());
    // Read loosely, "+5", " 5" and "0x10" would be 5, 5 and 16, all within -100 to 100, so it is
    // their form that is refused. The huge value exceeds the largest signed 64-bit integer,
    // 9223372036854775807, and an empty text does not count as 0.
    for (const char* key : {"plus", "space", "hex", "huge", "empty"}) {
        ParameterReader strict(parameters);
        EXPECT_FALSE(strict.integer(key, -100, 100)) << key;
        EXPECT_EQ(strict.reason(), std::string("invalid_parameter:") + key);
    }
    ParameterReader ranged(parameters);
    // 99 is one past the upper bound of 98. The absent key then fails too, but must not replace
    // the reason already stored.
    EXPECT_FALSE(ranged.integer("big", 0, 98));
    EXPECT_FALSE(ranged.integer("absent", 0, 1));
    EXPECT_EQ(ranged.reason(), "invalid_parameter:big");  // the first problem is kept
}

TEST(ParameterReaderTest, IdCodesHaveTheGeneratorsFormInEitherLength) {
    const protocol::ParameterMap parameters{
        {"new", "K7P2QX9MABCDE"},      {"old", "K7P2QX9M"},   {"empty", ""},
        {"lower", "k7p2qx9m"},         {"nine", "K7P2QX9MA"}, {"lookalike", "K7P2QX9O"},
        {"long", std::string(40, 'A')}};
    ParameterReader reader(parameters);
    // Codes of 13 and 8 characters are both accepted, while "nine" below fails although its first
    // eight characters form a valid code.
    EXPECT_EQ(reader.idCode("new"), "K7P2QX9MABCDE");
    EXPECT_EQ(reader.idCode("old"), "K7P2QX9M");
    // The same empty value is accepted here without marking the reader as failed, yet idCode
    // refuses it below.
    EXPECT_EQ(reader.idCodeOrEmpty("empty"), "");
    EXPECT_FALSE(reader.failed());
    // "lookalike" has the right length and differs from the old code only in its last character,
    // the letter O.
    for (const char* key : {"empty", "lower", "nine", "lookalike", "long"}) {
        ParameterReader strict(parameters);
        EXPECT_FALSE(strict.idCode(key)) << key;
        EXPECT_EQ(strict.reason(), std::string("invalid_parameter:") + key);
    }
}

// Every endpoint that names a theme reads it within the catalogue's own range.
TEST(ParameterReaderTest, ThemeNumbersRunOverTheCataloguesWholeRange) {
    const protocol::ParameterMap parameters{
        {"first", "1"}, {"three", "150"}, {"last", "1000"}, {"zero", "0"}, {"beyond", "1001"}};
    ParameterReader reader(parameters);
    // theme() takes no bounds from the caller: 1 and 1000 are the accepted ends, and 0 and 1001
    // lie one step outside them.
    EXPECT_EQ(reader.theme("first"), 1);
    EXPECT_EQ(reader.theme("three"), 150);
    EXPECT_EQ(reader.theme("last"), 1000);
    EXPECT_FALSE(reader.failed());
    for (const char* key : {"zero", "beyond"}) {
        ParameterReader strict(parameters);
        EXPECT_FALSE(strict.theme(key)) << key;
    }
}

TEST(ParameterReaderTest, MissingParametersAreNamedInTheReason) {
    const protocol::ParameterMap none;
    ParameterReader reader(none);
    EXPECT_FALSE(reader.text("pa", 10));
    // An absent key gets a different prefix from a present but unusable one, which is reported as
    // invalid_parameter.
    EXPECT_EQ(reader.reason(), "missing_parameter:pa");
}

TEST(ParameterReaderTest, TokensAllowOnlyIdentifierCharacters) {
    const protocol::ParameterMap parameters{{"device", "a1-B2_c3.d4:e5"},
                                            {"quote", "a'b"},
                                            {"percent", "a%20b"},
                                            {"empty", ""},
                                            {"long", std::string(11, 'x')}};
    ParameterReader reader(parameters);
    EXPECT_EQ(reader.token("device", 20), "a1-B2_c3.d4:e5");
    // "long" has 11 characters against a limit of 10. "quote" and "percent" are well under it, so
    // they fail by their characters alone.
    for (const char* key : {"quote", "percent", "empty", "long"}) {
        ParameterReader strict(parameters);
        EXPECT_FALSE(strict.token(key, 10)) << key;
    }
}

TEST(ParameterReaderTest, Base64TextsMustDecodeToPlainUtf8WithinTheLimit) {
    using protocol::Base64;
    const protocol::ParameterMap parameters{{"name", Base64::encode("Zoë 李 🎰")},
                                            {"empty", ""},
                                            {"tab", Base64::encode("a\tb")},
                                            {"overlong", Base64::encode("\xc0\xaf")},
                                            {"surrogate", Base64::encode("\xed\xa0\x80")},
                                            {"cut", Base64::encode("\xe6\x9d")},
                                            {"long", Base64::encode(std::string(17, 'x'))},
                                            {"garbage", "@@@@"}};
    ParameterReader reader(parameters);
    // The name decodes to 13 bytes in 7 characters, so it fits the limit of 16 by either count.
    EXPECT_EQ(reader.base64Text("name", 16), "Zoë 李 🎰");
    EXPECT_EQ(reader.base64Text("empty", 16), "");
    // "tab" is valid UTF-8 but holds a control character. The next three decode from Base64 yet
    // break UTF-8: a two-byte form of "/", an encoded surrogate, and a three-byte character
    // missing its last byte. "long" is one over the limit, and "@" is outside the Base64 alphabet.
    for (const char* key : {"tab", "overlong", "surrogate", "cut", "long", "garbage"}) {
        ParameterReader strict(parameters);
        EXPECT_FALSE(strict.base64Text(key, 16)) << key;
    }
}

}  // namespace
}  // namespace server
