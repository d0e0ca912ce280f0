/*
 * Looks nodes up by slash-separated names under a root and checks the typed result and the log.
 * The fixture builds Root, Panel_1 and Image_1 as plain nodes, which lets one tree serve for
 * found, missing and wrongly typed lookups.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "ui/NamedNodes.h"

namespace {

class NamedNodesTest : public ::testing::Test {
protected:
    NamedNodesTest() {
        root_->setName("Root");
        engine::Node* panel = engine::Node::create();
        root_->addChild(panel, 0, "Panel_1");
        panel->addChild(engine::Node::create(), 0, "Image_1");
    }

    engine::testing::Harness harness_;
    // Held by a RefPtr because no scene owns this tree. Declared after harness_, so it is released
    // first.
    engine::RefPtr<engine::Node> root_{engine::Node::create()};
};

TEST_F(NamedNodesTest, BindsANodeByItsPathOfNames) {
    engine::testing::LogCapture log;
    engine::Node* image = NamedNodes::bind<engine::Node>(*root_, "Panel_1/Image_1");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getName(), "Image_1");
    EXPECT_EQ(NamedNodes::bind<engine::Node>(*root_, "Panel_1"), image->getParent());
    EXPECT_TRUE(log.missing().empty());
}

TEST_F(NamedNodesTest, AMissingOrMistypedNodeIsOneLogLineAndANull) {
    engine::testing::LogCapture log;
    EXPECT_EQ(NamedNodes::bind<engine::Node>(*root_, "Panel_1/Button_9"), nullptr);
    EXPECT_EQ(NamedNodes::bind<engine::Node>(*root_, "Panel_2/Image_1"), nullptr);
    // Image_1 exists but is a plain Node, so the cast to Sprite fails and is logged just like a
    // missing path.
    EXPECT_EQ(NamedNodes::bind<engine::Sprite>(*root_, "Panel_1/Image_1"), nullptr);
    EXPECT_EQ(log.missing(), (std::vector<std::string>{"node path: Root/Panel_1/Button_9",
                                                       "node path: Root/Panel_2/Image_1",
                                                       "node path: Root/Panel_1/Image_1"}));
}

}  // namespace
