/*
 * Checks the wheel's angles and state machine without a scene, then the reader that turns a server
 * answer into a sector. start() hands out a token that answers and time-outs must present, so late
 * ones from an earlier spin have no effect. Landing needs both the end of the acceleration and a
 * valid sector, in either order, and whichever comes second returns the Land effect for the caller
 * to carry out.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "net/AnswerDocument.h"
#include "rewards/LotteryAnswer.h"
#include "rewards/LotteryWheel.h"

namespace {

using Effect = LotteryWheel::Effect;
using State = LotteryWheel::State;

float modulo360(float degrees) {
    return degrees - 360.0f * std::floor(degrees / 360.0f);
}

TEST(LotteryWheelTest, TheSectorsRestUnderThePointer) {
    // Sector 0 rests at 345 degrees and sector 11 at 15, a span of 330 over eleven steps, which
    // fits twelve sectors of 30 degrees.
    EXPECT_FLOAT_EQ(LotteryWheel::restingRotation(0), 345.0f);
    EXPECT_FLOAT_EQ(LotteryWheel::restingRotation(11), 15.0f);
    for (int sector = 0; sector < LotteryWheel::kSectorCount; ++sector) {
        for (float rotation : {0.0f, 350.0f, 1440.0f + 123.0f, 7200.0f + 345.0f}) {
            const LotteryWheel::Turn turn = LotteryWheel::landing(rotation, sector);
            // The angles reach several thousand degrees, where a float resolves only about a
            // thousandth, so an exact comparison would be too strict.
            EXPECT_NEAR(modulo360(rotation + turn.degrees), LotteryWheel::restingRotation(sector),
                        1e-2)
                << "sector " << sector << " from " << rotation;
            // A landing makes four full turns plus more than 0 and up to 360 degrees. From 7545,
            // already at rest for sector 0, it adds a whole fifth turn and gives 1800.
            EXPECT_GT(turn.degrees, 1440.0f);
            EXPECT_LE(turn.degrees, 1800.0f);
        }
    }
}

TEST(LotteryWheelTest, FromThreeHundredFiftyToFifteenTheLastTurnIsShort) {
    const LotteryWheel::Turn turn = LotteryWheel::landing(350.0f, 11);
    // From 350 to 15 is 25 degrees forward, and four turns of 360 bring it to 1465. The time fits
    // 720 degrees per second: 1465 / 720 is about 2.035.
    EXPECT_FLOAT_EQ(turn.degrees, 1465.0f);
    EXPECT_NEAR(turn.seconds, 2.035f, 1e-3);
}

TEST(LotteryWheelTest, AnAnswerAfterTheAccelerationLandsAtOnce) {
    LotteryWheel wheel;
    const auto token = wheel.start();
    ASSERT_TRUE(token);
    EXPECT_EQ(wheel.accelerated(), Effect::None);
    EXPECT_EQ(wheel.state(), State::Waiting);
    EXPECT_EQ(wheel.answered(*token, 4), Effect::Land);
    EXPECT_EQ(wheel.sector(), 4);
    wheel.landed();
    EXPECT_EQ(wheel.state(), State::Won);
    EXPECT_FALSE(wheel.start()) << "a won wheel does not spin again";
}

TEST(LotteryWheelTest, AnAnswerDuringTheAccelerationWaitsForItsEnd) {
    LotteryWheel wheel;
    const auto token = wheel.start();
    // The sector is kept but there is no effect yet; accelerated() returns Land later, when the
    // caller may start the landing.
    EXPECT_EQ(wheel.answered(*token, 0), Effect::None);
    EXPECT_EQ(wheel.state(), State::Accelerating);
    EXPECT_EQ(wheel.timedOut(*token), Effect::None) << "answered: the time-out is over";
    EXPECT_EQ(wheel.accelerated(), Effect::Land);
    EXPECT_EQ(wheel.state(), State::Landing);
}

TEST(LotteryWheelTest, FailedOrInvalidAnswersReturnToIdle) {
    // No sector at all, one below the range and one above it are treated alike: the spin is
    // aborted and the wheel can start again.
    for (const std::optional<int> sector :
         {std::optional<int>{}, std::optional<int>{-1}, std::optional<int>{12}}) {
        LotteryWheel wheel;
        const auto token = wheel.start();
        wheel.accelerated();
        EXPECT_EQ(wheel.answered(*token, sector), Effect::Abort);
        EXPECT_TRUE(wheel.isIdle());
    }
}

TEST(LotteryWheelTest, AnAnswerAfterTheTimeOutIsDroppedAndTheNextSpinIsNotDisturbed) {
    LotteryWheel wheel;
    const auto first = wheel.start();
    wheel.accelerated();
    EXPECT_EQ(wheel.timedOut(*first), Effect::Abort);
    EXPECT_TRUE(wheel.isIdle());
    EXPECT_EQ(wheel.answered(*first, 3), Effect::None) << "late answer to the timed-out spin";
    EXPECT_TRUE(wheel.isIdle());

    const auto second = wheel.start();
    ASSERT_TRUE(second);
    // A fresh token for the second spin is what lets the wheel tell the old answer from the new
    // one while it is waiting again.
    EXPECT_NE(*second, *first);
    wheel.accelerated();
    EXPECT_EQ(wheel.answered(*first, 3), Effect::None) << "still the old token";
    EXPECT_EQ(wheel.state(), State::Waiting);
    EXPECT_EQ(wheel.answered(*second, 7), Effect::Land);
    EXPECT_EQ(wheel.sector(), 7);
}

TEST(LotteryWheelTest, OnlyAnIdleWheelStartsAndARepeatedAnswerCountsOnce) {
    LotteryWheel wheel;
    const auto token = wheel.start();
    EXPECT_FALSE(wheel.start()) << "accelerating";
    wheel.accelerated();
    EXPECT_FALSE(wheel.start()) << "waiting";
    EXPECT_EQ(wheel.answered(*token, 2), Effect::Land);
    // The token is still the right one, but the first answer has settled the spin, so sector 9
    // must not replace sector 2.
    EXPECT_EQ(wheel.answered(*token, 9), Effect::None);
    EXPECT_EQ(wheel.sector(), 2);
    EXPECT_FALSE(wheel.start()) << "landing";
    EXPECT_EQ(wheel.timedOut(*token), Effect::None);
}

}  // namespace

namespace {

TEST(LotteryAnswerTest, ReadsTheSectorOrHowTheSpinFailed) {
    using Outcome = LotteryAnswer::Outcome;
    // Sent by "K7" at 500, read 20 s later.
    const AnswerEcho::Sent kSent{"K7", 500};
    constexpr std::int64_t kReadAt = 520;
    struct Case {
        const char* json;
        LotteryAnswer expected;
    };
    // LoadFailed means that "uid" or "result" is absent or not text. SpinFailed means both are
    // there but the sector is outside 0 to 11, the uid is foreign, or "lt" is missing or too far
    // off, as 439 is against 500. Failures carry sector 0, which is also a real sector, so the
    // outcome has to be checked first.
    const Case cases[] = {
        {R"({"uid":"K7","lt":"500","result":"0"})", {Outcome::Won, 0}},
        {R"({"uid":"K7","lt":"500","result":"11"})", {Outcome::Won, 11}},
        {R"({"uid":"K7","lt":"500","result":"12"})", {Outcome::SpinFailed, 0}},
        {R"({"uid":"K7","lt":"500","result":"-1"})", {Outcome::SpinFailed, 0}},
        {R"({"uid":"K7","lt":"500","result":"three"})", {Outcome::SpinFailed, 0}},
        {R"({"uid":"Z9","lt":"500","result":"3"})", {Outcome::SpinFailed, 0}},
        {R"({"uid":"K7","lt":"439","result":"3"})", {Outcome::SpinFailed, 0}},
        {R"({"uid":"K7","result":"3"})", {Outcome::SpinFailed, 0}},
        {R"({"uid":"K7"})", {Outcome::LoadFailed, 0}},
        {R"({"result":"3"})", {Outcome::LoadFailed, 0}},
        {R"({"uid":"K7","result":3})", {Outcome::LoadFailed, 0}},
    };
    for (const Case& row : cases) {
        const AnswerDocument document(row.json);
        EXPECT_EQ(LotteryAnswer::read(document.root(), kSent, kReadAt), row.expected) << row.json;
    }
    // An answer without a root object is handled like one with missing fields.
    EXPECT_EQ(LotteryAnswer::read(std::nullopt, kSent, kReadAt).outcome, Outcome::LoadFailed);
}

}  // namespace
