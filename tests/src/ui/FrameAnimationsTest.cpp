/*
 * Checks how FrameAnimations turns a frame name with a count or a list of numbers into an Animate
 * action, and how it caches the animation behind it. The fixture puts eight "coin" frames into the
 * sprite-frame cache, the factory looks them up by name, and framesOf() translates the resulting
 * animation back into numbers. Both caches are shared singletons, so the fixture's destructor
 * clears them between tests.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/Animate.h"
#include "engine/actions/AnimationCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/Harness.h"
#include "ui/FrameAnimations.h"

namespace {

// Frames "coin_1.png" to "coin_8.png" in the sprite-frame cache.
class FrameAnimationsTest : public ::testing::Test {
protected:
    FrameAnimationsTest() {
        // One texture serves all eight frames; what tells them apart is the SpriteFrame object,
        // which framesOf() compares by address.
        engine::Texture2D* texture = engine::Texture2D::createEmpty(2, 2);
        for (int frame = 1; frame <= 8; ++frame) {
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::create(texture), "coin_" + std::to_string(frame) + ".png");
        }
    }
    ~FrameAnimationsTest() override {
        // The animations and sprite frames go first, then the harness, and the renderer last. The
        // harness sits in a unique_ptr so that it can end here: a plain member would be destroyed
        // only after this body, when the renderer is already gone.
        engine::AnimationCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        harness_.reset();
        engine::Renderer::destroyInstance();
    }

    // The sprite frames the animation shows, as frame numbers of "coin".
    static std::vector<int> framesOf(const engine::Animate* animate) {
        std::vector<int> numbers;
        for (const engine::AnimationFrame& frame : animate->getAnimation()->getFrames()) {
            for (int number = 1; number <= 8; ++number) {
                // The cache returns the same object for a name, so equal pointers mean the same
                // frame. A repeated frame adds its number again, which keeps order and repetitions
                // visible.
                if (frame.spriteFrame.get() ==
                    engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                        "coin_" + std::to_string(number) + ".png")) {
                    numbers.push_back(number);
                }
            }
        }
        return numbers;
    }

    std::unique_ptr<engine::testing::Harness> harness_ =
        std::make_unique<engine::testing::Harness>();
};

TEST_F(FrameAnimationsTest, CountedFramesRunUpAndWithPingPongBackWithoutDoublingTheEnds) {
    // Ping-pong runs up and then back without the top and the first frame: 5 gives 5 + 3 = 8
    // frames, so a repeated run shows neither end twice in a row. With 2 or 1 there is nothing
    // between the ends, and the way back is empty.
    const struct {
        int count;
        bool pingPong;
        std::vector<int> frames;
    } cases[] = {
        {8, false, {1, 2, 3, 4, 5, 6, 7, 8}},
        {5, true, {1, 2, 3, 4, 5, 4, 3, 2}},
        {2, true, {1, 2}},
        {1, true, {1}},
    };
    for (const auto& testCase : cases) {
        const engine::Animate* animate =
            FrameAnimations::createFSAnimate("coin", testCase.count, 0.1f, testCase.pingPong);
        ASSERT_NE(animate, nullptr);
        EXPECT_EQ(framesOf(animate), testCase.frames) << testCase.count;
        EXPECT_FLOAT_EQ(animate->getAnimation()->getDelayPerUnit(), 0.1f);
        // One run per action, also with ping-pong.
        EXPECT_EQ(animate->getAnimation()->getLoops(), 1u);
    }
}

TEST_F(FrameAnimationsTest, KeysNameTheParametersAndShareOneCachedAnimation) {
    std::string key;
    const engine::Animate* first = FrameAnimations::createFSAnimate("coin", 8, 0.1f, true, &key);
    // Name, count, delay with six decimals, then 1 for ping-pong.
    EXPECT_EQ(key, "coin_8_0.100000_1");
    const engine::Animate* second = FrameAnimations::createFSAnimate("coin", 8, 0.1f, true);
    // Two calls give two actions, so they can run on different nodes, but both refer to the one
    // cached animation.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getAnimation(), second->getAnimation());
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation(key), first->getAnimation());

    std::string slower;
    FrameAnimations::createFSAnimate("coin", 8, 0.2f, true, &slower);
    EXPECT_EQ(slower, "coin_8_0.200000_1");
    // The delay is part of the key, so another speed makes a second entry and leaves the first
    // untouched.
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimationCount(), 2u);

    // Removal drops the cache's entry only; the action still holds its animation.
    FrameAnimations::removeFSAnimate(key);
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation(key), nullptr);
    EXPECT_FALSE(first->getAnimation()->getFrames().empty()) << "made actions keep playing";
}

TEST_F(FrameAnimationsTest, ListedFramesPlayInTheirOrderWithRepetitions) {
    std::string key;
    const engine::Animate* animate =
        FrameAnimations::createFSAnimate("coin", std::vector<int>{1, 2, 3, 2}, 0.05f, &key);
    // Repeated numbers stay in the key, and there is no ping-pong part, as the list already spells
    // out the way back.
    EXPECT_EQ(key, "coin_1_2_3_2_0.050000");
    EXPECT_EQ(framesOf(animate), (std::vector<int>{1, 2, 3, 2}));
    // No "light" frames are loaded here: the key comes from the arguments alone.
    EXPECT_EQ(FrameAnimations::listedKey("light", {1, 2, 3, 2}, 0.05f), "light_1_2_3_2_0.050000");
}

TEST_F(FrameAnimationsTest, FramesTheCacheLacksAreLeftOut) {
    const engine::Animate* animate =
        FrameAnimations::createFSAnimate("coin", std::vector<int>{7, 9, 8}, 0.1f);
    // The missing 9 leaves no gap and does not fail the call; 7 and 8 follow each other in list
    // order.
    EXPECT_EQ(framesOf(animate), (std::vector<int>{7, 8}));
}

}  // namespace
