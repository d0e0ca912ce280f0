/*
 * Checks what gets logged when a scene file, or something it refers to, cannot be found. Each test
 * writes its scene into the fixture's temporary folder, starts a LogCapture and then loads or
 * plays the scene, so the capture holds only what that step logged. Load-time failures make
 * createNode return null, whereas a timeline with missing parts still loads and plays.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "engine/timeline/Timeline.h"
#include "tests/engine/timeline/SceneFileFixture.h"

namespace engine {
namespace {

using MissingSceneFileResourceTest = SceneFileFixture;

TEST_F(MissingSceneFileResourceTest, EachMissingResourceOfAFileIsOneLineAndTheFileGivesNull) {
    struct Case {
        const char* what;
        std::string text;  // written as "file.csb"; empty: no file at all
        const char* line;
    };
    const std::vector<Case> cases{
        {"no file", "", "scene file: file.csb"},
        {"picture", sceneText(R"({"type": "Sprite", "picture": "gone.png"})"), "texture: gone.png"},
        {"sprite sheet",
         R"({"format": "slots-scene", "version": 1, "spriteSheets": ["gone.plist"],
             "root": {"type": "Node"}})",
         "sprite sheet: gone.plist"},
        {"nested file", sceneText(R"({"type": "SceneFile", "file": "gone.csb"})"),
         "scene file: gone.csb"},
        {"particle file", sceneText(R"({"type": "Particle", "file": "gone.plist"})"),
         "particle file: gone.plist"},
    };
    for (const Case& missing : cases) {
        SCOPED_TRACE(missing.what);
        // All cases share the name file.csb, so the loader must forget the previous parse and the
        // old file must go. Otherwise a later round could be answered from the cache.
        loader().purgeCache();
        removeFile("file.csb");
        if (!missing.text.empty()) {
            writeFile("file.csb", missing.text);
        }
        testing::LogCapture capture;
        EXPECT_EQ(loader().createNode("file.csb"), nullptr);
        EXPECT_EQ(capture.missing(), std::vector<std::string>{missing.line});
    }
}

TEST_F(MissingSceneFileResourceTest, AMalformedFileIsAWarningButNotMissing) {
    writeFile("bad.csb", "{\"format\": ");
    // The file exists but its JSON breaks off, so the one logged line must not be counted among
    // the missing resources.
    testing::LogCapture capture;
    EXPECT_EQ(loader().createNode("bad.csb"), nullptr);
    EXPECT_TRUE(capture.missing().empty());
    EXPECT_EQ(capture.lines().size(), 1u);
}

// A track whose node or picture is missing is logged once when the timeline starts, never
// again as it plays, and leaves its node as it was.
TEST_F(MissingSceneFileResourceTest, ATimelineLogsItsMissingTargetAndPictureOnceWhenItStarts) {
    writeFile("anim.csb", sceneText(R"({"type": "Node", "children": [
                  {"type": "Sprite", "name": "Box", "picture": "red.png"}]})",
                                    R"({"duration": 20, "tracks": [
                  {"target": "Box", "property": "picture", "keys": [
                    {"frame": 0, "value": "red.png"}, {"frame": 10, "value": "gone.png"}]},
                  {"target": "Gone/Box", "property": "rotation",
                   "keys": [{"frame": 0, "value": 9}]}]})"));
    // The timeline finds its targets by name below the node that runs it, so root must contain
    // Box; Gone/Box has no match there.
    Scene* scene = harness().runScene(Scene::create());
    Node* root = loader().createNode("anim.csb");
    Timeline* timeline = loader().createTimeline("anim.csb");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(timeline, nullptr);
    scene->addChild(root);
    auto* box = dynamic_cast<Sprite*>(root->getChildByName("Box"));
    ASSERT_NE(box, nullptr);
    // The frame is remembered before playing, so the last check can show that the unresolved
    // gone.png key did not replace it.
    SpriteFrame* red = box->getSpriteFrame();

    testing::LogCapture capture;
    root->runAction(timeline);
    // Looping over 20 frames brings the bad key at frame 10 round again on later passes, which
    // would show up as repeated entries if it were logged during play.
    timeline->gotoFrameAndPlay(0, true);
    harness().advance(1.0);
    // The expected order follows the tracks in the file: picture first, then rotation.
    EXPECT_EQ(capture.missing(),
              (std::vector<std::string>{"sprite frame: gone.png", "node path: Gone/Box"}));
    EXPECT_EQ(box->getSpriteFrame(), red);
}

}  // namespace
}  // namespace engine
