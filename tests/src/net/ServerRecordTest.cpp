/*
 * Checks the player record that Server keeps through InfoUtils: its defaults, its survival of a
 * restart, and the events its setters broadcast. The fixture stores the record in a temporary
 * folder and collects custom events as pairs of name and payload, which takeEvents hands over and
 * clears. A write step gate lets tests count file writes or make them fail, since events depend on
 * a successful save. RecordSaveBatch puts off both the save and the events until it commits or
 * leaves its scope. The last test checks the level and reward formulas, which need no record.
 */
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/event/EventCustom.h"
#include "engine/testing/Harness.h"
#include "net/DeviceHooks.h"
#include "net/InfoUtils.h"
#include "net/PlayerRecordKeys.h"
#include "net/RecordEvents.h"
#include "net/RecordSaveBatch.h"
#include "net/Server.h"
#include "net/ServerClock.h"
#include "tests/support/GameSingletons.h"
#include "tests/support/TemporaryPlayerStore.h"

namespace {

using Event = std::pair<std::string, std::string>;
using Events = std::vector<Event>;

class ServerRecordTest : public ::testing::Test {
protected:
    ServerRecordTest() {
        // Observes custom events of all names, so an event that a test does not expect shows up in
        // its comparison too.
        harness_.director().getEventDispatcher().addCustomEventObserver(
            [this](const engine::EventCustom& event) {
                events_.emplace_back(event.getEventName(), event.getPayload());
            });
    }

    // The events broadcast since the last call.
    Events takeEvents() { return std::exchange(events_, {}); }

