/*
 * Exercises the handshake, login and loadinfo endpoints, which together open a session: the
 * handshake gives the clock, a login finds or creates the player and returns the code, and
 * loadinfo turns that code into the player record. Answers are compared with the rows left in the
 * store, so a refused request is also checked for traces. Tests that expect success go through ok
 * and read the parsed answer, while those that expect a refusal use call with an explicit lt and
 * compare the raw text. Tests that need other limits or no identity provider start a server of
 * their own.
 */
#include <string>

#include <gtest/gtest.h>

#include "../../StoreQueries.h"
#include "../TestServer.h"
#include "protocol/Base64.h"
#include "server/services/session/IdCodeGenerator.h"
#include "server/store/Store.h"
#include "server/store/economy/Ledger.h"

namespace server::testing {
namespace {

// Nicknames and picture addresses travel Base64-encoded in pn and pi, so cases that aim at the
// decoded text have to be wrapped first.
std::string base64(std::string_view text) {
    return protocol::Base64::encode(text);
}

class SessionEndpointsTest : public ::testing::Test {
protected:
    struct PlayerProfile {
        std::string nickname;
        std::string picture;
        // Starts at -1, a value no login here stores, so a profile that was never filled in cannot
        // pass for a real one.
        std::int64_t passportType = -1;
    };

    // Reads the columns directly from the store, since the login answer is not where the tests
    // look for them. The code must belong to an existing player, because the row is used straight
    // away.
    PlayerProfile profileOf(const std::string& idCode) {
        PlayerProfile profile;
        server_.store().read([&](Transaction& transaction) {
            auto row = transaction.queryOne(
                "SELECT nickname, picture_url, passport_type FROM players WHERE id_code = ?",
                {idCode});
            profile = {row->text(0), row->text(1), row->integer(2)};
            return true;
        });
        return profile;
    }

