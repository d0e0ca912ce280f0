/*
 * Checks a printf-like formatter that compares a format with its typed arguments before producing
 * text. The parameterized suites drive apply() directly, where a mismatch gives nullopt. The
 * fixture tests go through format(), which first looks the text up by key and turns a mismatch
 * into the unformatted text plus a warning. These tests share the process-wide LocalLanguage
 * instance, so the fixture rebuilds it in English and destroys it afterwards.
 */
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/LocalLanguage.h"
#include "device/LocalizedFormat.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/LogCapture.h"

namespace {

struct FormatCase {
    const char* format;
    std::vector<FormatArgument> arguments;
    std::optional<std::string> expected;  // nullopt: the format does not match its arguments
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name a failing
// parameter. Without it the struct would be printed as raw bytes.
void PrintTo(const FormatCase& formatCase, std::ostream* out) {
    *out << formatCase.format << " with " << formatCase.arguments.size() << " argument(s)";
}

class LocalizedFormatApplyTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LocalizedFormatApplyTest, FormatsOnlyWhatMatchesItsArguments) {
    const FormatCase& formatCase = GetParam();
    EXPECT_EQ(LocalizedFormat::apply(formatCase.format, formatCase.arguments), formatCase.expected);
}

// The two ends of the 64-bit ranges: the largest value fits %llu but not the signed %d, and the
// smallest must keep its sign and all its digits.
constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
constexpr std::int64_t kSmallest = std::numeric_limits<std::int64_t>::min();

// Integers match by value, not by exact type: an unsigned 5 suits %d and a signed 7 suits %u.
// Width, precision and flags act as in printf, so 3.14159 under %8.3f is padded to "   3.142",
// "abc" under %.2s is cut to "ab", and 2.5 under %.0f gives "2", since the tie goes to the even
// digit.
INSTANTIATE_TEST_SUITE_P(
    Matching, LocalizedFormatApplyTest,
    ::testing::Values(
        FormatCase{"no conversion", {}, "no conversion"}, FormatCase{"100%% sure", {}, "100% sure"},
        FormatCase{"%d%%", {42}, "42%"}, FormatCase{"level %d", {12}, "level 12"},
        FormatCase{"%i and %d", {-3, std::int64_t{7}}, "-3 and 7"},
        FormatCase{"%d", {std::uint64_t{5}}, "5"},
        FormatCase{"%d", {kSmallest}, "-9223372036854775808"},
        FormatCase{"%llu to go", {kLargest}, "18446744073709551615 to go"},
        FormatCase{"%u", {7}, "7"}, FormatCase{"%lu %x %X %o", {1u, 255u, 255u, 8u}, "1 ff FF 10"},
        FormatCase{"%05d|%-4d|%+d", {42, 7, 3}, "00042|7   |+3"},
        FormatCase{"%.2f coins", {2.5}, "2.50 coins"}, FormatCase{"%f", {0.1}, "0.100000"},
        FormatCase{"%8.3f|%.0f|%lf", {3.14159, 2.5, 1.0}, "   3.142|2|1.000000"},
        FormatCase{"%e %g", {1500.0, 0.0001}, "1.500000e+03 0.0001"},
        FormatCase{"%s: level %s, %s coins",
                   {"Slots", "12", std::string("1K")},
                   "Slots: level 12, 1K coins"},
        FormatCase{"[%5s|%-5s|%.2s]", {"ab", "ab", "abc"}, "[   ab|ab   |ab]"},
        FormatCase{"%s", {""}, ""},
        FormatCase{"该老虎机将在%d级解锁。", {5}, "该老虎机将在5级解锁。"}));

// Refused are a wrong number of arguments, a wrong kind (an integer for %f, text for %d) and a
// value out of range, such as -1 for %llu. So are conversions like %n, %c and %p, a '*' width or
// precision, positional arguments, length modifiers such as h, and a width or precision of 1000. A
// lone '%' counts as a broken conversion: in "50% off" printf itself would read "% o" as one.
INSTANTIATE_TEST_SUITE_P(
    Mismatching, LocalizedFormatApplyTest,
    ::testing::Values(
        FormatCase{"%d", {}, std::nullopt}, FormatCase{"%d", {1, 2}, std::nullopt},
        FormatCase{"no conversion", {1}, std::nullopt}, FormatCase{"%d", {"12"}, std::nullopt},
        FormatCase{"%d", {1.5}, std::nullopt}, FormatCase{"%d", {kLargest}, std::nullopt},
        FormatCase{"%llu", {-1}, std::nullopt}, FormatCase{"%s", {12}, std::nullopt},
        FormatCase{"%f", {12}, std::nullopt}, FormatCase{"%.2f", {"2.5"}, std::nullopt},
        FormatCase{"%n", {0}, std::nullopt}, FormatCase{"%d%n", {1, 2}, std::nullopt},
        FormatCase{"%c", {65}, std::nullopt}, FormatCase{"%p", {0u}, std::nullopt},
        FormatCase{"%q", {1}, std::nullopt}, FormatCase{"%*d", {5, 1}, std::nullopt},
        FormatCase{"%.*f", {2, 1.0}, std::nullopt}, FormatCase{"%1$d", {1}, std::nullopt},
        FormatCase{"%hd", {1}, std::nullopt}, FormatCase{"%lld %Lf", {1, 1.0}, std::nullopt},
        FormatCase{"%llf", {1.0}, std::nullopt}, FormatCase{"%lls", {"a"}, std::nullopt},
        FormatCase{"%lllu", {1u}, std::nullopt}, FormatCase{"%1000d", {1}, std::nullopt},
        FormatCase{"%.1000f", {1.0}, std::nullopt}, FormatCase{"50%", {}, std::nullopt},
        FormatCase{"50% off", {}, std::nullopt}));

// The English fixture table holds "BankIntro_1_2" (one %s) and "ToNextLevel" (one %llu).
class LocalizedFormatTest : public ::testing::Test {
protected:
    // The old instance is destroyed first, because one left by another test would keep its own
    // language and table.
    LocalizedFormatTest() : savedSearchPaths_(files().getSearchPaths()) {
        LocalLanguage::destroyInstance();
        engine::Device::setLanguageCodeOverride("en");
        files().setSearchPaths({SLOTS_SOURCE_DIR "/tests/src/device/fixtures"});
        // Builds the instance ahead of the test body, so that loading the table adds nothing to a
        // test's log capture.
        LocalLanguage::getInstance();
    }
    ~LocalizedFormatTest() override {
        LocalLanguage::destroyInstance();
        engine::Device::setLanguageCodeOverride("");
        files().setSearchPaths(savedSearchPaths_);
    }

