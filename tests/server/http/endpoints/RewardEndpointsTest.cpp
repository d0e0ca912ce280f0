/*
 * Exercises the timebonus and reward endpoints against a clock the tests move by hand. Each claim
 * goes through a real request; its effect is then read back from the balance, from the player
 * record returned by loadinfo, and in some tests from the ledger. Most waiting periods are tested
 * one second before they end and again at their end. The helpers act for the player in uid_, so a
 * test that changes it redirects them all.
 */
#include <string>

#include "EconomyFixture.h"
#include "server/base/Coins.h"
#include "server/services/economy/TimeBonusService.h"
#include "server/services/economy/VipService.h"

namespace server::testing {
namespace {

class RewardEndpointsTest : public EconomyFixture {
protected:
    void SetUp() override { uid_ = server_.guestLogin("device-1"); }

    rapidjson::Document timeBonus() { return send("timebonus", {{"me", uid_}}); }
    rapidjson::Document reward(int what, const std::string& version = "1.0") {
        return send("reward", {{"me", uid_}, {"what", std::to_string(what)}, {"version", version}});
    }
    // Reads the member through loadinfo, so the tests see what a client would be told and not the
    // stored column. A failed load gives an empty text.
    std::string recordMember(const char* member) {
        const auto record = server_.ok("loadinfo", {{"uid", uid_}});
        return record.IsObject() ? record["player"][0][member].GetString() : "";
    }

