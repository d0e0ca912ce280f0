/*
 * Checks what a push button shows in each state, how large it becomes, where it can be touched and
 * how it zooms. The tests put a button into a running scene, give it pictures, titles or a
 * preferred size, then press it through the harness and read its sprites, label, scale or event
 * count. A button without pictures is used where size and touch handling must work without them.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/PushButton.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

using State = Control::State;

class PushButtonLookTest : public RenderFixture {
protected:
    PushButtonLookTest() { scene_ = harness().runScene(Scene::create()); }

    // The button joins the scene before the tests set its pictures and sizes, so those setters are
    // exercised on a button that is already running.
    PushButton* addButton(PushButton* button, const Vec2& position = {400, 300}) {
        button->setPosition(position);
        scene_->addChild(button);
        return button;
    }
    static SpriteFrame* picture(int width, int height) {
        return SpriteFrame::create(solidTexture(width, height));
    }

    Scene* scene_ = nullptr;
};

TEST_F(PushButtonLookTest, ShowsTheBackgroundAndTitleOfItsState) {
    PushButton* button = addButton(PushButton::create("Spin", "PingFangSC-Regular", 24));
    ASSERT_NE(button, nullptr);
    // The states are filled unevenly on purpose: Highlighted gets a picture and a colour but no
    // title, Disabled a title but no picture or colour. What a state lacks has to come from
    // Normal, one property at a time.
    button->setBackgroundSpriteFrameForState(picture(40, 20), State::Normal);
    button->setBackgroundSpriteFrameForState(picture(40, 20), State::Highlighted);
    button->setTitleForState("Stop", State::Disabled);
    button->setTitleColorForState({255, 0, 0}, State::Highlighted);
    button->setPreferredSize({200, 80});

    NineSliceSprite* normal = button->getBackgroundSpriteForState(State::Normal);
    NineSliceSprite* highlighted = button->getBackgroundSpriteForState(State::Highlighted);
    EXPECT_EQ(button->getBackgroundSprite(), normal);
    // The sprites of both states exist side by side, and a change of state switches their
    // visibility. Both checks are needed, since a button showing two backgrounds at once would
    // pass the first.
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(highlighted->isVisible());
    EXPECT_EQ(normal->getPreferredSize(), (Size{200, 80}));
    // Half of the preferred 200 x 80, so the stretched 40 x 20 picture is centred in the button.
    EXPECT_EQ(normal->getPosition(), (Vec2{100, 40}));
    EXPECT_EQ(button->getTitleLabel()->getString(), "Spin");

    // The touch stays down until release(), which holds the button in the highlighted state during
    // the checks between them.
    harness().press(button);
    EXPECT_EQ(button->getBackgroundSprite(), highlighted);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_EQ(button->getTitleLabel()->getColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(button->getTitleForState(State::Highlighted), "Spin");  // falls back to normal
    harness().release();

    button->setEnabled(false);
    EXPECT_EQ(button->getBackgroundSprite(), normal);  // no disabled picture of its own
    EXPECT_EQ(button->getTitleLabel()->getString(), "Stop");
    EXPECT_EQ(button->getTitleLabel()->getColor(), Color3B::white());
}

TEST_F(PushButtonLookTest, SizeFollowsPartsUnlessPreferred) {
    PushButton* button = addButton(PushButton::create());
    button->setBackgroundSpriteFrameForState(picture(60, 30), State::Normal);
    EXPECT_EQ(button->getContentSize(), (Size{60, 30}));
    button->setTitleForState("A title wider than the picture", State::Normal);
    // The title is chosen to be wider than the 60 wide picture, so the width is the title's plus a
    // margin on both sides. The height is whichever is larger, the picture's 30 or the title's
    // with its margins.
    const Size& title = button->getTitleLabel()->getContentSize();
    EXPECT_FLOAT_EQ(button->getContentSize().width, title.width + 2 * PushButton::kTitleMarginX);
    EXPECT_FLOAT_EQ(button->getContentSize().height,
                    std::max(30.0f, title.height + 2 * PushButton::kTitleMarginY));
    // A preferred size overrides both parts, the picture as well as the title.
    button->setPreferredSize({90, 90});
    EXPECT_EQ(button->getContentSize(), (Size{90, 90}));
}

TEST_F(PushButtonLookTest, ButtonWithoutPicturesTakesTouchesOverItsPreferredSize) {
    PushButton* button = addButton(PushButton::create());
    Sprite* icon = Sprite::createWithSpriteFrame(picture(10, 10));
    button->addChild(icon);
    button->setPreferredSize({60, 60});
    int taps = 0;
    button->addTargetWithActionForControlEvents(
        nullptr, [&](Control*, Control::EventType) { ++taps; }, Control::EventType::TouchUpInside);
    // The button covers x 370 to 430 and y 270 to 330. The point (425, 325) lies 5 inside both
    // edges, while (435, 300) below misses the right edge by 5.
    harness().tap(Vec2{400 + 25, 300 + 25});  // inside the 60 x 60 area, far off the icon
    EXPECT_EQ(taps, 1);
    harness().tap(Vec2{400 + 35, 300});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(icon->getParent(), button);
}

TEST_F(PushButtonLookTest, ZoomsWhilePressedUnlessSwitchedOff) {
    PushButton* zooming = addButton(PushButton::create(), {200, 200});
    // With no picture or title, the preferred size gives the button an area to press. The two
    // buttons are 400 apart, so a press on one cannot land on the other.
    zooming->setPreferredSize({50, 50});
    PushButton* still = addButton(PushButton::create(), {600, 200});
    still->setPreferredSize({50, 50});
    still->setZoomOnTouchDown(false);
    EXPECT_TRUE(zooming->getZoomOnTouchDown());

    harness().press(zooming);
    // The scale is compared with its final value, so the zoom must have finished within this tenth
    // of a second. The same time is allowed for the way back after the release.
    harness().hold(0.1);
    EXPECT_FLOAT_EQ(zooming->getScale(), PushButton::kZoomScale);
    harness().release();
    harness().advance(0.1);
    EXPECT_FLOAT_EQ(zooming->getScale(), 1.0f);

    harness().press(still);
    harness().hold(0.1);
    EXPECT_FLOAT_EQ(still->getScale(), 1.0f);
    harness().release();
}

TEST_F(PushButtonLookTest, ButtonWithTouchesOffHearsNothing) {
    // The reference keeps the button alive while it is out of the scene further down, when the
    // scene no longer holds it.
    const RefPtr<PushButton> button = addButton(PushButton::create());
    button->setPreferredSize({50, 50});
    int events = 0;
    button->addTargetWithActionForControlEvents(
        nullptr, [&](Control*, Control::EventType) { ++events; },
        Control::EventType::TouchDown | Control::EventType::TouchUpInside);
    button->setTouchEnabled(false);
    harness().tap(button.get());
    button->removeFromParentAndCleanup(false);
    scene_->addChild(button.get());  // entering again keeps it deaf
    harness().tap(button.get());
    EXPECT_EQ(events, 0);
    button->setTouchEnabled(true);
    // One tap sends TouchDown and TouchUpInside, hence two events. The two earlier taps must have
    // added nothing.
    harness().tap(button.get());
    EXPECT_EQ(events, 2);
}

}  // namespace
}  // namespace engine