    static engine::FileUtils& files() { return *engine::FileUtils::getInstance(); }

    std::vector<std::string> savedSearchPaths_;
};

TEST_F(LocalizedFormatTest, FormatsTheTextOfTheKeyWithoutALine) {
    engine::testing::LogCapture capture;
    EXPECT_EQ(LocalizedFormat::format("BankIntro_1_2", {"1.5K"}), "Your bank holds 1.5K coins.");
    // Five billion is above the 32-bit limit of 4294967295, so a value narrowed on the way would
    // show up as a different number.
    EXPECT_EQ(LocalizedFormat::format("ToNextLevel", {std::uint64_t{5'000'000'000}}),
              "5000000000 experience to the next level");
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(LocalizedFormatTest, AMismatchGivesTheUnformattedTextAndOneWarning) {
    struct Case {
        const char* key;
        std::initializer_list<FormatArgument> arguments;
    };
    // One case for each way to fail: too few arguments, text where a number is due, too many
    // arguments, and an argument for a text without conversions.
    for (const Case& mismatch : {Case{"ToNextLevel", {}}, Case{"ToNextLevel", {"5"}},
                                 Case{"BankIntro_1_2", {"a", "b"}}, Case{"NeedServer", {1}}}) {
        SCOPED_TRACE(mismatch.key);
        engine::testing::LogCapture capture;
        // The player sees the table's text with its conversions still in it, not an empty string.
        EXPECT_EQ(LocalizedFormat::format(mismatch.key, mismatch.arguments),
                  LocalLanguage::getInstance()->localizedString(mismatch.key));
        // An ASSERT, because the next lines index the first entry and must not run on an empty
        // list.
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].level, engine::LogLevel::Warning);
        EXPECT_NE(capture.lines()[0].message.find(mismatch.key), std::string::npos);
    }
}

TEST_F(LocalizedFormatTest, AMissingKeyIsTheKeyAndOnlyTheMissingLine) {
    engine::testing::LogCapture capture;
    // The key has no conversion, so formatting it with the argument 5 would count as a mismatch.
    // The single captured line shows that no such warning follows the missing-key line.
    EXPECT_EQ(LocalizedFormat::format("ThemeLocked", {5}), "ThemeLocked");
    EXPECT_EQ(capture.missing(), std::vector<std::string>{"string key: ThemeLocked"});
    EXPECT_EQ(capture.lines().size(), 1u);
}

}  // namespace
