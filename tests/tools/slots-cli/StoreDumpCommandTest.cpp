/*
 * Checks the store dump command on a player record written through Server into a temporary
 * directory. The dump prints the decrypted values and says whether the record's digest holds for a
 * device identifier, given as an option or read from Settings. The tests vary the identifier, the
 * file's bytes and the presence of the file, and look for fragments of the printed text.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "config/BuildConfig.h"
#include "device/DesktopLumoUtils.h"
#include "engine/platform/Settings.h"
#include "net/Server.h"
#include "tests/support/TemporaryPlayerStore.h"
#include "tests/tools/slots-cli/CliRunner.h"
#include "tools/slots-cli/StoreDumpCommand.h"

namespace {

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

class StoreDumpCommandTest : public ::testing::Test {
protected:
    StoreDumpCommandTest() {
        Server::setIDCode("12345");
        // The name has a letter outside ASCII, so the dump must print its UTF-8 bytes unescaped.
        Server::setPassportNickname("Zoë");
        // Expected in the dump as 1234.500000, with six decimals.
        Server::setUserCoins(1234.5);
        disk_.restart();
    }

    CliOutcome dump(const std::string& deviceUID) {
        return runSlotsCli(
            {"store", "dump", "--data-dir", disk_.directory(), "--device-id", deviceUID});
    }

    // Members are built before the constructor's body runs, so the store is in place when the
    // Server setters are called.
    TemporaryPlayerStore disk_{"device-7"};
};

TEST_F(StoreDumpCommandTest, PrintsTheDecryptedRecordAndThatItsDigestHolds) {
    const CliOutcome outcome = dump("device-7");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_TRUE(contains(outcome.out, "digest: holds\n")) << outcome.out;
    EXPECT_TRUE(contains(outcome.out, "D9A3035A-08AD-438E-8445-33E0AEA33783  ID code"));
    EXPECT_TRUE(contains(outcome.out, " 12345\n"));
    EXPECT_TRUE(contains(outcome.out, " Zoë\n"));
    EXPECT_TRUE(contains(outcome.out, " 1234.500000\n"));
    EXPECT_FALSE(contains(outcome.out, config::kCipherPass));
}

TEST_F(StoreDumpCommandTest, ChecksWithTheDesktopInstallationsIdentifierByDefault) {
    // Without --device-id the command takes the identifier from this setting. It has to match the
    // store's "device-7" for the digest to hold.
    engine::Settings::getInstance()->setString(DesktopLumoUtils::kMobileIdKey, "device-7");
    ASSERT_TRUE(engine::Settings::getInstance()->flush());
    const CliOutcome outcome = runSlotsCli({"store", "dump", "--data-dir", disk_.directory()});
    EXPECT_TRUE(contains(outcome.out, "digest: holds\n")) << outcome.out;
}

TEST_F(StoreDumpCommandTest, TellsWhenTheGameWouldReadTheRecordAsEmpty) {
    // The file is untouched here. A different identifier alone breaks the digest.
    EXPECT_TRUE(contains(dump("another-device").out, "digest: does not hold"));

    // Appends one space. The temporary stream closes at the end of the statement, so the byte is
    // on disk before the dump reads the file.
    std::ofstream(disk_.recordFilePath(), std::ios::app) << " ";
    const CliOutcome edited = dump("device-7");
    EXPECT_TRUE(contains(edited.out, "digest: does not hold"));
    // A broken digest is reported but does not stop the dump, and the values are still decrypted
    // and printed.
    EXPECT_TRUE(contains(edited.out, " 12345\n"));
}

TEST_F(StoreDumpCommandTest, AFreshInstallationHasNoRecordAndNothingIsWritten) {
    TemporaryPlayerStore fresh;
    const CliOutcome outcome = runSlotsCli({"store", "dump", "--data-dir", fresh.directory()});
    // A missing record counts as a normal result, not as a failure.
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(contains(outcome.out, "no record file"));
    EXPECT_TRUE(std::filesystem::is_empty(fresh.directory()));
}

}  // namespace
