/*
 * Expands small JSON recipes into lists of instances and checks their number, order and
 * substituted values. `parse` makes the recipe, `Family::expand` multiplies it by its lists,
 * ranges and languages, and `names` reduces the result to something easy to compare.
 */
#include <gtest/gtest.h>

#include "tools/contentgen/Family.h"

namespace contentgen {
namespace {

RecipeValue parse(const std::string& text) {
    std::string error;
    const std::optional<RecipeValue> value = RecipeValue::parse(text, error);
    // An EXPECT is needed here because ASSERT macros return without a value, which this function
    // cannot do; a default value stands in after a failure.
    EXPECT_TRUE(value.has_value()) << error;
    return value.value_or(RecipeValue());
}

std::vector<std::string> names(const std::vector<FamilyInstance>& instances) {
    std::vector<std::string> result;
    for (const FamilyInstance& instance : instances) {
        // An instance without a name gives an empty string, so the result keeps one entry per
        // instance.
        result.push_back(instance.value.stringOr("name", ""));
    }
    return result;
}

TEST(FamilyTest, CombinesListsRangesAndLanguagesInOrder) {
    std::string error;
    const auto instances = Family::expand(
        parse(
            R"({"name": "{kind}-{n}-{lang}.png", "each": [{"kind": "a"}, {"kind": "b"}], "range": {"n": [1, 2]}, "lang": true})"),
        {}, {}, error);
    ASSERT_TRUE(instances) << error;
    // The first list varies slowest, then the range, then the language, with "cn" before "en": 2 x
    // 2 x 2 gives 8 names.
    EXPECT_EQ(names(*instances),
              (std::vector<std::string>{"a-1-cn.png", "a-1-en.png", "a-2-cn.png", "a-2-en.png",
                                        "b-1-cn.png", "b-1-en.png", "b-2-cn.png", "b-2-en.png"}));
}

TEST(FamilyTest, ChoosesTheTextOfEachLanguageAndKeepsBoundTypes) {
    std::string error;
    const auto instances = Family::expand(
        parse(
            R"({"name": "t-{lang}", "lang": true, "each": [{"word": {"en": "WILD", "zh": "百搭"}, "size": 30}],
                  "layers": [{"text": "{word}", "size": "{size}", "box": "{missing}"}]})"),
        {}, {}, error);
    ASSERT_TRUE(instances) << error;
    ASSERT_EQ(instances->size(), 2u);
    // Instance 0 is the Chinese one. Its `{lang}` is written "cn", although its texts are keyed
    // "zh".
    const RecipeValue& chinese = (*instances)[0].value.find("layers")->asArray()[0];
    const RecipeValue& english = (*instances)[1].value.find("layers")->asArray()[0];
    EXPECT_EQ(chinese.stringOr("text", ""), "百搭");
    EXPECT_EQ(english.stringOr("text", ""), "WILD");
    // A string that is just one placeholder takes over the bound value with its type, so the size
    // is the number 30 and not the text "30".
    ASSERT_TRUE(english.find("size")->isNumber());
    EXPECT_EQ(english.find("size")->asNumber(), 30);
    // An unbound placeholder is left as written and is no error.
    EXPECT_EQ(english.stringOr("box", ""), "{missing}");
}

TEST(FamilyTest, IteratesProvidedListsFilteredByWhere) {
    const BindingLists lists{
        {"themes",
         {Bindings{{"theme", 1}, {"special", "wild"}}, Bindings{{"theme", 2}, {"special", ""}},
          Bindings{{"theme", 3}, {"special", "wild"}}}}};
    std::string error;
    const auto instances = Family::expand(
        parse(R"({"name": "s{theme}", "each": "themes", "where": {"special": "wild"}})"), lists, {},
        error);
    ASSERT_TRUE(instances) << error;
    // Theme 2 is dropped because its "special" differs from "wild"; the numbers 1 and 3 are
    // written into the names without decimals.
    EXPECT_EQ(names(*instances), (std::vector<std::string>{"s1", "s3"}));
    // A string in "each" refers to a provided list, and the error must name the list that was not
    // found.
    EXPECT_FALSE(Family::expand(parse(R"({"each": "unknown"})"), lists, {}, error));
    EXPECT_NE(error.find("unknown"), std::string::npos);
}

}  // namespace
}  // namespace contentgen
