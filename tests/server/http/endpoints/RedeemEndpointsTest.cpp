/*
 * Exercises the redeem endpoint: codes are created directly in the store, redeemed through
 * requests, and the answers are checked against player balances, redemption rows and the ledger.
 * An answer of "ok", "used" or "no" is a verdict on the code, whereas a refused request brings
 * "fail". Requests carry the time in lt, so the helpers move the clock on between tries to make
 * each one a new request. The later tests cover a race for a single-use code and the limits on
 * guessing, per player and per address.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "EconomyFixture.h"
#include "server/base/Coins.h"
#include "server/services/economy/CodeAttempts.h"
#include "server/services/economy/RedeemService.h"

namespace server::testing {
namespace {

class RedeemEndpointsTest : public EconomyFixture {
protected:
    void SetUp() override { uid_ = server_.guestLogin("device-1"); }

    // The coin text is parsed and dereferenced at once, so it must be a valid amount. With
    // expiresAt left at 0 a code has no end: "REAL" still pays after the guessing window has
    // passed.
    void create(const std::string& code, const std::string& coins, int uses,
                std::int64_t expiresAt = 0) {
        ASSERT_TRUE(server_.store().write([&](Transaction& transaction) {
            return static_cast<bool>(
                RedeemService::create(transaction, {code, *Coins::parse(coins), uses, 0, expiresAt},
                                      server_.clock().now()));
        }));
    }
    rapidjson::Document redeem(const std::string& player, const std::string& code) {
        return send("redeem", {{"uid", player}, {"code", code}});
    }
    // Moves the clock one second after each try. Without that, the same player repeating the same
    // code would send an identical request and could get the stored answer back instead of a new
    // verdict.
    std::string result(const std::string& player, const std::string& code) {
        const auto answer = redeem(player, code);
        server_.clock().advance(1);
        return answer.IsObject() ? answer["result"].GetString() : "fail";
    }

    std::string uid_;
};

TEST_F(RedeemEndpointsTest, ACodePaysOncePerPlayerAndEchoesThePlayerAndTime) {
    create("GIFT-2026", "1234.5", 5);
    const std::int64_t before = coins(uid_);
    // Letter case, spaces and hyphens do not matter.
    const auto answer = redeem(uid_, " gift2026 ");
    ASSERT_TRUE(answer.IsObject());
    EXPECT_STREQ(answer["result"].GetString(), "ok");
    EXPECT_EQ(answer["uid"].GetString(), uid_);
    EXPECT_EQ(answer["lt"].GetString(), server_.lt());
    EXPECT_STREQ(answer["coins"].GetString(), "1234.5");
    // Balances are in millionths: 1234.5 coins are 1'234'500'000.
    EXPECT_EQ(coins(uid_), before + 1'234'500'000);
    server_.clock().advance(1);
    EXPECT_EQ(result(uid_, "GIFT-2026"), "used");
    EXPECT_EQ(coins(uid_), before + 1'234'500'000);
    EXPECT_TRUE(ledgerAgrees());
}

TEST_F(RedeemEndpointsTest, UsesRunOutAndCodesExpire) {
    create("TWICE", "100", 2);
    const std::string second = server_.guestLogin("device-2");
    const std::string third = server_.guestLogin("device-3");
    EXPECT_EQ(result(uid_, "TWICE"), "ok");
    EXPECT_EQ(result(second, "TWICE"), "ok");
    EXPECT_EQ(result(third, "TWICE"), "used");

    create("SOON", "100", 10, server_.clock().now() + 60);
    EXPECT_EQ(result(uid_, "SOON"), "ok");
    // The first redemption already moved the clock by one second, so the second player asks 61
    // seconds after creation, one past the expiry.
    server_.clock().advance(60);
    EXPECT_EQ(result(second, "SOON"), "no") << "expired";
    EXPECT_EQ(result(uid_, "NOSUCHCODE"), "no");
    EXPECT_EQ(result(uid_, "bad*code"), "no");
}

TEST_F(RedeemEndpointsTest, HundredParallelRedemptionsOfASingleUseCodeSucceedOnce) {
    create("ONLYONE", "5000", 1);
    constexpr int kPlayers = 100;
    constexpr int kRetries = 20;
    std::vector<std::string> players;
    for (int index = 0; index < kPlayers; ++index) {
        players.push_back(server_.guestLogin("racer-" + std::to_string(index)));
    }
    const std::int64_t before = coins(players.front());
    const int port = server_.port();
    std::atomic<int> credited{0};
    std::atomic<int> used{0};
    std::vector<std::thread> clients;
    clients.reserve(kPlayers);
    for (const std::string& player : players) {
        // The request is sealed once per player, before the thread starts, so that every retry
        // sends the same bytes and the same lt and counts as one request.
        const std::string body = protocol::MessageCodec::requestBody(
            server_.codec().sealParameters(
                {{"uid", player}, {"code", "ONLYONE"}, {"lt", server_.lt()}}),
            server_.clock().now());
        // The body is copied because it lives for only one turn of the loop; the counters are
        // shared by reference and outlive the threads, which are joined below.
        clients.emplace_back([&, body, port] {
            httplib::Client client("127.0.0.1", port);
            client.set_tcp_nodelay(true);
            // A burst of 100 new connections overflows the listener's small accept queue, so
            // some are reset; sending the same request again is safe, as it is applied once.
            auto reply = client.Post("/slots/redeem.do", body, "text/plain");
            for (int retry = 0; !reply && retry < kRetries; ++retry) {
                reply = client.Post("/slots/redeem.do", body, "text/plain");
            }
            // A client that never gets a reply counts in neither total, so the check for 99 "used"
            // answers would fail rather than hide it.
            if (!reply) {
                return;
            }
            rapidjson::Document answer;
            answer.Parse(server_.codec().open(reply->body).value_or("").c_str());
            if (answer.IsObject() && answer["status"] == "ok") {
                (answer["result"] == "ok" ? credited : used).fetch_add(1);
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    EXPECT_EQ(credited.load(), 1);
    EXPECT_EQ(used.load(), kPlayers - 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM redemptions WHERE code = ?", "ONLYONE"), 1);
    EXPECT_EQ(scalar("SELECT uses FROM redeem_codes WHERE code = ?", "ONLYONE"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM ledger WHERE reason = ?", "redeem"), 1);
    // All guests start with the same balance, so the first player's serves as the base for
    // everyone. Exactly one may end 5000 coins above it.
    int richer = 0;
    for (const std::string& player : players) {
        richer += coins(player) == before + Coins::fromWhole(5'000) ? 1 : 0;
    }
    EXPECT_EQ(richer, 1);
    EXPECT_TRUE(ledgerAgrees());
}

TEST_F(RedeemEndpointsTest, TooManyUnknownCodesStopFurtherTriesForADay) {
    create("REAL", "10", 1);
    for (int attempt = 0; attempt < CodeAttempts::kMissesPerDay; ++attempt) {
        ASSERT_EQ(result(uid_, "GUESS" + std::to_string(attempt)), "no");
    }
    // Once the misses are used up even a correct code is refused, and with "fail" rather than
    // "no", so the answer does not tell that the code exists.
    EXPECT_EQ(result(uid_, "REAL"), "fail");
    server_.clock().advance(CodeAttempts::kWindowSeconds);
    EXPECT_EQ(result(uid_, "REAL"), "ok");
}

TEST_F(RedeemEndpointsTest, MalformedRequestsAreRefused) {
    create("REAL", "10", 1);
    EXPECT_TRUE(refused("redeem", {{"uid", uid_}}));
    EXPECT_TRUE(refused("redeem", {{"code", "REAL"}}));
    EXPECT_TRUE(refused("redeem", {{"me", uid_}, {"code", "REAL"}})) << "the player is \"uid\"";
    // Unlike "bad*code", which is answered "no", a text this long is refused outright.
    EXPECT_TRUE(refused("redeem", {{"uid", uid_}, {"code", std::string(97, 'A')}}));
    EXPECT_TRUE(refused("redeem", {{"uid", "NOSUCHID"}, {"code", "REAL"}}));
    EXPECT_TRUE(refused(
        "redeem",
        {{"uid", uid_}, {"code", "REAL"}, {"lt", std::to_string(server_.clock().now() + 61)}}));
    // The code has a single use, so this success shows that none of the refused requests spent it.
    EXPECT_EQ(result(uid_, "REAL"), "ok");
}

// Each throw-away guest may miss 10 codes a day; the address they all come from may miss only
// as many as its guesses allow, whatever account it uses.
TEST(RedeemGuessingTest, MissesOfManyAccountsCountAgainstTheirAddress) {
    TestServer server(ClientLimits{0, 3, 0, {}});  // 6 guesses at once
    int answered = 0;
    for (int account = 0; account < 3; ++account) {
        const std::string guest = server.guestLogin("throw-away-" + std::to_string(account));
        // Three accounts make four guesses each, 12 in all. No account comes near its own limit of
        // 10, so only the limit on the address can stop the answers at 6.
        for (int guess = 0; guess < 4; ++guess) {
            const std::string code = "GUESS" + std::to_string(account * 10 + guess) + "XYZW";
            answered += server.call("redeem", {{"uid", guest}, {"code", code}, {"lt", server.lt()}})
                                    ->find("\"no\"") != std::string::npos
                            ? 1
                            : 0;
        }
    }
    EXPECT_EQ(answered, 6);
}

}  // namespace
}  // namespace server::testing
