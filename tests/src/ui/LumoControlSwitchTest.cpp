/*
 * Drives a LumoControlSwitch with taps, drags and setter calls, and checks its state, the thumb's
 * position, which track and label show, and how often it reports a change. A test calls build()
 * first, because the switch exists with or without labels. Touches use world coordinates, while
 * the thumb is measured from the middle of the switch, so world x 400 corresponds to 0. State and
 * event follow a tap at once; the thumb then needs simulated time to slide.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/text/Label.h"
#include "ui/LumoControlSwitch.h"
#include "ui/LumoControlSwitchNode.h"
#include "ui/SystemFont.h"

namespace {

engine::Sprite* picture(int width, int height) {
    // The textures are empty: their sizes alone decide the layout.
    return engine::Sprite::createWithSpriteFrame(
        engine::SpriteFrame::create(engine::Texture2D::createEmpty(width, height)));
}

engine::Label* label(const std::string& text) {
    return engine::Label::createWithSystemFont(
        text, SystemFont::getSystemFont(false, SystemFontWeight::Regular), 20.0f);
}

// A switch of 100 x 40 tracks and a 36-point thumb (ends at -30 and +30) centred at (400, 300),
// so its middle lies at x 400; it counts its value-changed events.
class LumoControlSwitchTest : public ::testing::Test {
protected:
    LumoControlSwitchTest() { scene_ = harness_.runScene(engine::Scene::create()); }

    // Not done in the constructor because ASSERT macros need a function that returns void.
    void build(bool withLabels) {
        switch_ = withLabels ? LumoControlSwitch::create(picture(100, 40), picture(90, 36),
                                                         picture(36, 36), label("ON"), label("OFF"))
                             : LumoControlSwitch::create(picture(100, 40), picture(90, 36),
                                                         picture(36, 36));
        ASSERT_NE(switch_, nullptr);
        switch_->setPosition(400.0f, 300.0f);
        switch_->addTargetWithActionForControlEvents(
            nullptr, [this](engine::Control*, engine::Control::EventType) { ++changes_; },
            engine::Control::EventType::ValueChanged);
        scene_->addChild(switch_);
    }
    LumoControlSwitchNode& node() const { return *switch_->getSwitchNode(); }
    float thumb() const { return node().getSliderXPosition(); }
    // Also checks that exactly one of the two tracks is visible, so each use guards against both
    // or neither showing.
    bool onTrackShown() const {
        EXPECT_NE(node().getOnNode()->isVisible(), node().getOffNode()->isVisible());
        return node().getOnNode()->isVisible();
    }

    engine::testing::Harness harness_;
    engine::Scene* scene_ = nullptr;
    LumoControlSwitch* switch_ = nullptr;
    int changes_ = 0;
};

TEST_F(LumoControlSwitchTest, ANewSwitchIsOnWithItsThumbAtTheRightEndAndNoEvent) {
    build(false);
    EXPECT_TRUE(switch_->isOn());
    EXPECT_EQ(switch_->getContentSize(), (engine::Size{100.0f, 40.0f}));
    EXPECT_EQ(node().getPosition(), (engine::Vec2{50.0f, 20.0f}));
    // Half the track, 50, less half the thumb, 18, less the 2 points that remain above and below
    // the thumb: 30.
    EXPECT_FLOAT_EQ(node().getOnPosition(), 30.0f);
    EXPECT_FLOAT_EQ(node().getOffPosition(), -30.0f);
    EXPECT_FLOAT_EQ(thumb(), 30.0f);
    EXPECT_EQ(node().getThumbNode()->getPosition(), (engine::Vec2{30.0f, 0.0f}));
    EXPECT_TRUE(onTrackShown());
    EXPECT_EQ(changes_, 0);
}

TEST_F(LumoControlSwitchTest, ATapTogglesAndSlidesTheThumbInATwoTenthsSecondWithOneEvent) {
    build(false);
    harness_.tap(switch_);
    EXPECT_FALSE(switch_->isOn());
    // Counted before any time passes, so the event does not wait for the slide.
    EXPECT_EQ(changes_, 1);
    harness_.advance(0.1);
    // Halfway through the 0.2 seconds the thumb must be between the ends; the exact spot is left
    // open.
    EXPECT_GT(thumb(), -30.0f);
    EXPECT_LT(thumb(), 30.0f);
    // Off the on end the off state's track shows at once.
    EXPECT_FALSE(onTrackShown());
    harness_.advance(0.1);
    EXPECT_FLOAT_EQ(thumb(), -30.0f);
    EXPECT_FALSE(onTrackShown());

    // Near the left end, 45 points from the middle. A tap toggles wherever it lands, so this turns
    // the switch on although it hits the off side.
    harness_.tap(engine::Vec2{355.0f, 285.0f});
    harness_.advance(0.2);
    EXPECT_TRUE(switch_->isOn());
    EXPECT_FLOAT_EQ(thumb(), 30.0f);
    EXPECT_TRUE(onTrackShown());
    EXPECT_EQ(changes_, 2);
}

TEST_F(LumoControlSwitchTest, TheThumbFollowsTheDragAndTheReleaseSideDecides) {
    build(false);
    // Grabbed 10 points right of the middle with the thumb at +30.
    harness_.press(engine::Vec2{410.0f, 300.0f});
    harness_.moveTouch({400.0f, 300.0f});
    // The thumb moves by the finger's distance and does not jump under it: 10 points left takes it
    // from 30 to 20.
    EXPECT_FLOAT_EQ(thumb(), 20.0f);
    EXPECT_FALSE(onTrackShown());
    // The finger is now 2 points left of the middle, while the thumb, 12 points from its end,
    // would be at 18, still on the right. The finger's side decides. Its height, 30 above the
    // centre and outside the track, does not matter.
    harness_.moveTouch({398.0f, 330.0f});
    harness_.release();
    EXPECT_FALSE(switch_->isOn());
    EXPECT_EQ(changes_, 1);
    harness_.advance(0.2);
    EXPECT_FLOAT_EQ(thumb(), -30.0f);

    // Ending right of the middle turns it on; ending there on an "on" switch keeps it on, and
    // each release fires once.
    harness_.drag({380.0f, 300.0f}, {400.0f, 300.0f}, 2);
    EXPECT_TRUE(switch_->isOn());
    harness_.drag({420.0f, 300.0f}, {430.0f, 300.0f}, 2);
    EXPECT_TRUE(switch_->isOn());
    EXPECT_EQ(changes_, 3);
}

TEST_F(LumoControlSwitchTest, DraggingPastAnEndKeepsTheThumbThereWithThatEndsTrackAndLabel) {
    build(true);
    engine::Label* onLabel = node().getOnLabel();
    engine::Label* offLabel = node().getOffLabel();
    EXPECT_TRUE(onLabel->isVisible());
    EXPECT_FALSE(offLabel->isVisible());
    // The on label stands at the left end, opposite the thumb.
    const engine::Size text = onLabel->getContentSize();
    // Half the track left of the middle, then half the text's width, then a margin equal to the
    // space above and below the text.
    EXPECT_FLOAT_EQ(onLabel->getPositionX(),
                    -50.0f + text.width / 2.0f + (40.0f - text.height) / 2.0f);

    harness_.press(engine::Vec2{420.0f, 300.0f});
    // The thumb is at 20, at neither end, so both labels are hidden.
    harness_.moveTouch({410.0f, 300.0f});
    EXPECT_FALSE(onLabel->isVisible());
    EXPECT_FALSE(offLabel->isVisible());
    // 320 points further left than the press, but the thumb stops at -30.
    harness_.moveTouch({100.0f, 300.0f});
    EXPECT_FLOAT_EQ(thumb(), -30.0f);
    EXPECT_FALSE(onTrackShown());
    EXPECT_TRUE(offLabel->isVisible());
    EXPECT_FALSE(onLabel->isVisible());
    const engine::Size offText = offLabel->getContentSize();
    EXPECT_FLOAT_EQ(offLabel->getPositionX(),
                    50.0f - offText.width / 2.0f - (40.0f - offText.height) / 2.0f);

    harness_.moveTouch({900.0f, 300.0f});
    EXPECT_FLOAT_EQ(thumb(), 30.0f);
    EXPECT_TRUE(onTrackShown());
    EXPECT_TRUE(onLabel->isVisible());
    harness_.release();
    EXPECT_TRUE(switch_->isOn());
    // Passing from one end to the other fires nothing; the single event comes from the release.
    EXPECT_EQ(changes_, 1);
}

TEST_F(LumoControlSwitchTest, MoveEventsWithoutMovementLeaveATapATap) {
    build(false);
    harness_.press(engine::Vec2{420.0f, 300.0f});
    for (int i = 0; i < 3; ++i) {
        // The same point again is no drag. If it were, the release at 420, right of the middle,
        // would leave the switch on.
        harness_.moveTouch({420.0f, 300.0f});
    }
    harness_.release();
    EXPECT_FALSE(switch_->isOn());
    EXPECT_EQ(changes_, 1);
}

TEST_F(LumoControlSwitchTest, EverySetOnFiresAndWithoutAnimationMovesAtOnce) {
    build(false);
    // The switch is on already, and setting the same state still fires.
    switch_->setOn(true);
    EXPECT_EQ(changes_, 1);
    switch_->setOn(false);
    // No time has been advanced since the call, so setOn(false) places the thumb without sliding.
    EXPECT_FLOAT_EQ(thumb(), -30.0f);
    EXPECT_FALSE(onTrackShown());
    EXPECT_EQ(changes_, 2);
}

TEST_F(LumoControlSwitchTest, ADisabledSwitchShowsAtHalfOpacityAndDeclinesTouches) {
    build(false);
    switch_->setEnabled(false);
    // Half of 255, rounded up.
    EXPECT_EQ(node().getOpacity(), 128);
    harness_.tap(switch_);
    EXPECT_TRUE(switch_->isOn());
    EXPECT_EQ(changes_, 0);
    switch_->setEnabled(true);
    EXPECT_EQ(node().getOpacity(), 255);
}

TEST_F(LumoControlSwitchTest, AMissingPictureGivesNoSwitch) {
    // One missing picture is enough for create() to return null.
    EXPECT_EQ(LumoControlSwitch::create(picture(10, 10), nullptr, picture(4, 4)), nullptr);
}

}  // namespace
