/*
 * Plays the lottery layer from tap to prize with scripted server answers, checking its wheel
 * state, its rotation, its messages and the requests it sends. A spin accelerates first, waits if
 * no answer is there yet, then lands on the answered sector; a refusal or time-out puts the wheel
 * back to idle at rotation 0. A stage one win leads to a new layer of type 1, which spins as soon
 * as the purchase entitlement is set on Server. That entitlement and the server time are static
 * state, so a test sets what it depends on.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "device/LocalLanguage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/PushButton.h"
#include "net/Server.h"
#include "rewards/LotteryLayer.h"
#include "tests/src/rewards/RewardsFixture.h"
#include "ui/MessageBox.h"

namespace {

using State = LotteryWheel::State;

const std::string kSpin = std::string(LotteryLayer::kName) + "/Frame/SpinButton";
const std::string kClose = std::string(LotteryLayer::kName) + "/CloseButton";

std::string text(const std::string& key) {
    return LocalLanguage::getInstance()->localizedString(key);
}

// Passing another uid makes a well-formed answer that belongs to a different player.
std::string won(int sector, const std::string& uid = GameHarness::kIdCode) {
    return R"({"status":"ok","uid":")" + uid + R"(","lt":"{{lt}}","coins":"100","result":")" +
           std::to_string(sector) + R"("})";
}

// The wheel's rotation adds up over full turns, so it is brought into 0 to 360 first: 1785 less
// four turns gives 345.
float restingAngle(const engine::Node& wheel) {
    const float rotation = wheel.getRotation();
    return rotation - 360.0f * std::floor(rotation / 360.0f);
}

class LotteryLayerTest : public RewardsFixture {
protected:
    // Adds the layer straight to the scene and runs one frame, in which an entitled stage two
    // layer already sends its request.
    LotteryLayer* open(int type) {
        LotteryLayer* layer = LotteryLayer::create(type);
        scene_->addChild(layer);
        game_.stepFrames(1);
        return layer;
    }
    LotteryLayer* lottery() const {
        return dynamic_cast<LotteryLayer*>(game_.find(LotteryLayer::kName));
    }
    bool reaches(LotteryLayer* layer, State state, double seconds = 10.0) {
        return game_.runUntil([&] { return layer->wheelState().state() == state; }, seconds);
    }
    bool spinButtonEnabled() const {
        auto* button = dynamic_cast<engine::PushButton*>(game_.find(kSpin));
        return button != nullptr && button->isEnabled();
    }
};

TEST_F(LotteryLayerTest, AStageOneSpinLandsOnTheSectorFliesTheCoinsAndOpensStageTwo) {
    LotteryLayer* layer = open(0);
    game_.answerEvery("lottery", ScriptedAnswer::json(won(0)));
    game_.answerEvery("loadinfo", ScriptedAnswer::json(loadInfoAnswer()));
    const std::size_t mark = game_.soundMark();
    ASSERT_TRUE(game_.tap(kSpin));
    EXPECT_EQ(game_.effectsPlayedSince(mark), (std::vector<std::string>{"click", "lottery"}));
    EXPECT_EQ(game_.find(std::string(LotteryLayer::kName) + "/Frame/Hint"), nullptr)
        << "the hint goes at the first spin";
    EXPECT_FALSE(game_.waitMask().isShown()) << "the wheel itself is the feedback";
    ASSERT_TRUE(reaches(layer, State::Won));
    EXPECT_NEAR(restingAngle(*layer->getWheel()), 345.0f, 0.01f);
    EXPECT_TRUE(awaitCoinFlight());
    // Stage two is a new object under the same name, so the pointer tells it from the finished
    // stage one layer.
    ASSERT_TRUE(game_.runUntil([&] { return lottery() != nullptr && lottery() != layer; }, 3.0));
    EXPECT_EQ(lottery()->getType(), 1);
    EXPECT_EQ(game_.requestCount("loadinfo"), 1u);
}

TEST_F(LotteryLayerTest, AnAnswerDuringTheAccelerationLandsOnlyAfterIt) {
    LotteryLayer* layer = open(0);
    // The answer arrives at 0.5 s, while the wheel still accelerates. At 1.0 s the sector is
    // stored but the state has not moved on; landing has to begin within a further 1.5 s.
    game_.answerEvery("lottery", ScriptedAnswer::json(won(11)).lateBySeconds(0.5));
    ASSERT_TRUE(game_.tap(kSpin));
    game_.advance(1.0);
    EXPECT_EQ(layer->wheelState().state(), State::Accelerating);
    EXPECT_EQ(layer->wheelState().sector(), 11);
    ASSERT_TRUE(reaches(layer, State::Landing, 1.5));
    ASSERT_TRUE(reaches(layer, State::Won));
    EXPECT_NEAR(restingAngle(*layer->getWheel()), 15.0f, 0.01f);
}

TEST_F(LotteryLayerTest, RefusedAnswersReturnTheWheelToIdle) {
    // A failed status or a missing result reports a load failure. Sector 12, one past the last,
    // and another player's uid are complete answers that get refused, so they report a failed
    // spin.
    const std::pair<ScriptedAnswer, const char*> cases[] = {
        {ScriptedAnswer::statusFail(), "LoadInfoFailed"},
        {ScriptedAnswer::json(R"({"status":"ok","uid":"K7Q2M9XA"})"), "LoadInfoFailed"},
        {ScriptedAnswer::json(won(12)), "SpinFailed"},
        {ScriptedAnswer::json(won(3, "Z9Z9Z9Z9")), "SpinFailed"},
    };
    LotteryLayer* layer = open(0);
    int call = 0;
    for (const auto& [answer, key] : cases) {
        // Three seconds is longer than the acceleration, so these answers reach a wheel that is
        // already waiting. One layer takes all four cases, which shows that it can spin again
        // after a refusal.
        game_.answerCall("lottery", ++call, answer.lateBySeconds(3.0));
        ASSERT_TRUE(game_.tap(kSpin)) << key;
        EXPECT_EQ(awaitMessage(5.0), text(key));
        EXPECT_NEAR(messageSeconds(), MessageBox::kRefusalSeconds, 0.1) << key;
        EXPECT_TRUE(layer->wheelState().isIdle()) << key;
        EXPECT_FLOAT_EQ(layer->getWheel()->getRotation(), 0.0f) << key;
        EXPECT_TRUE(spinButtonEnabled()) << key;
    }
    EXPECT_FALSE(coinsFlying());
}

TEST_F(LotteryLayerTest, AnAnswerAfterTheTimeOutIsIgnoredAndTheNextSpinLandsOnItsOwnSector) {
    LotteryLayer* layer = open(0);
    // Scripts the second request alone; the first stays open until the test answers it by hand
    // after its time-out.
    game_.answerCall("lottery", 2, ScriptedAnswer::json(won(7)).lateBySeconds(3.0));
    game_.answerEvery("loadinfo", ScriptedAnswer::json(loadInfoAnswer()));
    ASSERT_TRUE(game_.tap(kSpin));
    EXPECT_EQ(awaitMessage(LotteryWheel::kTimeOutSeconds + 1.0), text("SpinTimeOut"));
    EXPECT_TRUE(layer->wheelState().isIdle());
    EXPECT_FLOAT_EQ(layer->getWheel()->getRotation(), 0.0f);
    EXPECT_TRUE(spinButtonEnabled());

    game_.stepFrames(60);
    ASSERT_TRUE(game_.tap(kSpin));
    // The first request's answer comes now, while the second spin turns.
    ASSERT_TRUE(game_.answerPending("lottery", ScriptedAnswer::json(won(3))));
    ASSERT_TRUE(reaches(layer, State::Won));
    // The late answer named sector 3, so resting at sector 7 shows that it did not touch the
    // second spin.
    EXPECT_NEAR(restingAngle(*layer->getWheel()), LotteryWheel::restingRotation(7), 0.01f);
    EXPECT_TRUE(awaitCoinFlight());
    game_.stepFrames(30);
    EXPECT_EQ(game_.requestCount("loadinfo"), 1u) << "one prize";
}

TEST_F(LotteryLayerTest, CloseDoesNothingWhileTheWheelTurns) {
    LotteryLayer* layer = open(0);
    game_.answerEvery("lottery", ScriptedAnswer::never());
    ASSERT_TRUE(game_.tap(kSpin));
    EXPECT_FALSE(spinButtonEnabled());
    // The tap does reach the button, yet the layer stays. Once the time-out has returned the wheel
    // to idle, the same tap closes it.
    ASSERT_TRUE(game_.tap(kClose));
    EXPECT_EQ(lottery(), layer);
    game_.advance(LotteryWheel::kTimeOutSeconds + 1.0);
    ASSERT_TRUE(game_.tap(kClose));
    game_.stepFrames(1);
    EXPECT_EQ(lottery(), nullptr);
}

TEST_F(LotteryLayerTest, StageTwoSpinsByItselfWhenEntitledAndOnceOnly) {
    // The entitlement has to be there before the layer opens, since this test makes no tap to
    // start the spin.
    Server::setLotteryPurchased(true);
    game_.answerEvery("lottery", ScriptedAnswer::never());
    LotteryLayer* layer = open(1);
    EXPECT_EQ(game_.requestCount("lottery"), 1u);
    EXPECT_EQ(layer->wheelState().state(), State::Accelerating);
    // Switching it off and on again gives the layer a fresh change to react to while its first
    // request is unanswered.
    Server::setLotteryPurchased(false);
    Server::setLotteryPurchased(true);  // the entitlement again while it turns
    game_.stepFrames(2);
    EXPECT_EQ(game_.requestCount("lottery"), 1u) << "a turning wheel does not spin again";
}

TEST_F(LotteryLayerTest, StageTwoWithoutTheEntitlementWaitsForIt) {
    Server::setLotteryPurchased(false);
    game_.answerEvery("lottery", ScriptedAnswer::never());
    LotteryLayer* layer = open(1);
    // Without the entitlement a tap sends nothing and leaves the wheel idle. Setting it afterwards
    // starts the spin within a frame, with no second tap.
    ASSERT_TRUE(game_.tap(kSpin));
    EXPECT_EQ(game_.requestCount("lottery"), 0u);
    EXPECT_TRUE(layer->wheelState().isIdle());
    Server::setLotteryPurchased(true);
    game_.stepFrames(1);
    EXPECT_EQ(game_.requestCount("lottery"), 1u);
}

TEST_F(LotteryLayerTest, NoSpinWithoutTheServerTime) {
    LotteryLayer* layer = open(0);
    // A server time of 0 stands for not known yet, and the spin is refused before a request goes
    // out.
    Server::setServerTime(0);
    ASSERT_TRUE(game_.tap(kSpin));
    EXPECT_EQ(awaitMessage(), text("NeedServer"));
    EXPECT_TRUE(layer->wheelState().isIdle());
    EXPECT_TRUE(spinButtonEnabled());
    EXPECT_EQ(game_.requestCount("lottery"), 0u);
}

}  // namespace
