/*
 * Opens popups over a scene with a full-screen button and checks how the window is built, that
 * touches stop at the popup, and that the close button removes it. Taps counted on the button
 * behind show whether a touch got through, and the list of played effects shows whether a click
 * was heard. The stub frames have fixed sizes, from which the expected positions and sizes follow.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/PushButton.h"
#include "tests/support/TemporaryPlayerStore.h"
#include "ui/PopupLayer.h"

namespace {

constexpr const char* kTitle = "window-level-en.png";
// The window height handed to create; its width is always expected to be 960.
constexpr float kHeight = 688.0f;

void addFrame(const char* name, int width, int height) {
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::create(engine::Texture2D::createEmpty(width, height)), name);
}

// A scene with one full-screen button behind where the popup goes.
class PopupLayerTest : public ::testing::Test {
protected:
    // The button is sized first and then placed at half its own size, which makes it cover the
    // whole visible area.
    PopupLayerTest() {
        addFrame(PopupLayer::kBackgroundFrame, 64, 64);
        addFrame(PopupLayer::kCloseFrame, 40, 30);
        addFrame(kTitle, 300, 60);
        scene_ = harness_.runScene(engine::Scene::create());
        behind_ = engine::PushButton::create();
        behind_->setPreferredSize(engine::Director::getInstance()->getVisibleSize());
        behind_->setPosition(behind_->getContentSize().width / 2.0f,
                             behind_->getContentSize().height / 2.0f);
        // Counts on TouchUpInside, so a tap adds one only if the button received the touch and its
        // release.
        behind_->addTargetWithActionForControlEvents(
            nullptr, [this](engine::Control*, engine::Control::EventType) { ++behindTaps_; },
            engine::Control::EventType::TouchUpInside);
        scene_->addChild(behind_);
    }
    // Frame cache and audio engine are shared by the process and would carry their state into the
    // next test.
    ~PopupLayerTest() override {
        engine::SpriteFrameCache::destroyInstance();
        AudioEngine::destroyInstance();
    }

    // Adds the popup to the scene after the button, so it lies above it. The scene then owns it,
    // and the pointer is good only until the popup closes.
    PopupLayer* open(const std::string& title, bool hasCloseButton) {
        PopupLayer* popup = PopupLayer::create(title, kHeight, hasCloseButton);
        scene_->addChild(popup);
        return popup;
    }
    std::vector<std::string> effects() { return harness_.audio().playedEffects(); }

    engine::testing::Harness harness_;
    TemporaryPlayerStore store_;
    engine::Scene* scene_ = nullptr;
    engine::PushButton* behind_ = nullptr;
    int behindTaps_ = 0;
};

TEST_F(PopupLayerTest, ThePopupVeilsTheScreenWithAFramedWindowTitleAndCloseButton) {
    PopupLayer* popup = open(kTitle, true);

    EXPECT_EQ(popup->getColor(), engine::Color3B::black());
    // 204 of 255 is 80 percent black, so the scene still shows through.
    EXPECT_EQ(popup->getOpacity(), 204);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(popup->getContentSize(), visible);
    engine::Node* window = popup->getWindow();
    EXPECT_EQ(window->getContentSize(), (engine::Size{960.0f, kHeight}));
    EXPECT_EQ(window->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(window->getPosition(), (engine::Vec2{visible.width / 2.0f, visible.height / 2.0f}));

    // The children are read by index below: background, title, close button.
    ASSERT_EQ(window->getChildren().size(), 3u);
    const auto* background =
        dynamic_cast<engine::NineSliceSprite*>(window->getChildren().at(0).get());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getCapInsets(), (engine::Rect{29.0f, 29.0f, 2.0f, 2.0f}));
    EXPECT_EQ(background->getPreferredSize(), window->getContentSize());
    EXPECT_EQ(background->getPosition(), (engine::Vec2{480.0f, kHeight / 2.0f}));

    const auto* title = dynamic_cast<engine::Sprite*>(window->getChildren().at(1).get());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kTitle));
    // Centred across the 960-point window, with its middle 64 points under the top edge: 688 - 64
    // = 624.
    EXPECT_EQ(title->getPosition(), (engine::Vec2{480.0f, kHeight - 64.0f}));

    engine::PushButton* close = popup->getCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getParent(), window);
    EXPECT_EQ(close->getLocalZOrder(), 1);
    // 15 points in from the right and the top edge: 960 - 15 = 945 and 688 - 15 = 673.
    EXPECT_EQ(close->getPosition(), (engine::Vec2{945.0f, kHeight - 15.0f}));
    // One and a half times the 40 by 30 picture, giving a finger more room. The picture sits in
    // the middle, at 30 and 22.5.
    EXPECT_EQ(close->getContentSize(), (engine::Size{60.0f, 45.0f}));
    ASSERT_EQ(close->getChildren().size(), 1u);
    EXPECT_EQ(close->getChildren().at(0)->getPosition(), (engine::Vec2{30.0f, 22.5f}));
}

TEST_F(PopupLayerTest, EveryTouchIsSwallowedSoTheButtonBehindHearsNothing) {
    // Proves first that the button does react, since a count that stays at 1 would mean nothing
    // otherwise.
    harness_.tap(behind_);
    ASSERT_EQ(behindTaps_, 1);
    PopupLayer* popup = open(kTitle, true);

    harness_.tap(behind_);
    harness_.tap(engine::Vec2{5.0f, 5.0f});
    // Taps on the button's centre, in a corner and on the window are tried along with a drag,
    // because moves have to be swallowed too.
    harness_.drag({10.0f, 10.0f}, {600.0f, 300.0f}, 4);
    harness_.tap(popup->getWindow());
    EXPECT_EQ(behindTaps_, 1);
    EXPECT_TRUE(effects().empty());
}

TEST_F(PopupLayerTest, TheCloseButtonClicksAndRemovesThePopupSoTheSceneTakesTouchesAgain) {
    PopupLayer* popup = open(kTitle, true);
    // Keeps the popup alive after the scene lets go of it; without this reference, getParent below
    // would read a destroyed object.
    const engine::RefPtr<PopupLayer> watched = popup;

    harness_.tap(popup->getCloseButton());
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(effects(), (std::vector<std::string>{"click.mp3"}));
    harness_.tap(behind_);
    EXPECT_EQ(behindTaps_, 1);
}

TEST_F(PopupLayerTest, AnEmptyTitleShowsNoPictureAndNoCloseButtonMeansOnlyTheFrame) {
    PopupLayer* popup = open("", false);

    EXPECT_EQ(popup->getCloseButton(), nullptr);
    ASSERT_EQ(popup->getWindow()->getChildren().size(), 1u);
    EXPECT_NE(dynamic_cast<engine::NineSliceSprite*>(popup->getWindow()->getChildren().at(0).get()),
              nullptr);
    // Where a close button would be, a tap closes nothing and reaches nothing.
    harness_.tap(popup->getWindow()->convertToWorldSpace({945.0f, kHeight - 15.0f}));
    EXPECT_EQ(popup->getParent(), scene_);
    EXPECT_EQ(behindTaps_, 0);
}

TEST_F(PopupLayerTest, MissingPicturesAreLoggedAndThePopupCanStillBeClosed) {
    // Empties the cache after the fixture filled it, so the background, title and close pictures
    // are missed in that order.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::testing::LogCapture log;
    PopupLayer* popup = open(kTitle, true);

    EXPECT_EQ(log.missing(), (std::vector<std::string>{"sprite frame: window-bg.png",
                                                       "sprite frame: window-level-en.png",
                                                       "sprite frame: window-close.png"}));
    // The one child left is the close button, which is created even without its picture; the
    // background and the title are left out.
    EXPECT_EQ(popup->getWindow()->getChildren().size(), 1u);
    const engine::RefPtr<PopupLayer> watched = popup;
    harness_.tap(popup->getCloseButton());
    EXPECT_EQ(popup->getParent(), nullptr);
}

}  // namespace
