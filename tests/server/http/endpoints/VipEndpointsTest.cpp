/*
 * Checks the VIP card requests over HTTP: listing a player's cards and claiming their daily coins.
 * Cards are granted directly through VipService in a store transaction, while claims and listings
 * go through the server as a client would send them. Grants and claims both depend on the server's
 * clock, so the tests step it to the exact second at which a claim or a card changes state.
 */
#include <string>

#include "EconomyFixture.h"
#include "server/services/economy/VipService.h"

namespace server::testing {
namespace {

class VipEndpointsTest : public EconomyFixture {
protected:
    // Each test starts with one signed-in guest who holds no card.
    void SetUp() override { uid_ = server_.guestLogin("device-1"); }

    void grant(int type, int days) {
        change(uid_, [&](Transaction& transaction, std::int64_t player) {
            ASSERT_TRUE(VipService::grant(transaction, player, type, days, server_.clock().now()));
        });
    }
    // A refused claim comes back as a null document, which the tests check with IsNull().
    rapidjson::Document claim(int type) {
        return send("vipdaily", {{"me", uid_}, {"type", std::to_string(type)}});
    }

    std::string uid_;
};

TEST_F(VipEndpointsTest, LoadListsEveryCardWithItsExpirationAndLastClaim) {
    const auto none = send("loadVIP", {{"me", uid_}});
    ASSERT_TRUE(none.IsObject());
    EXPECT_EQ(none["uid"].GetString(), uid_);
    EXPECT_EQ(none["info"].Size(), 0u);

    // Claiming before loading gives the card a last claim to report in "dailyreward".
    grant(2, 30);
    ASSERT_TRUE(claim(2).IsObject());
    const auto loaded = send("loadVIP", {{"me", uid_}});
    ASSERT_TRUE(loaded.IsObject());
    ASSERT_EQ(loaded["info"].Size(), 1u);
    const auto& card = loaded["info"][0];
    EXPECT_STREQ(card["type"].GetString(), "2");
    // 30 days less a second: the client's badge shows (expiration - now) / 86400 + 1 = 30.
    EXPECT_EQ(card["expiration"].GetString(),
              std::to_string(server_.clock().now() + 30 * 86'400 - 1));
    EXPECT_EQ(card["dailyreward"].GetString(), server_.lt());
    EXPECT_EQ(send("loadinfo", {{"uid", uid_}})["viptype"], "2");
}

TEST_F(VipEndpointsTest, DailyVipCoinsArePaidOncePerDayWhileTheCardIsActive) {
    EXPECT_TRUE(claim(1).IsNull()) << "no card";
    grant(1, 2);
    // Read after the grant, so the difference below contains the daily coins alone.
    const std::int64_t before = coins(uid_);
    const auto first = claim(1);
    ASSERT_TRUE(first.IsObject());
    EXPECT_EQ(first["uid"].GetString(), uid_);
    EXPECT_EQ(first["lt"].GetString(), server_.lt());
    EXPECT_STREQ(first["coins"].GetString(), "500");
    EXPECT_EQ(coins(uid_), before + VipService::dailyCoins(1));
    EXPECT_TRUE(claim(2).IsNull()) << "a type the player does not hold";

    // The day is counted from the last claim: 86399 seconds later is refused, 86400 is paid. The
    // two-day card lasts until second 172799, so it is still active here.
    server_.clock().advance(86'399);
    EXPECT_TRUE(claim(1).IsNull()) << "one second early";
    server_.clock().advance(1);
    ASSERT_TRUE(claim(1).IsObject());

    // A card of one day still pays on its last second and not once it has expired.
    grant(2, 1);
    server_.clock().advance(86'399);
    const auto lastSecond = claim(2);
    ASSERT_TRUE(lastSecond.IsObject());
    EXPECT_STREQ(lastSecond["coins"].GetString(), "2000");
    // A full day has passed since the last claim, so the daily limit cannot be the cause of this
    // refusal; only the expired card can.
    server_.clock().advance(86'400);
    EXPECT_TRUE(claim(2).IsNull()) << "expired";
    EXPECT_TRUE(ledgerAgrees());
}

TEST_F(VipEndpointsTest, MalformedRequestsAreRefused) {
    // With an active card, a refusal below comes from the request itself and not from a missing
    // card.
    grant(1, 30);
    for (const char* type : {"0", "3", "x", ""}) {
        EXPECT_TRUE(refused("vipdaily", {{"me", uid_}, {"type", type}})) << type;
    }
    EXPECT_TRUE(refused("vipdaily", {{"me", uid_}}));
    EXPECT_TRUE(refused("vipdaily", {{"me", "NOSUCHID"}, {"type", "1"}}));
    EXPECT_TRUE(refused("loadVIP", {{"me", "NOSUCHID"}}));
    EXPECT_TRUE(refused("loadVIP", {}));
}

}  // namespace
}  // namespace server::testing
