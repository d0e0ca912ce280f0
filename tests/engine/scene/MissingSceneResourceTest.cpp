/*
 * Checks what the scene loaders do when something they are asked for is absent: they give null and
 * log one line that names it. Lookups by path run against a small node tree, and file loads run
 * against a search path that points to an empty temporary directory. A log capture around each
 * attempt collects the lines, which are compared exactly, so an extra line fails as well as a
 * missing one.
 */
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/ParticleConfig.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/files/TemporaryDirectory.h"

namespace engine {
namespace {

// A tree Root > Panel > Button (a Sprite) to look nodes up in, and an empty search path.
class MissingSceneResourceTest : public RenderFixture {
protected:
    // The old search paths are copied before the body replaces them. The nodes exist by then too,
    // because the members' initialisers run before the body.
    MissingSceneResourceTest() : savedSearchPaths_(FileUtils::getInstance()->getSearchPaths()) {
        FileUtils::getInstance()->setSearchPaths({directory_.path().string()});
        root_->setName("Root");
        panel_->setName("Panel");
        button_->setName("Button");
        root_->addChild(panel_.get());
        panel_->addChild(button_.get());
    }
    ~MissingSceneResourceTest() override {
        // Particle configurations read by one test are dropped here, so that a later test does not
        // get them without reading its file.
        ParticleConfig::purgeLoaded();
        FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
    }

    TemporaryDirectory directory_;
    std::vector<std::string> savedSearchPaths_;
    RefPtr<Node> root_ = Node::create();
    RefPtr<Node> panel_ = Node::create();
    RefPtr<Sprite> button_ = Sprite::create();
};

TEST_F(MissingSceneResourceTest, NodePathFindsEachNodeOnTheWayWithoutALine) {
    testing::LogCapture capture;
    EXPECT_EQ(NodePath::find(root_.get(), ""), root_.get());
    EXPECT_EQ(NodePath::find(root_.get(), "Panel"), panel_.get());
    EXPECT_EQ(NodePath::find(root_.get(), "Panel/Button"), button_.get());
    // The typed lookup finds the same node, since the button really is a Sprite.
    EXPECT_EQ(NodePath::find<Sprite>(root_.get(), "Panel/Button"), button_.get());
    EXPECT_TRUE(capture.lines().empty());
}

// One row of the table below: failed makes the attempt and tells whether it gave null, line is the
// log entry expected from it, and what names the row in a failure message.
struct MissingCase {
    const char* what;
    std::function<bool()> failed;
    const char* line;
};

TEST_F(MissingSceneResourceTest, EachLoaderLogsOneLineAndGivesNull) {
    // A local copy of the pointer, so that the lambdas can capture it by value.
    Node* root = root_.get();
    const MissingCase cases[] = {
        {"absent child", [root] { return NodePath::find(root, "Spin") == nullptr; },
         "node path: Spin"},
        {"absent grandchild", [root] { return NodePath::find(root, "Panel/Spin") == nullptr; },
         "node path: Panel/Spin"},
        {"path through an absent node",
         [root] { return NodePath::find(root, "Gone/Button") == nullptr; },
         "node path: Gone/Button"},
        {"node of another type",
         [root] { return NodePath::find<ParticleSystem>(root, "Panel/Button") == nullptr; },
         "node path: Panel/Button"},
        {"no root", [] { return NodePath::find(nullptr, "Panel") == nullptr; }, "node path: Panel"},
        {"particle config", [] { return ParticleConfig::load("gone.plist") == nullptr; },
         "particle file: gone.plist"},
        {"particle system", [] { return ParticleSystem::create("gone.plist") == nullptr; },
         "particle file: gone.plist"},
    };
    // A path line quotes the whole path that was asked for, not the part where the search stopped.
    // A node of the wrong type is reported just like an absent one.
    for (const MissingCase& missing : cases) {
        // A fresh capture for each row, so that lines from earlier rows do not count.
        testing::LogCapture capture;
        EXPECT_TRUE(missing.failed()) << missing.what;
        // Comparing whole lists demands exactly one line. For the particle system this means that
        // it adds none of its own to the line about its file.
        EXPECT_EQ(capture.missing(), std::vector<std::string>{missing.line}) << missing.what;
    }
}

TEST_F(MissingSceneResourceTest, AParticleFileWithAMissingPictureNamesThePicture) {
    // The particle file itself is present and readable; the picture it names is not. The stream
    // closes at the end of the statement, before the file is read.
    std::ofstream(directory_ / "spark.plist")
        << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
           R"(<key>maxParticles</key><integer>10</integer>)"
           R"(<key>textureFrame</key><string>spark.png</string></dict></plist>)";
    // Forgets earlier file lookups, so that the file just written is looked for afresh.
    FileUtils::getInstance()->purgeCachedEntries();
    testing::LogCapture capture;
    EXPECT_EQ(ParticleSystem::create("spark.plist"), nullptr);
    // The line names the picture, not the particle file that asked for it.
    EXPECT_EQ(capture.missing(), std::vector<std::string>{"sprite frame: spark.png"});
}

}  // namespace
}  // namespace engine
