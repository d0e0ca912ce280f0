/*
 * Tests the scripted server answers: given beforehand, late, never, held, doubled, or supplied by
 * hand to a pending request. Each test sets up its script, taps "Spin" to send a request, steps
 * frames and compares outcomes_ with the expected order. Calls in answerCall() count from 1, while
 * request ids count from 0, so call 1 is request 0 here.
 */
#include <string>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/kit/KitFixture.h"
#include "tests/support/ScriptedAnswer.h"

namespace {

const std::string kWin = R"({"status":"ok","win":"5"})";

class ScriptedAnswersTest : public KitFixture {
protected:
    // Taps "Spin" and returns the frames until its answer came, at most `frames`.
    int framesUntilAnswered(int frames) {
        // Compares with the count before the tap, so the helper can be used several times in one
        // test.
        const std::size_t before = outcomes_.size();
        EXPECT_TRUE(game_.tap("Panel/Spin"));
        for (int frame = 0; frame < frames; ++frame) {
            // Checked before each step, so 0 would mean that the answer came during the tap
            // itself. An answer on the last allowed step gives `frames`, the same as no answer, so
            // the limit should be larger than the number expected.
            if (outcomes_.size() > before) {
                return frame;
            }
            game_.stepFrames(1);
        }
        return frames;
    }
};

TEST_F(ScriptedAnswersTest, AnswersSetUpBeforehandComeAsEachRequestArrives) {
    game_.answerEvery("spin", ScriptedAnswer::json(kWin));
    // An answer for one call goes before the one for every call: calls 2 and 3 fail, while 1 and 4
    // get the win.
    game_.answerCall("spin", 2, ScriptedAnswer::statusFail());
    game_.answerCall("spin", 3, ScriptedAnswer::transportFailure());
    // Sent at the tap's release, answered at the start of the next frame, as a real answer is.
    EXPECT_EQ(framesUntilAnswered(5), 1);
    EXPECT_EQ(framesUntilAnswered(5), 1);
    EXPECT_EQ(framesUntilAnswered(5), 1);
    EXPECT_EQ(framesUntilAnswered(5), 1);
    EXPECT_EQ(outcomes_, (std::vector<std::string>{"ok " + kWin, "fail", "fail", "ok " + kWin}));
    EXPECT_TRUE(game_.pendingIds("spin").empty());
}

TEST_F(ScriptedAnswersTest, LateAnswersWaitTheirFramesOrSeconds) {
    game_.answerCall("spin", 1, ScriptedAnswer::json(kWin).lateByFrames(3));
    game_.answerCall("spin", 2, ScriptedAnswer::transportFailure().lateBySeconds(0.5));
    // One frame for an ordinary answer plus the delay. In the next line half a second is 30 frames
    // at 60 a second.
    EXPECT_EQ(framesUntilAnswered(100), 1 + 3);
    EXPECT_EQ(framesUntilAnswered(100), 1 + 30);
    EXPECT_EQ(outcomes_, (std::vector<std::string>{"ok " + kWin, "fail"}));
}

TEST_F(ScriptedAnswersTest, ANeverAnswerKeepsTheRequestInFlightAndOutOfThePendingOnes) {
    game_.answerCall("spin", 1, ScriptedAnswer::never());
    // Reaching the limit of 600 frames, ten seconds, means that no answer came.
    EXPECT_EQ(framesUntilAnswered(600), 600);
    EXPECT_EQ(game_.requestCount("spin"), 1u);
    // Pending means sent with no script to answer it, so a request scripted never to be answered
    // isn't listed, and answering it by hand fails below.
    EXPECT_TRUE(game_.pendingIds("spin").empty());
    EXPECT_TRUE(game_.waitMask().isShown()) << "the mask waits with the request";
    EXPECT_NONFATAL_FAILURE(game_.answerPending("spin", ScriptedAnswer::json(kWin)),
                            "no request to \"spin\" is waiting for an answer");
}

TEST_F(ScriptedAnswersTest, APendingRequestIsAnsweredOldestFirst) {
    // Nothing is scripted for "spin", so both requests stay pending under the ids 0 and 1.
    game_.tap("Panel/Spin");
    game_.tap("Panel/Spin");
    EXPECT_EQ(game_.pendingIds("spin"), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(game_.server().request(1).parameters.at("bet"), "1");
    ASSERT_TRUE(game_.answerPending("spin", ScriptedAnswer::statusFail()));
    // The first answer is no longer pending, so this one goes to request 1. Its extra frame puts
    // it one step after the failure.
    ASSERT_TRUE(game_.answerPending("spin", ScriptedAnswer::json(kWin).lateByFrames(1)));
    game_.stepFrames(1);
    EXPECT_EQ(outcomes_, (std::vector<std::string>{"fail"}));
    game_.stepFrames(1);
    EXPECT_EQ(outcomes_, (std::vector<std::string>{"fail", "ok " + kWin}));
    EXPECT_TRUE(game_.pendingIds("spin").empty());
}

TEST_F(ScriptedAnswersTest, RunUntilStopsWhenTheConditionHoldsOrTheTimeIsUp) {
    game_.answerEvery("spin", ScriptedAnswer::json(kWin).lateBySeconds(2.0));
    game_.tap("Panel/Spin");
    const double start = game_.engine().elapsedSeconds();
    // The answer is due after 2 seconds, so this wait runs out after 1 and the next one continues
    // from there. The total is then 2 seconds, with two frames allowed for the tap and the
    // delivery.
    EXPECT_FALSE(game_.runUntil([this] { return !outcomes_.empty(); }, 1.0));
    EXPECT_NEAR(game_.engine().elapsedSeconds() - start, 1.0, 1e-6);
    EXPECT_TRUE(game_.runUntil([this] { return !outcomes_.empty(); }, 5.0));
    EXPECT_NEAR(game_.engine().elapsedSeconds() - start, 2.0, 2.0 / 60.0);
    const double held = game_.engine().elapsedSeconds();
    EXPECT_TRUE(game_.runUntil([] { return true; }, 5.0));
    // Exact equality works because the clock moves only with frames, and none was run.
    EXPECT_EQ(game_.engine().elapsedSeconds(), held) << "no frame when it holds already";
}

}  // namespace

TEST_F(ScriptedAnswersTest, HeldAnswersWaitForTheTestAndComeInTheOrderItChooses) {
    game_.answerCall("spin", 1, ScriptedAnswer::json(kWin).held());
    game_.answerCall("spin", 2, ScriptedAnswer::statusFail().held());
    game_.tap("Panel/Spin");
    game_.tap("Panel/Spin");
    // Far longer than the one frame an unheld answer takes, so only the hold can explain the empty
    // list.
    game_.stepFrames(30);
    EXPECT_TRUE(outcomes_.empty());
    EXPECT_TRUE(game_.pendingIds("spin").empty()) << "held requests are the script's";
    ASSERT_EQ(game_.heldIds(), (std::vector<std::size_t>{0, 1}));
    std::vector<std::string> seenAfterAnswer;
    // Request 1 is released first, so its failure arrives before the win of request 0. The
    // follow-up copies the outcomes at that moment, which shows that it runs between the two
    // answers.
    ASSERT_TRUE(game_.releaseHeld(1, [&] { seenAfterAnswer = outcomes_; }));
    ASSERT_TRUE(game_.releaseHeld(0));
    EXPECT_TRUE(outcomes_.empty()) << "delivered at the next frame";
    game_.stepFrames(1);
    EXPECT_EQ(seenAfterAnswer, (std::vector<std::string>{"fail"}))
        << "the follow-up runs right after its answer, before the next one";
    EXPECT_EQ(outcomes_, (std::vector<std::string>{"fail", "ok " + kWin}));
    EXPECT_TRUE(game_.heldIds().empty());
    // A released answer is used up, so the same id can't be released again.
    EXPECT_NONFATAL_FAILURE(game_.releaseHeld(0), "request 0 has no held answer");
}

TEST_F(ScriptedAnswersTest, ATwiceAnswerReachesTheClientTwiceAndIsHandledOnce) {
    game_.answerEvery("spin", ScriptedAnswer::json(kWin).twice());
    game_.tap("Panel/Spin");
    game_.stepFrames(3);
    // The transport delivered two answers, yet the handler ran once, as the single outcome shows.
    EXPECT_EQ(game_.engine().http().request(0).answerCount, 2u);
    EXPECT_EQ(outcomes_, (std::vector<std::string>{"ok " + kWin}));
}

TEST_F(ScriptedAnswersTest, AnAnswerCarriesTheParametersOfItsRequestWhereItNamesThem) {
    // The request carries bet = 1, which replaces the first placeholder. It has no "lt", so that
    // placeholder comes back unchanged.
    game_.answerEvery("spin",
                      ScriptedAnswer::json(R"({"status":"ok","bet":"{{bet}}","lt":"{{lt}}"})"));
    game_.tap("Panel/Spin");
    game_.stepFrames(1);
    EXPECT_EQ(outcomes_,
              (std::vector<std::string>{R"(ok {"status":"ok","bet":"1","lt":"{{lt}}"})"}))
        << "a parameter the request does not carry stays as it stands";
}
