/*
 * Checks the parser that turns colour markup into a list of text spans, each with an optional
 * colour. Well-formed input gives its spans in order with the tags removed. A single bad colour
 * tag makes the whole parse yield no value, with no partial result, which lets the caller fall
 * back to the raw text.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/RichTextMarkup.h"

namespace engine {
namespace {

constexpr Color3B kGold{255, 215, 0};

TextSpan plain(const std::string& text) {
    return {text, std::nullopt};
}

TextSpan gold(const std::string& text) {
    return {text, kGold};
}

TEST(RichTextMarkupTest, ParsesSpansOfWellFormedMarkup) {
    const struct {
        const char* markup;
        // Spans without text are left out, and brackets that do not form a colour tag stay
        // ordinary text. Hex digits may be in either case: "00FF7f" is 0, 255, 127.
        std::vector<TextSpan> spans;
    } cases[] = {
        {"", {}},
        {"plain text", {plain("plain text")}},
        {"[color=#FFD700]WILD[/color]", {gold("WILD")}},
        {"Land [color=#FFD700]3 BONUS[/color] symbols",
         {plain("Land "), gold("3 BONUS"), plain(" symbols")}},
        {"[color=#ffd700]a[/color][color=#00FF7f]b[/color]",
         {gold("a"), {"b", Color3B{0, 255, 127}}}},
        {"one\n[color=#FFD700]two\nthree[/color]\n",
         {plain("one\n"), gold("two\nthree"), plain("\n")}},
        {"[color=#FFD700][/color]empty span", {plain("empty span")}},
        {"[x] [col] [/b] a[", {plain("[x] [col] [/b] a[")}},
        {"一次旋转出现[color=#FFD700]3个或更多奖励[/color]符号",
         {plain("一次旋转出现"), gold("3个或更多奖励"), plain("符号")}},
    };
    for (const auto& testCase : cases) {
        // An optional equals a plain value only when it holds one, so the empty markup must give
        // an empty list and not a missing result.
        EXPECT_EQ(RichTextMarkup::parse(testCase.markup), testCase.spans) << testCase.markup;
    }
}

TEST(RichTextMarkupTest, MalformedMarkupParsesAsNothing) {
    // Each entry breaks one rule. In "[/color ]" the extra space keeps the tag from closing
    // anything, so the span is left open.
    for (const char* markup : {
             "[color=#FFD700]unclosed",
             "closed without opening[/color]",
             "[color=#FFD700]a[color=#FFFFFF]nested[/color][/color]",
             "[color=#FFD70]five digits[/color]",
             "[color=#FFD7000]seven digits[/color]",
             "[color=#GGD700]not hexadecimal[/color]",
             "[color=FFD700]no hash[/color]",
             "[color=red]a name[/color]",
             "[color]no colour[/color]",
             "[color=#FFD700 ]space[/color]",
             "[color=#FFD700]a[/color ]",
             "[color=#FFD700]cut at the end[/col",
             "[color=#FFD7",
         }) {
        EXPECT_EQ(RichTextMarkup::parse(markup), std::nullopt) << markup;
    }
}

}  // namespace
}  // namespace engine
