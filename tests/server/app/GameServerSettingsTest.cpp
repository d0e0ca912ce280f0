/*
 * Checks how the server settings parse a listen address and when they report a problem. An empty
 * result from the problem check means that the settings can be used. Each test starts from default
 * settings and changes one thing at a time, so that a result can be traced to that change.
 */
#include <gtest/gtest.h>

#include "server/app/GameServerSettings.h"

namespace server {
namespace {

TEST(GameServerSettingsTest, ListenTakesHostAndPort) {
    const struct {
        const char* listen;
        const char* host;
        int port;
    } accepted[] = {{"127.0.0.1:8480", "127.0.0.1", 8480},
                    {"0.0.0.0:0", "0.0.0.0", 0},
                    {"localhost:65535", "localhost", 65535},
                    {"[::1]:9000", "::1", 9000}};
    // The brackets of an IPv6 address are taken off, so "[::1]:9000" gives the host "::1". Port 0
    // is allowed.
    for (const auto& entry : accepted) {
        GameServerSettings settings;
        ASSERT_TRUE(settings.setListen(entry.listen)) << entry.listen;
        EXPECT_EQ(settings.host, entry.host);
        EXPECT_EQ(settings.port, entry.port);
    }
    for (const char* listen :
         {"", "8480", ":8480", "host:", "host:65536", "host:-1", "host:80x", "::1:80", "[]:80"}) {
        GameServerSettings settings;
        EXPECT_FALSE(settings.setListen(listen)) << listen;
        // A refused address leaves the default port as it was.
        EXPECT_EQ(settings.port, 8480) << listen;
    }
}

TEST(GameServerSettingsTest, APassIsRequired) {
    GameServerSettings settings;
    EXPECT_TRUE(settings.problem());
    settings.cipherPass = "Some-Pass-Of-19-Chr";
    EXPECT_FALSE(settings.problem());
    // A pass can also be too long: 19 characters are accepted, 33 are not.
    settings.cipherPass = std::string(33, 'p');
    EXPECT_TRUE(settings.problem());
}

TEST(GameServerSettingsTest, FaultsRunOnLoopbackOnlyUnlessAllowedAndOncePerEndpoint) {
    GameServerSettings settings;
    settings.cipherPass = "Some-Pass-Of-19-Chr";
    EXPECT_TRUE(settings.faults.empty());
    settings.faults = {FaultRule::of("spin", FaultKind::Fail)};
    for (const char* host : {"127.0.0.1", "127.8.9.10", "::1", "localhost"}) {
        settings.host = host;
        EXPECT_FALSE(settings.problem()) << host;
    }
    // "127.example.com" begins like a loopback address but is a name that may lead anywhere.
    for (const char* host :
         {"0.0.0.0", "::", "192.168.1.20", "slots.example.com", "127.example.com", "::ffff:1"}) {
        settings.host = host;
        EXPECT_TRUE(settings.problem()) << host;
    }
    // The host is still the last refused one, so the flag alone clears the problem.
    settings.allowFaultsOnNetwork = true;
    EXPECT_FALSE(settings.problem());
    settings.faults.push_back(FaultRule::of("spin", FaultKind::Close));
    EXPECT_TRUE(settings.problem());
    // Replacing the second "spin" rule with one for "login" removes the duplicate before every = 0
    // is tried.
    settings.faults.back() = FaultRule::of("spin", FaultKind::Delay);
    settings.faults.back().endpoint = "login";
    settings.faults.back().every = 0;
    EXPECT_TRUE(settings.problem());
}

}  // namespace
}  // namespace server
