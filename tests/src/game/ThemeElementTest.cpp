/*
 * Loads theme elements from the generated content and checks their file names, their still first
 * frame and their win animation. The fixture sets up the shared engine services and runs an empty
 * scene, to which each test adds its elements. An element gets its symbol through setInfo, then
 * play and stop control its timeline while the harness moves the clock.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/BuildConfig.h"
#include "engine/director/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/timeline/SceneFileLoader.h"
#include "game/ThemeElement.h"

namespace {

// Elements of the generated content, on the harness's virtual clock.
class ThemeElementTest : public ::testing::Test {
protected:
    ThemeElementTest() {
        // The key and the paths belong to shared engine objects and must be set before an element
        // loads its first file.
        engine::Texture2D::setTextureDecryptionKey(config::kTextureKey);
        engine::FileUtils& files = *engine::FileUtils::getInstance();
        files.setResourceRoot(std::string(SLOTS_BINARY_DIR) + "/content");
        files.setSearchPaths({"sound", "data", "hd"});
        harness_.runScene(engine::Scene::create());
    }
    // Undoes the shared settings and empties the caches, so that the next test does not start with
    // this one's files. The harness is a member and is destroyed only after this body has run.
    ~ThemeElementTest() override {
        engine::Device::setLanguageCodeOverride("");
        engine::SceneFileLoader::destroyInstance();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils& files = *engine::FileUtils::getInstance();
        files.setSearchPaths(savedSearchPaths_);
        files.setResourceRoot("");
    }

    ThemeElement* addElement() {
        ThemeElement* element = ThemeElement::create();
        harness_.director().getRunningScene()->addChild(element);
        return element;
    }

    // Members are initialised before the constructor's body, so this keeps the search paths as
    // they were before the body replaces them.
    std::vector<std::string> savedSearchPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
    engine::testing::Harness harness_;
    engine::testing::LogCapture log_;
};

struct FileCase {
    int element;
    const char* language;
    const char* file;
};

TEST_F(ThemeElementTest, TheLastThreeElementsOfAThemeLoadTheFileOfTheLanguage) {
    // With 12 elements the last three are 10, 11 and 12, and their names carry a language suffix,
    // which is "cn" for the code "zh". Elements 3 and 9 have the same file for each language.
    const FileCase cases[] = {
        {3, "en", "theme-2-3.csb"},      {9, "zh", "theme-2-9.csb"},
        {10, "en", "theme-2-10-en.csb"}, {11, "en", "theme-2-11-en.csb"},
        {12, "zh", "theme-2-12-cn.csb"},
    };
    for (const FileCase& file : cases) {
        engine::Device::setLanguageCodeOverride(file.language);
        EXPECT_EQ(ThemeElement::fileNameFor(2, file.element, 12), file.file);
    }
}

TEST_F(ThemeElementTest, SetInfoShowsTheStillFirstFrameAndIgnoresTheSameSymbolAgain) {
    ThemeElement* element = addElement();
    EXPECT_EQ(element->getThemeId(), -1);
    EXPECT_EQ(element->getChildrenCount(), 0u);

    element->setInfo(2, 11, 12);
    ASSERT_NE(element->getAnimNode(), nullptr);
    ASSERT_NE(element->getAnimTimeline(), nullptr);
    EXPECT_EQ(element->getChildrenCount(), 1u);
    EXPECT_EQ(element->getContentSize().width, ThemeElement::kWidth);
    EXPECT_EQ(element->getContentSize().height, ThemeElement::kHeight);
    EXPECT_EQ(element->getAnimTimeline()->getCurrentFrame(), 0);
    EXPECT_FALSE(element->getAnimTimeline()->isPlaying());

    engine::Node* loaded = element->getAnimNode();
    // Theme and element are unchanged, so the whole call is ignored, including the new count: it
    // stays 12 and the loaded node is kept.
    element->setInfo(2, 11, 13);
    EXPECT_EQ(element->getElementCount(), 12);
    EXPECT_EQ(element->getAnimNode(), loaded);

    element->setInfo(2, 4, 12);
    EXPECT_NE(element->getAnimNode(), loaded);
    // Another symbol replaces the old node. A child count of 2 would mean that both were drawn on
    // top of each other.
    EXPECT_EQ(element->getChildrenCount(), 1u);
    EXPECT_TRUE(log_.missing().empty());
}

TEST_F(ThemeElementTest, PlayLoopsTheWinAnimationCallingItsActionOncePerPassUntilStopped) {
    ThemeElement* element = addElement();
    element->setInfo(1, 2, 12);
    int passes = 0;

    // play returns the length of one pass in seconds, here 1.0.
    const float seconds = element->play([&passes] { ++passes; });
    EXPECT_FLOAT_EQ(seconds, 1.0f);
    harness_.advance(0.5);
    EXPECT_EQ(passes, 0);
    EXPECT_TRUE(element->getAnimTimeline()->isPlaying());
    harness_.advance(2.1);
    // The clock stands at 2.6 seconds, so the passes ending at 1.0 and 2.0 have been counted and
    // the third is still running.
    EXPECT_EQ(passes, 2);

    element->stop();
    EXPECT_EQ(element->getAnimTimeline()->getCurrentFrame(), 0);
    EXPECT_FALSE(element->getAnimTimeline()->isPlaying());
    harness_.advance(2.0);
    // Two more seconds would have completed further passes, so an unchanged count shows that stop
    // also ends the calls.
    EXPECT_EQ(passes, 2);
}

TEST_F(ThemeElementTest, AnElementWithoutAFileCallsItsActionAtOnceAndStopsQuietly) {
    ThemeElement* empty = addElement();
    int calls = 0;
    // With nothing to play the action still runs, at once, so a caller that waits for it to
    // continue is not left hanging. The length is then 0.
    EXPECT_EQ(empty->play([&calls] { ++calls; }), 0.0f);
    EXPECT_EQ(calls, 1);
    empty->stop();
    EXPECT_EQ(empty->play(nullptr), 0.0f);

    ThemeElement* missing = addElement();
    // No file loads for this theme, so the element behaves like one that never got a symbol.
    missing->setInfo(9, 1, 12);
    EXPECT_EQ(missing->getAnimNode(), nullptr);
    EXPECT_EQ(missing->play([&calls] { ++calls; }), 0.0f);
    EXPECT_EQ(calls, 2);
}

}  // namespace
