/*
 * Checks where text is broken into lines, using a made-up measuring function in place of a font so
 * that the widths can be worked out by hand. The helper breaks a text, verifies each line's width
 * and offset against the source and returns just the strings for comparison. Widths count 10 for
 * an ASCII character and 20 for any other, and a maximum of 0 means no limit.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/LineBreaker.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// A monospaced stand-in for a font: ASCII characters are 10 pixels wide, all others 20.
int measure(std::string_view text) {
    int width = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        // decodeUtf8 moves position past the character it reads, which is what ends the loop.
        width += decodeUtf8(text, position) < 0x80 ? 10 : 20;
    }
    return width;
}

std::vector<std::string> breakText(std::string_view text, int maxWidth,
                                   bool breakAnywhere = false) {
    std::vector<std::string> texts;
    for (const TextLine& line : LineBreaker(measure, maxWidth, breakAnywhere).breakText(text)) {
        EXPECT_EQ(line.width, measure(line.text)) << line.text;
        EXPECT_EQ(text.substr(line.offset, line.text.size()), line.text) << "the line's offset";
        texts.push_back(line.text);
    }
    return texts;
}

using Lines = std::vector<std::string>;

TEST(LineBreakerTest, EachLineSaysWhereItStartsInTheText) {
    std::vector<std::size_t> offsets;
    for (const TextLine& line : LineBreaker(measure, 40, false).breakText("ab  cd\n\nefghijk")) {
        offsets.push_back(line.offset);
    }
    // "ab", "cd", "", "efgh", "ijk": spaces at a break and newlines are skipped.
    EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 4, 7, 8, 12}));
}

TEST(LineBreakerTest, WithoutAWidthOnlyNewlinesBreak) {
    EXPECT_EQ(breakText("one two three", 0), Lines{"one two three"});
    // An empty line between two newlines is kept and the "\r" before a newline is dropped, whereas
    // an empty text gives no line at all.
    EXPECT_EQ(breakText("one\n\ntwo\r\nthree", 0), (Lines{"one", "", "two", "three"}));
    EXPECT_TRUE(breakText("", 0).empty());
}

TEST(LineBreakerTest, BreaksBetweenWordsAndDropsTheSpacesThere) {
    EXPECT_EQ(breakText("the quick brown fox", 100), (Lines{"the quick", "brown fox"}));
    EXPECT_EQ(breakText("the   quick   ", 50), (Lines{"the", "quick"}));
    // Spaces at the start of the text survive and count: "  indented" is 100 wide, and adding "
    // line" would make 150.
    EXPECT_EQ(breakText("  indented line", 120), (Lines{"  indented", "line"}));
    EXPECT_EQ(breakText("a\nb c d", 30), (Lines{"a", "b c", "d"}));
}

TEST(LineBreakerTest, CutsAWordLongerThanALine) {
    EXPECT_EQ(breakText("abcdefghijkl", 50), (Lines{"abcde", "fghij", "kl"}));
    // The long word starts on a line of its own instead of filling the 20 left after "ab".
    EXPECT_EQ(breakText("ab cdefghijk", 50), (Lines{"ab", "cdefg", "hijk"}));
    EXPECT_EQ(breakText("abc", 5), (Lines{"a", "b", "c"})) << "at least one character a line";
}

TEST(LineBreakerTest, ChineseBreaksBetweenAnyTwoCharacters) {
    EXPECT_EQ(breakText("你好世界欢迎光临", 60), (Lines{"你好世", "界欢迎", "光临"}));
    EXPECT_EQ(breakText("Hello世界", 60), (Lines{"Hello", "世界"}));
    // "金币x" would fill exactly 50, but "x100" is one word and moves down whole.
    EXPECT_EQ(breakText("金币x100", 50), (Lines{"金币", "x100"}));
}

TEST(LineBreakerTest, PunctuationStaysWithItsCharacter) {
    // "，" and "。" may not start a line, "（" may not end one.
    EXPECT_EQ(breakText("你好，世界。", 40), (Lines{"你", "好，", "世", "界。"}));
    // "奖励（" would fit in 60 but may not end in "（". Likewise "（金币" fits, yet "）" would then start
    // a line, so "币" moves down with it.
    EXPECT_EQ(breakText("奖励（金币）", 60), (Lines{"奖励", "（金", "币）"}));
    EXPECT_EQ(breakText("word, word.", 50), (Lines{"word,", "word."}));
}

TEST(LineBreakerTest, BreakingAnywhereFillsEachLine) {
    EXPECT_EQ(breakText("ab cdefgh", 50), (Lines{"ab", "cdefg", "h"}));
    EXPECT_EQ(breakText("ab cdefgh", 50, true), (Lines{"ab cd", "efgh"}));
}

TEST(LineBreakerTest, EveryLineFitsTheWidth) {
    // The narrowest width, 40, still holds a wide character with its wide punctuation mark, so the
    // rules for punctuation cannot force a line over the limit.
    const std::string text = "Collect 5000 coins every day 每天领取五千金币，邀请好友获得更多奖励!";
    for (const int width : {40, 60, 90, 130, 200}) {
        for (const TextLine& line : LineBreaker(measure, width, false).breakText(text)) {
            EXPECT_LE(line.width, width) << line.text;
        }
    }
}

}  // namespace
}  // namespace engine
