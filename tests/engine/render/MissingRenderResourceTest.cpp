/*
 * Checks what the render loaders report when a resource is absent. The fixture narrows the file
 * search to one empty temporary directory, so a name is found only if the test wrote it there. A
 * LogCapture then records what is logged during a lookup, and the tests compare its missing lines
 * exactly. Further tests separate an absent resource from a silent probe and from a file that
 * exists but cannot be decoded.
 */
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace engine {
namespace {

// Each lookup of a sprite frame, sheet or picture that does not exist gives null (false) and
// exactly one "missing" line naming its kind and the name asked for.
class MissingRenderResourceTest : public RenderFixture {
protected:
    // The old paths are saved by the initializer before the body replaces them. RenderFixture is
    // constructed earlier still, so the engine is already running.
    MissingRenderResourceTest() : savedSearchPaths_(FileUtils::getInstance()->getSearchPaths()) {
        FileUtils::getInstance()->setSearchPaths({directory_.path().string()});
    }
    // Runs before the RenderFixture destructor ends the engine, so the cached frames and textures
    // are let go before it checks for leftovers.
    ~MissingRenderResourceTest() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
    }

    TemporaryDirectory directory_;
    std::vector<std::string> savedSearchPaths_;
};

// One row of the table: a label for failure messages, the lookup to run and the single line
// expected from it.
struct MissingCase {
    const char* what;
    // True when the loader gave null or failed.
    std::function<bool()> failed;
    const char* line;
};

TEST_F(MissingRenderResourceTest, EachLoaderLogsOneLineAndGivesNull) {
    SpriteFrameCache& frames = *SpriteFrameCache::getInstance();
    // Several routes lead to the same lookup and must report the same name. A leading '#' marks a
    // frame name and is not part of it, so "#gone.png" is reported as "gone.png".
    const MissingCase cases[] = {
        {"frame lookup", [&] { return frames.getSpriteFrameByName("gone.png") == nullptr; },
         "sprite frame: gone.png"},
        {"sprite of a frame",
         [] { return Sprite::createWithSpriteFrameName("gone.png") == nullptr; },
         "sprite frame: gone.png"},
        {"sprite of a '#' name", [] { return Sprite::create("#gone.png") == nullptr; },
         "sprite frame: gone.png"},
        {"sprite's new frame", [] { return !Sprite::create()->setSpriteFrame("gone.png"); },
         "sprite frame: gone.png"},
        {"nine-slice of a frame",
         [] { return NineSliceSprite::createWithSpriteFrameName("gone.png", {}) == nullptr; },
         "sprite frame: gone.png"},
        {"sheet", [&] { return !frames.addSpriteFramesWithFile("gone.plist"); },
         "sprite sheet: gone.plist"},
        {"texture", [] { return TextureCache::getInstance()->addImage("gone.png") == nullptr; },
         "texture: gone.png"},
        {"sprite of a file", [] { return Sprite::create("gone.png") == nullptr; },
         "texture: gone.png"},
    };
    for (const MissingCase& missing : cases) {
        // A new capture for each case, so that a line logged by one lookup is not counted for the
        // next.
        testing::LogCapture capture;
        EXPECT_TRUE(missing.failed()) << missing.what;
        // Comparing the whole list catches silence as well as a second report, for instance when a
        // sprite and the cache beneath it both log.
        EXPECT_EQ(capture.missing(), std::vector<std::string>{missing.line}) << missing.what;
    }
}

// findSpriteFrame is for callers that expect a frame may be absent, unlike getSpriteFrameByName,
// which reports it.
TEST_F(MissingRenderResourceTest, AProbeForAFrameLogsNothing) {
    testing::LogCapture capture;
    EXPECT_EQ(SpriteFrameCache::getInstance()->findSpriteFrame("gone.png"), nullptr);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(MissingRenderResourceTest, AFileThatIsNoPictureIsAWarningButNotMissing) {
    std::ofstream(directory_ / "text.png") << "not a picture";
    // The file appeared after the engine started, so remembered lookups are dropped before it is
    // asked for.
    FileUtils::getInstance()->purgeCachedEntries();
    testing::LogCapture capture;
    EXPECT_EQ(TextureCache::getInstance()->addImage("text.png"), nullptr);
    EXPECT_TRUE(capture.missing().empty());
    // Stops the test if the count is wrong, because the next line indexes the first entry.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
}

TEST_F(MissingRenderResourceTest, ASheetWhoseTextureIsMissingNamesTheTexture) {
    // A readable sheet with no frames and no texture name of its own, so the loader has to derive
    // the texture from the sheet's name.
    std::ofstream(directory_ / "sheet.plist")
        << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
           R"(<key>frames</key><dict/></dict></plist>)";
    FileUtils::getInstance()->purgeCachedEntries();
    testing::LogCapture capture;
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    // The slash binds tighter than the plus, so the prefix goes before the full path. The name is
    // sheet.plist with its extension changed to png, beside the sheet. No "sprite sheet" line may
    // appear, since the sheet itself was found.
    EXPECT_EQ(capture.missing(), std::vector<std::string>{"texture: " + directory_ / "sheet.png"});
}

}  // namespace
}  // namespace engine
