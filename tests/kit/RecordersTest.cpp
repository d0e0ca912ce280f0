/*
 * Tests what the harness records while a game runs: message boxes, the states of the wait mask and
 * the sound effects played. The KitFixture screen produces the events, frames are stepped so that
 * the recorders can notice them, and the recorded lists are compared in order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/AudioEngine.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/ScriptedAnswer.h"
#include "tests/support/WaitMaskRecorder.h"

namespace {

using MaskState = WaitMaskRecorder::State;

class RecordersTest : public KitFixture {};

TEST_F(RecordersTest, EachNewMessageBoxIsRecordedOnceWithItsText) {
    game_.answerEvery("spin", ScriptedAnswer::statusFail());
    game_.tap("Panel/Spin");
    // More frames than the answer needs, so the box stays up for some of them and could be counted
    // twice.
    game_.stepFrames(3);
    ASSERT_EQ(game_.messageBoxes().boxes().size(), 1u) << "a box that stays is recorded once";
    EXPECT_EQ(game_.messageBoxes().texts(), (std::vector<std::string>{"The connection was lost."}));
    EXPECT_EQ(game_.messageBoxes().boxes()[0].labels,
              (std::vector<std::string>{"The connection was lost.", "OK"}));

    // Closing and opening with no frame between still counts as a new box. The second round
    // reopens the same text after a frame without a box, so equal texts aren't merged either.
    closeMessageBox();
    openMessageBox("Try again later.");
    game_.stepFrames(1);
    closeMessageBox();
    game_.stepFrames(1);
    openMessageBox("Try again later.");
    game_.stepFrames(1);
    EXPECT_EQ(game_.messageBoxes().texts(),
              (std::vector<std::string>{"The connection was lost.", "Try again later.",
                                        "Try again later."}));
}

TEST_F(RecordersTest, TheWaitMaskIsFollowedFrameByFrame) {
    EXPECT_EQ(game_.waitMask().state(), MaskState::Absent);
    // The delay leaves time to hide the mask while the request is still out.
    game_.answerEvery("spin", ScriptedAnswer::json(R"({"status":"ok"})").lateByFrames(5));
    game_.tap("Panel/Spin");
    EXPECT_TRUE(game_.waitMask().isShown());
    // Hides the layer without removing it, which is the difference between Hidden and Absent.
    game_.find(WaitMaskRecorder::kLayerName)->setVisible(false);
    game_.stepFrames(1);
    EXPECT_EQ(game_.waitMask().state(), MaskState::Hidden);
    EXPECT_TRUE(game_.runUntil([this] { return !outcomes_.empty(); }, 1.0));
    // The Absent state at the start isn't a change, so the list begins with Shown.
    EXPECT_EQ(game_.waitMask().changes(),
              (std::vector<MaskState>{MaskState::Shown, MaskState::Hidden, MaskState::Absent}));
    EXPECT_EQ(game_.waitMask().timesShown(), 1);
}

TEST_F(RecordersTest, EffectsPlayedSinceAMarkAreGivenByBareName) {
    AudioEngine::playEffect("click", 1.0f, false);
    const std::size_t mark = game_.soundMark();
    AudioEngine::playBackgroundMusic("lobby", 1.0f);
    AudioEngine::playEffect("coins", 1.0f, false);
    // Played on the engine directly, with a folder and an extension: "sounds/win.mp3" is reported
    // as "win". The music started above is not listed.
    game_.engine().audio().playEffect("sounds/win.mp3", false, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(game_.effectsPlayedSince(mark), (std::vector<std::string>{"coins", "win"}));
    EXPECT_EQ(game_.effectsPlayedSince(), (std::vector<std::string>{"click", "coins", "win"}));
}

}  // namespace
