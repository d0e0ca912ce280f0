/*
 * Decodes whole strings one code point at a time and compares the results with a table of valid,
 * overlong, surrogate, truncated, stray and out-of-range sequences.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

std::vector<char32_t> decodeAll(std::string_view text) {
    std::vector<char32_t> codePoints;
    std::size_t position = 0;
    // decodeUtf8 advances position itself, so this loop ends only if every call consumes at least
    // one byte, malformed input included.
    while (position < text.size()) {
        codePoints.push_back(decodeUtf8(text, position));
    }
    return codePoints;
}

TEST(Utf8Test, DecodesEveryLengthAndReplacesWhatIsMalformed) {
    const struct {
        std::string text;
        std::vector<char32_t> expected;
    } cases[] = {
        {"A", {U'A'}},
        {"\xC3\xA9", {0xE9}},                            // é
        {"\xE4\xBD\xA0\xE5\xA5\xBD", {0x4F60, 0x597D}},  // 你好
        {"\xF0\x9F\x8E\xB0", {0x1F3B0}},                 // slot machine
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},                  // overlong '/'
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},      // surrogate
        {"\xE4\xBD", {0xFFFD, 0xFFFD}},                  // truncated
        {"\x80"
         "A",
         {0xFFFD, U'A'}},  // stray continuation
        {"\xF5\x80\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(decodeAll(testCase.text), testCase.expected) << testCase.text;
    }
}

}  // namespace
}  // namespace engine
