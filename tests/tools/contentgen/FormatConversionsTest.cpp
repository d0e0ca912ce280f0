/*
 * Checks which printf conversions are found in a text, in order, and which percent signs make the
 * whole text invalid.
 */
#include <gtest/gtest.h>

#include "tools/contentgen/FormatConversions.h"

namespace contentgen {
namespace {

TEST(FormatConversionsTest, ListsTheConversionsOfAFormat) {
    using List = std::vector<std::string>;
    // Length modifiers belong to the result, but flags, width and precision do not: "%05.1Lf"
    // gives "Lf". An escaped "%%" adds nothing.
    const std::pair<const char*, List> cases[] = {
        {"plain text", {}},
        {"100%% sure", {}},
        {"level %d", {"d"}},
        {"%llu to go", {"llu"}},
        {"%s, %s and %s", {"s", "s", "s"}},
        {"%.2f coins", {"f"}},
        {"%-5d|%05.1Lf", {"d", "Lf"}},
        {"50% off", {"o"}},  // "% o" is octal to printf: the reason plain texts hold no "%"
    };
    for (const auto& [text, expected] : cases) {
        const std::optional<List> conversions = FormatConversions::of(text);
        ASSERT_TRUE(conversions) << text;
        EXPECT_EQ(*conversions, expected) << text;
    }
}

TEST(FormatConversionsTest, RefusesAPercentThatStartsNoConversion) {
    // Positional arguments such as "%1$s" are refused too.
    for (const char* text : {"50%!", "%", "%1$s", "%y"}) {
        EXPECT_FALSE(FormatConversions::of(text)) << text;
    }
}

}  // namespace
}  // namespace contentgen
