#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/RecordPrinter.h"
#include "net/InfoUtils.h"
#include "net/PlayerRecord.h"
#include "tests/support/TemporaryPlayerStore.h"

namespace {

using Step = engine::AtomicFileWriter::Step;

std::string printed() {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    RecordPrinter::print(out);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

TEST(RecordPrinterTest, PrintsTheRecordAsTheGameLoadsItWithTheStateOfItsDigest) {
    struct Case {
        const char* name;
        // Changes the disk after a record with coins 7 and the ID code "K7Q2M9XA" was saved.
        std::function<void(TemporaryPlayerStore&)> afterSave;
        std::string expected;
    };
    // In the order of the storage keys.
    const std::string savedRecord = "coins: 7.000000\nID code: K7Q2M9XA\n";
    const Case cases[] = {
        {"saved whole", [](TemporaryPlayerStore&) {}, "digest: holds\n" + savedRecord},
        {"the next save cut between the settings and the file",
         [](TemporaryPlayerStore&) {
             // The settings store is flushed with the new digest; the record file stays old.
             InfoUtils::getInstance()->setWriteStepGate([](Step) { return false; });
             PlayerRecord::setUserCoins(8.0);
         },
         "digest: holds through the previous digest\n" + savedRecord},
        {"edited",
         [](TemporaryPlayerStore& disk) {
             std::ofstream(disk.recordFilePath(), std::ios::app) << " ";
         },
         "digest: refused\n"},
        {"never saved",
         [](TemporaryPlayerStore& disk) { std::remove(disk.recordFilePath().c_str()); },
         "digest: no file\n"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TemporaryPlayerStore disk;
        ASSERT_TRUE(PlayerRecord::setIDCode("K7Q2M9XA"));
        ASSERT_TRUE(PlayerRecord::setUserCoins(7.0));
        testCase.afterSave(disk);
        disk.restart();
        EXPECT_EQ(printed(), testCase.expected);
    }
}

TEST(RecordPrinterTest, AnEntryWithoutAFieldNameShowsItsStorageKey) {
    // The sound switch's key belongs to the device settings, not to a record field.
    const std::string soundKey = "E98467C8-F443-4898-B423-1052238A3424";
    TemporaryPlayerStore disk;
    ASSERT_TRUE(InfoUtils::getInstance()->setStringForKey(std::string(InfoUtils::kPlayerGroup),
                                                          soundKey, "1"));
    disk.restart();
    EXPECT_EQ(printed(), "digest: holds\n" + soundKey + ": 1\n");
}

}  // namespace
