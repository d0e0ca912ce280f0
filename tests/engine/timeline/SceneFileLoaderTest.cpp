/*
 * Exercises the scene file loader from JSON text to live nodes: member values, node kinds, touch
 * listeners, caching, rejection of bad input and nested files. Each test writes its files into the
 * fixture's temporary folder, asks the shared loader for a tree or timeline by file name and
 * inspects the result through the engine's own getters. The loader keeps parsed files by name, so
 * a test that rewrites a file must drop the cached entry before the new text counts. Touch and
 * playback tests also need the tree in a running scene, because the harness drives input and
 * frames through it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "engine/text/Label.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/PushButton.h"
#include "tests/engine/timeline/SceneFileFixture.h"

namespace engine {
namespace {

// Shared by the tree, touch and cache tests. The touch test relies on the panel's 400 by 300 size
// at the origin, and the tree test on Image_1 and Frame being grandchildren of the root.
constexpr const char* kPanelTree = R"({"type": "Node", "name": "Root", "size": [400, 300],
  "children": [
    {"type": "Panel", "name": "Panel_1", "size": [400, 300], "filled": true,
     "color": [10, 20, 30], "opacity": 128, "touchEnabled": true,
     "children": [
       {"type": "Sprite", "name": "Image_1", "picture": "blue.png", "position": [200, 150],
        "anchor": [0, 1], "scale": 2, "rotation": 15, "tag": 7, "zOrder": 2,
        "flipX": true, "blend": "additive"},
       {"type": "NineSlice", "name": "Frame", "picture": "red.png", "size": [60, 20],
        "capInsets": [2, 1, 4, 2], "visible": false}]}]})";

using SceneFileLoaderTest = SceneFileFixture;

TEST_F(SceneFileLoaderTest, BuildsTheTreeWithItsNamesAndMembers) {
    writeFile("panel.csb", sceneText(kPanelTree));
    Node* root = loader().createNode("panel.csb");
    ASSERT_NE(root, nullptr);
    // Image_1 sits below the panel, so it is looked up by a slash-separated path. The cast gives
    // null for an absent node as well as for one of the wrong type, and the assertion stops the
    // test before either is dereferenced.
    auto* image = dynamic_cast<Sprite*>(testing::Harness::findNode(root, "Panel_1/Image_1"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getPosition(), (Vec2{200, 150}));
    EXPECT_EQ(image->getAnchorPoint(), (Vec2{0, 1}));
    // The single number "scale": 2 in the file has to reach both axes.
    EXPECT_EQ(image->getScaleX(), 2.0f);
    EXPECT_EQ(image->getScaleY(), 2.0f);
    EXPECT_EQ(image->getRotation(), 15.0f);
    EXPECT_EQ(image->getTag(), 7);
    EXPECT_EQ(image->getLocalZOrder(), 2);
    EXPECT_TRUE(image->isFlippedX());
    // The word "additive" stands for source and destination factors of One.
    EXPECT_EQ(image->getBlendFunc(), (BlendFunc{BlendFunc::Factor::One, BlendFunc::Factor::One}));
    auto* frame = dynamic_cast<NineSliceSprite*>(testing::Harness::findNode(root, "Panel_1/Frame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getPreferredSize(), (Size{60, 20}));
    EXPECT_EQ(frame->getCapInsets(), (Rect{2, 1, 4, 2}));
    EXPECT_FALSE(frame->isVisible());
    Node* panel = root->getChildByName("Panel_1");
    EXPECT_EQ(panel->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(panel->getOpacity(), 128);
}

TEST_F(SceneFileLoaderTest, BuildsTextButtonParticleAndPictureFileNodes) {
    // The strip is 110 pixels wide, which makes ten glyphs of 11 pixels. The same file serves the
    // character-map label and the plain sprite below.
    writePicture("digits.png", 110, 16);
    // The plist asks for grouped particles while the scene node asks for free ones, so the check
    // further down shows that the node's own member wins.
    writeFile("spark.plist", R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>
        <key>maxParticles</key><integer>20</integer><key>duration</key><real>-1</real>
        <key>positionType</key><string>grouped</string></dict></plist>)");
    writeFile("kinds.csb", sceneText(R"({"type": "Node", "children": [
        {"type": "Label", "name": "Title", "text": "Big Win", "fontSize": 30,
         "textColor": [255, 215, 0, 255], "outlineColor": [0, 0, 0, 255], "outlineWidth": 2,
         "hAlign": "center"},
        {"type": "CharMapLabel", "name": "Digits", "text": "120", "charMap": "digits.png",
         "glyphWidth": 11, "glyphHeight": 16},
        {"type": "Button", "name": "Go", "normal": "red.png", "highlighted": "blue.png",
         "title": "Go", "size": [120, 50], "zoomOnTouchDown": false, "enabled": false},
        {"type": "Particle", "name": "Particle_1", "file": "spark.plist", "positionType": "free"},
        {"type": "Sprite", "name": "FromFile", "picture": "digits.png"}]})"));
    Node* root = loader().createNode("kinds.csb");
    ASSERT_NE(root, nullptr);

    auto* title = dynamic_cast<Label*>(root->getChildByName("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Big Win");
    EXPECT_EQ(title->getSystemFontSize(), 30.0f);
    EXPECT_EQ(title->getTextColor(), (Color4B{255, 215, 0, 255}));
    EXPECT_EQ(title->getOutlineWidth(), 2.0f);
    EXPECT_EQ(title->getHorizontalAlignment(), TextHAlignment::Center);

    auto* digits = dynamic_cast<CharMapLabel*>(root->getChildByName("Digits"));
    ASSERT_NE(digits, nullptr);
    // Three characters of 11 pixels each give a width of 33, and the height is that of one glyph.
    EXPECT_EQ(digits->getContentSize(), (Size{33, 16}));

    auto* button = dynamic_cast<PushButton*>(root->getChildByName("Go"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), (Size{120, 50}));
    EXPECT_EQ(button->getTitleForState(Control::State::Normal), "Go");
    EXPECT_NE(button->getBackgroundSpriteForState(Control::State::Highlighted), nullptr);
    EXPECT_FALSE(button->getZoomOnTouchDown());
    EXPECT_FALSE(button->isEnabled());

    auto* particles = dynamic_cast<ParticleSystem*>(root->getChildByName("Particle_1"));
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getPositionType(), ParticleConfig::PositionType::Free);
    // Neither the plist nor the scene node mentions automatic removal, so it has to be on without
    // being requested.
    EXPECT_TRUE(particles->isAutoRemoveOnFinish());

    auto* fromFile = dynamic_cast<Sprite*>(root->getChildByName("FromFile"));
    ASSERT_NE(fromFile, nullptr);
    // The fixture puts only red.png and blue.png into the frame cache. This picture must therefore
    // come from the file in the folder, and its full size shows that the whole image is used.
    EXPECT_EQ(fromFile->getContentSize(), (Size{110, 16}));
    // Loaded particle configurations are shared beyond this test and the fixture's teardown does
    // not clear them, so they are dropped here.
    ParticleConfig::purgeLoaded();
}

TEST_F(SceneFileLoaderTest, TouchPanelSwallowsUntilItsListenersAreRemoved) {
    writeFile("panel.csb", sceneText(kPanelTree));
    Scene* scene = harness().runScene(Scene::create());
    int touchesBelow = 0;
    auto* below = EventListenerTouchOneByOne::create();
    // Counts the touches that get past the panel. Returning true claims the touch, as an ordinary
    // listener below would.
    below->setOnTouchBegan([&](Touch&, EventTouch&) {
        ++touchesBelow;
        return true;
    });
    // At fixed priority 1 this listener is asked after the panel's, which is why a swallowed tap
    // leaves the counter at 0.
    harness().director().getEventDispatcher().addEventListenerWithFixedPriority(below, 1);

    Node* root = loader().createNode("panel.csb");
    scene->addChild(root);
    harness().tap(Vec2{100, 100});
    EXPECT_EQ(touchesBelow, 0);
    harness().tap(Vec2{500, 100});  // outside the panel
    EXPECT_EQ(touchesBelow, 1);

    // Called on the root but checked on its child: the removal has to reach the whole subtree. The
    // tap that was swallowed before now gets through and raises the count from 1 to 2.
    SceneFileLoader::removeAllListeners(root);
    EXPECT_FALSE(harness().director().getEventDispatcher().hasEventListenersForTarget(
        root->getChildByName("Panel_1")));
    harness().tap(Vec2{100, 100});
    EXPECT_EQ(touchesBelow, 2);
}

TEST_F(SceneFileLoaderTest, ButtonsOfAStrippedTreeStayDeaf) {
    writeFile("button.csb", sceneText(R"({"type": "Node", "children": [
        {"type": "Button", "name": "Go", "size": [100, 100], "position": [200, 200]}]})"));
    Scene* scene = harness().runScene(Scene::create());
    Node* root = loader().createNode("button.csb");
    // The listeners are stripped before the tree enters the scene, so the button must not register
    // itself again on entering. Adding the tree first would leave that case untested.
    SceneFileLoader::removeAllListeners(root);
    scene->addChild(root);
    auto* button = dynamic_cast<PushButton*>(root->getChildByName("Go"));
    ASSERT_NE(button, nullptr);
    int events = 0;
    // The handler itself is installed normally; the count stays at 0 because no touch reaches the
    // button to trigger it.
    button->addTargetWithActionForControlEvents(
        nullptr, [&](Control*, Control::EventType) { ++events; }, Control::EventType::TouchDown);
    harness().tap(button);
    EXPECT_EQ(events, 0);
}

TEST_F(SceneFileLoaderTest, ReadsAFileOnceAndBuildsAFreshTreeEachTime) {
    writeFile("panel.csb", sceneText(kPanelTree, R"({"duration": 10})"));
    Node* first = loader().createNode("panel.csb");
    ASSERT_TRUE(loader().isCached("panel.csb"));
    // Overwriting the file clears the cached file lookups but not the loader's parsed copy, so the
    // next createNode can succeed only from that copy.
    writeFile("panel.csb", "not json any more");
    Node* second = loader().createNode("panel.csb");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Comparing the children as well shows that the two trees share no panel, so changing one tree
    // leaves the other's panel alone.
    EXPECT_NE(first->getChildByName("Panel_1"), second->getChildByName("Panel_1"));
    Timeline* timeline = loader().createTimeline("panel.csb");
    ASSERT_NE(timeline, nullptr);
    // Timelines carry their own playing position, so each call has to return a new object even
    // though the parsed file is shared.
    EXPECT_NE(timeline, loader().createTimeline("panel.csb"));
    EXPECT_EQ(timeline->getDuration(), 10);

    // Once the entry is gone the loader must read the file again, and it meets the invalid text
    // written above.
    loader().removeFromCache("panel.csb");
    EXPECT_EQ(loader().createNode("panel.csb"), nullptr);
}

// A null timeline is not a sign of failure by itself: here the file is valid and its tree loads,
// but it has no timeline member.
TEST_F(SceneFileLoaderTest, FileWithoutTimelineHasNone) {
    writeFile("still.csb", sceneText(R"({"type": "Node"})"));
    EXPECT_NE(loader().createNode("still.csb"), nullptr);
    EXPECT_EQ(loader().createTimeline("still.csb"), nullptr);
}

TEST_F(SceneFileLoaderTest, MalformedFilesLoadAsNothing) {
    const std::string node = R"({"type": "Node"})";
    std::string deep = node;
    // Wraps the node 70 times, giving 71 nested levels, which is more than the loader accepts.
    for (int level = 0; level < 70; ++level) {
        deep = R"({"type": "Node", "children": [)" + deep + "]}";
    }
    struct Case {
        const char* what;
        std::string text;
    };
    // Several entries sit just past a limit: opacity 256 where 255 is the highest, and a key at
    // frame 11 of a 10-frame timeline. Those built with the plain node have a valid root and a bad
    // timeline, and createNode must still return null, so one bad part rejects the whole file.
    const std::vector<Case> cases{
        {"empty", ""},
        {"not JSON", "{\"format\": "},
        {"trailing text", sceneText(node) + " x"},
        {"array", "[1, 2]"},
        {"no format", R"({"version": 1, "root": {"type": "Node"}})"},
        {"other version", R"({"format": "slots-scene", "version": 2, "root": {"type": "Node"}})"},
        {"no root", R"({"format": "slots-scene", "version": 1})"},
        {"unknown type", sceneText(R"({"type": "Widget"})")},
        {"unknown blend", sceneText(R"({"type": "Node", "blend": "screen"})")},
        {"unknown alignment", sceneText(R"({"type": "Label", "hAlign": "justify"})")},
        {"wrong member type", sceneText(R"({"type": "Node", "position": "1,2"})")},
        {"opacity out of range", sceneText(R"({"type": "Node", "opacity": 256})")},
        {"colour out of range", sceneText(R"({"type": "Node", "color": [0, 0, 300]})")},
        {"sprite without picture", sceneText(R"({"type": "Sprite"})")},
        {"missing picture", sceneText(R"({"type": "Sprite", "picture": "nowhere.png"})")},
        {"children not an array", sceneText(R"({"type": "Node", "children": {}})")},
        {"too deep", sceneText(deep)},
        {"negative duration", sceneText(node, R"({"duration": -1})")},
        {"keys out of order", sceneText(node, R"({"duration": 10, "tracks": [{"property":
             "rotation", "keys": [{"frame": 5, "value": 1}, {"frame": 2, "value": 0}]}]})")},
        {"key past the end", sceneText(node, R"({"duration": 10, "tracks": [{"property":
             "rotation", "keys": [{"frame": 11, "value": 1}]}]})")},
        {"unknown ease", sceneText(node, R"({"duration": 10, "tracks": [{"property":
             "rotation", "keys": [{"frame": 0, "value": 1, "ease": "wobble"}]}]})")},
        {"unknown property", sceneText(node, R"({"duration": 10, "tracks": [{"property":
             "skew", "keys": [{"frame": 0, "value": 1}]}]})")},
        {"self nesting", sceneText(R"({"type": "SceneFile", "file": "bad.csb"})")},
    };
    // Each text is stored under the same name, so the entry is removed after every round to keep
    // one case from answering for the next. The self-nesting case also depends on the name being
    // bad.csb, because that is the file it refers to.
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.what);
        writeFile("bad.csb", bad.text);
        EXPECT_EQ(loader().createNode("bad.csb"), nullptr);
        EXPECT_EQ(loader().createTimeline("bad.csb"), nullptr);
        loader().removeFromCache("bad.csb");
    }
    // This name was not written at all, so it covers the absent file alongside the malformed ones.
    EXPECT_EQ(loader().createNode("missing.csb"), nullptr);
}

TEST_F(SceneFileLoaderTest, NestedFilePlaysItsOwnTimeline) {
    // The track names no target, so it turns the root of its own file. 360 degrees over 60 frames
    // is 6 degrees per frame.
    writeFile("spinner.csb", sceneText(R"({"type": "Node", "name": "Spinner"})",
                                       R"({"duration": 60, "tracks": [{"property": "rotation",
                                           "keys": [{"frame": 0, "value": 0},
                                                    {"frame": 60, "value": 360}]}]})"));
    // The outer file has no timeline and the test starts none, so any turning must come from the
    // nested file's timeline starting by itself.
    writeFile("outer.csb", sceneText(R"({"type": "Node", "children": [
        {"type": "SceneFile", "file": "spinner.csb", "name": "Wheel", "position": [50, 60]}]})"));
    Scene* scene = harness().runScene(Scene::create());
    Node* outer = loader().createNode("outer.csb");
    ASSERT_NE(outer, nullptr);
    scene->addChild(outer);
    // The name and position given in the outer file apply to the nested root, so it is found as
    // Wheel and not as Spinner.
    Node* wheel = outer->getChildByName("Wheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->getPosition(), (Vec2{50, 60}));
    harness().stepFrames(15);
    // 15 frames at 6 degrees each make 90.
    EXPECT_NEAR(wheel->getRotation(), 90.0f, 0.01f);
}

}  // namespace
}  // namespace engine
