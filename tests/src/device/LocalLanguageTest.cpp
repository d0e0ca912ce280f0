/*
 * Looks up texts in the fixture tables and checks which language table is read and what a lookup
 * gives when the key or the whole table is absent. The LocalLanguage instance, the language
 * override and the search paths are process-wide, so the fixture saves the paths and resets all
 * three. The instance settles its language once, which is why the order destroy, configure, look
 * up matters throughout.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/LocalLanguage.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/LogCapture.h"

namespace {

const std::string kFixtures = SLOTS_SOURCE_DIR "/tests/src/device/fixtures";

// Points the search paths at `searchPath` and the device at `languageCode`, with a fresh
// table; restores both afterwards.
class LocalLanguageTest : public ::testing::Test {
protected:
    LocalLanguageTest() : savedSearchPaths_(files().getSearchPaths()) {}
    ~LocalLanguageTest() override {
        LocalLanguage::destroyInstance();
        engine::Device::setLanguageCodeOverride("");
        files().setSearchPaths(savedSearchPaths_);
    }

    static engine::FileUtils& files() { return *engine::FileUtils::getInstance(); }

    // Drops the old instance before setting language and path, so that getInstance() builds a new
    // one under these settings. Without that the lookup would still answer from the table of an
    // earlier call.
    static std::string lookUp(const std::string& languageCode, const std::string& key,
                              const std::string& searchPath = kFixtures) {
        LocalLanguage::destroyInstance();
        engine::Device::setLanguageCodeOverride(languageCode);
        files().setSearchPaths({searchPath});
        return LocalLanguage::getInstance()->localizedString(key);
    }

    std::vector<std::string> savedSearchPaths_;
};

TEST_F(LocalLanguageTest, AChineseDeviceReadsTheChineseTableAndEveryOtherTheEnglishOne) {
    EXPECT_EQ(lookUp("zh", "NeedServer"), "正在连接服务器，请稍候。");
    EXPECT_EQ(lookUp("en", "NeedServer"), "Connecting to the server, please wait.");
    EXPECT_EQ(lookUp("de", "NeedServer"), "Connecting to the server, please wait.");
    engine::Device::setLanguageCodeOverride("zh");
    EXPECT_TRUE(LocalLanguage::isChinese());
    engine::Device::setLanguageCodeOverride("ja");
    EXPECT_FALSE(LocalLanguage::isChinese());
}

TEST_F(LocalLanguageTest, AKeyTheTableLacksIsShownAsItIs) {
    EXPECT_EQ(lookUp("en", "LoadInfoFailed"), "LoadInfoFailed");
    EXPECT_EQ(lookUp("zh", "BankIntro_1_2"), "BankIntro_1_2") << "no English fallback";
    EXPECT_EQ(lookUp("en", "BankIntro_1_2"), "Your bank holds %s coins.");
    // The table's value is a number here, and the lookup returns it as text.
    EXPECT_EQ(lookUp("en", "Level"), "12") << "a value that is not text is converted";
}

TEST_F(LocalLanguageTest, EachKeyTheTableLacksIsOneMissingLineAndAPresentKeyNone) {
    struct Case {
        const char* languageCode;
        const char* key;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"en", "LoadInfoFailed", {"string key: LoadInfoFailed"}},
        {"zh", "BankIntro_1_2", {"string key: BankIntro_1_2"}},
        {"en", "NeedServer", {}},
    };
    for (const Case& lookup : cases) {
        SCOPED_TRACE(lookup.key);
        lookUp(lookup.languageCode, "NeedServer");  // loads the table outside the capture
        engine::testing::LogCapture capture;
        // Asks the existing instance directly, since lookUp() would destroy it and load the table
        // again inside the capture.
        LocalLanguage::getInstance()->localizedString(lookup.key);
        EXPECT_EQ(capture.missing(), lookup.lines);
    }
}

TEST_F(LocalLanguageTest, WithoutATableEveryKeyIsShownAsItIs) {
    // Searching from the subfolder finds no table, and the key comes back in place of the text.
    EXPECT_EQ(lookUp("en", "NeedServer", kFixtures + "/localized"), "NeedServer");
}

TEST_F(LocalLanguageTest, TheLanguageIsChosenOnceForTheLifeOfTheInstance) {
    lookUp("zh", "GuestName");
    // The device switches to English but the instance is not destroyed, so the Chinese text is
    // still expected.
    engine::Device::setLanguageCodeOverride("en");
    EXPECT_EQ(LocalLanguage::getInstance()->localizedString("GuestName"), "游客");
}

}  // namespace
