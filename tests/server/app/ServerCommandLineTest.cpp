/*
 * Feeds made-up argument lists to ServerCommandLine::parse and checks the settings, log level or
 * exit code that come back. The fixture turns strings into an argv, can write a settings file into
 * its own temporary folder and keeps SLOTS_CIPHER_PASS unset before and after a test. The tests
 * pin the order of precedence: the command line beats the settings file, and the environment beats
 * the file for the pass. A set exitCode means the arguments were refused.
 */
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

#include <gtest/gtest.h>

#include "config/BuildConfig.h"
#include "server/app/ServerCommandLine.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace server {
namespace {

class ServerCommandLineTest : public ::testing::Test {
protected:
    // Cleared on both sides of a test: a value from the calling shell would replace the pass the
    // tests expect, and one set by a test would leak into the next in the same process.
    ServerCommandLineTest() { unsetenv("SLOTS_CIPHER_PASS"); }
    ~ServerCommandLineTest() override { unsetenv("SLOTS_CIPHER_PASS"); }

    ServerCommandLine parse(std::vector<std::string> arguments) {
        // Stands in for argv[0], the program name. It must go in before any pointer is taken,
        // because inserting moves the strings.
        arguments.insert(arguments.begin(), "slots-server");
        std::vector<char*> argv;
        argv.reserve(arguments.size());
        for (std::string& argument : arguments) {
            // These pointers lead into `arguments`, the by-value copy, which stays alive until
            // parse has returned.
            argv.push_back(argument.data());
        }
        return ServerCommandLine::parse(static_cast<int>(argv.size()), argv.data());
    }
    std::string writeSettings(const std::string& text) {
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // path is handed on. A second call replaces the file.
        std::ofstream(settingsFile_) << text;
        return settingsFile_;
    }

