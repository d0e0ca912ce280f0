/*
 * Checks how InfoUtils keeps encrypted player values in a record file and vouches for that file
 * with an MD5 digest held in the engine settings. The digest covers the file's bytes followed by
 * the device id, so an edited file or one from another device loads as empty. A save flushes the
 * settings first and then replaces the file, and the previous digest is kept so that a stop
 * between the two still finds a match. Write-step gates cut a save at a chosen point, and
 * restarting the store makes the next read come from disk.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Assert.h"
#include "engine/platform/Settings.h"
#include "engine/testing/LogCapture.h"
#include "net/CipherUtils.h"
#include "net/DeviceHooks.h"
#include "net/InfoUtils.h"
#include "protocol/Md5.h"
#include "tests/support/TemporaryPlayerStore.h"

namespace {

using Step = engine::AtomicFileWriter::Step;
const std::string kGroup = "Player";
const std::string kCoinsKey = "B79C3C42-F5C0-4880-8790-0A64EF8022D3";
const std::string kIDKey = "D9A3035A-08AD-438E-8445-33E0AEA33783";

// Binary mode keeps the bytes exactly as written, which matters because the digest is taken over
// them.
std::string contentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

InfoUtils& store() {
    return *InfoUtils::getInstance();
}

class InfoUtilsTest : public ::testing::Test {
protected:
    // Stops both stores' writes from the `crashAt`-th step on (counting the settings flush
    // first, then the record file), as a crash at that moment would.
    void crashAtStep(int crashAt) {
        // Both stores get a copy of the gate, and the shared counter makes them count one run of
        // steps. With crashAt 4 the four settings steps pass and the record file's first is
        // refused; with 0 nothing passes.
        auto stepsLeft = std::make_shared<int>(crashAt);
        const auto gate = [stepsLeft](Step) { return (*stepsLeft)-- > 0; };
        engine::Settings::getInstance()->setWriteStepGate(gate);
        store().setWriteStepGate(gate);
    }

    TemporaryPlayerStore disk_;
};

TEST_F(InfoUtilsTest, SavesCipherTextsWithADeviceBoundDigestAndLoadsThemAfterARestart) {
    ASSERT_TRUE(store().setStringForKey(kGroup, kIDKey, "12345"));
    ASSERT_TRUE(store().setStringForKey(kGroup, kCoinsKey, ""));
    disk_.restart();

    EXPECT_EQ(store().stringForKey(kGroup, kIDKey), "12345");
    // A stored empty string is a value, while a key that was never set reads as null.
    EXPECT_EQ(store().valueForKey(kGroup, kCoinsKey).asString(), "");
    EXPECT_EQ(store().valueForKey(kGroup, "absent").isNull(), true);
    const std::string file = contentsOf(disk_.recordFilePath());
    EXPECT_NE(file.find("<string>" + CipherUtils::encrypt("12345") + "</string>"),
              std::string::npos);
    EXPECT_EQ(file.find("12345"), std::string::npos);
    EXPECT_EQ(store().getInfo(kGroup).filePath, disk_.recordFilePath());
    EXPECT_EQ(store().getInfo(kGroup).tokenKey, "InfoPlayer");
    EXPECT_EQ(engine::Settings::getInstance()->getString("InfoPlayer"),
              protocol::Md5::hexDigest(file + "test-device-0001"));
    EXPECT_EQ(store().getInfoToken(disk_.recordFilePath()),
              protocol::Md5::hexDigest(file + "test-device-0001"));
}

TEST_F(InfoUtilsTest, AFileThatIsNotThisDevicesLastSaveReadsAsEmpty) {
    struct Case {
        const char* name;
        std::function<void(TemporaryPlayerStore&)> tamper;
    };
    const Case cases[] = {
        {"edited file",
         [](TemporaryPlayerStore& disk) {
             // The added space lies outside the stored values, so the refusal comes from the
             // digest and not from a failed decryption.
             std::ofstream(disk.recordFilePath(), std::ios::app) << " ";
         }},
        {"other device",
         [](TemporaryPlayerStore&) { TemporaryPlayerStore::installDeviceUID("another-device"); }},
        {"written whole by another device",
         [](TemporaryPlayerStore& disk) {
             TemporaryPlayerStore::installDeviceUID("another-device");
             disk.restart();
             // File and digest agree with each other here, but the digest was made with the other
             // device's id, so it no longer matches once the first id is back.
             ASSERT_TRUE(store().setStringForKey(kGroup, kIDKey, "999"));
             TemporaryPlayerStore::installDeviceUID("test-device-0001");
         }},
        {"digest missing",
         [](TemporaryPlayerStore&) {
             engine::Settings::getInstance()->remove("InfoPlayer");
             // Both digests must go, because either of them can vouch for the file.
             engine::Settings::getInstance()->remove("InfoPlayer.previous");
             engine::Settings::getInstance()->flush();
         }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TemporaryPlayerStore disk;
        ASSERT_TRUE(store().setStringForKey(kGroup, kIDKey, "12345"));
        ASSERT_TRUE(store().setStringForKey(kGroup, kCoinsKey, "7.000000"));
        disk.restart();
        testCase.tamper(disk);
        disk.restart();
        EXPECT_TRUE(store().getInfo(kGroup).values.empty());
        EXPECT_EQ(store().loadedFileState(kGroup), InfoUtils::FileState::Refused);

        // Saving after a refusal starts a new record: the coins read back as 8.000000 and the old
        // id 12345 does not return.
        ASSERT_TRUE(store().setStringForKey(kGroup, kCoinsKey, "8.000000"));
        disk.restart();
        EXPECT_EQ(store().stringForKey(kGroup, kCoinsKey), "8.000000");
        EXPECT_EQ(store().stringForKey(kGroup, kIDKey), "");
    }
}

TEST_F(InfoUtilsTest, AValueThatDoesNotDecryptReadsAsEmptyAndClearingEmptiesTheFile) {
    ASSERT_TRUE(store().setStringForKey(kGroup, kIDKey, "12345"));
    // setValueForKey stores the text as given, without encrypting it, so reading it as a string
    // has to decrypt something that is no cipher text. The neighbouring value must stay readable.
    ASSERT_TRUE(store().setValueForKey(kGroup, kCoinsKey, engine::Value("bm90IGEgY2lwaGVy")));
    EXPECT_EQ(store().stringForKey(kGroup, kCoinsKey), "");
    EXPECT_EQ(store().stringForKey(kGroup, kIDKey), "12345");

    ASSERT_TRUE(store().clearFile(kGroup));
    disk_.restart();
    EXPECT_TRUE(store().getInfo(kGroup).values.empty());
    // Clearing leaves an empty record on disk instead of deleting the file.
    EXPECT_TRUE(std::filesystem::exists(disk_.recordFilePath()));
}

TEST_F(InfoUtilsTest, ACrashAtAnyStepOfASaveLoadsTheOldOrTheNewRecordNeverABlankOne) {
    // Eight steps: the settings store's four, then the record file's (write, sync, rename,
    // sync of the folder). The new record is in place once the file's rename has run.
    constexpr int kSteps = 8;
    // The settings rename is the third step, so it has run when crashAt is 3 or more; the file's
    // rename is the seventh, four settings steps plus three.
    constexpr int kFirstStepAfterTheSettingsRename = 3;
    constexpr int kFirstStepAfterTheFileRename = 7;
    // The last round, crashAt 8, refuses no step of the save, so it covers the uninterrupted case
    // as well.
    for (int crashAt = 0; crashAt <= kSteps; ++crashAt) {
        SCOPED_TRACE("crash before step " + std::to_string(crashAt));
        TemporaryPlayerStore disk;
        ASSERT_TRUE(store().setStringForKey(kGroup, kIDKey, "12345"));
        ASSERT_TRUE(store().setStringForKey(kGroup, kCoinsKey, "100.000000"));

        crashAtStep(crashAt);
        // The return value is left unchecked because the save is cut in every round but the last;
        // what counts is the record loaded after the restart.
        store().setStringForKey(kGroup, kCoinsKey, "250.000000");
        disk.restart();
        const bool newRecord = crashAt >= kFirstStepAfterTheFileRename;
        EXPECT_EQ(store().stringForKey(kGroup, kCoinsKey), newRecord ? "250.000000" : "100.000000");
        EXPECT_EQ(store().stringForKey(kGroup, kIDKey), "12345");
        // Between the two renames the settings name the new file, the disk holds the old one.
        const bool betweenTheRenames = crashAt >= kFirstStepAfterTheSettingsRename && !newRecord;
        EXPECT_EQ(store().loadedFileState(kGroup), betweenTheRenames
                                                       ? InfoUtils::FileState::MatchesPreviousDigest
                                                       : InfoUtils::FileState::MatchesDigest);

        // The record that survived saves and loads on as usual, even if the next save is cut.
        crashAtStep(kSteps);
        // Eight steps are just enough for one whole save, so this one must succeed.
        ASSERT_TRUE(store().setStringForKey(kGroup, kCoinsKey, "400.000000"));
        // Four steps let the settings flush finish and stop the record file's write, so the digest
        // on disk already belongs to 500.000000 while the file still holds 400.000000.
        crashAtStep(4);
        store().setStringForKey(kGroup, kCoinsKey, "500.000000");
        disk.restart();
        EXPECT_EQ(store().stringForKey(kGroup, kCoinsKey), "400.000000");
        EXPECT_FALSE(std::filesystem::exists(disk.recordFilePath() + ".tmp"));
    }
}

TEST_F(InfoUtilsTest, AFailedWriteReportsFalseAndTheDiskKeepsTheLastRecord) {
    ASSERT_TRUE(store().setStringForKey(kGroup, kCoinsKey, "100.000000"));
    crashAtStep(0);
    EXPECT_FALSE(store().setStringForKey(kGroup, kCoinsKey, "1.000000"));
    crashAtStep(4);
    EXPECT_FALSE(store().setStringForKey(kGroup, kCoinsKey, "2.000000"));
    // The failed save still changes the value in memory; the restart brings back the 100.000000
    // that is on disk.
    EXPECT_EQ(store().stringForKey(kGroup, kCoinsKey), "2.000000");
    disk_.restart();
    EXPECT_EQ(store().stringForKey(kGroup, kCoinsKey), "100.000000");
}

// Kept at namespace scope because a plain handler function cannot reach a test's locals; the test
// sets it to zero before use.
int assertionsFailed = 0;

void countAssertion(const char*, const char*, int) {
    ++assertionsFailed;
}

TEST_F(InfoUtilsTest, BeforeTheDeviceServicesAreInstalledTheStoreReadsAndWritesNothing) {
    ASSERT_TRUE(store().setStringForKey(kGroup, kIDKey, "K7Q2M9XA"));
    const std::string savedFile = contentsOf(disk_.recordFilePath());
    disk_.restart();
    DeviceHooks::install({});
    engine::testing::LogCapture log;
    assertionsFailed = 0;
    // The handler outlives this test, so the old one is kept and put back before the ASSERT below,
    // which could leave the test early.
    const engine::AssertHandler previousHandler = engine::assertHandler();
    engine::setAssertHandler(&countAssertion);

    EXPECT_EQ(store().stringForKey(kGroup, kIDKey), "");
    EXPECT_FALSE(store().setStringForKey(kGroup, kCoinsKey, "5"));
    EXPECT_FALSE(store().clearFile(kGroup));
    EXPECT_TRUE(store().getInfo(kGroup).values.empty());
    engine::setAssertHandler(previousHandler);

#ifndef NDEBUG
    EXPECT_GT(assertionsFailed, 0) << "a debug build stops at the first use";
#endif
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().front().level, engine::LogLevel::Error);
    // Neither the refused set nor the refused clear may touch the file, so its bytes must equal
    // those read before the restart.
    EXPECT_EQ(contentsOf(disk_.recordFilePath()), savedFile);

    TemporaryPlayerStore::installDeviceUID("test-device-0001");
    EXPECT_EQ(store().stringForKey(kGroup, kIDKey), "K7Q2M9XA")
        << "the refused use left nothing cached";
}

}  // namespace
