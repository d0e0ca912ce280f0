/*
 * Checks how Device derives the language code and the local date from environment variables. The
 * fixture saves and clears those variables before a test, sets the zone to UTC, and puts the old
 * values back afterwards, so results do not depend on the machine's own settings. The variables
 * and the language override belong to the whole process, so these tests cannot share a process
 * with others running at the same time.
 */
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Device.h"

namespace engine {
namespace {

// Sets the locale and time-zone variables for one test and restores them afterwards.
class DeviceTest : public ::testing::Test {
protected:
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LC_TIME", "LANG", "TZ"};

    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // An empty optional records that the variable was unset, so TearDown unsets it again
            // instead of leaving it set to an empty string.
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
            ::unsetenv(name);
        }
        setVariable("TZ", "UTC");
    }

    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        }
        ::tzset();
        // The override is static state in Device and would otherwise pin the language in later
        // tests.
        Device::setLanguageCodeOverride("");
    }

    // tzset makes the C library read TZ again; without it, date conversion could go on using the
    // earlier zone.
    static void setVariable(const char* name, const char* value) {
        ::setenv(name, value, 1);
        ::tzset();
    }

    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(DeviceTest, TheLanguageComesFromTheFirstSetLocaleVariable) {
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
    } cases[] = {
        {"", "", "", "en"},
        {"", "", "zh_CN.UTF-8", "zh"},
        {"", "", "zh_TW", "zh"},
        {"", "", "ZH-hant", "zh"},
        {"", "", "de_DE.UTF-8@euro", "de"},
        {"", "fr_FR.UTF-8", "zh_CN.UTF-8", "fr"},
        {"zh_HK.UTF-8", "fr_FR.UTF-8", "de_DE", "zh"},
        {"C", "", "zh_CN.UTF-8", "en"},
        {"", "", "POSIX", "en"},
        {"", "", "C.UTF-8", "en"},
    };
    // LC_ALL wins over LC_MESSAGES, which wins over LANG. A C locale counts as set: with LC_ALL at
    // "C" the answer is "en", although LANG names zh_CN.
    for (const auto& testCase : cases) {
        setVariable("LC_ALL", testCase.lcAll);
        setVariable("LC_MESSAGES", testCase.lcMessages);
        setVariable("LANG", testCase.lang);
        EXPECT_EQ(Device::getLanguageCode(), testCase.language)
            << testCase.lcAll << " / " << testCase.lcMessages << " / " << testCase.lang;
    }
}

TEST_F(DeviceTest, AnOverridePinsTheLanguageUntilCleared) {
    setVariable("LANG", "de_DE.UTF-8");
    Device::setLanguageCodeOverride("zh");
    EXPECT_EQ(Device::getLanguageCode(), "zh");
    Device::setLanguageCodeOverride("");
    EXPECT_EQ(Device::getLanguageCode(), "de");
}

TEST_F(DeviceTest, DatesAreLocalAndWrittenInIsoFormWithoutAnInstalledLocale) {
    constexpr std::int64_t kMarchFifth2024Noon = 1'709'640'000;
    EXPECT_EQ(Device::formatLocalDate(kMarchFifth2024Noon), "2024-03-05");
    setVariable("LANG", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(Device::formatLocalDate(kMarchFifth2024Noon), "2024-03-05");

    // POSIX zone strings count hours west of UTC as positive, so "UTC-13" lies 13 hours east and
    // noon on the 5th becomes 01:00 on the 6th.
    setVariable("TZ", "UTC-13");
    EXPECT_EQ(Device::formatLocalDate(kMarchFifth2024Noon), "2024-03-06")
        << "13 hours east of UTC it is already the next day";
    // Time zero is a valid date, not a missing one: in this zone it is 13:00 on the first day.
    EXPECT_EQ(Device::formatLocalDate(0), "1970-01-01");
}

}  // namespace
}  // namespace engine