    std::string uid_;
};

TEST_F(RewardEndpointsTest, TimeBonusPaysFourADayEachAnIntervalApartAndStartsAgainNextDay) {
    const std::int64_t start = coins(uid_);
    std::int64_t paid = 0;
    // The bonuses grow by 500: 500, 1000, 1500 and 2000 make 5000 coins. After each one the clock
    // moves 7'199 seconds and then one more, completing the two hours.
    for (int bonus = 1; bonus <= TimeBonusService::kBonusesPerDay; ++bonus) {
        const auto answer = timeBonus();
        ASSERT_TRUE(answer.IsObject()) << "bonus " << bonus;
        EXPECT_EQ(answer["uid"].GetString(), uid_);
        EXPECT_EQ(answer["lt"].GetString(), server_.lt());
        EXPECT_EQ(answer["coins"].GetString(), std::to_string(500 * bonus));
        paid += Coins::fromWhole(500 * bonus);
        EXPECT_EQ(recordMember("freeCoinCount"), std::to_string(bonus));
        EXPECT_EQ(recordMember("freeCoinDate"), server_.lt());
        server_.clock().advance(7'199);
        EXPECT_TRUE(timeBonus().IsNull()) << "one second early";
        server_.clock().advance(1);
    }
    // The last turn of the loop has already waited out the interval, so only the daily count can
    // refuse this one.
    EXPECT_TRUE(timeBonus().IsNull()) << "a fifth bonus on the same day";
    EXPECT_EQ(coins(uid_), start + paid);

    // The start time is 08:00 UTC: four bonuses two hours apart end at 16:00, midnight is 8
    // hours later and the count of the new day starts at nothing.
    server_.clock().set(TimeBonusService::startOfDay(server_.clock().now()) +
                        TimeBonusService::kSecondsPerDay);
    // The count is back at nothing before anything is claimed on the new day, so the record works
    // it out from the date and does not wait for a claim to reset it.
    EXPECT_EQ(recordMember("freeCoinCount"), "0");
    const auto nextDay = timeBonus();
    ASSERT_TRUE(nextDay.IsObject());
    EXPECT_STREQ(nextDay["coins"].GetString(), "500");
    EXPECT_TRUE(ledgerAgrees());
}

TEST_F(RewardEndpointsTest, AnActiveVipCardShortensTheTimeBonusInterval) {
    const struct {
        int vipType;
        std::int64_t interval;
    } cases[] = {{1, 5'400}, {2, 1'800}};
    for (const auto& card : cases) {
        // A new guest for each card, because the one before has already drawn bonuses and holds
        // another card.
        uid_ = server_.guestLogin("vip-device-" + std::to_string(card.vipType));
        change(uid_, [&](Transaction& transaction, std::int64_t player) {
            ASSERT_TRUE(
                VipService::grant(transaction, player, card.vipType, 30, server_.clock().now()));
        });
        ASSERT_TRUE(timeBonus().IsObject());
        // Without a card the wait is 7'200 seconds; these cards cut it to 5'400 and 1'800, each
        // tried one second early and then on time.
        server_.clock().advance(card.interval - 1);
        EXPECT_TRUE(timeBonus().IsNull()) << "VIP " << card.vipType;
        server_.clock().advance(1);
        EXPECT_TRUE(timeBonus().IsObject()) << "VIP " << card.vipType;
    }
}

TEST_F(RewardEndpointsTest, EachShopRewardIsPaidOnceUntilItIsDueAgain) {
    const struct {
        int what;
        const char* coins;
        std::int64_t dueAgainAfter;  // 0: never again for the same version
        // The record member that remembers the claim: its time, or else the version.
        const char* recordMember;
        bool remembersTime;
    } cases[] = {
        {1, "1000", 86'400, "dailyReward", true},
        {2, "500", 3'600, "videoReward", true},
        {3, "2000", 0, "rateVersion", false},
        {4, "500", 0, "shareVersion", false},
    };
    for (const auto& reward : cases) {
        const std::int64_t before = coins(uid_);
        // The loop variable hides the method of the same name, hence this->.
        const auto first = this->reward(reward.what);
        ASSERT_TRUE(first.IsObject()) << "what " << reward.what;
        EXPECT_EQ(first["uid"].GetString(), uid_);
        EXPECT_EQ(first["lt"].GetString(), server_.lt());
        EXPECT_STREQ(first["coins"].GetString(), reward.coins);
        EXPECT_EQ(coins(uid_), before + *Coins::parse(reward.coins));
        // Rewards 1 and 2 remember when they were claimed, 3 and 4 the version they were claimed
        // for.
        EXPECT_EQ(recordMember(reward.recordMember), reward.remembersTime ? server_.lt() : "1.0");
        server_.clock().advance(1);
        EXPECT_TRUE(this->reward(reward.what).IsNull()) << "what " << reward.what;
        if (reward.dueAgainAfter > 0) {
            // One second has passed already. For the daily reward 1 + 86'398 gives 86'399, still
            // too early, and the next second completes 86'400.
            server_.clock().advance(reward.dueAgainAfter - 2);
            EXPECT_TRUE(this->reward(reward.what).IsNull()) << "what " << reward.what;
            server_.clock().advance(1);
            EXPECT_TRUE(this->reward(reward.what).IsObject()) << "what " << reward.what;
        }
    }
    EXPECT_TRUE(ledgerAgrees());
}

TEST_F(RewardEndpointsTest, RatingPaysOnceEverAndSharingOncePerNewerVersionAndDay) {
    ASSERT_TRUE(reward(3, "1.0").IsObject());
    // A day later and with a newer version, rating is still refused, so neither time nor version
    // renews it.
    server_.clock().advance(86'400);
    EXPECT_TRUE(reward(3, "2.0").IsNull());

    ASSERT_TRUE(reward(4, "1.2").IsObject());
    EXPECT_EQ(recordMember("shareVersion"), "1.2");
    server_.clock().advance(10);
    EXPECT_TRUE(reward(4, "1.3").IsNull()) << "within 24 hours";
    // The 24 hours are now over, so the next two refusals can only come from the version. Versions
    // compare part by part as numbers: "1.2.0" equals "1.2", and "1.10" is newer although it sorts
    // before "1.2" as text.
    server_.clock().advance(86'400);
    EXPECT_TRUE(reward(4, "1.2.0").IsNull()) << "the same version";
    EXPECT_TRUE(reward(4, "1.1.9").IsNull()) << "an older version";
    EXPECT_TRUE(reward(4, "1.10").IsObject());
}

TEST_F(RewardEndpointsTest, MalformedOrForeignRequestsAreRefusedAndPayNothing) {
    const std::int64_t before = coins(uid_);
    // Each case changes or drops a single parameter of this request, so a refusal points at that
    // parameter alone. The valid request itself is never sent, which is why the balance must stay
    // the same.
    const protocol::ParameterMap valid{{"me", uid_}, {"what", "1"}, {"version", "1.0"}};
    const struct {
        const char* key;
        std::string value;
    } cases[] = {
        {"me", ""},
        {"me", "NOSUCHID"},
        {"me", "ABC DEF"},
        {"what", "0"},
        {"what", "5"},
        {"what", "x"},
        {"version", ""},
        {"version", "1..2"},
        {"version", "1.0a"},
        {"version", ".1"},
        {"version", std::string(17, '1')},
        {"lt", std::to_string(server_.clock().now() - 61)},
    };
    for (const auto& refusal : cases) {
        protocol::ParameterMap parameters = valid;
        parameters[refusal.key] = refusal.value;
        EXPECT_TRUE(refused("reward", parameters)) << refusal.key << "=" << refusal.value;
    }
    for (const char* missing : {"me", "what", "version"}) {
        protocol::ParameterMap parameters = valid;
        parameters.erase(missing);
        EXPECT_TRUE(refused("reward", parameters)) << "without " << missing;
    }
    EXPECT_TRUE(refused("timebonus", {{"me", "NOSUCHID"}}));
    EXPECT_TRUE(refused("timebonus", {}));
    EXPECT_EQ(coins(uid_), before);
}

TEST_F(RewardEndpointsTest, ARepeatedRequestGetsTheFirstAnswerAndPaysOnce) {
    // The lt is fixed here, so the second call is the same request even though the clock has
    // moved. Judged anew, a bonus five seconds after the last would be refused; an equal answer
    // therefore means the first one was given again.
    const protocol::ParameterMap request{{"me", uid_}, {"lt", server_.lt()}};
    const auto first = server_.call("timebonus", request);
    const std::int64_t afterFirst = coins(uid_);
    server_.clock().advance(5);
    EXPECT_EQ(server_.call("timebonus", request), first);
    EXPECT_EQ(coins(uid_), afterFirst);
}

}  // namespace
}  // namespace server::testing
