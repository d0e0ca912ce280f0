/*
 * Feeds player notices to the side box, by a scripted server answer or by a direct call to show,
 * and checks picture, texts, position and lifetime. In the full path the connection keeper
 * receives the notice and the installed side box puts it on the running scene. The layout comes
 * from the fixture folder, and the box's contents are read by their child index inside Image_1.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/LocalLanguage.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/text/Label.h"
#include "engine/timeline/SceneFileLoader.h"
#include "net/CipherUtils.h"
#include "net/ConnectionKeeper.h"
#include "net/PlayerNotice.h"
#include "net/ServerConnecting.h"
#include "tests/support/GameSingletons.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TemporaryPlayerStore.h"
#include "ui/NoticeSideBox.h"
#include "ui/SystemFont.h"

namespace {

const std::string kFixtures = SLOTS_SOURCE_DIR "/tests/src/ui/fixtures";
// Both languages of both pictures are registered, so a wrong choice shows up as a different frame
// and not as a missing one.
const std::vector<const char*> kPictures{"home-topwin-en.png", "home-topwin-cn.png",
                                         "home-tour-en.png", "home-tour-cn.png"};

engine::FileUtils& files() {
    return *engine::FileUtils::getInstance();
}

class NoticeSideBoxTest : public ::testing::Test {
protected:
    // Saves the search paths before replacing them, and sets the language before any test builds a
    // box, because the picture and the texts depend on it.
    NoticeSideBoxTest() : savedSearchPaths_(files().getSearchPaths()) {
        files().setSearchPaths({kFixtures});
        for (const char* picture : kPictures) {
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::create(engine::Texture2D::createEmpty(370, 130)), picture);
        }
        engine::Device::setLanguageCodeOverride("en");
        scene_ = harness_.runScene(engine::Scene::create());
    }
    ~NoticeSideBoxTest() override {
        engine::Device::setLanguageCodeOverride("");
        files().setSearchPaths(savedSearchPaths_);
    }

    template <typename T>
    T* content(std::size_t index) const {
        // The children come in a fixed order: 0 picture, 1 name, 2 the "Won" line, 3 prize. The
        // result is null if the box isn't up or the child has another type; the index itself must
        // exist.
        engine::Node* image = harness_.findNode("Root/Panel_1/Image_1");
        return image != nullptr ? dynamic_cast<T*>(image->getChildren().at(index).get()) : nullptr;
    }

    std::vector<std::string> savedSearchPaths_;
    GameSingletons singletons_;
    engine::testing::Harness harness_;
    TemporaryPlayerStore disk_;
    engine::Scene* scene_ = nullptr;
};

TEST_F(NoticeSideBoxTest, TheKeepersNoticeSlidesInAtTheRightEdgeAndLeavesAfterItsTimeline) {
    // Both installs come before the first server request, so that its answer finds the keeper and
    // the side box ready to take the notice.
    NoticeSideBox::install();
    ConnectionKeeper::install();
    ScriptedServer server(harness_.http());
    ServerConnecting::getInstance();
    // The name travels encoded, and the label below must show it decoded. Type "1" leads to the
    // top-win picture, and the prize arrives as a string.
    server.answer(0, R"({"status":"ok","notice":{"ucode":"77","name":")" +
                         CipherUtils::base64Encrypt("Lucky Lu") +
                         R"(","nid":"9","type":"1","prize":"500000"}})");
    harness_.stepFrames(1);

    engine::Node* box = harness_.findNode("Root");
    ASSERT_NE(box, nullptr);
    // The box sits with its origin on the right edge of the scene, at half its height.
    EXPECT_EQ(box->getPosition(),
              (engine::Vec2{scene_->getContentSize().width, scene_->getContentSize().height / 2}));
    // With no listener on the panel, the notice takes no touches from the screen under it.
    EXPECT_FALSE(harness_.director().getEventDispatcher().hasEventListenersForTarget(
        harness_.findNode("Root/Panel_1")));

    const auto* picture = content<engine::Sprite>(0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("home-topwin-en.png"));
    EXPECT_EQ(picture->getPosition(), (engine::Vec2{185, 182}));

    const auto* name = content<engine::Label>(1);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Lucky Lu");
    EXPECT_EQ(name->getSystemFontName(),
              SystemFont::getSystemFont(false, SystemFontWeight::Medium));
    EXPECT_FLOAT_EQ(name->getSystemFontSize(), 33.0f);
    // The name is centred in a 330-point column around x 185, half the width of the 370-point
    // picture.
    EXPECT_FLOAT_EQ(name->getDimensions().width, 330.0f);
    EXPECT_EQ(name->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(name->getPosition(), (engine::Vec2{185, 135}));

    const auto* won = content<engine::Label>(2);
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->getString(), LocalLanguage::getInstance()->localizedString("Won"));
    EXPECT_FLOAT_EQ(won->getSystemFontSize(), 30.0f);
    EXPECT_EQ(won->getTextColor(), (engine::Color4B{255, 215, 0, 255}));
    EXPECT_EQ(won->getPosition(), (engine::Vec2{185, 90}));

    const auto* prize = content<engine::Label>(3);
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(prize->getString(), "500000");
    EXPECT_FLOAT_EQ(prize->getSystemFontSize(), 36.0f);
    EXPECT_EQ(prize->getPosition(), (engine::Vec2{185, 45}));

    // Thirty frames of timeline, played once, then the box removes itself.
    harness_.stepFrames(28);
    EXPECT_NE(harness_.findNode("Root"), nullptr);
    harness_.stepFrames(4);
    EXPECT_EQ(harness_.findNode("Root"), nullptr);
}

TEST_F(NoticeSideBoxTest, ATournamentPrizeShowsTheTournamentPictureInTheDevicesLanguage) {
    // The language is changed first and the singleton dropped after it, so that the next
    // LocalLanguage instance is built for "zh". Pictures for that language end in "cn".
    engine::Device::setLanguageCodeOverride("zh");
    LocalLanguage::destroyInstance();
    // The false flag selects the tournament picture, where the server notice above led to the
    // top-win one.
    ASSERT_NE(NoticeSideBox::show(*scene_, PlayerNotice{"78", "Guest78", "10", false, 0.5}),
              nullptr);
    EXPECT_EQ(content<engine::Sprite>(0)->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("home-tour-cn.png"));
    EXPECT_EQ(content<engine::Label>(1)->getString(), "Guest78");
    EXPECT_EQ(content<engine::Label>(3)->getString(), "0.50");
}

TEST_F(NoticeSideBoxTest, PrizesShowWholeAmountsWithoutAPointAndOthersWithTwoDigits) {
    // Whether to show a point depends on the amount before rounding: 1.999 isn't whole, so it
    // becomes "2.00" and not "2". The 1e15 row makes sure that a large amount is written out in
    // digits, without an exponent and without overflowing 32 bits.
    const std::vector<std::pair<double, std::string>> cases{
        {0.0, "0"},
        {500000.0, "500000"},
        {0.5, "0.50"},
        {125000.25, "125000.25"},
        {1e15, "1000000000000000"},
        {1.999, "2.00"},
    };
    for (const auto& [prize, text] : cases) {
        EXPECT_EQ(NoticeSideBox::prizeText(prize), text) << prize;
    }
}

TEST_F(NoticeSideBoxTest, WithoutItsLayoutNothingIsShown) {
    // This folder doesn't hold the layout, so show has to return null and leave the scene without
    // a half-built child.
    files().setSearchPaths({kFixtures + "/missing"});
    EXPECT_EQ(NoticeSideBox::show(*scene_, PlayerNotice{"78", "Guest78", "10", true, 5.0}),
              nullptr);
    EXPECT_TRUE(scene_->getChildren().empty());
}

}  // namespace
