/*
 * Checks the encrypt and decrypt commands of slots-cli, run in process with string streams.
 * Results are compared with those of MessageCodec under the pass that should have been used,
 * either the build's or one named by an environment variable. The fixture sets those variables
 * before each test, and the last test goes through arguments that must fail without revealing a
 * pass.
 */
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/BuildConfig.h"
#include "protocol/MessageCodec.h"
#include "tools/slots-cli/SlotsCli.h"

namespace tools {
namespace {

constexpr std::string_view kOtherPass = "Other-Pass-19-Chars";

struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

// Only the pointers are copied, so text such as base64.c_str() must stay alive until the call
// returns.
Outcome runCli(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "slots-cli");
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode =
        SlotsCli(out, err).run(static_cast<int>(arguments.size()), arguments.data());
    return {exitCode, out.str(), err.str()};
}

class SlotsCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The view is turned into a string to get a terminated text. setenv copies it, so the
        // temporary may go away afterwards.
        setenv("SLOTS_CLI_TEST_PASS", std::string(kOtherPass).c_str(), 1);
        setenv("SLOTS_CLI_TEST_SHORT_PASS", "short", 1);
        // Removes a value that the surrounding environment might have passed on.
        unsetenv("SLOTS_CLI_TEST_UNSET");
    }
};

TEST_F(SlotsCliTest, EncryptsWithTheBuildPassAndDecryptsBack) {
    const Outcome sealed = runCli({"encrypt", R"({"status":"ok"})"});
    ASSERT_EQ(sealed.exitCode, 0) << sealed.err;
    const std::string base64 = sealed.out.substr(0, sealed.out.size() - 1);
    EXPECT_EQ(protocol::MessageCodec(config::kCipherPass).open(base64), R"({"status":"ok"})");

    const Outcome opened = runCli({"decrypt", base64.c_str()});
    EXPECT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_EQ(opened.out, "{\"status\":\"ok\"}\n");
}

TEST_F(SlotsCliTest, PassFromTheEnvironmentOverridesTheBuildPass) {
    const Outcome sealed = runCli({"encrypt", "--pass-env", "SLOTS_CLI_TEST_PASS", "hello"});
    ASSERT_EQ(sealed.exitCode, 0) << sealed.err;
    // Equality with a second sealing requires that the same pass and text give the same output
    // each time.
    EXPECT_EQ(sealed.out, protocol::MessageCodec(kOtherPass).seal("hello") + "\n");
    EXPECT_EQ(sealed.out.find(kOtherPass), std::string::npos);

    const std::string base64 = sealed.out.substr(0, sealed.out.size() - 1);
    // Here the option stands before the command name and above it stands after, so both orders
    // must be accepted.
    EXPECT_EQ(runCli({"--pass-env", "SLOTS_CLI_TEST_PASS", "decrypt", base64.c_str()}).out,
              "hello\n");
}

TEST_F(SlotsCliTest, RefusesWithoutPrintingAPass) {
    // In turn: an unset variable, a pass that is refused, text that is not base64, base64 that
    // does not open, a missing text, an unknown option and no command at all.
    for (const std::vector<const char*>& arguments : std::vector<std::vector<const char*>>{
             {"encrypt", "--pass-env", "SLOTS_CLI_TEST_UNSET", "x"},
             {"encrypt", "--pass-env", "SLOTS_CLI_TEST_SHORT_PASS", "x"},
             {"decrypt", "not base64"},
             {"decrypt", "QUJD"},
             {"decrypt"},
             {"encrypt", "--pass", "x", "y"},
             {},
         }) {
        const Outcome outcome = runCli(arguments);
        EXPECT_NE(outcome.exitCode, 0);
        EXPECT_EQ(outcome.out.find(config::kCipherPass), std::string::npos);
        EXPECT_EQ(outcome.err.find(config::kCipherPass), std::string::npos);
        // "short" is the value of the refused pass, so the error message may not contain that word
        // even as a description.
        EXPECT_EQ(outcome.err.find("short"), std::string::npos);
    }
}

}  // namespace
}  // namespace tools
