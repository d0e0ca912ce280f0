/*
 * Plays touches and simulated time against a LumoControlStepper and checks its value, its tints
 * and the moments at which it reports a change. The fixture puts the stepper into a running scene
 * and logs a time for each ValueChanged event. A press chooses a part, frames passed to the
 * harness drive the auto-repeat, and the release adds the final step. Because setters fire the
 * event too, tests clear the log after preparing a value. The timing checks rely on press() having
 * set the zero point.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Color3B.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/text/Label.h"
#include "ui/LumoControlStepper.h"
#include "ui/SystemFont.h"

namespace {

// Both repeat intervals seen below, 0.09 and 0.03 seconds, are whole multiples of this, so each
// expected step falls on the end of a frame.
constexpr double kTick = 0.01;
// Tint of the sprite being pressed; white is the untinted state.
const engine::Color3B kGrey{166, 166, 166};

engine::Sprite* picture(int width, int height) {
    // An empty texture is enough, because layout and hit tests depend on the size alone.
    return engine::Sprite::createWithSpriteFrame(
        engine::SpriteFrame::create(engine::Texture2D::createEmpty(width, height)));
}

LumoControlStepper* makeStepper(int decimals) {
    // The last picture is the background, whose 200 x 60 becomes the size of the control.
    return LumoControlStepper::create(
        picture(40, 40), picture(40, 40),
        engine::Label::createWithSystemFont(
            "", SystemFont::getSystemFont(false, SystemFontWeight::Regular), 24.0f),
        picture(200, 60), decimals);
}

// A stepper of 200 x 60 with 40-point sprites, centred at (400, 300), that records the time of
// every value changed since the last press.
class LumoControlStepperTest : public ::testing::Test {
protected:
    LumoControlStepperTest() {
        scene_ = harness_.runScene(engine::Scene::create());
        stepper_ = makeStepper(2);
        stepper_->setPosition(400.0f, 300.0f);
        stepper_->addTargetWithActionForControlEvents(
            nullptr,
            [this](engine::Control*, engine::Control::EventType) {
                // Time since the last press(), or since zero when there was none; tests without a
                // press use just the number of entries.
                changes_.push_back(harness_.elapsedSeconds() - pressedAt_);
            },
            engine::Control::EventType::ValueChanged);
        scene_->addChild(stepper_);
    }

    // The sprites' centres in world coordinates. The control's lower left corner is at (300, 270),
    // so minus at (30, 30) within it is touched at (330, 300), and plus at (470, 300).
    engine::Vec2 minus() const {
        return engine::testing::Harness::worldCentre(stepper_->getMinusSprite());
    }
    engine::Vec2 plus() const {
        return engine::testing::Harness::worldCentre(stepper_->getPlusSprite());
    }
    void press(const engine::Vec2& point) {
        harness_.press(point);
        // Taken after the press has been delivered, so time spent on the delivery itself does not
        // count.
        pressedAt_ = harness_.elapsedSeconds();
    }
    // Frames of 10 ms for `seconds`.
    void holdFor(double seconds) {
        // Ten additions of 0.01 can end just below 0.1. Without the small margin the loop would
        // then run an eleventh frame and could reach one more repeat step.
        for (double held = 0.0; held + 1e-9 < seconds; held += kTick) {
            harness_.stepFrame(kTick);
        }
    }
    std::string label() const { return stepper_->getValueLabel()->getString(); }
    engine::Color3B minusColor() const { return stepper_->getMinusSprite()->getColor(); }
    engine::Color3B plusColor() const { return stepper_->getPlusSprite()->getColor(); }

    engine::testing::Harness harness_;
    // Plain pointers that are never deleted here; the engine's scene holds the stepper as its
    // child.
    engine::Scene* scene_ = nullptr;
    LumoControlStepper* stepper_ = nullptr;
    double pressedAt_ = 0.0;
    std::vector<double> changes_;
};

TEST_F(LumoControlStepperTest, InitialisationLaysThePartsOutAndShowsTheValueWithoutAnEvent) {
    EXPECT_EQ(stepper_->getContentSize(), (engine::Size{200.0f, 60.0f}));
    EXPECT_EQ(stepper_->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(stepper_->getBackgroundNode()->getPosition(), (engine::Vec2{100.0f, 30.0f}));
    EXPECT_EQ(stepper_->getValueLabel()->getPosition(), (engine::Vec2{100.0f, 30.0f}));
    // 10-point margins at each end, as above and below the sprites.
    EXPECT_EQ(stepper_->getMinusSprite()->getPosition(), (engine::Vec2{30.0f, 30.0f}));
    // 200 wide less the margin of 10 and half a sprite, 20, gives 170; minus mirrors it at 30.
    EXPECT_EQ(stepper_->getPlusSprite()->getPosition(), (engine::Vec2{170.0f, 30.0f}));
    EXPECT_EQ(label(), "0.00");
    EXPECT_TRUE(changes_.empty());
    EXPECT_EQ(stepper_->getTouchedPart(), LumoControlStepper::kNoPart);
}

TEST(LumoControlStepperDecimalsTest, DecimalsOutsideZeroToSixAreBoundedThere) {
    engine::testing::Harness harness;
    // Below 0 counts as 0 and above 6 as 6. The text is rounded, so 5.26 with one decimal shows
    // "5.3".
    const struct {
        int decimals;
        const char* shown;
    } cases[] = {{-3, "5"},       {0, "5"},        {1, "5.3"},        {2, "5.26"},
                 {6, "5.260000"}, {7, "5.260000"}, {1000, "5.260000"}};
    for (const auto& decimalsCase : cases) {
        LumoControlStepper* stepper = makeStepper(decimalsCase.decimals);
        ASSERT_NE(stepper, nullptr);
        stepper->setValue(5.26);
        EXPECT_EQ(stepper->getValueLabel()->getString(), decimalsCase.shown)
            << decimalsCase.decimals;
    }
    LumoControlStepper* huge = makeStepper(1000);
    // Raised before the value, which would otherwise be clamped to the default maximum.
    huge->setMaximumValue(1e300);
    huge->setValue(1e300);
    // 1e300 has 301 digits before the point; the point and six decimals add 7. The label must cope
    // with 308 characters even though the decimals are bounded.
    EXPECT_EQ(huge->getValueLabel()->getString().size(), 301u + 7u);
}

TEST(LumoControlStepperCreateTest, AMissingNodeGivesNoStepper) {
    engine::testing::Harness harness;
    EXPECT_EQ(LumoControlStepper::create(nullptr, picture(4, 4),
                                         engine::Label::createWithSystemFont("", "", 12.0f),
                                         picture(8, 4), 2),
              nullptr);
}

TEST_F(LumoControlStepperTest, ValuesAreClampedMinimumFirstAndEverySetFiresValueChanged) {
    // The minimum is tested first and the maximum only if that did not apply. With limits 10 and
    // 5, setting 3 gives 10 and stops there; 12 and 10 are not below 10, so both fall to 5.
    const struct {
        double minimum;
        double maximum;
        double set;
        double stored;
    } cases[] = {{0, 100, 50, 50}, {0, 100, 150, 100}, {0, 100, -5, 0}, {0, 100, 100, 100},
                 {10, 5, 3, 10},   {10, 5, 12, 5},     {10, 5, 10, 5}};
    for (const auto& clampCase : cases) {
        // Wide limits first, so that the previous row's range has no bearing on this one. Changing
        // limits can move the value and fire, hence the clear() before the set that is counted.
        stepper_->setMinimumValue(-1e9);
        stepper_->setMaximumValue(1e9);
        stepper_->setMinimumValue(clampCase.minimum);
        stepper_->setMaximumValue(clampCase.maximum);
        changes_.clear();
        stepper_->setValue(clampCase.set);
        EXPECT_EQ(stepper_->getValue(), clampCase.stored)
            << clampCase.minimum << ".." << clampCase.maximum << " set " << clampCase.set;
        EXPECT_EQ(changes_.size(), 1u);
    }
}

TEST_F(LumoControlStepperTest, MovingALimitOverTheValueDragsTheValueAlongWithAnEvent) {
    stepper_->setValue(50);
    changes_.clear();
    stepper_->setMinimumValue(60);
    EXPECT_EQ(stepper_->getValue(), 60);
    // The minimum is still 60 here, yet the value follows the limit moved last: 60 is not below 60
    // but is above 55, so it becomes 55.
    stepper_->setMaximumValue(55);
    EXPECT_EQ(stepper_->getValue(), 55);
    EXPECT_EQ(label(), "55.00");
    EXPECT_EQ(changes_.size(), 2u);
}

TEST_F(LumoControlStepperTest, HeldPlusStepsAtPointZeroNineEighteenTwentySevenThenEveryTick) {
    press(plus());
    EXPECT_EQ(plusColor(), kGrey);
    EXPECT_EQ(minusColor(), engine::Color3B::white());
    // The release frame ends before the tick at 0.45.
    holdFor(0.43);
    // Four steps come 0.09 apart, up to 0.36; after that they come every 0.03.
    const std::vector<double> expected{0.09, 0.18, 0.27, 0.36, 0.39, 0.42};
    // Fatal, since the loop indexes changes_ by the expected count.
    ASSERT_EQ(changes_.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(changes_[i], expected[i], 1e-6) << i;
    }
    harness_.release();
    // Six repeat steps and one more from the release.
    EXPECT_EQ(stepper_->getValue(), 7.0);
    EXPECT_EQ(plusColor(), engine::Color3B::white());
    // The repeat ended with the touch.
    holdFor(0.2);
    EXPECT_EQ(stepper_->getValue(), 7.0);
}

TEST_F(LumoControlStepperTest, ATapStepsOnceOnReleaseAndASpriteAtItsLimitIsNeverPressed) {
    // A tap ends before the first repeat at 0.09, so the one step is the release's.
    harness_.tap(plus());
    EXPECT_EQ(stepper_->getValue(), 1.0);
    EXPECT_EQ(changes_.size(), 1u);
    stepper_->setValue(0.0);
    changes_.clear();

    // The value is at its minimum of 0, so minus is not taken as the touched part: no tint, no
    // repeat and no step on release.
    press(minus());
    EXPECT_EQ(stepper_->getTouchedPart(), LumoControlStepper::kNoPart);
    EXPECT_EQ(minusColor(), engine::Color3B::white());
    holdFor(0.5);
    harness_.release();
    EXPECT_EQ(stepper_->getValue(), 0.0);
    EXPECT_TRUE(changes_.empty());
}

// The sprite's part is chosen on press and moves only: a finger resting on plus goes on firing
// at the maximum.
TEST_F(LumoControlStepperTest, AFingerRestingOnPlusKeepsFiringAtTheMaximum) {
    stepper_->setValue(99.0);
    changes_.clear();
    press(plus());
    holdFor(0.40);
    EXPECT_EQ(stepper_->getValue(), 100.0);
    // Steps fall at 0.09, 0.18, 0.27, 0.36 and 0.39. The first reaches 100; the other four are
    // clamped there and still fire.
    EXPECT_EQ(changes_.size(), 5u);
}

TEST_F(LumoControlStepperTest, WithoutAutorepeatHoldingDoesNothingUntilTheReleaseSteps) {
    // This turns off the steps while holding; the step on release stays.
    stepper_->setAutorepeat(false);
    press(plus());
    holdFor(1.0);
    EXPECT_TRUE(changes_.empty());
    harness_.release();
    EXPECT_EQ(stepper_->getValue(), 1.0);
}

TEST_F(LumoControlStepperTest, ADisabledOrHiddenStepperDeclinesEveryTouch) {
    stepper_->setEnabled(false);
    press(plus());
    EXPECT_EQ(plusColor(), engine::Color3B::white());
    holdFor(0.5);
    harness_.release();

    stepper_->setEnabled(true);
    stepper_->setVisible(false);
    harness_.tap(plus());
    // Visible again itself, so the next tap is declined only because its parent, the scene, is
    // hidden.
    stepper_->setVisible(true);
    scene_->setVisible(false);
    harness_.tap(plus());
    EXPECT_EQ(stepper_->getValue(), 0.0);
    EXPECT_TRUE(changes_.empty());
}

TEST_F(LumoControlStepperTest, SlidingFromMinusOntoPlusTurnsTheTintAndTheRepeatAround) {
    stepper_->setValue(50.0);
    changes_.clear();
    press(minus());
    holdFor(0.1);
    // One repeat step, at 0.09.
    EXPECT_EQ(stepper_->getValue(), 49.0);
    EXPECT_EQ(minusColor(), kGrey);

    harness_.moveTouch(plus());
    EXPECT_EQ(stepper_->getTouchedPart(), LumoControlStepper::kPlusPart);
    EXPECT_EQ(minusColor(), engine::Color3B::white());
    EXPECT_EQ(plusColor(), kGrey);
    holdFor(0.1);
    EXPECT_EQ(stepper_->getValue(), 50.0);
    harness_.release();
    // The release steps for the part under the finger at that moment, plus, not for the one first
    // pressed.
    EXPECT_EQ(stepper_->getValue(), 51.0);
}

TEST_F(LumoControlStepperTest, LeavingTheControlStopsTheRepeatAndComingBackStartsItSlowAgain) {
    press(plus());
    holdFor(0.1);
    ASSERT_EQ(stepper_->getValue(), 1.0);
    // 200 points above the centre of a control that is 60 high, so well outside it.
    harness_.moveTouch({400.0f, 500.0f});
    EXPECT_EQ(plusColor(), engine::Color3B::white());
    EXPECT_EQ(stepper_->getTouchedPart(), LumoControlStepper::kNoPart);
    holdFor(0.5);
    EXPECT_EQ(stepper_->getValue(), 1.0);

    harness_.moveTouch(plus());
    // moveTouch() does not set the zero point as press() does, so it is set by hand to time the
    // restarted repeat from the return.
    pressedAt_ = harness_.elapsedSeconds();
    changes_.clear();
    holdFor(0.2);
    ASSERT_EQ(changes_.size(), 2u);
    EXPECT_NEAR(changes_[0], 0.09, 1e-6);
    EXPECT_NEAR(changes_[1], 0.18, 1e-6);
    harness_.moveTouch({400.0f, 500.0f});
    harness_.release();
    // One step before leaving and two after coming back. The release happens outside and adds
    // none.
    EXPECT_EQ(stepper_->getValue(), 3.0);
}

TEST_F(LumoControlStepperTest, ACancelledTouchEndsLikeLeavingWithoutAStep) {
    press(plus());
    holdFor(0.1);
    ASSERT_EQ(stepper_->getValue(), 1.0);
    harness_.cancelTouch();
    EXPECT_EQ(plusColor(), engine::Color3B::white());
    holdFor(0.5);
    // A release over plus would have made this 2.
    EXPECT_EQ(stepper_->getValue(), 1.0);
}

}  // namespace