    GameSingletons singletons_;
    engine::testing::Harness harness_;
    TemporaryPlayerStore disk_;
    Events events_;
};

TEST_F(ServerRecordTest, AFreshInstallationReadsTheDefaults) {
    EXPECT_EQ(Server::getIDCode(), "");
    EXPECT_EQ(Server::getJoinTime(), 0);
    EXPECT_EQ(Server::getPassportType(), PassportType::Guest);
    // The account falls back to the device id, while isPassportChose still tells that nobody has
    // picked a passport.
    EXPECT_EQ(Server::getPassportAccount(), "test-device-0001");
    EXPECT_FALSE(Server::isPassportChose());
    EXPECT_EQ(Server::getPassportNickname(false), "");
    EXPECT_EQ(Server::getPassportImageUrl(), "");
    EXPECT_FALSE(Server::isBankActivated());
    EXPECT_EQ(Server::getVIPInfo(), "");
    EXPECT_EQ(Server::getVIPType(), "");
    EXPECT_EQ(Server::getUserLevel(), 0u);
    EXPECT_EQ(Server::getUserExp(), 0u);
    EXPECT_EQ(Server::getUserCoins(), 0.0);
    EXPECT_EQ(Server::getUserStatusLevel(), 0u);
    EXPECT_EQ(Server::getUserStatusPoints(), 0u);
    // While no server time is known, the timed rewards read as taken, so a new player is not
    // offered one too early.
    EXPECT_TRUE(Server::isDailyReward());
    EXPECT_TRUE(Server::isVideoReward());
    EXPECT_TRUE(Server::isShareToday());
    EXPECT_EQ(Server::getFreeCoinDate(), 0);
    EXPECT_EQ(Server::getFreeCoinCount(), 0);
    EXPECT_FALSE(Server::isRate("1.0"));
    EXPECT_FALSE(Server::isShare("1.0"));
    EXPECT_TRUE(Server::getPreventScreenLock());
    EXPECT_FALSE(Server::getLotteryPurchased());
    // Reading defaults must not write them: the record file appears only with the first save.
    EXPECT_FALSE(std::filesystem::exists(disk_.recordFilePath()));
}

TEST_F(ServerRecordTest, EveryFieldIsStoredAndReadBackAfterARestart) {
    ASSERT_TRUE(Server::setIDCode("10042"));
    ASSERT_TRUE(Server::setJoinTime(1'700'000'123));
    ASSERT_TRUE(Server::setPassportType(PassportType::Facebook));
    ASSERT_TRUE(Server::setPassportAccount("fb-77"));
    ASSERT_TRUE(Server::setPassportNickname("Zoë"));
    ASSERT_TRUE(Server::setPassportImageUrl("https://pictures.test/77.png"));
    ASSERT_TRUE(Server::setVIPType("gold"));
    ASSERT_TRUE(Server::setUserLevel(12));
    // The largest 64-bit value; passing through a signed integer or a double on the way to the
    // file and back would change it. The status points below likewise exceed the signed 32-bit
    // range.
    ASSERT_TRUE(Server::setUserExp(18'446'744'073'709'551'615u, false));
    ASSERT_TRUE(Server::setUserCoins(1234.5));
    ASSERT_TRUE(Server::setUserStatusPoints(4'000'000'000u));
    ASSERT_TRUE(Server::setFreeCoinDate(1'700'000'200));
    ASSERT_TRUE(Server::setFreeCoinCount(3));
    ASSERT_TRUE(Server::setRateVersion("1.2"));
    ASSERT_TRUE(Server::setShareVersion("1.3"));
    ASSERT_TRUE(Server::setPreventScreenLock(false));
    // Drops what is held in memory, so the values below come from the file.
    disk_.restart();

    EXPECT_EQ(Server::getIDCode(), "10042");
    EXPECT_EQ(Server::getJoinTime(), 1'700'000'123);
    EXPECT_EQ(Server::getPassportType(), PassportType::Facebook);
    EXPECT_EQ(Server::getPassportAccount(), "fb-77");
    EXPECT_TRUE(Server::isPassportChose());
    EXPECT_EQ(Server::getPassportNickname(true), "Zoë");
    EXPECT_EQ(Server::getPassportImageUrl(), "https://pictures.test/77.png");
    EXPECT_EQ(Server::getVIPType(), "gold");
    EXPECT_EQ(Server::getUserLevel(), 12u);
    EXPECT_EQ(Server::getUserExp(), 18'446'744'073'709'551'615u);
    EXPECT_EQ(Server::getUserCoins(), 1234.5);
    // Coins are stored as text with six decimals, so 1234.5 becomes "1234.500000".
    EXPECT_EQ(InfoUtils::getInstance()->stringForKey("Player", PlayerRecordKeys::kUserCoins),
              "1234.500000");
    EXPECT_EQ(Server::getUserStatusPoints(), 4'000'000'000u);
    EXPECT_EQ(Server::getFreeCoinDate(), 1'700'000'200);
    EXPECT_EQ(Server::getFreeCoinCount(), 3);
    EXPECT_TRUE(Server::isRate("1.2"));
    // Versions are compared as text and not by number, so "1.2" and "1.2.0" are different
    // versions.
    EXPECT_FALSE(Server::isRate("1.2.0"));
    EXPECT_TRUE(Server::isShare("1.3"));
    EXPECT_FALSE(Server::getPreventScreenLock());

    // An empty version is accepted but ignored: the call succeeds and "1.2" stays stored.
    EXPECT_TRUE(Server::setRateVersion(""));
    EXPECT_TRUE(Server::isRate("1.2"));
}

TEST_F(ServerRecordTest, SettersBroadcastTheirEventsOnlyWhenTheRulesSaySo) {
    Server::setUserCoins(5);
    Server::setUserCoins(5);
    Server::setUserCoins(3.25);
    // The payload gives the direction: 0 to 5 is a rise, "1", and 5 to 3.25 a fall, "0". The
    // repeated 5 changes nothing and is not announced.
    EXPECT_EQ(takeEvents(),
              (Events{{RecordEvents::kCoinChange, "1"}, {RecordEvents::kCoinChange, "0"}}));

    Server::setUserExp(100, false);
    Server::setUserExp(100, false);
    Server::setUserExp(100, true);
    Server::setUserExp(100, true);
    Server::setUserExp(40, false);
    // Passing true marks a level up, which is announced as "2" even when the experience stays at
    // 100. With false the rules are those of the coins: the first 100 gives "1", its repeat
    // nothing, and 40 gives "0".
    EXPECT_EQ(takeEvents(), (Events{{RecordEvents::kExpChange, "1"},
                                    {RecordEvents::kExpChange, "2"},
                                    {RecordEvents::kExpChange, "2"},
                                    {RecordEvents::kExpChange, "0"}}));

    Server::setUserStatusLevel(2);
    Server::setUserStatusLevel(2);
    Server::setUserStatusLevel(1);
    EXPECT_EQ(takeEvents(), (Events{{RecordEvents::kStatusLevelChange, "1"},
                                    {RecordEvents::kStatusLevelChange, "0"}}));

    // False is already the default, so the first call is silent. Only the two real changes, to
    // true and back, are announced, without saying which way they went.
    Server::setLotteryPurchased(false);
    Server::setLotteryPurchased(true);
    Server::setLotteryPurchased(true);
    Server::setLotteryPurchased(false);
    EXPECT_EQ(takeEvents(), (Events{{RecordEvents::kLotteryPurchased, ""},
                                    {RecordEvents::kLotteryPurchased, ""}}));

    // Unlike the setters above, these two announce each successful call, even one that stores the
    // value already there.
    Server::setBankActive(false);
    Server::setBankActive(false);
    Server::setVIPInfo("v1");
    Server::setVIPInfo("v1");
    EXPECT_EQ(takeEvents(), (Events{{RecordEvents::kBankActivated, ""},
                                    {RecordEvents::kBankActivated, ""},
                                    {RecordEvents::kVIPInfoChange, ""},
                                    {RecordEvents::kVIPInfoChange, ""}}));
    EXPECT_FALSE(Server::isBankActivated());
    EXPECT_EQ(Server::getVIPInfo(), "v1");
}

TEST_F(ServerRecordTest, NoEventIsBroadcastWhenTheRecordCannotBeWritten) {
    // A gate that answers false stops the write, so the save fails and each setter returns false.
    InfoUtils::getInstance()->setWriteStepGate(
        [](engine::AtomicFileWriter::Step) { return false; });
    EXPECT_FALSE(Server::setUserCoins(9));
    EXPECT_FALSE(Server::setUserExp(9, true));
    EXPECT_FALSE(Server::setUserStatusLevel(9));
    EXPECT_FALSE(Server::setLotteryPurchased(true));
    EXPECT_FALSE(Server::setBankActive(true));
    EXPECT_FALSE(Server::setVIPInfo("v"));
    EXPECT_FALSE(Server::setIDCode("1"));
    EXPECT_EQ(takeEvents(), Events{});
}

TEST_F(ServerRecordTest, ABatchSavesOnceAndBroadcastsItsEventsAfterTheSave) {
    int fileWrites = 0;
    InfoUtils::getInstance()->setWriteStepGate([&fileWrites](engine::AtomicFileWriter::Step step) {
        // One save passes through several steps; counting only the one that writes the temporary
        // file counts each save once. Returning true lets the step go ahead.
        fileWrites += step == engine::AtomicFileWriter::Step::WriteTemporary ? 1 : 0;
        return true;
    });
    {
        RecordSaveBatch batch;
        Server::setBankActive(true);
        Server::setUserCoins(5);
        Server::setUserCoins(5);
        Server::setUserExp(10, true);
        // Inside the batch, reads already give the new values, although neither the file nor the
        // events exist yet.
        EXPECT_EQ(Server::getUserCoins(), 5.0);
        EXPECT_EQ(takeEvents(), Events{});
        EXPECT_FALSE(std::filesystem::exists(disk_.recordFilePath()));
    }
    EXPECT_EQ(fileWrites, 1);
    // The events come in the order of the setter calls. The second setUserCoins(5) adds none,
    // because it was compared with the pending value 5 and not with the stored one.
    EXPECT_EQ(takeEvents(), (Events{{RecordEvents::kBankActivated, ""},
                                    {RecordEvents::kCoinChange, "1"},
                                    {RecordEvents::kExpChange, "2"}}));
    disk_.restart();
    EXPECT_EQ(Server::getUserExp(), 10u);
    EXPECT_TRUE(Server::isBankActivated());

    InfoUtils::getInstance()->setWriteStepGate(
        [](engine::AtomicFileWriter::Step) { return false; });
    RecordSaveBatch failing;
    Server::setUserCoins(6);
    // An explicit commit reports the failed save, which the end of a scope could not do, and the
    // coin event waiting in the batch is not broadcast.
    EXPECT_FALSE(failing.commit());
    EXPECT_EQ(takeEvents(), Events{});
}

TEST_F(ServerRecordTest, TheGuestNicknameFollowsTheLanguage) {
    bool chinese = false;
    // The three hooks give the device id, the translation of a key and whether the language is
    // Chinese. The last one reads the local variable, so the test can switch the language without
    // installing the hooks again.
    DeviceHooks::install({[] { return std::string("test-device-0001"); },
                          [](const std::string& key) { return key == "GuestName" ? "Guest" : key; },
                          [&chinese] { return chinese; }});
    // The argument asks for a guest name in place of a missing nickname; with false, the stored
    // nickname comes back even when it is empty.
    EXPECT_EQ(Server::getPassportNickname(true), "Guest");
    Server::setIDCode("123");
    EXPECT_EQ(Server::getPassportNickname(true), "Guest 123");
    EXPECT_EQ(Server::getPassportNickname(false), "");
    chinese = true;
    // Chinese puts no space between the word and the ID code. The name is put together on each
    // call, so the switch shows at once.
    EXPECT_EQ(Server::getPassportNickname(true), "Guest123");
    Server::setPassportNickname("Bob");
    EXPECT_EQ(Server::getPassportNickname(true), "Bob");
}

TEST_F(ServerRecordTest, TimedRewardsCountAsTakenWithinTheirWindowOfServerTime) {
    constexpr std::int64_t kStamp = 1'700'000'000;
    Server::setVideoReward(kStamp);
    Server::setDailyReward(kStamp);
    Server::setShareDate(kStamp);
    struct Case {
        std::int64_t serverTime;
        bool video;
        bool daily;
    };
    // The video window is 3,600 seconds and the daily one, shared by shareDate, 86,400. The end is
    // exclusive: at 3,599 seconds the video counts as taken, at 3,600 no longer. A server time of
    // 0 means unknown and counts everything as taken, as does a stamp 10 seconds in the future; a
    // negative time counts nothing as taken.
    for (const Case& testCase :
         {Case{0, true, true}, Case{-5, false, false}, Case{kStamp + 3'599, true, true},
          Case{kStamp + 3'600, false, true}, Case{kStamp + 86'399, false, true},
          Case{kStamp + 86'400, false, false}, Case{kStamp - 10, true, true}}) {
        SCOPED_TRACE(testCase.serverTime);
        ServerClock::getInstance().reset(testCase.serverTime);
        EXPECT_EQ(Server::isVideoReward(), testCase.video);
        EXPECT_EQ(Server::isDailyReward(), testCase.daily);
        EXPECT_EQ(Server::isShareToday(), testCase.daily);
    }
}

TEST(ServerFormulaTest, LevelAndStatusFormulas) {
    // The values follow 200 * level * (level + 1): level 2 needs 200 * 2 * 3 = 1,200 and level 10
    // needs 200 * 10 * 11 = 22,000.
    for (const auto& [level, exp] : std::vector<std::pair<unsigned, std::uint64_t>>{
             {0, 0}, {1, 400}, {2, 1'200}, {10, 22'000}, {100'000, 2'000'020'000'000}}) {
        EXPECT_EQ(Server::getUserUpgradeExp(level), exp) << level;
    }
    // Levels whose experience does not fit 64 bits give the largest value.
    EXPECT_LT(Server::getUserUpgradeExp(303'700'049), std::numeric_limits<std::uint64_t>::max());
    for (const unsigned level : {303'700'050u, 1'000'000'000u, 4'294'967'295u}) {
        EXPECT_EQ(Server::getUserUpgradeExp(level), std::numeric_limits<std::uint64_t>::max())
            << level;
    }
    // One coin for each full 100 of experience, with the rest dropped: 1,299 gives 12.
    EXPECT_EQ(Server::getUserUpgradeRewardCoin(22'000), 220u);
    EXPECT_EQ(Server::getUserUpgradeRewardCoin(1'299), 12u);
    // The values fit one point for each full 10,000 of experience, with at least 5 and at most the
    // largest 32-bit value: 22,000 gives 2, raised to 5, and 120,000 gives 12.
    for (const auto& [exp, points] : std::vector<std::pair<std::uint64_t, std::uint32_t>>{
             {0, 5},
             {400, 5},
             {22'000, 5},
             {120'000, 12},
             {18'446'744'073'709'551'615u, 4'294'967'295u}}) {
        EXPECT_EQ(Server::getUserUpgradeRewardStatusPoints(exp), points) << exp;
    }
    // The index is the status level. Levels 0 and 1 need no points, and level 7, past the last one
    // that has a threshold, gives 0 as well.
    const std::vector<std::uint32_t> levelPoints = {0,      0,       500,       5'000,
                                                    40'000, 300'000, 3'000'000, 0};
    for (unsigned statusLevel = 0; statusLevel < levelPoints.size(); ++statusLevel) {
        EXPECT_EQ(Server::getUserStatusLevelPoints(statusLevel), levelPoints[statusLevel]);
    }
}

}  // namespace
