/*
 * Checks how a command line becomes a LaunchOptions value: which fields the arguments fill, which
 * defaults stand in for absent ones and which combinations are refused. The tests hand a list of
 * words to the local parse() helper, which shapes it like main's argc and argv, and then read the
 * fields of the result. The outcome hinges on exitCode: empty means the run goes on, 0 means the
 * work was done while parsing, and another value means the arguments were refused.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FaultMessages.h"
#include "app/LaunchOptions.h"

namespace {

// Takes the words by value because argv needs writable char pointers into strings that live for
// the whole call. Those strings die on return, so the result may not hold on to the pointers.
LaunchOptions parse(std::vector<std::string> arguments) {
    // The program name takes index 0, as in main. It goes in before the pointers are collected,
    // since a later insert could move the strings and leave the pointers dangling.
    arguments.insert(arguments.begin(), "slots");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    return LaunchOptions::parse(static_cast<int>(argv.size()), argv.data());
}

TEST(LaunchOptionsTest, NoArgumentsPlayInTheWindowAgainstTheEmbeddedServer) {
    const LaunchOptions options = parse({});
    EXPECT_FALSE(options.exitCode);
    EXPECT_FALSE(options.serverUrl);
    EXPECT_FALSE(options.headless);
    EXPECT_TRUE(options.language.empty());
    EXPECT_EQ(options.dataDirectory, LaunchOptions::defaultDataDirectory());
}

TEST(LaunchOptionsTest, TheHeadlessTourTakesItsDirectoryLanguageDataAndServer) {
    const LaunchOptions options = parse({"--headless", "--tour", "/tmp/t", "--language", "zh",
                                         "--data-dir", "/tmp/d", "--server", "http://h:1"});
    ASSERT_FALSE(options.exitCode);
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.tourDirectory, "/tmp/t");
    EXPECT_EQ(options.language, "zh");
    EXPECT_EQ(options.dataDirectory, "/tmp/d");
    EXPECT_EQ(options.serverUrl, "http://h:1");
}

TEST(LaunchOptionsTest, ATourWithoutADataDirectoryPlaysANewPlayerInsideItsOwnDirectory) {
    const LaunchOptions options = parse({"--headless", "--tour", "/tmp/t"});
    ASSERT_FALSE(options.exitCode);
    EXPECT_EQ(options.dataDirectory, "/tmp/t/data");
    EXPECT_TRUE(options.freshDataDirectory);
    // The same tour with a directory named by the caller is not marked fresh, so the flag hangs on
    // the absent --data-dir and not on the tour.
    EXPECT_FALSE(
        parse({"--headless", "--tour", "/tmp/t", "--data-dir", "/tmp/d"}).freshDataDirectory);
}

TEST(LaunchOptionsTest, TheHeadlessRecordToolsWorkOnTheGivenDataDirectory) {
    const LaunchOptions loop = parse({"--headless", "--record-save-loop", "--data-dir", "/tmp/d"});
    ASSERT_FALSE(loop.exitCode);
    EXPECT_TRUE(loop.recordSaveLoop);
    EXPECT_FALSE(loop.showRecord);
    EXPECT_EQ(loop.dataDirectory, "/tmp/d");
    const LaunchOptions show = parse({"--headless", "--show-record"});
    ASSERT_FALSE(show.exitCode);
    EXPECT_TRUE(show.showRecord);
    EXPECT_EQ(show.dataDirectory, LaunchOptions::defaultDataDirectory());
}

TEST(LaunchOptionsTest, MemoryRoundsAreAHeadlessRunOfTheirOwn) {
    const LaunchOptions options = parse({"--headless", "--memory-rounds", "10"});
    ASSERT_FALSE(options.exitCode);
    EXPECT_EQ(options.memoryRounds, 10);
    EXPECT_FALSE(options.tourDirectory);
}

TEST(LaunchOptionsTest, AFaultCellIsATourWithTheFaultAndTheReadTimeOut) {
    const LaunchOptions cell = parse({"--headless", "--tour", "/tmp/t", "--fault", "spin:delay",
                                      "--fault-read-timeout", "2500"});
    ASSERT_FALSE(cell.exitCode);
    EXPECT_EQ(cell.fault, "spin:delay");
    EXPECT_EQ(cell.faultReadTimeoutMs, 2500);
    EXPECT_EQ(parse({"--headless", "--tour", "/tmp/t"}).fault, "");
}

TEST(LaunchOptionsTest, TheFaultEndpointsArePrintedOneALineAndEndTheRunWell) {
    testing::internal::CaptureStdout();
    const LaunchOptions listed = parse({"--fault-endpoints"});
    const std::string printed = testing::internal::GetCapturedStdout();
    // A present 0 is not the empty exitCode of a run that goes on: parse() itself printed the
    // list, which is why the capture surrounds that call alone.
    EXPECT_EQ(listed.exitCode, 0);
    std::string expected;
    for (const std::string& endpoint : FaultMessages::endpoints()) {
        expected += endpoint + "\n";
    }
    EXPECT_EQ(printed, expected);
}

TEST(LaunchOptionsTest, ContradictoryOrUnknownArgumentsEndTheRunWithAnError) {
    // Rows fail for different reasons: a tour without --headless, --headless with no job, two jobs
    // at once, a time-out without a fault, or a value out of range, such as 0 rounds or a read
    // time-out of 10 where 2500 is accepted above.
    const std::vector<std::vector<std::string>> refused = {
        {"--language", "fr"},
        {"--tour", "/tmp/t"},
        {"--headless"},
        {"--until-first-frame"},
        {"--volume", "3"},
        {"--show-record"},
        {"--headless", "--record-save-loop", "--show-record"},
        {"--headless", "--tour", "/tmp/t", "--record-save-loop"},
        {"--memory-rounds", "10"},
        {"--headless", "--memory-rounds", "0"},
        {"--headless", "--memory-rounds", "3", "--show-record"},
        {"--headless", "--until-first-frame", "--fault", "spin:close"},
        {"--headless", "--tour", "/tmp/t", "--fault-read-timeout", "2000"},
        {"--headless", "--tour", "/tmp/t", "--fault", "spin:close", "--fault-read-timeout", "10"},
    };
    for (const std::vector<std::string>& arguments : refused) {
        const LaunchOptions options = parse(arguments);
        // Fatal when exitCode is empty, because the next line dereferences it.
        ASSERT_TRUE(options.exitCode) << arguments.front();
        EXPECT_NE(*options.exitCode, 0) << arguments.front();
    }
}

}  // namespace