    // GoogleTest builds a new fixture for every test, so each starts with its own server and no
    // players, which is what lets the tests compare absolute row counts.
    TestServer server_;
};

TEST_F(SessionEndpointsTest, HandshakeGivesTheServerClockAndEchoesDeviceAndTime) {
    const auto answer = server_.ok("handshake", {{"did", "device-1"}});
    ASSERT_TRUE(answer.IsObject());
    // The clock has not been moved yet, so the time told must be exactly the start time.
    EXPECT_STREQ(answer["time"].GetString(), std::to_string(TestServer::kStartTime).c_str());
    EXPECT_STREQ(answer["did"].GetString(), "device-1");
    EXPECT_STREQ(answer["lt"].GetString(), server_.lt().c_str());
    EXPECT_EQ(StoreQueries::integer(server_.store(), "SELECT COUNT(*) FROM devices"), 1);
}

TEST_F(SessionEndpointsTest, HandshakeWithoutDeviceIdentifierStillGivesTheClock) {
    const auto answer = server_.ok("handshake", {{"did", ""}});
    ASSERT_TRUE(answer.IsObject());
    EXPECT_STREQ(answer["did"].GetString(), "");
    // An empty identifier is answered like any other but leaves no device row; otherwise all such
    // clients would share one.
    EXPECT_EQ(StoreQueries::integer(server_.store(), "SELECT COUNT(*) FROM devices"), 0);
}

TEST_F(SessionEndpointsTest, GuestLoginCreatesOnePlayerPerDeviceAndFindsItAgain) {
    const auto first =
        server_.ok("login", {{"pt", "0"}, {"pa", "device-1"}, {"pn", ""}, {"pi", ""}, {"pf", "2"}});
    ASSERT_TRUE(first.IsObject());
    const std::string idCode = first["uid"].GetString();
    // The code is the request's only credential: 13 letters of 5 bits, at least 64 random bits.
    ASSERT_EQ(idCode.size(), 13u);
    // Thirteen letters of 5 bits give 65 bits, where twelve would give only 60. That holds only if
    // every letter comes from the generator's alphabet, which is checked here.
    EXPECT_EQ(idCode.find_first_not_of(IdCodeGenerator::kAlphabet), std::string::npos);
    EXPECT_STREQ(first["time"].GetString(), std::to_string(TestServer::kStartTime).c_str());
    EXPECT_STREQ(first["lt"].GetString(), server_.lt().c_str());

    server_.clock().advance(30);
    const auto again =
        server_.ok("login", {{"pt", "0"}, {"pa", "device-1"}, {"pn", ""}, {"pi", ""}, {"pf", "2"}});
    ASSERT_TRUE(again.IsObject());
    EXPECT_EQ(again["uid"].GetString(), idCode);
    // The clock is 30 seconds further on, yet the time is still that of the first login: it
    // belongs to the account and not to the present moment, unlike the handshake's.
    EXPECT_STREQ(again["time"].GetString(), std::to_string(TestServer::kStartTime).c_str());

    EXPECT_NE(server_.guestLogin("device-2"), idCode);
    EXPECT_EQ(StoreQueries::integer(server_.store(), "SELECT COUNT(*) FROM players"), 2);
    // Every login leaves a row, also one that finds an existing player: two from the first device
    // and one from the second make 3 logins for 2 players.
    EXPECT_EQ(StoreQueries::integer(server_.store(), "SELECT COUNT(*) FROM logins"), 3);
}

TEST_F(SessionEndpointsTest, PlayersWithEarlierEightLetterCodesStillLoadTheirRecord) {
    const std::string idCode = server_.guestLogin("device-1");
    const std::string legacy = "K7P2QX9M";
    // New accounts get 13 letters, so the shorter code has to be written into the row by hand.
    server_.store().write([&](Transaction& transaction) {
        return transaction.execute("UPDATE players SET id_code = ? WHERE id_code = ?",
                                   {legacy, idCode}) == 1;
    });
    const auto answer = server_.ok("loadinfo", {{"uid", legacy}});
    ASSERT_TRUE(answer.IsObject());
    EXPECT_EQ(answer["uid"].GetString(), legacy);
    // In turn: seven letters, sixteen letters, the stored code in lower case, and an O in place of
    // the last letter. The third shows that player codes, unlike redeem codes, are not matched
    // regardless of case.
    for (const char* malformed : {"K7P2QX9", "K7P2QX9MK7P2QX9M", "k7p2qx9m", "K7P2QX9O"}) {
        EXPECT_EQ(server_.call("loadinfo", {{"uid", malformed}, {"lt", server_.lt()}}),
                  R"({"status":"fail"})")
            << malformed;
    }
}

TEST_F(SessionEndpointsTest, FacebookLoginKeepsTheProfileItBringsUpToDate) {
    const TestServer::SocialAccount zoe = server_.devIdentity("Zoë 李");
    const std::string uid =
        server_
            .ok("login", TestServer::socialLoginParameters(
                             zoe, "Zoë 李", "https://pictures.example/zoe.png"))["uid"]
            .GetString();
    server_.clock().advance(5);
    // The second login brings another name and an empty picture. Both replace what was stored, so
    // an empty value clears the old picture and does not mean "keep it".
    server_.ok("login", TestServer::socialLoginParameters(zoe, "Zoe", ""));
    const PlayerProfile profile = profileOf(uid);
    EXPECT_EQ(profile.nickname, "Zoe");
    EXPECT_EQ(profile.picture, "");
    EXPECT_EQ(profile.passportType, 3);
    // A guest on a device whose identifier equals the Facebook id is another account.
    EXPECT_NE(server_.guestLogin(zoe.userId), uid);
}

// The user identifier of a social account is public; only the identity provider's token for
// that very account signs in as it, and a refused login changes nothing.
TEST_F(SessionEndpointsTest, SocialLoginIsRefusedWithoutTheAccountsOwnValidToken) {
    const TestServer::SocialAccount ann = server_.devIdentity("Ann Lee");
    const TestServer::SocialAccount bob = server_.devIdentity("Bob");
    const std::string uid =
        server_
            .ok("login", TestServer::socialLoginParameters(ann, "Ann Lee",
                                                           "https://pictures.example/a"))["uid"]
            .GetString();
    // Counted after Ann's own login, so that any player created by a refused attempt below shows
    // up as a difference.
    const std::int64_t players =
        StoreQueries::integer(server_.store(), "SELECT COUNT(*) FROM players");

    struct Case {
        const char* name;
        std::string token;  // "" sends no "tk" at all
    };
    const std::vector<Case> forgeries{
        {"no token", ""},
        {"a made-up token", std::string(64, 'a')},
        {"a token of another account", bob.accessToken},
        {"a malformed token", "not a token!"},
    };
    for (const Case& forgery : forgeries) {
        // Pairs Ann's public identifier with a token that is not hers. The other name and picture
        // are there to be found in her profile if a refused login wrote anything before it was
        // turned down.
        protocol::ParameterMap parameters = TestServer::socialLoginParameters(
            {ann.userId, forgery.token}, "Mallory", "https://evil.example/m.png");
        if (forgery.token.empty()) {
            // Removes the parameter altogether, so the case covers an absent token and not an
            // empty one.
            parameters.erase("tk");
        }
        parameters.emplace("lt", server_.lt());
        EXPECT_EQ(server_.call("login", parameters), R"({"status":"fail"})") << forgery.name;
    }
    // A forged identifier of an account that never played creates no player either.
    auto unknown =
        TestServer::socialLoginParameters({"1000000000000042", bob.accessToken}, "Mallory", "");
    // Bob's token is genuine but was issued for another identifier, so the refusal has to come
    // from comparing the two and not from the look of the token.
    unknown.emplace("lt", server_.lt());
    EXPECT_EQ(server_.call("login", unknown), R"({"status":"fail"})");
    // Tokens expire after a day.
    server_.clock().advance(24 * 3600 + 1);
    auto expired = TestServer::socialLoginParameters(ann, "Mallory", "");
    // The lt is taken after the clock has moved. One from before the jump would be a day old, and
    // the request could be refused for that instead of for the expired token.
    expired.emplace("lt", server_.lt());
    EXPECT_EQ(server_.call("login", expired), R"({"status":"fail"})");

    // The profile must still be what Ann's own login stored, after all the forged attempts and the
    // expired one.
    const PlayerProfile profile = profileOf(uid);
    EXPECT_EQ(profile.nickname, "Ann Lee");
    EXPECT_EQ(profile.picture, "https://pictures.example/a");
    EXPECT_EQ(StoreQueries::integer(server_.store(), "SELECT COUNT(*) FROM players"), players);
    // The account's own fresh token still signs in, and guests need no token.
    EXPECT_EQ(server_.socialLogin("Ann Lee"), uid);
    EXPECT_FALSE(server_.guestLogin("device-1").empty());
}

TEST(SessionEndpointsWithoutProviderTest, RefusesEverySocialLoginItCannotCheck) {
    // The token is well formed, but with the provider switched off nobody can vouch for it. The
    // server has to refuse and create no player, while guests, who need no token, still get in.
    TestServer server(DevIdentityAccess::Off);
    auto parameters = TestServer::socialLoginParameters({"1000000000000042", std::string(64, 'a')},
                                                        "Mallory", "");
    parameters.emplace("lt", server.lt());
    EXPECT_EQ(server.call("login", parameters), R"({"status":"fail"})");
    EXPECT_EQ(StoreQueries::integer(server.store(), "SELECT COUNT(*) FROM players"), 0);
    EXPECT_FALSE(server.guestLogin("device-1").empty());
}

TEST_F(SessionEndpointsTest, NicknamesLoseTheControlsThatTurnOrHideText) {
    // U+202E, U+200B, U+2066, U+FEFF and U+061C around plain letters.
    const std::string uid =
        server_
            .ok("login", TestServer::socialLoginParameters(
                             server_.devIdentity("Ann"),
                             "\u202E\u200BAnn\u2066 Lee\uFEFF\u061C\u200F", ""))["uid"]
            .GetString();
    std::string nickname;
    server_.store().read([&](Transaction& transaction) {
        nickname =
            transaction.queryOne("SELECT nickname FROM players WHERE id_code = ?", {uid})->text(0);
        return true;
    });
    // The name also ended in U+200F. Only the invisible characters go: the ordinary space between
    // the two words has to survive.
    EXPECT_EQ(nickname, "Ann Lee");
}

// Every other player's client fetches these; none may point into the players' own networks
// or break out of where the URL is written.
TEST_F(SessionEndpointsTest, PictureUrlsIntoInternalNetworksOrWithUnsafeCharactersAreRefused) {
    const TestServer::SocialAccount ann = server_.devIdentity("Ann");
    // Every call signs in the same account at the same second, and only the picture differs, so a
    // refusal can have no other cause. The raw answer is returned to be compared with the refusal
    // text.
    const auto login = [this, &ann](const std::string& picture) {
        auto parameters = TestServer::socialLoginParameters(ann, "Ann", picture);
        parameters.emplace("lt", server_.lt());
        return server_.call("login", parameters);
    };
    for (const std::string refused :
         {"http://169.254.169.254/latest/meta-data", "http://127.0.0.1/a.png", "http://127.1/a.png",
          "http://2130706433/a.png", "http://10.1.2.3/a.png", "http://172.16.0.1/a.png",
          "http://192.168.1.1/a.png", "http://[::1]/a.png", "http://[fe80::1]/a.png",
          "http://[fd00::1]/a.png", "http://localhost:8080/a.png", "http://0.0.0.0/a.png",
          "https://pictures.example/a b.png", "https://pictures.example/a\".png",
          "https://pictures.example/a'.png", "https://pictures.example/<b>.png",
          "https://user@pictures.example/a.png", "ftp://pictures.example/a.png"}) {
        EXPECT_EQ(login(refused), R"({"status":"fail"})") << refused;
    }
    // The numeric public address shows that not every bare IP is refused. The last entry shows
    // that the server's own portraits pass although the test server itself runs on 127.0.0.1.
    for (const std::string& accepted : {std::string("https://pictures.example/1000123.png"),
                                        std::string("http://93.184.216.34/a.png"),
                                        server_.baseUrl() + "/avatars/d" + ann.userId + "-A.png"}) {
        EXPECT_NE(login(accepted), R"({"status":"fail"})") << accepted;
    }
}

// Other players see a guest by the guest name and a drawn portrait (docs/protocol.md).
TEST_F(SessionEndpointsTest, GuestsKeepNoNicknameOrPicture) {
    // The name and picture are both valid and would be stored for a social account, so it must be
    // the guest type that drops them, without refusing the login.
    const std::string uid = server_
                                .ok("login", {{"pt", "0"},
                                              {"pa", "device-1"},
                                              {"pn", base64("Mallory")},
                                              {"pi", base64("https://pictures.example/m.png")},
                                              {"pf", "2"}})["uid"]
                                .GetString();
    EXPECT_EQ(StoreQueries::integer(
                  server_.store(),
                  "SELECT COUNT(*) FROM players WHERE nickname = '' AND picture_url = ''"),
              1);
}

// Devices and guest accounts come from requests no player vouches for; one address may make
// only so many. Known devices and players go on as before.
TEST(SessionEndpointsLimitTest, AnAddressMakesOnlySoManyDevicesAndGuestAccounts) {
    // The first handshake stores a device and the first login creates a player, and these two use
    // up the burst. From then on this address can add neither a device nor an account.
    TestServer server(ClientLimits{0, 0, 1, {}});  // bursts of 2
    ASSERT_TRUE(server.ok("handshake", {{"did", "device-1"}}).IsObject());
    const std::string first = server.guestLogin("device-1");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(server.ok("handshake", {{"did", "device-2"}}).IsObject())
        << "the clock is still told";
    // The second handshake was answered but not recorded: losing the row is accepted, denying the
    // client the clock is not.
    EXPECT_EQ(StoreQueries::integer(server.store(), "SELECT COUNT(*) FROM devices"), 1);
    EXPECT_EQ(server.call("login", {{"pt", "0"},
                                    {"pa", "device-2"},
                                    {"pn", ""},
                                    {"pi", ""},
                                    {"pf", "2"},
                                    {"lt", server.lt()}}),
              R"({"status":"fail"})");
    EXPECT_EQ(StoreQueries::integer(server.store(), "SELECT COUNT(*) FROM players"), 1);
    // Signing in to a known account creates nothing, so it works although the allowance is spent.
    EXPECT_EQ(server.guestLogin("device-1"), first);
}

TEST_F(SessionEndpointsTest, LoginRefusesMalformedOrUnsupportedAccounts) {
    // A guest login with these values is accepted in the tests above. Each case below alters one
    // parameter, so the refusal can be traced to it.
    const protocol::ParameterMap valid{
        {"pt", "0"}, {"pa", "device-1"}, {"pn", ""}, {"pi", ""}, {"pf", "2"}};
    const struct {
        const char* key;
        std::string value;
    } cases[] = {
        {"pt", "1"},                            // QQ has no sign-in
        {"pt", "x"},                            //
        {"pa", ""},                             // every device would share one guest
        {"pa", "device 1"},                     //
        {"pa", std::string(129, 'a')},          //
        {"pn", "not base64!"},                  //
        {"pn", base64("line\nbreak")},          // control characters
        {"pn", base64("\xff\xfe")},             // not UTF-8
        {"pn", base64(std::string(129, 'n'))},  //
        {"pi", base64("javascript:alert(1)")},  // only web pictures
        {"pf", "100"},                          //
    };
    for (const auto& refusal : cases) {
        protocol::ParameterMap parameters = valid;
        parameters[refusal.key] = refusal.value;
        parameters["lt"] = server_.lt();
        EXPECT_EQ(server_.call("login", parameters), R"({"status":"fail"})")
            << refusal.key << "=" << refusal.value;
    }
    // Absent is not the same as empty: pn and pi are empty in the valid request and accepted, yet
    // leaving either out is refused.
    for (const char* missing : {"pt", "pa", "pn", "pi", "pf"}) {
        protocol::ParameterMap parameters = valid;
        parameters.erase(missing);
        parameters["lt"] = server_.lt();
        EXPECT_EQ(server_.call("login", parameters), R"({"status":"fail"})") << missing;
    }
    // None of the 16 refused logins, 11 altered and 5 incomplete, may leave a player behind.
    EXPECT_EQ(StoreQueries::integer(server_.store(), "SELECT COUNT(*) FROM players"), 0);
}

TEST_F(SessionEndpointsTest, RecordLoadOfANewPlayerHasEveryMemberAsAString) {
    const std::string uid = server_.guestLogin("device-1");
    const auto answer = server_.ok("loadinfo", {{"uid", uid}});
    ASSERT_TRUE(answer.IsObject());
    EXPECT_EQ(answer["uid"].GetString(), uid);
    EXPECT_STREQ(answer["bank"].GetString(), "0");
    EXPECT_STREQ(answer["vip"].GetString(), "0");
    EXPECT_STREQ(answer["viptype"].GetString(), "0");
    ASSERT_TRUE(answer["player"].IsArray());
    ASSERT_EQ(answer["player"].Size(), 1u);
    const auto& player = answer["player"][0];
    // The starting values as the client receives them, all as text. Coins are whole coins here and
    // not the millionths of the store, and the two versions start empty where the dates and counts
    // start at "0".
    const std::pair<const char*, const char*> expected[] = {{"lv", "1"},
                                                            {"exp", "0"},
                                                            {"coins", "100000"},
                                                            {"statusLv", "1"},
                                                            {"statusPoints", "0"},
                                                            {"dailyReward", "0"},
                                                            {"videoReward", "0"},
                                                            {"freeCoinDate", "0"},
                                                            {"freeCoinCount", "0"},
                                                            {"lotteryPurchased", "0"},
                                                            {"shareDate", "0"},
                                                            {"rateVersion", ""},
                                                            {"shareVersion", ""}};
    // Compares the number of members as well, so a member added to the record fails here until it
    // gets a row in the table.
    EXPECT_EQ(player.MemberCount(), std::size(expected));
    for (const auto& [member, value] : expected) {
        ASSERT_TRUE(player.HasMember(member)) << member;
        ASSERT_TRUE(player[member].IsString()) << member;
        EXPECT_STREQ(player[member].GetString(), value) << member;
    }
}

TEST_F(SessionEndpointsTest, RecordLoadReportsTheHighestActiveVipAndAnActiveBank) {
    const std::string uid = server_.guestLogin("device-1");
    const std::int64_t now = server_.clock().now();
    // Gives the player a type 1 card that runs for another day, a type 2 card that ends this very
    // second, and an activated bank. The rows go straight into the tables so that the expiry can
    // be set to the second.
    server_.store().write([&](Transaction& transaction) {
        transaction.execute(
            "INSERT INTO vip_cards (player_id, vip_type, expiration) "
            "SELECT id, 1, ? FROM players WHERE id_code = ?",
            {now + 86400, uid});
        transaction.execute(
            "INSERT INTO vip_cards (player_id, vip_type, expiration) "
            "SELECT id, 2, ? FROM players WHERE id_code = ?",
            {now, uid});
        transaction.execute(
            "INSERT INTO banks (player_id, bank_type, balance, activated_at) "
            "SELECT id, 1, 5000000000, ? FROM players WHERE id_code = ?",
            {now, uid});
        return true;
    });
    auto answer = server_.ok("loadinfo", {{"uid", uid}});
    EXPECT_STREQ(answer["vip"].GetString(), "2");  // active through its expiration second
    EXPECT_STREQ(answer["viptype"].GetString(), "2");
    EXPECT_STREQ(answer["bank"].GetString(), "1");

    // One second later the type 2 card has run out while the type 1 card goes on, so the record
    // falls back to 1 and not to "0".
    server_.clock().advance(1);
    answer = server_.ok("loadinfo", {{"uid", uid}});
    EXPECT_STREQ(answer["vip"].GetString(), "1");
}

TEST_F(SessionEndpointsTest, RecordLoadRefusesAnUnknownOrMissingPlayer) {
    // With a player in the store, a lookup that ignored the code would find somebody, so the
    // refusals mean something.
    server_.guestLogin("device-1");
    // The first code has an accepted length but belongs to nobody; the other two are not codes at
    // all. The call after the loop leaves uid out entirely.
    for (const char* uid : {"ZZZZZZZZ", "", "a b"}) {
        EXPECT_EQ(server_.call("loadinfo", {{"uid", uid}, {"lt", server_.lt()}}),
                  R"({"status":"fail"})")
            << uid;
    }
    EXPECT_EQ(server_.call("loadinfo", {{"lt", server_.lt()}}), R"({"status":"fail"})");
}

TEST_F(SessionEndpointsTest, EveryNewPlayerIsCreditedThroughTheLedger) {
    for (int device = 0; device < 5; ++device) {
        server_.guestLogin("device-" + std::to_string(device));
    }
    // Balances and ledger have to agree, and the next check wants one signup entry for each of the
    // five players. Starting coins written to the player row without an entry, or credited twice,
    // would break one of the two.
    EXPECT_TRUE(StoreQueries::ledgerMismatches(server_.store()).empty());
    EXPECT_EQ(StoreQueries::integer(server_.store(),
                                    "SELECT COUNT(*) FROM ledger WHERE reason = 'signup'"),
              5);
}

}  // namespace
}  // namespace server::testing
