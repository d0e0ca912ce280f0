/*
 * Tests the switch that lets chosen symbols replace a player's next spins. Symbols are queued by a
 * direct call on the server and then played through the "spin" endpoint, and the store shows which
 * spins and ledger entries were marked as forced. The remaining tests cover the reasons for
 * refusing a queue request and the settings under which the switch may be on.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "../../StoreQueries.h"
#include "../TestServer.h"
#include "server/app/GameServerSettings.h"
#include "server/math/WindowText.h"

namespace server::testing {
namespace {

// Theme 1 (12 symbols: wild 9, scatter 10, bonus 11): five 8s on the middle row, scatters on
// the top row.
constexpr const char* kFiveEights = "10,10,10,1,2,8,8,8,8,8,3,4,5,6,7";

class ForcedSpinsTest : public ::testing::Test {
protected:
    rapidjson::Document spin(const std::string& uid, bool free) {
        // Gives each spin its own "lt"; two equal requests would otherwise count as one repeated
        // request.
        server_.clock().advance(1);
        return server_.ok("spin", {{"uid", uid},
                                   {"game", "1"},
                                   {"line", "50"},
                                   {"bet", "1.000000"},
                                   {"fs", free ? "1" : "0"}});
    }
    std::vector<int> result(const rapidjson::Document& answer) {
        std::vector<int> cells;
        for (const auto& value : answer["result"].GetArray()) {
            cells.push_back(value.GetInt());
        }
        return cells;
    }

    // The switch is off by default, so the fixture turns it on before the server starts.
    TestServer server_{[](GameServerSettings& settings) { settings.forcedSpins = true; }};
};

TEST_F(ForcedSpinsTest, QueuedSymbolsArePlayedInOrderAndMarkedAsForced) {
    const std::string uid = server_.guestLogin("device-forced-1");
    std::string error;
    ASSERT_TRUE(server_.server().forceSpins(uid, 1, kFiveEights, 2, error)) << error;
    // The 12 is the theme's symbol count, so the valid symbols are 0 to 11.
    const auto window = WindowText::parse(kFiveEights, 12);
    // The first (paid) spin wins free spins with its three scatters; the second is one of them.
    for (int played = 0; played < 2; ++played) {
        // The first spin is paid and the second is free, which shows that both kinds take from the
        // queue.
        const auto answer = spin(uid, played > 0);
        ASSERT_TRUE(answer.IsObject());
        EXPECT_EQ(result(answer), std::vector<int>(window->cells.begin(), window->cells.end()));
        EXPECT_STREQ(answer["freespin"].GetString(), "10") << "three scatters";
        EXPECT_GT(answer["prize"].GetDouble(), 0.0);
    }
    // Two plays were queued, so this third spin is drawn as usual. It is still free, and the
    // forced count below stays at 2.
    const auto drawn = spin(uid, true);
    ASSERT_TRUE(drawn.IsObject());
    EXPECT_EQ(StoreQueries::integer(server_.store(), "SELECT COUNT(*) FROM spins WHERE forced = 1"),
              2);
    EXPECT_EQ(
        StoreQueries::integer(server_.store(),
                              "SELECT COUNT(*) FROM ledger WHERE reference LIKE 'forced-spin:%'"),
        3)
        << "the paid spin's bet and prize, the free spin's prize";
}

TEST_F(ForcedSpinsTest, QueuingRefusesWhatNoSpinCanShow) {
    const std::string uid = server_.guestLogin("device-forced-2");
    struct Case {
        const char* label;
        std::string idCode;
        int gid;
        const char* symbols;
        int times;
        const char* reason;
    };
    // Each case spoils one argument of a valid call. With 12 symbols the highest is 11, so 12 is
    // refused, and a window has 15 cells, so 14 are too few.
    const Case cases[] = {
        {"unknown player", "NOBODY00", 1, kFiveEights, 1, "unknown_player"},
        {"unknown theme", uid, 9, kFiveEights, 1, "unknown_theme"},
        {"symbol beyond the theme", uid, 1, "12,0,0,0,0,0,0,0,0,0,0,0,0,0,0", 1, "invalid_symbols"},
        {"fourteen symbols", uid, 1, "0,0,0,0,0,0,0,0,0,0,0,0,0,0", 1, "invalid_symbols"},
        {"no times", uid, 1, kFiveEights, 0, "invalid_times"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        std::string error;
        EXPECT_FALSE(server_.server().forceSpins(testCase.idCode, testCase.gid, testCase.symbols,
                                                 testCase.times, error));
        // The reason is a fixed code that callers can compare.
        EXPECT_EQ(error, testCase.reason);
    }
}

TEST(ForcedSpinsSwitchTest, IsOffByDefaultAndRefusedOnAReachableAddress) {
    TestServer plain;
    const std::string uid = plain.guestLogin("device-forced-3");
    std::string error;
    // This server runs with the default test settings, where the same valid symbols are refused.
    EXPECT_FALSE(plain.server().forceSpins(uid, 1, kFiveEights, 1, error));
    GameServerSettings settings;
    settings.cipherPass = "pass";
    settings.forcedSpins = true;
    // This address listens on every network interface, so other machines could reach the server.
    settings.host = "0.0.0.0";
    ASSERT_TRUE(settings.problem().has_value());
    EXPECT_NE(settings.problem()->find("forced spins are refused"), std::string::npos);
    // The explicit permission lifts the refusal for the same reachable address.
    settings.allowFaultsOnNetwork = true;
    EXPECT_FALSE(settings.problem().has_value());
    // On the loopback address the switch needs no permission.
    settings.host = "127.0.0.1";
    settings.allowFaultsOnNetwork = false;
    EXPECT_FALSE(settings.problem().has_value());
}

}  // namespace
}  // namespace server::testing