    // Must stay above settingsFile_, whose initializer uses it: members are built in the order of
    // declaration.
    TemporaryDirectory folder_{"slots-server"};
    std::string settingsFile_ = folder_ / "slots-server.ini";
};

TEST_F(ServerCommandLineTest, DefaultsMatchTheClientsBuiltInServer) {
    const auto commandLine = parse({});
    ASSERT_FALSE(commandLine.exitCode);
    EXPECT_EQ(commandLine.settings.host, "127.0.0.1");
    EXPECT_EQ(commandLine.settings.port, 8480);
    // Ties the two defaults above to the URL built into the client, so changing one side alone
    // fails here.
    EXPECT_EQ(std::string(config::kServerUrl), "http://127.0.0.1:8480");
    EXPECT_EQ(commandLine.settings.cipherPass, config::kCipherPass);
}

// Every route is limited per address by default: guessing ID codes or making accounts from one
// machine needs no player's budget.
TEST_F(ServerCommandLineTest, PlayersAndAddressesAreRateLimitedByDefault) {
    const auto defaults = parse({});
    const ClientLimits& limits = defaults.settings.clients;
    // Only the sign is checked, which leaves the default rates free to be tuned. Zero would switch
    // a limit off.
    EXPECT_GT(defaults.settings.playerRequestsPerSecond, 0);
    EXPECT_GT(limits.requestsPerSecond, 0);
    EXPECT_GT(limits.guessesPerMinute, 0);
    EXPECT_GT(limits.anonymousWritesPerMinute, 0);
    EXPECT_TRUE(limits.trustedProxies.empty()) << "no forwarded address counts unless configured";
    // Zero is a valid choice for a rate, while the -1 below is refused. Repeating --trusted-proxy
    // adds to the list in the order given.
    const auto chosen = parse({"--player-rate", "0", "--address-rate", "250", "--guess-rate", "3",
                               "--anonymous-write-rate", "0", "--trusted-proxy", "10.0.0.2",
                               "--trusted-proxy", "::1"});
    EXPECT_EQ(chosen.settings.playerRequestsPerSecond, 0);
    EXPECT_EQ(chosen.settings.clients.requestsPerSecond, 250);
    EXPECT_EQ(chosen.settings.clients.guessesPerMinute, 3);
    EXPECT_EQ(chosen.settings.clients.anonymousWritesPerMinute, 0);
    EXPECT_EQ(chosen.settings.clients.trustedProxies,
              (std::vector<std::string>{"10.0.0.2", "::1"}));
    EXPECT_TRUE(parse({"--player-rate", "-1"}).exitCode);
}

// "auto" is decided per request, so a server on 0.0.0.0 behind a local proxy still refuses
// forwarded and remote requests.
TEST_F(ServerCommandLineTest, TheIdentityProviderIsLeftToEachRequestsPeerUnlessChosen) {
    EXPECT_EQ(parse({"--listen", "0.0.0.0:8480"}).settings.devIdentity,
              DevIdentityAccess::LoopbackPeers);
    EXPECT_EQ(parse({"--dev-identity", "on"}).settings.devIdentity, DevIdentityAccess::Everyone);
    EXPECT_EQ(parse({"--dev-identity", "off"}).settings.devIdentity, DevIdentityAccess::Off);
}

TEST_F(ServerCommandLineTest, TheCommandLineOverridesTheSettingsFile) {
    const std::string file = writeSettings(
        "db = \"sqlite:/tmp/from-file.db\"\nlisten = \"0.0.0.0:9000\"\nthreads = 16\n"
        "cipher-pass = \"Pass-From-The-File\"\n");
    // The listen address is given twice, port 9000 in the file and 9100 here, and 9100 must win.
    // The other values stand in the file alone and must survive.
    const auto commandLine = parse({"--config", file, "--listen", "127.0.0.1:9100"});
    ASSERT_FALSE(commandLine.exitCode);
    EXPECT_EQ(commandLine.settings.database, "sqlite:/tmp/from-file.db");
    EXPECT_EQ(commandLine.settings.port, 9100);
    EXPECT_EQ(commandLine.settings.workerThreads, 16);
    EXPECT_EQ(commandLine.settings.cipherPass, "Pass-From-The-File");
}

TEST_F(ServerCommandLineTest, TheEnvironmentOverridesThePassOfTheSettingsFile) {
    const std::string file = writeSettings("cipher-pass = \"Pass-From-The-File\"\n");
    setenv("SLOTS_CIPHER_PASS", "Pass-From-The-Envir", 1);
    EXPECT_EQ(parse({"--config", file}).settings.cipherPass, "Pass-From-The-Envir");
}

TEST_F(ServerCommandLineTest, RefusesThePassOnTheCommandLineAndBadValues) {
    // Arguments can be read from the process list, so the pass is taken from the file or the
    // environment instead. Both spellings, with a space and with "=", must be refused.
    EXPECT_TRUE(parse({"--cipher-pass", "Visible-To-Everyone"}).exitCode);
    EXPECT_TRUE(parse({"--cipher-pass=Visible-To-Everyone"}).exitCode);
    // A port without a host is not a listen address.
    EXPECT_TRUE(parse({"--listen", "8480"}).exitCode);
    EXPECT_TRUE(parse({"--threads", "0"}).exitCode);
    EXPECT_TRUE(parse({"--log-level", "chatty"}).exitCode);
    EXPECT_EQ(parse({"--log-level", "warning"}).logLevel, Logger::Level::Warning);
}

TEST_F(ServerCommandLineTest, FaultsComeOnlyWhenAskedForAndNeverUnnoticedOnTheNetwork) {
    EXPECT_TRUE(parse({}).settings.faults.empty());
    const std::string file = writeSettings("fault = [\"spin:fail\", \"login:delay:5\"]\n");
    const auto fromFile = parse({"--config", file});
    ASSERT_FALSE(fromFile.exitCode);
    ASSERT_EQ(fromFile.settings.faults.size(), 2U);
    EXPECT_EQ(fromFile.settings.faults[1].text(), "login:delay:5");

    const auto repeated = parse({"--fault", "spin:lost:every=2", "--fault", "handshake:stale-lt"});
    ASSERT_FALSE(repeated.exitCode);
    ASSERT_EQ(repeated.settings.faults.size(), 2U);
    EXPECT_EQ(repeated.settings.faults[0].kind, FaultKind::Lost);

    EXPECT_TRUE(parse({"--fault", "spin:explode"}).exitCode);
    // Two rules for one endpoint are refused even when their kinds differ.
    EXPECT_TRUE(parse({"--fault", "spin:fail", "--fault", "spin:close"}).exitCode);
    // Faults together with a listen address beyond loopback need the explicit flag used below;
    // without it the server must not start.
    EXPECT_TRUE(parse({"--fault", "spin:fail", "--listen", "0.0.0.0:8480"}).exitCode);
    const auto allowed =
        parse({"--fault", "spin:fail", "--listen", "0.0.0.0:8480", "--allow-faults-on-network"});
    EXPECT_FALSE(allowed.exitCode);
    EXPECT_TRUE(allowed.settings.allowFaultsOnNetwork);
}

}  // namespace
}  // namespace server
