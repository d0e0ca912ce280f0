/*
 * Tests listing and cashing a player's banks through the endpoints. Banks are activated and filled
 * directly in the store, then read and emptied by requests, and the coins and the ledger are
 * compared afterwards.
 */
#include <string>

#include "EconomyFixture.h"
#include "server/services/economy/BankService.h"

namespace server::testing {
namespace {

class BankEndpointsTest : public EconomyFixture {
protected:
    void SetUp() override { uid_ = server_.guestLogin("device-1"); }

    void activate(int type) {
        // Activation goes through the service rather than a request, and also gives the bank its
        // opening balance, such as 15000 for type 2.
        change(uid_, [&](Transaction& transaction, std::int64_t player) {
            ASSERT_TRUE(BankService::activate(transaction, player, type, server_.clock().now()));
        });
    }
    rapidjson::Document cash(int type) {
        return send("bankcash", {{"me", uid_}, {"type", std::to_string(type)}});
    }

    std::string uid_;
};

TEST_F(BankEndpointsTest, LoadListsTheActiveBanksWithTheirBalances) {
    const auto none = send("loadBank", {{"me", uid_}});
    ASSERT_TRUE(none.IsObject());
    EXPECT_EQ(none["uid"].GetString(), uid_);
    EXPECT_EQ(none["info"].Size(), 0u);

    activate(2);
    const auto loaded = send("loadBank", {{"me", uid_}});
    ASSERT_EQ(loaded["info"].Size(), 1u);
    EXPECT_STREQ(loaded["info"][0]["type"].GetString(), "2");
    EXPECT_STREQ(loaded["info"][0]["balance"].GetString(), "15000");
    EXPECT_EQ(send("loadinfo", {{"uid", uid_}})["bank"], "1");
}

TEST_F(BankEndpointsTest, CashingPaysTheWholeBalanceOnceAndTheBankStaysActive) {
    EXPECT_TRUE(cash(1).IsNull()) << "not active";
    activate(1);
    // Activation gave bank 1 5000 coins; adding 1234.5 makes the 6234.5 paid out below. Amounts
    // here are in millionths of a coin.
    change(uid_, [](Transaction& transaction, std::int64_t player) {
        ASSERT_TRUE(Ledger::changeBank(transaction, player, 1, 1'234'500'000, "test", "", 1));
    });
    const std::int64_t before = coins(uid_);
    const auto paid = cash(1);
    ASSERT_TRUE(paid.IsObject());
    EXPECT_EQ(paid["uid"].GetString(), uid_);
    EXPECT_EQ(paid["lt"].GetString(), server_.lt());
    EXPECT_STREQ(paid["coins"].GetString(), "6234.5");
    EXPECT_EQ(coins(uid_), before + 6'234'500'000);

    const auto emptied = send("loadBank", {{"me", uid_}});
    ASSERT_EQ(emptied["info"].Size(), 1u);
    EXPECT_STREQ(emptied["info"][0]["balance"].GetString(), "0");
    // Moves "lt" on, so that the next cash request is a new one and not a repeat of the paid one,
    // which would get the first answer again.
    server_.clock().advance(1);
    EXPECT_TRUE(cash(1).IsNull()) << "empty";
    EXPECT_TRUE(cash(2).IsNull()) << "the other type is not active";
    EXPECT_EQ(coins(uid_), before + 6'234'500'000);
    EXPECT_TRUE(ledgerAgrees());
}

TEST_F(BankEndpointsTest, MalformedRequestsAreRefused) {
    activate(1);
    // The types are 1 and 2; the last value is not a number.
    for (const char* type : {"0", "3", "-1", "one"}) {
        EXPECT_TRUE(refused("bankcash", {{"me", uid_}, {"type", type}})) << type;
    }
    EXPECT_TRUE(refused("bankcash", {{"me", uid_}}));
    EXPECT_TRUE(refused("bankcash", {{"me", "NOSUCHID"}, {"type", "1"}}));
    EXPECT_TRUE(refused("loadBank", {{"me", "NOSUCHID"}}));
}

}  // namespace
}  // namespace server::testing
