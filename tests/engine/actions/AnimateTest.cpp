/*
 * Checks which picture a sprite shows while an animation plays, and how animations are read from
 * property-list files. The fixture fills the shared sprite-frame cache with named frames and puts
 * a sprite into a running scene; tests build or load an animation from those names, run it and
 * compare frame pointers. The caches and the file search paths are process-wide, so the fixture's
 * destructor resets them for the next test.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/Animate.h"
#include "engine/actions/AnimationCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace engine {
namespace {

// Frames "coin_1.png" to "coin_3.png" in the sprite-frame cache and a sprite showing "start".
class AnimateTest : public RenderFixture {
protected:
    // The frames are cached first because the sprite is created by looking up "start". Each name
    // gets a SpriteFrame object of its own, so comparing pointers is enough to tell the pictures
    // apart.
    AnimateTest() {
        for (const char* name : {"start", "coin_1.png", "coin_2.png", "coin_3.png"}) {
            SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(solidTexture(2, 2)),
                                                            name);
        }
        Scene* scene = harness().runScene(Scene::create());
        sprite_ = Sprite::createWithSpriteFrameName("start");
        scene->addChild(sprite_);
    }
    // This body runs before the base fixture is torn down, so the caches are emptied while the
    // render set-up still exists.
    ~AnimateTest() override {
        AnimationCache::destroyInstance();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        FileUtils::getInstance()->setSearchPaths({});
    }

    static SpriteFrame* frame(const std::string& name) {
        return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    // The frame names the sprite shows after each of `frames` frames.
    std::vector<std::string> shownFrames(int frames) {
        std::vector<std::string> shown;
        for (int index = 0; index < frames; ++index) {
            harness().stepFrames(1);
            for (const char* name : {"start", "coin_1.png", "coin_2.png", "coin_3.png"}) {
                // A picture that matches none of the four names adds no entry, so the list comes
                // out shorter than the frame count and the comparison fails.
                if (sprite_->getSpriteFrame() == frame(name)) {
                    shown.emplace_back(name);
                }
            }
        }
        return shown;
    }

    Sprite* sprite_ = nullptr;
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayUnitsOverEveryLoop) {
    Animation* animation = Animation::create();
    ASSERT_TRUE(animation->addSpriteFrameWithName("coin_1.png"));
    ASSERT_TRUE(animation->addSpriteFrameWithName("coin_2.png", 2.0f));
    // An unknown name is refused and adds no delay: the duration below still counts 1 + 2 = 3
    // units.
    EXPECT_FALSE(animation->addSpriteFrameWithName("coin_9.png"));
    animation->setDelayPerUnit(1.0f / 60.0f);
    animation->setLoops(2);
    // The duration is that of a single loop, although two loops are set by now.
    EXPECT_FLOAT_EQ(animation->getDuration(), 3.0f / 60.0f);
    // Each loop fills three frames, one of coin_1 and two of coin_2. Frames 1 to 3 and 4 to 6 are
    // the two loops, and the seventh shows that the last picture stays after the end.
    sprite_->runAction(Animate::create(animation));
    // The run's first frame shows its start; then one picture per 1/60 s, and the last stays.
    EXPECT_EQ(shownFrames(7),
              (std::vector<std::string>{"coin_1.png", "coin_2.png", "coin_2.png", "coin_1.png",
                                        "coin_2.png", "coin_2.png", "coin_2.png"}));
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAsked) {
    Animation* animation =
        Animation::createWithSpriteFrames({frame("coin_1.png"), frame("coin_3.png")}, 0.05f);
    animation->setRestoreOriginalFrame(true);
    sprite_->runAction(Animate::create(animation));
    // Two frames are about 0.033 s, still within the first picture's 0.05 s.
    harness().stepFrames(2);
    EXPECT_EQ(sprite_->getSpriteFrame(), frame("coin_1.png"));
    // The animation lasts 2 * 0.05 = 0.1 s, so this passes its end. The sprite must go back to
    // "start" and not stay on coin_3.
    harness().advance(0.2);
    EXPECT_EQ(sprite_->getSpriteFrame(), frame("start"));
}

TEST_F(AnimateTest, CacheLoadsAnimationFiles) {
    TemporaryDirectory folder;
    FileUtils::getInstance()->setSearchPaths({folder.path().string()});
    const auto write = [&](const std::string& animations) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is loaded. The same file name is rewritten for each case, which is why
        // the file cache is purged afterwards.
        std::ofstream(folder / "anims.plist")
            << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
            << "<key>animations</key><dict>" << animations << "</dict></dict></plist>";
        FileUtils::getInstance()->purgeCachedEntries();
    };
    // The frames array mixes both accepted forms: a bare name, which counts as one delay unit, and
    // a dictionary with its own units. The total is 1 + 3 = 4.
    write(R"(<key>spin</key><dict>
        <key>frames</key><array><string>coin_1.png</string>
          <dict><key>frame</key><string>coin_3.png</string><key>delayUnits</key><real>3</real></dict>
        </array>
        <key>delayPerUnit</key><real>0.1</real><key>loops</key><integer>4</integer>
        <key>restoreOriginalFrame</key><true/></dict>)");
    ASSERT_TRUE(AnimationCache::getInstance()->addAnimationsWithFile("anims.plist"));
    Animation* spin = AnimationCache::getInstance()->getAnimation("spin");
    ASSERT_NE(spin, nullptr);
    ASSERT_EQ(spin->getFrames().size(), 2u);
    // The loaded animation must refer to the very frame in the cache, not to an equal copy.
    EXPECT_EQ(spin->getFrames()[1].spriteFrame.get(), frame("coin_3.png"));
    EXPECT_FLOAT_EQ(spin->getTotalDelayUnits(), 4.0f);
    EXPECT_EQ(spin->getLoops(), 4u);
    EXPECT_TRUE(spin->getRestoreOriginalFrame());

    // In turn: a frame name the cache does not know, frames given as a string where an array is
    // needed, and an empty array with a loop count of zero. Each must fail the load and leave no
    // animation "a" behind.
    for (
        const char* bad : {
            R"(<key>a</key><dict><key>frames</key><array><string>coin_9.png</string></array></dict>)",
            R"(<key>a</key><dict><key>frames</key><string>coin_1.png</string></dict>)",
            R"(<key>a</key><dict><key>frames</key><array/><key>loops</key><integer>0</integer></dict>)",
        }) {
        SCOPED_TRACE(bad);
        write(bad);
        EXPECT_FALSE(AnimationCache::getInstance()->addAnimationsWithFile("anims.plist"));
        EXPECT_EQ(AnimationCache::getInstance()->getAnimation("a"), nullptr);
    }
}

}  // namespace
}  // namespace engine
