/*
 * Turns the two lottery wheels through the server and checks when a turn is allowed and what it
 * pays. The first wheel needs the day's time bonuses, so a helper collects them by stepping the
 * clock; the second needs an entitlement, written straight to the store. A paid turn is checked by
 * looking up the prize of the sector the server reports and comparing it with the answer and the
 * balance.
 */
#include <string>

#include "EconomyFixture.h"
#include "server/base/Coins.h"
#include "server/services/economy/LotteryService.h"
#include "server/services/economy/LotteryWheel.h"
#include "server/services/economy/TimeBonusService.h"

namespace server::testing {
namespace {

class LotteryEndpointsTest : public EconomyFixture {
protected:
    void SetUp() override { uid_ = server_.guestLogin("device-1"); }

    rapidjson::Document turn(int stage) {
        return send("lottery", {{"me", uid_}, {"type", std::to_string(stage)}});
    }
    // The clock moves on after each bonus, the last one included. The whole run has to stay within
    // one day of the server clock, since bonuses from an earlier day do not open the wheel.
    void collectTheDaysTimeBonuses() {
        for (int bonus = 0; bonus < TimeBonusService::kBonusesPerDay; ++bonus) {
            ASSERT_TRUE(send("timebonus", {{"me", uid_}}).IsObject());
            server_.clock().advance(TimeBonusService::intervalFor(0));
        }
    }
    // Checks the answer of a winning turn and that its sector's prize was paid.
    void expectPaidTurn(const rapidjson::Document& answer, int stage, std::int64_t coinsBefore) {
        ASSERT_TRUE(answer.IsObject());
        EXPECT_EQ(answer["uid"].GetString(), uid_);
        EXPECT_EQ(answer["lt"].GetString(), server_.lt());
        const int sector = std::stoi(answer["result"].GetString());
        ASSERT_GE(sector, 0);
        ASSERT_LT(sector, LotteryWheel::kSectors);
        const std::int64_t prize = LotteryWheel::prizeOf(stage, sector);
        EXPECT_EQ(answer["coins"].GetString(), Coins::format(prize));
        EXPECT_EQ(coins(uid_), coinsBefore + prize);
    }

    std::string uid_;
};

TEST_F(LotteryEndpointsTest, TheFirstWheelTurnsOncePerDayAfterTheDaysFourTimeBonuses) {
    EXPECT_TRUE(turn(LotteryService::kStageOne).IsNull()) << "no time bonus yet";
    collectTheDaysTimeBonuses();
    const std::int64_t before = coins(uid_);
    expectPaidTurn(turn(LotteryService::kStageOne), LotteryService::kStageOne, before);
    server_.clock().advance(1);
    EXPECT_TRUE(turn(LotteryService::kStageOne).IsNull()) << "already turned today";

    // Jumps to the first second of the next day, whatever the time is now. Yesterday's bonuses no
    // longer count there, so the wheel stays closed until a new set is collected.
    server_.clock().set(TimeBonusService::startOfDay(server_.clock().now()) +
                        TimeBonusService::kSecondsPerDay);
    EXPECT_TRUE(turn(LotteryService::kStageOne).IsNull()) << "a new day without time bonuses";
    collectTheDaysTimeBonuses();
    EXPECT_TRUE(turn(LotteryService::kStageOne).IsObject());
    EXPECT_TRUE(ledgerAgrees());
}

TEST_F(LotteryEndpointsTest, TheSecondWheelTurnsOncePerEntitlement) {
    EXPECT_TRUE(turn(LotteryService::kStageTwo).IsNull()) << "not entitled";
    // The entitlement is granted without collecting any time bonus, which shows that this wheel
    // does not depend on them. ASSERT_TRUE is possible here because the lambda returns nothing.
    change(uid_, [](Transaction& transaction, std::int64_t player) {
        ASSERT_TRUE(LotteryService::grantEntitlement(transaction, player));
    });
    EXPECT_EQ(send("loadinfo", {{"uid", uid_}})["player"][0]["lotteryPurchased"], "1");
    const std::int64_t before = coins(uid_);
    expectPaidTurn(turn(LotteryService::kStageTwo), LotteryService::kStageTwo, before);
    EXPECT_EQ(send("loadinfo", {{"uid", uid_}})["player"][0]["lotteryPurchased"], "0");
    server_.clock().advance(1);
    EXPECT_TRUE(turn(LotteryService::kStageTwo).IsNull()) << "the entitlement is used up";
    // Three turns were tried but only one was drawn, so a refused turn leaves no row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM lottery_draws d JOIN players p ON p.id = d.player_id "
                     "WHERE p.id_code = ?",
                     uid_),
              1);
}

TEST_F(LotteryEndpointsTest, MalformedRequestsAreRefused) {
    // With the bonuses collected the first wheel is due, so the refusals below come from the
    // request itself. The last turn then shows that none of them used up the day's turn.
    collectTheDaysTimeBonuses();
    for (const char* stage : {"2", "-1", "x", ""}) {
        EXPECT_TRUE(refused("lottery", {{"me", uid_}, {"type", stage}})) << stage;
    }
    EXPECT_TRUE(refused("lottery", {{"me", uid_}}));
    EXPECT_TRUE(refused("lottery", {{"me", "NOSUCHID"}, {"type", "0"}}));
    EXPECT_TRUE(turn(LotteryService::kStageOne).IsObject()) << "still due after the refusals";
}

}  // namespace
}  // namespace server::testing
