/*
 * Runs a table of byte strings through percentEncoded and compares each result with the expected
 * text, printing the input when they differ.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/network/UrlEncoding.h"

namespace engine {
namespace {

TEST(UrlEncodingTest, KeepsOnlyUnreservedCharacters) {
    const struct {
        // A std::string, since the last row holds a NUL byte at which a const char* would end.
        std::string text;
        const char* encoded;
    } cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"Play Slots! https://x.example/a?b=c&d",
         "Play%20Slots%21%20https%3A%2F%2Fx.example%2Fa%3Fb%3Dc%26d"},
        {"+/=%#", "%2B%2F%3D%25%23"},
        {"\xE8\x80\x81\xE8\x99\x8E", "%E8%80%81%E8%99%8E"},
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(UrlEncoding::percentEncoded(testCase.text), testCase.encoded) << testCase.text;
    }
}

}  // namespace
}  // namespace engine
